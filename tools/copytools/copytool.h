/* What every copy command of Scripts/bin (ditto, chmod, chgrp, chown) and every part of them shares:
 * the errors and how they are told. Each command is a small static program of its own: a daily copy
 * starts one per command, so a command costs one program start and never a shell or a second
 * program behind it. */
#pragma once

/* errno values of our own, for what the system's errors do not say: a file that is not a regular
 * file (a FIFO, a device), a symbolic link where none is followed, a lock that another program
 * held beyond the wait's bound, a folder where a file was asked for and the other way round, a
 * user who asked for a copy with administrator rights and is not known here, a link on the way
 * that administrator rights do not follow (pathwalk.h), a file with more names than the one given
 * where administrator rights would change it, and a set-user-ID or set-group-ID mode asked for with
 * administrator rights. */
enum {
    notRegular = 100000,
    aLink,
    heldByAnother,
    aFolder,
    notAFolder,
    unknownAsker,
    anothersLink,
    otherNames,
    setIdMode
};

/* The text of an error, ours or the system's. */
const char *describe(int error);
/* "<tool>: <path>: <reason>" on standard error. */
void complain(const char *tool, const char *path, const char *reason);
/* "usage: <synopsis>" on standard error; returns the exit status for a wrong call, 64. */
int usage(const char *synopsis);
