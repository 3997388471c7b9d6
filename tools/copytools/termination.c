/*
 * Blocks the four termination signals and saves the earlier mask; releasing puts that mask back,
 * and any held signal then arrives.
 */
#define _GNU_SOURCE
#include "termination.h"

#include <stddef.h>

void holdTermination(sigset_t *previous)
{
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGTERM);
    sigaddset(&held, SIGINT);
    sigaddset(&held, SIGHUP);
    sigaddset(&held, SIGQUIT);
    sigprocmask(SIG_BLOCK, &held, previous);
}

/* Setting the saved mask, not unblocking the four, keeps any of them blocked that were blocked
   before the hold. */
void releaseTermination(const sigset_t *previous) { sigprocmask(SIG_SETMASK, previous, NULL); }
