/* What chgrp and chown share: the change of a path's owner and group. */
#pragma once

#include <sys/types.h>

/* Gives each path the owner and group asked for ((uid_t)-1 or (gid_t)-1 leaves that one as it is),
 * changing a symbolic link itself and never the file it names. A path that has them already is
 * left alone: someone who may not change the file still finds it as asked, which is no failure.
 * Returns the exit status: 0 when every path has them afterwards. */
int changeOwnership(const char *tool, uid_t user, gid_t group, char *const *paths, int count);
