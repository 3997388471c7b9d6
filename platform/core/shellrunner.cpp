#include "shellrunner.h"

#include <QProcess>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

namespace {
constexpr std::chrono::milliseconds defaultTimeLimit = std::chrono::seconds(30);
std::chrono::milliseconds timeLimit = defaultTimeLimit;

// The reading end of a pipe whose other end this program holds open, unused, for as long as it
// runs: a reader sees the end of the file once the program has ended, however it ended. Both
// ends close in every program this one starts.
int lifeline()
{
    static const int readEnd = [] {
        int ends[2];
        return ::pipe2(ends, O_CLOEXEC) == 0 ? ends[0] : -1;
    }();
    return readEnd;
}

// Whether the program has ended: the lifeline's other end has closed.
bool programHasEnded(int readEnd)
{
    pollfd lifelineEnd{readEnd, POLLIN, 0};
    return ::poll(&lifelineEnd, 1, 0) > 0;
}

// Runs in a child of the shell, a copy of this program that never starts another, until the
// shell or the program ends. When the program has ended (killed, the shell then killed with it)
// it ends the shell's group, the command and whatever it started with it, so that nothing of ours
// goes on running. It holds nothing else open (not the lifeline's other end, nor the command's
// output) and takes no signal but the kill. It must outlive the shell to see why the shell
// ended, so it watches the shell through a process file descriptor rather than die with it.
[[noreturn]] void watchOver(pid_t shell, int readEnd)
{
    sigset_t all;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, nullptr);
    if (readEnd > 0)
        ::close_range(0, unsigned(readEnd) - 1, 0);
    ::close_range(unsigned(readEnd) + 1, ~0U, 0);
    // While the shell is this process's parent, the descriptor names the shell and no other
    // process that took its id.
    const int shellEnd = int(::syscall(SYS_pidfd_open, shell, 0));
    if (shellEnd >= 0 && ::getppid() == shell) {
        pollfd ends[] = {{readEnd, POLLIN, 0}, {shellEnd, POLLIN, 0}};
        while (::poll(ends, 2, -1) < 0 && errno == EINTR) {
        }
    }
    // A command that ended by itself leaves nothing to end.
    if (programHasEnded(readEnd))
        ::kill(-shell, SIGKILL);
    ::_exit(0);
}

// The shell leads a process group of its own, so that a command past its time is ended with
// everything it started (the shell does not replace itself with its last command). It dies with
// this program, and so does everything in its group: a watch started before the command ends
// the group when the program ends. Standard input is `input` when one is given.
void runInOwnGroup(QProcess &process, int input)
{
    const pid_t program = ::getpid();
    const int readEnd = lifeline();
    process.setChildProcessModifier([program, readEnd, input] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != program || readEnd < 0)
            ::_exit(127);
        if (input >= 0 && ::dup2(input, STDIN_FILENO) < 0)
            ::_exit(127);
        // A fork without the program's fork handlers, which a child of a threaded program may
        // not run.
        const pid_t shell = ::getpid();
        const pid_t watch = ::_Fork();
        if (watch == 0)
            watchOver(shell, readEnd);
        if (watch < 0)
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
bool runToEnd(QProcess &process, const QString &commandLine, int input = -1)
{
    runInOwnGroup(process, input);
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
