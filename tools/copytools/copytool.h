/* What the copy commands of Scripts/bin (ditto, chmod, chgrp, chown) share. Each is a small static
 * program of its own: a daily copy starts one per command, so a command costs one program start
 * and never a shell or a second program behind it. */
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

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

/* A user or group id in decimal (the copy lists name them by number). */
int parseUser(const char *text, uid_t *user);
int parseGroup(const char *text, gid_t *group);

/* Gives each path the owner and group asked for ((uid_t)-1 or (gid_t)-1 leaves that one as it is),
 * changing a symbolic link itself and never the file it names. A path that has them already is
 * left alone: someone who may not change the file still finds it as asked, which is no failure.
 * Returns the exit status: 0 when every path has them afterwards. */
int changeOwnership(const char *tool, uid_t user, gid_t group, char *const *paths, int count);
