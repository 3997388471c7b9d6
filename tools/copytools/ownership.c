#define _GNU_SOURCE
#include "ownership.h"

#include "copytool.h"
#include "pathwalk.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

/* Through the descriptor with an empty path (AT_EMPTY_PATH) the call changes what was opened,
 * a link itself included. */
static int changeOwnershipOf(const char *path, uid_t user, gid_t group)
{
    struct stat info;
    const int fd = openItself(path, &info);
    if (fd < 0)
        return 0;
    const int changed = ((user == (uid_t)-1 || info.st_uid == user) && (group == (gid_t)-1 || info.st_gid == group))
                     || fchownat(fd, "", user, group, AT_EMPTY_PATH) == 0;
    const int error = errno;
    close(fd);
    errno = error;
    return changed;
}

int changeOwnership(const char *tool, uid_t user, gid_t group, char *const *paths, int count)
{
    int status = 0;
    for (int i = 0; i < count; ++i) {
        if (changeOwnershipOf(paths[i], user, group))
            continue;
        complain(tool, paths[i], describe(errno));
        status = 1;
    }
    return status;
}
