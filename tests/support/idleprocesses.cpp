/*
 * Spawns count one-hour sleep processes and keeps the pids of those that started, so count() can
 * be lower than asked.
 */
#include "idleprocesses.h"

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace testsupport {

IdleProcesses::IdleProcesses(int count)
{
    char sleep[] = "/bin/sleep";
    char seconds[] = "3600";
    char *argv[] = {sleep, seconds, nullptr};
    for (int i = 0; i < count; ++i) {
        pid_t pid = 0;
        if (::posix_spawn(&pid, sleep, nullptr, nullptr, argv, environ) == 0)
            m_pids << pid;
    }
}

IdleProcesses::~IdleProcesses()
{
    // Every process gets SIGTERM before any wait, then each one is reaped.
    for (const pid_t pid : m_pids)
        ::kill(pid, SIGTERM);
    for (const pid_t pid : m_pids)
        ::waitpid(pid, nullptr, 0);
}

} // namespace testsupport
