#include "shellrunner.h"

#include <QProcess>

namespace platform {

QString runShell(const QString &commandLine)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), commandLine});
    if (!process.waitForStarted())
        return {};
    process.closeWriteChannel();
    process.waitForFinished(-1);
    return QString::fromUtf8(process.readAll());
}

} // namespace platform
