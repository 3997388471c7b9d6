/*
 * Builds the 10.5 shell commands that copy blank icons into iCal's Resources and its Dock extra,
 * and wires them into tiger::changeIcon. mChangeIcon fills an IconCopy whose two lambdas build the
 * command list when called and pick the script for the plain or restore case. changeIcon then runs
 * the guards, the copy and what follows it.
 */
#include "iconinstall105.h"

#include "platform/core/shellpath.h"
#include "platform/core/folders.h"

namespace leopard {

using platform::child;
using platform::parent;
using platform::shellPath;

namespace {
const QString emptyIconName = QStringLiteral("App-empty.icns");
} // namespace

QString openTarget(const QString &destinationLocation) { return child(destinationLocation, emptyIconName); }

QString closedTarget(const QString &destinationLocation)
{
    return child(destinationLocation, QStringLiteral("iCalDockExtra.bundle/Contents/Resources/") + emptyIconName);
}

QString mainIconTarget(const QString &destinationLocation)
{
    return child(destinationLocation, QStringLiteral("App.icns"));
}

bool isRestoreCopy(const QString &openIcon) { return shellPath(openIcon).contains(QLatin1String("Original")); }

QString restoreMainIcon(const QString &openIcon)
{
    // Uses the open icon's folder, which for a restore is the same icon folder that holds
    // OriginalBlank.icns.
    return child(parent(openIcon), QStringLiteral("OriginalIcon512.icns"));
}

QStringList copyCommandList105(const QString &closedIcon, const QString &openIcon,
                               const QString &destinationLocation, bool withPassword)
{
    // e and x are quoted once and reused by every line that names them.
    const QString e = shellPath(openTarget(destinationLocation));
    const QString x = shellPath(closedTarget(destinationLocation));
    QStringList commands = {
        QStringLiteral("ditto ") + shellPath(openIcon) + QLatin1Char(' ') + e,
        QStringLiteral("ditto ") + shellPath(closedIcon) + QLatin1Char(' ') + x,
        QStringLiteral("chmod 664 ") + e,
        QStringLiteral("chmod 664 ") + x,
        QStringLiteral("chgrp 80 ") + e,
        QStringLiteral("chgrp 80 ") + x,
    };
    if (withPassword)
        commands << QStringLiteral("chown 0 ") + e << QStringLiteral("chown 0 ") + x;
    // A plain Apply stops here, with 6 lines or, with a password, 8.
    if (!isRestoreCopy(openIcon))
        return commands;

    const QString a = shellPath(mainIconTarget(destinationLocation));
    // Index 3 lands after ditto, ditto and chmod e, before chmod x. Without a password the list
    // becomes ditto, ditto, chmod e, ditto App.icns, chmod x, chgrp e, chgrp x, chmod a, chgrp a:
    // 9 lines. With a password, chown e and chown x come before the App.icns lines, and chown a
    // ends a 12-line list.
    commands.insert(3, QStringLiteral("ditto ") + shellPath(restoreMainIcon(openIcon)) + QLatin1Char(' ') + a);
    commands << QStringLiteral("chmod 664 ") + a << QStringLiteral("chgrp 80 ") + a;
    if (withPassword)
        commands << QStringLiteral("chown 0 ") + a;
    return commands;
}

QString mChangeIcon(const QString &closedIcon, const QString &openIcon, const tiger::InstallTarget &target,
                    bool doNotLoadiCalOrRefreshDock, const tiger::InstallHooks &hooks,
                    const tiger::EngineScripts &scripts)
{
    const QString destination = target.destinationLocation;
    tiger::IconCopy copy;
    // Only the writability of iCal's own App-empty.icns decides; the closed target and App.icns
    // are not probed.
    copy.writableProbe = openTarget(destination);
    // The lambdas capture locals and parameters by reference, so they are valid only while this
    // call runs.
    copy.withoutPassword = [&] {
        const QStringList commands = copyCommandList105(closedIcon, openIcon, destination, false);
        // The restore script reports a result, so a failed restore copy without a password
        // suppresses the after-change steps; the plain script's outcome is never read.
        if (isRestoreCopy(openIcon))
            return tiger::runCopyScript(scripts.copyWithoutNeedingPasswordRestore, commands);
        // This copy has no result: it counts as done.
        if (scripts.copyWithoutNeedingPassword)
            scripts.copyWithoutNeedingPassword(commands);
        return QString();
    };
    copy.withPassword = [&] {
        const QStringList commands = copyCommandList105(closedIcon, openIcon, destination, true);
        // Both password scripts go through runCopyScript, so a missing script counts as not
        // copied.
        return tiger::runCopyScript(isRestoreCopy(openIcon) ? scripts.copyAndAskForPasswordRestore
                                                            : scripts.copyAndAskForPassword,
                                    commands);
    };
    // An unchecked box means QuitTheDock, never RefreshDock or LaunchiCal.
    const tiger::AfterChange afterChange =
        doNotLoadiCalOrRefreshDock ? tiger::AfterChange::DoNothing : tiger::AfterChange::QuitTheDock;
    return tiger::changeIcon(closedIcon, target, copy, afterChange, hooks, scripts);
}

} // namespace leopard
