#include "shellrunner.h"

#include <QProcess>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace platform {

namespace {
constexpr std::chrono::milliseconds defaultTimeLimit = std::chrono::seconds(30);
std::chrono::milliseconds timeLimit = defaultTimeLimit;

// The shell leads a process group of its own, so that a command past its time is ended with
// everything it started (the shell does not replace itself with its last command). It still
// dies with this program, as it would in the program's own group.
void runInOwnGroup(QProcess &process)
{
    const pid_t program = ::getpid();
    process.setChildProcessModifier([program] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != program)
            ::_exit(127);
    });
}

void endGroup(QProcess &process)
{
    // Until the shell is reaped its id still names its group; never signal group 0, our own.
    const pid_t group = pid_t(process.processId());
    if (process.state() != QProcess::NotRunning && group > 1)
        ::kill(-group, SIGKILL);
    process.waitForFinished();
}

// Whether the shell started; it has ended when this returns.
bool runToEnd(QProcess &process, const QString &commandLine)
{
    runInOwnGroup(process);
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), commandLine});
    if (!process.waitForStarted())
        return false;
    process.closeWriteChannel();
    if (!process.waitForFinished(int(timeLimit.count())))
        endGroup(process);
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

void setCommandTimeLimit(std::chrono::milliseconds limit)
{
    timeLimit = limit.count() > 0 ? limit : defaultTimeLimit;
}

} // namespace platform
