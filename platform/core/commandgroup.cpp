#include "commandgroup.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

namespace {
pid_t keeper = 0;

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

// The keeper: in a copy of the program made without its fork handlers (a child of a threaded
// program may not run them), so it calls nothing but the system. It holds nothing open but the
// lifeline's reading end, so it keeps no pipe of a command's open, and no signal reaches it but
// the kill: a logout that signals every process of the session leaves it waiting.
[[noreturn]] void keep(int readEnd)
{
    sigset_t all;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, nullptr);
    ::setpgid(0, 0);
    if (readEnd > 0)
        ::close_range(0, unsigned(readEnd) - 1, 0);
    ::close_range(unsigned(readEnd) + 1, ~0U, 0);
    pollfd end{readEnd, POLLIN, 0};
    while (::poll(&end, 1, -1) < 0 && errno == EINTR) {
    }
    // The program has ended: so does everything in the group, this keeper last. Never the group
    // the keeper was born in, the program's own, which others of its terminal's job may share.
    if (::getpgrp() == ::getpid())
        ::kill(0, SIGKILL);
    ::_exit(0);
}

bool keeperRuns()
{
    if (keeper <= 0)
        return false;
    if (::waitpid(keeper, nullptr, WNOHANG) == 0)
        return true;
    // Ended, and reaped now, or no child of ours any more.
    keeper = 0;
    return false;
}
} // namespace

pid_t commandGroup()
{
    if (keeperRuns())
        return keeper;
    const int readEnd = lifeline();
    if (readEnd < 0)
        return 0;
    const pid_t child = ::_Fork();
    if (child == 0)
        keep(readEnd);
    if (child < 0)
        return 0;
    // Here as well as in the keeper, so that the group is there whichever of the two runs first.
    ::setpgid(child, child);
    keeper = child;
    return keeper;
}

void endCommandGroup()
{
    if (keeper <= 0)
        return;
    ::kill(-keeper, SIGKILL);
    while (::waitpid(keeper, nullptr, 0) < 0 && errno == EINTR) {
    }
    keeper = 0;
}

} // namespace platform
