#pragma once

#include "engine/enginescripts.h"

#include <QString>
#include <QStringList>

#include <functional>

// Putting a pair of icon files into iCal's bundle on 10.4 and making the change visible: the
// routine behind the 10.4 window's and the switcher's mChangeIcon. It knows no window; what the
// window does around the copy comes in through InstallHooks.
namespace tiger {

// Returned by mChangeIcon (and shown by its caller) when a guard refuses.
extern const QString iCalMessage;  // "A valid version of iCal could not be located. ..."
extern const QString iconsMessage; // "The required icons could no be found, please reinstall Tarnivel."

// What follows a successful copy. The window takes it from its radio buttons; the switcher from
// the stored text of LoadOrRefresh. RefreshDock quits the Dock only while iCal is not running (the
// 10.4 rule); QuitTheDock quits it whether or not iCal runs (10.5 draws the date itself, so the
// Dock may always restart).
enum class AfterChange { LaunchiCal, DoNothing, RefreshDock, QuitTheDock };
// "LaunchiCal" and "DoNothing" name themselves; any other text, the empty one included, refreshes.
AfterChange afterChangeFromText(const QString &storedText);

// Where the icons go: iCal's bundle and its Contents/Resources folder (none, the empty text, until
// a resolution has found iCal).
struct InstallTarget {
    QString iCalLocation;
    QString destinationLocation;
};

// The window's steps around the copy; the switcher leaves both empty.
struct InstallHooks {
    // Runs just before the copy that asks for a password.
    std::function<void()> beforePasswordCopy;
    // Runs after either copy, whatever its result.
    std::function<void()> afterCopy;
};

// The settings window's hooks: before the password copy the alert sound, bring-to-front and,
// unless `permissionsWindowHidden` answers true, `showPermissionsWindow` (modal: returns once the
// user has dismissed it); after either copy bring-to-front again.
InstallHooks settingsWindowHooks(const EngineScripts &scripts, std::function<bool()> permissionsWindowHidden,
                                 std::function<void()> showPermissionsWindow);

// The 10.4 copy command list, twelve command lines: ditto the closed icon to App.icns and the open
// icon to App-empty.icns and iCal-Empty.icns, then chmod 664, chgrp 80 and chown 0 over those three
// targets in that order. Every path is one shell word (platform::shellPath), so a path holding
// blanks, quotes or `$(...)` reaches the command as that path and nothing in it runs.
QStringList copyCommandList104(const QString &closedIcon, const QString &openIcon,
                               const QString &destinationLocation);
// How many of those lines the copy without a password gets: all but the chown lines.
constexpr int commandsWithoutPassword = 9;

// iCal's custom-icon file: the child "Icon" + CR of the bundle folder.
QString customIconFile(const QString &iCalLocation);

// How one engine copies its icons into iCal: the file whose writability spares the password, and
// the two copies, each returning its result (empty: the copy happened).
struct IconCopy {
    QString writableProbe;
    std::function<QString()> withoutPassword;
    std::function<QString()> withPassword;
};

// Runs a copy script that has a result; a program without that script has copied nothing, which is
// a non-empty result.
QString runCopyScript(const std::function<QString(const QStringList &)> &script, const QStringList &commands);

// The change every engine makes around its own copy:
// 1. unless the destination is set and the bundle is named "iCal.app": alert, return iCalMessage;
// 2. when the closed icon file does not exist: alert, return iconsMessage (the open icon is not
//    tested: its ditto lines then run with a missing source);
// 3. when the probe file is writable by the user, the copy without a password; otherwise
//    `beforePasswordCopy` runs, then the copy with a password;
// 4. `afterCopy` runs;
// 5. after a successful copy only: the after-change action, the custom-icon file deleted, the Dock
//    icon cache cleared.
// Returns the empty text unless a guard refused; a copy that did not happen is not reported.
QString changeIcon(const QString &closedIcon, const InstallTarget &target, const IconCopy &copy,
                   AfterChange afterChange, const InstallHooks &hooks, const EngineScripts &scripts);

// mChangeIcon on 10.4: changeIcon with iCal's App.icns as the probe; the first nine command lines
// go to the copy without a password, which has no result and so counts as done; all twelve go to
// the copy that asks for a password, whose result decides.
QString mChangeIcon(const QString &closedIcon, const QString &openIcon, const InstallTarget &target,
                    AfterChange afterChange, const InstallHooks &hooks,
                    const EngineScripts &scripts = EngineScripts::wrappers());

} // namespace tiger
