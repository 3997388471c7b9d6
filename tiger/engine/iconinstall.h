#pragma once

#include "tiger/engine/enginescripts.h"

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
// the stored text of LoadOrRefresh.
enum class AfterChange { LaunchiCal, DoNothing, RefreshDock };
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

// mChangeIcon:
// 1. unless the destination is set and the bundle is named "iCal.app": alert, return iCalMessage;
// 2. when the closed icon file does not exist: alert, return iconsMessage (the open icon is not
//    tested: its ditto lines then run with a missing source);
// 3. when iCal's App.icns is writable by the user, the first nine command lines go to the copy
//    without a password and the copy counts as done; otherwise `beforePasswordCopy` runs and all
//    twelve go to the copy that asks for a password, whose result decides;
// 4. `afterCopy` runs;
// 5. after a successful copy only: the after-change action (launch iCal; nothing; or quit the Dock
//    when iCal is not running), the custom-icon file deleted, the Dock icon cache cleared.
// Returns the empty text unless a guard refused; a refused password copy is not reported.
QString mChangeIcon(const QString &closedIcon, const QString &openIcon, const InstallTarget &target,
                    AfterChange afterChange, const InstallHooks &hooks,
                    const EngineScripts &scripts = EngineScripts::wrappers());

} // namespace tiger
