/* ditto's locks: a bounded wait. Anyone who may read a file may take a shared lock on it and keep
 * it, so no copy (and no switcher that runs one) waits for a lock without end. */
#pragma once

/* The longest wait for one lock, in seconds (the README says so too). */
enum { lockWaitSeconds = 5 };

/* flock(fd, operation) for LOCK_EX or LOCK_SH, trying again until the lock is had or
 * lockWaitSeconds have passed; then 0 with errno heldByAnother. */
int lockWithin(int fd, int operation);
