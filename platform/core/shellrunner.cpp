#include "shellrunner.h"

#include <QProcess>

namespace platform {

namespace {
// Whether the shell started; it has ended when this returns.
bool runToEnd(QProcess &process, const QString &commandLine)
{
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), commandLine});
    if (!process.waitForStarted())
        return false;
    process.closeWriteChannel();
    process.waitForFinished(-1);
    return true;
}
} // namespace

QString runShell(const QString &commandLine)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!runToEnd(process, commandLine))
        return {};
    return QString::fromUtf8(process.readAll());
}

ShellResult runShellForResult(const QString &commandLine)
{
    QProcess process;
    ShellResult result;
    if (!runToEnd(process, commandLine))
        return result;
    result.exited = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    return result;
}

} // namespace platform
