#pragma once

#include "engine/enginescripts.h"
#include "engine/iconinstall.h"

#include <QString>
#include <QStringList>

// Putting a pair of blank icons into iCal's bundle on 10.5: the routine behind the 10.5 window's
// mChangeIcon. Two targets, both "App-empty.icns": iCal's own in Contents/Resources (shown while
// iCal is open) and the one in the Dock extra bundle there (shown while iCal is closed). A restore
// also puts "OriginalIcon512.icns" over iCal's main icon "App.icns". The guards, the password
// hooks and the deletions after a successful copy are the 10.4 engine's (tiger::changeIcon).
namespace leopard {

// The targets below iCal's Contents/Resources folder.
QString openTarget(const QString &destinationLocation);   // App-empty.icns
QString closedTarget(const QString &destinationLocation); // iCalDockExtra.bundle/Contents/Resources/App-empty.icns
QString mainIconTarget(const QString &destinationLocation); // App.icns

// A copy is a restore when the open icon's shell path holds "Original" anywhere: the copy is told
// nothing else, so an icon folder below a path holding that text makes every Apply a restore.
bool isRestoreCopy(const QString &openIcon);
// What a restore copies over "App.icns": "OriginalIcon512.icns" beside the open icon.
QString restoreMainIcon(const QString &openIcon);

// The copy command list, every path one shell word (platform::shellPath). Without a password:
// ditto the open icon to the open target and the closed icon to the closed target, then chmod 664
// and chgrp 80 over both (6 lines); with a password chown 0 over both follows (8 lines). A restore
// puts the ditto of OriginalIcon512.icns over App.icns fourth and its chmod 664, chgrp 80 (and with
// a password chown 0) last (9 or 12 lines).
QStringList copyCommandList105(const QString &closedIcon, const QString &openIcon,
                               const QString &destinationLocation, bool withPassword);

// mChangeIcon on 10.5: the guards of tiger::changeIcon; iCal's own App-empty.icns decides whether
// a password is needed; the copy goes to the script for its case (without a password: 181, or 178
// for a restore, with a result; with one: 180, or 179 for a restore); after a successful copy the
// Dock is quit (whether or not iCal runs) unless `doNotLoadiCalOrRefreshDock`, and the custom-icon
// file and the Dock icon cache go. Returns the message to show, empty when there is none.
QString mChangeIcon(const QString &closedIcon, const QString &openIcon, const tiger::InstallTarget &target,
                    bool doNotLoadiCalOrRefreshDock, const tiger::InstallHooks &hooks,
                    const tiger::EngineScripts &scripts = tiger::EngineScripts::wrappers());

} // namespace leopard
