#define _GNU_SOURCE
#include "filelock.h"

#include "copytool.h"

#include <errno.h>
#include <sys/file.h>
#include <time.h>

static long long nowMs(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

/* Tries without blocking and sleeps between tries (1 ms at first, doubling up to 50 ms): a
 * blocking flock has no time limit of its own. */
int lockWithin(int fd, int operation)
{
    const long long deadline = nowMs() + lockWaitSeconds * 1000LL;
    long pauseMs = 1;
    for (;;) {
        if (flock(fd, operation | LOCK_NB) == 0)
            return 1;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return 0;
        const long long left = deadline - nowMs();
        if (left <= 0) {
            errno = heldByAnother;
            return 0;
        }
        const long sleepMs = pauseMs < left ? pauseMs : (long)left;
        const struct timespec pause = {sleepMs / 1000, (sleepMs % 1000) * 1000000L};
        nanosleep(&pause, NULL);
        if (pauseMs < 50)
            pauseMs *= 2;
    }
}
