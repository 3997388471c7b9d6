/* The folders of the paths the copy commands act on. A copy with administrator rights (root,
 * started through pkexec by another user) must not let a symbolic link take those rights
 * elsewhere: a member of a group that may write into iCal's bundle could put one in place of a
 * folder of the target's path, and root would then make or change files in a folder of that
 * member's choosing. So with those rights a path is walked one folder at a time from "/" (or the
 * working folder), each opened without following a link, and a link on the way is followed only
 * when root owns it (the system's own, such as /var/run), and for the source, which ditto reads as
 * the user who asked, also when that user owns it. Everyone else's paths are left to the system,
 * which follows every link on the way as usual.
 *
 * Linux's openat2 with RESOLVE_NO_SYMLINKS cannot serve here: it refuses root's links as well. */
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

/* Whether this run holds administrator rights for another user: root (by its real user id, whatever
 * its effective one is for the moment) with PKEXEC_UID naming a user other than root. 1 with that
 * user in `asker`; 0 for anyone else, and for root asking for itself; -1 with errno unknownAsker
 * when PKEXEC_UID names no user id. */
int administratorRightsFor(uid_t *asker);

enum {
    /* Missing folders of the path are made on the way, with the usual mode (mkdir -p). */
    makeMissing = 1,
    /* With administrator rights, the asking user's own links are followed too (ditto's source). */
    askersLinksToo = 2,
};

/* Opens (O_PATH) the folder that holds the last part of `path`, which goes into `name` (pointing
 * into `path`, empty when the path ends in "/"). Returns the descriptor, or -1 with errno set:
 * anothersLink for a link on the way that is not followed. */
int openFolderOf(const char *path, const char **name, int how);

/* Opens the path itself, a symbolic link at its end included, without following that link and
 * without reading or writing it (O_PATH), its folders as openFolderOf, so that a tool changes
 * exactly the file it looked at, whatever is put at the path meanwhile. With administrator rights
 * a regular file with other names fails with otherNames: where hard links to another's files may
 * be made (fs.protected_hardlinks off), one of root's files could have been given the icon's name.
 * Fills `info` from what was opened. Returns the descriptor, or -1. */
int openItself(const char *path, struct stat *info);
