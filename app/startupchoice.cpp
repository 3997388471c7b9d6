#include "startupchoice.h"

#include "platform/core/shellpath.h"
#include "platform/core/folders.h"

#include <QDir>
#include <QFileInfo>

StartupChoice chooseStartup(const QString &executable, const QString &diskImageExecutable,
                            std::optional<qint32> systemVersion)
{
    if (platform::shellPath(executable) == platform::shellPath(diskImageExecutable))
        return StartupChoice::RefuseDiskImage;
    if (systemVersion && *systemVersion >= 0x1060)
        return StartupChoice::RefuseTooNew;
    if (systemVersion && *systemVersion < 0x1050)
        return StartupChoice::TigerWindow;
    return StartupChoice::LeopardWindow;
}

// The running executable's path comes with its symbolic links resolved, so the system root is
// resolved the same way before the comparison.
QString diskImageExecutable()
{
    const QString relative = QStringLiteral("Volumes/Tarnivel/Tarnivel.app/Contents/MacOS/Tarnivel");
    const QString root = QFileInfo(platform::systemRoot()).canonicalFilePath();
    if (root.isEmpty())
        return platform::underSystemRoot(relative);
    return QDir::cleanPath(root + QLatin1Char('/') + relative);
}
