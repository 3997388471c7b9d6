/* ditto's hold on the termination signals a logout or the terminal sends (SIGTERM, SIGINT, SIGHUP,
 * SIGQUIT): they wait while a file is between two whole states. */
#pragma once

#include <signal.h>

void holdTermination(sigset_t *previous);
void releaseTermination(const sigset_t *previous);
