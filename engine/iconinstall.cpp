/*
 * Installs chosen icons into iCal's Resources folder and then tidies up. mChangeIcon builds the
 * ditto, chmod, chgrp and chown command list and wraps the two copy scripts as an IconCopy.
 * changeIcon checks the target and the closed icon, then copies without a password when the
 * App.icns probe is writable and with one otherwise. Only on an empty copy result does it run the
 * after-change action, remove iCal's custom icon file and delete the icon cache.
 * settingsWindowHooks supplies the beep, bring-to-front and permissions window around the copy.
 */
#include "iconinstall.h"

#include "engine/icallocation.h"
#include "engine/icalrunning.h"
#include "engine/iconcache.h"
#include "platform/core/applicationlookup.h"
#include "platform/core/shellpath.h"
#include "platform/core/folders.h"
#include "platform/core/ui.h"

#include <QFile>
#include <QFileInfo>

namespace tiger {

using platform::child;
using platform::shellPath;

const QString iCalMessage = QStringLiteral(
    "A valid version of iCal could not be located. Please ensure that iCal is in the 'Applications' folder.");
const QString iconsMessage = QStringLiteral("The required icons could no be found, please reinstall Tarnivel.");

AfterChange afterChangeFromText(const QString &storedText)
{
    if (storedText == QLatin1String("LaunchiCal"))
        return AfterChange::LaunchiCal;
    if (storedText == QLatin1String("DoNothing"))
        return AfterChange::DoNothing;
    // Any other stored text, the empty text included, means RefreshDock; QuitTheDock is never
    // produced here.
    return AfterChange::RefreshDock;
}

InstallHooks settingsWindowHooks(const EngineScripts &scripts, std::function<bool()> permissionsWindowHidden,
                                 std::function<void()> showPermissionsWindow)
{
    InstallHooks hooks;
    // The hooks capture the scripts and callbacks by value, so they stay usable after the caller's
    // arguments are gone.
    hooks.beforePasswordCopy = [scripts, permissionsWindowHidden, showPermissionsWindow] {
        platform::ui().beep();
        if (scripts.bringSelfToFront)
            scripts.bringSelfToFront();
        // The permissions window is shown unless the hidden check exists and returns true; a
        // missing show callback skips it.
        if (!(permissionsWindowHidden && permissionsWindowHidden()) && showPermissionsWindow)
            showPermissionsWindow();
    };
    hooks.afterCopy = [scripts] {
        if (scripts.bringSelfToFront)
            scripts.bringSelfToFront();
    };
    return hooks;
}

QStringList copyCommandList104(const QString &closedIcon, const QString &openIcon,
                               const QString &destinationLocation)
{
    const QString s1 = shellPath(closedIcon);
    const QString s2 = shellPath(openIcon);
    const QStringList targets = {shellPath(child(destinationLocation, QStringLiteral("App.icns"))),
                                 shellPath(child(destinationLocation, QStringLiteral("App-empty.icns"))),
                                 shellPath(child(destinationLocation, QStringLiteral("iCal-Empty.icns")))};
    QStringList commands = {
        QStringLiteral("ditto ") + s1 + QLatin1Char(' ') + targets[0],
        QStringLiteral("ditto ") + s2 + QLatin1Char(' ') + targets[1],
        QStringLiteral("ditto ") + s2 + QLatin1Char(' ') + targets[2],
    };
    // Each prefix is applied to all three targets in turn, giving nine commands after the three
    // ditto lines, twelve in all.
    for (const char *prefix : {"chmod 664 ", "chgrp 80 ", "chown 0 "})
        for (const QString &target : targets)
            commands << QLatin1String(prefix) + target;
    return commands;
}

QString customIconFile(const QString &iCalLocation)
{
    return child(iCalLocation, QStringLiteral("Icon\r"));
}

namespace {
void runAfterChangeAction(AfterChange afterChange, const QString &iCalLocation, const EngineScripts &scripts)
{
    switch (afterChange) {
    case AfterChange::LaunchiCal:
        if (scripts.launchDontHideiCal) {
            // The iCal just changed is the one to launch, wherever it is stored.
            const platform::ScopedICalLocation resolved(iCalLocation);
            scripts.launchDontHideiCal();
        }
        break;
    case AfterChange::DoNothing:
        break;
    case AfterChange::RefreshDock:
        // While iCal runs the Dock is left alone: quitting it would not change the running icon.
        if (!mCheckIfiCalIsRunning(scripts) && scripts.quitTheDock)
            scripts.quitTheDock();
        break;
    case AfterChange::QuitTheDock:
        if (scripts.quitTheDock)
            scripts.quitTheDock();
        break;
    }
}
} // namespace

QString changeIcon(const QString &closedIcon, const InstallTarget &target, const IconCopy &copy,
                   AfterChange afterChange, const InstallHooks &hooks, const EngineScripts &scripts)
{
    // The destination must be set and the location's last component must be exactly "iCal.app";
    // either failure beeps and returns the iCal message before any copy.
    if (target.destinationLocation.isEmpty() || itemName(target.iCalLocation) != QLatin1String("iCal.app")) {
        platform::ui().beep();
        return iCalMessage;
    }
    if (!QFileInfo::exists(closedIcon)) {
        platform::ui().beep();
        return iconsMessage;
    }

    QString copyResult;
    // A missing App.icns is not writable, so it also takes the password copy.
    if (QFileInfo(copy.writableProbe).isWritable()) {
        copyResult = copy.withoutPassword();
    } else {
        if (hooks.beforePasswordCopy)
            hooks.beforePasswordCopy();
        copyResult = copy.withPassword();
    }
    // afterCopy runs whether or not the copy succeeded.
    if (hooks.afterCopy)
        hooks.afterCopy();

    if (copyResult.isEmpty()) {
        runAfterChangeAction(afterChange, target.iCalLocation, scripts);
        QFile::remove(customIconFile(target.iCalLocation));
        mDeleteIconCache();
    }
    // Returns empty even when the copy reported a failure; only the two checks above return a
    // message.
    return {};
}

QString mChangeIcon(const QString &closedIcon, const QString &openIcon, const InstallTarget &target,
                    AfterChange afterChange, const InstallHooks &hooks, const EngineScripts &scripts)
{
    const QStringList commands = copyCommandList104(closedIcon, openIcon, target.destinationLocation);
    IconCopy copy;
    copy.writableProbe = child(target.destinationLocation, QStringLiteral("App.icns"));
    // Both lambdas capture commands and scripts by reference, so they are valid only during the
    // changeIcon call below.
    copy.withoutPassword = [&] {
        if (scripts.copyWithoutNeedingPassword)
            scripts.copyWithoutNeedingPassword(commands.mid(0, commandsWithoutPassword));
        return QString();
    };
    copy.withPassword = [&] { return runCopyScript(scripts.copyAndAskForPassword, commands); };
    return changeIcon(closedIcon, target, copy, afterChange, hooks, scripts);
}

QString runCopyScript(const std::function<QString(const QStringList &)> &script, const QStringList &commands)
{
    // A program without the script cannot have copied anything.
    return script ? script(commands) : QStringLiteral("no such copy script");
}

} // namespace tiger
