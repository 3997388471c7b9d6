#include "shellrunner.h"

#include "commandgroup.h"

#include <QProcess>

#include <csignal>
#include <unistd.h>

namespace platform {

namespace {
constexpr std::chrono::milliseconds defaultTimeLimit = std::chrono::seconds(30);
std::chrono::milliseconds timeLimit = defaultTimeLimit;

// The shell runs in the command group (commandgroup.h), so that a command past its time is ended
// with everything it started (the shell does not replace itself with its last command), and all
// of it ends when the program ends. Standard input is `input` when one is given. Returns the
// group; 0 for one of the shell's own, where no command group could be made.
pid_t runInCommandGroup(QProcess &process, int input)
{
    const pid_t group = commandGroup();
    process.setChildProcessModifier([group, input] {
        // A group whose keeper was killed just now is gone: the command still runs, in a group of
        // its own.
        if (::setpgid(0, group) != 0)
            ::setpgid(0, 0);
        if (input >= 0 && ::dup2(input, STDIN_FILENO) < 0)
            ::_exit(127);
    });
    return group;
}

void endGroup(QProcess &process, pid_t group)
{
    // Until the shell is reaped its id still names its group; never signal group 0, our own.
    const pid_t shell = pid_t(process.processId());
    if (process.state() == QProcess::NotRunning)
        return;
    if (group > 0 && ::getpgid(shell) == group)
        endCommandGroup();
    else if (shell > 1)
        ::kill(-shell, SIGKILL);
    process.waitForFinished();
}

// Whether the shell started; it has ended when this returns.
bool runToEnd(QProcess &process, const QString &commandLine, int input = -1)
{
    const pid_t group = runInCommandGroup(process, input);
    // A termination signal that reaches the command itself (a logout signals every process of the
    // session) leaves it to finish: it is a step of an event that the program goes on with. The
    // time limit and the program's end still end it, with the kill.
    process.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), QStringLiteral("trap '' HUP INT TERM\n") + commandLine});
    if (!process.waitForStarted())
        return false;
    process.closeWriteChannel();
    if (!process.waitForFinished(int(timeLimit.count())))
        endGroup(process, group);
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

ShellResult runShellForResult(const QString &commandLine, int standardInput)
{
    QProcess process;
    ShellResult result;
    if (!runToEnd(process, commandLine, standardInput))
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
