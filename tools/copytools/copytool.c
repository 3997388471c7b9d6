#define _GNU_SOURCE
#include "copytool.h"

#include "pathwalk.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static void put(const char *text) { (void)!write(STDERR_FILENO, text, strlen(text)); }

const char *describe(int error)
{
    switch (error) {
    case notRegular: return "not a regular file";
    case aLink: return "a symbolic link, left alone";
    case heldByAnother: return "held by another program for too long, left as it was";
    case aFolder: return "a folder, left alone";
    case notAFolder: return "not a folder, left alone";
    case unknownAsker: return "the user who asked for the copy is not known here";
    case anothersLink: return "a symbolic link on the way that root does not own, not followed";
    case otherNames: return "a file with other names (hard links), left alone";
    case setIdMode: return "set-user-ID and set-group-ID are not given with administrator rights";
    default: return strerror(error);
    }
}

void complain(const char *tool, const char *path, const char *reason)
{
    put(tool);
    put(": ");
    put(path);
    put(": ");
    put(reason);
    put("\n");
}

int usage(const char *synopsis)
{
    put("usage: ");
    put(synopsis);
    put("\n");
    return 64;
}

/* Decimal digits below the "leave it" value (unsigned)-1; 0 for anything else. */
static int parseNumber(const char *text, unsigned *value)
{
    unsigned long long number = 0;
    if (!*text)
        return 0;
    for (const char *c = text; *c; ++c) {
        if (*c < '0' || *c > '9')
            return 0;
        number = number * 10 + (unsigned)(*c - '0');
        if (number >= (unsigned)-1)
            return 0;
    }
    *value = (unsigned)number;
    return 1;
}

int parseUser(const char *text, uid_t *user)
{
    unsigned number = 0;
    const int parsed = parseNumber(text, &number);
    *user = (uid_t)number;
    return parsed;
}

int parseGroup(const char *text, gid_t *group)
{
    unsigned number = 0;
    const int parsed = parseNumber(text, &number);
    *group = (gid_t)number;
    return parsed;
}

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
