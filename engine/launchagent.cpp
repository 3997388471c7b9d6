/*
 * Removes the LaunchAgent an older version installed by finding its file in the LaunchAgents
 * folder, unloading it with launchctl and then deleting it.
 */
#include "launchagent.h"

#include "platform/core/shellrunner.h"
#include "platform/core/folders.h"

#include <QFile>
#include <QFileInfo>

namespace launchagent {

const QString fileName = QStringLiteral("com.kestrivan.tarnivel.plist");

void mRemoveMidnightScript()
{
    const QString agent = platform::child(platform::launchAgentsFolder(), fileName);
    if (!QFileInfo(platform::launchAgentsFolder()).isDir() || !QFileInfo::exists(agent))
        return;
    // The unload runs before the delete, so launchctl still finds the file it names.
    platform::runShell(QStringLiteral("launchctl unload ~/Library/LaunchAgents/") + fileName);
    QFile::remove(agent);
}

} // namespace launchagent
