/* User and group ids as the copy commands are given them: in decimal, as the copy lists name them
 * (chown 0, chgrp 80) and as pkexec names the user who asked (PKEXEC_UID). */
#pragma once

#include <sys/types.h>

/* 1 with the id for decimal digits alone whose value is below (uid_t)-1 or (gid_t)-1, which the
 * system reads as "leave it as it is"; 0 for anything else. */
int parseUser(const char *text, uid_t *user);
int parseGroup(const char *text, gid_t *group);
