#define _GNU_SOURCE
#include "pathwalk.h"

#include "copytool.h"
#include "ids.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

/* As many links as the system itself follows in one path. */
enum { linkBound = 40 };

/* The real user id, not the effective one: ditto reads its source with the asker's effective id
 * (asker.h) and holds root's rights all the same. */
int administratorRightsFor(uid_t *asker)
{
    const char *text = getenv("PKEXEC_UID");
    if (getuid() != 0 || !text)
        return 0;
    if (!parseUser(text, asker)) {
        errno = unknownAsker;
        return -1;
    }
    return *asker != 0;
}

/* Closes `fd` (when open) and returns -1, keeping errno. */
static int closeKeepingError(int fd)
{
    const int error = errno;
    if (fd >= 0)
        close(fd);
    errno = error;
    return -1;
}

/* One part of a path in `folder`, opened itself (a link is not followed); made as a folder first
 * where it is missing and `make` asks for it. */
static int openPart(int folder, const char *part, int make, struct stat *info)
{
    int fd = openat(folder, part, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT && make && (mkdirat(folder, part, 0777) == 0 || errno == EEXIST))
        fd = openat(folder, part, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 && fstat(fd, info) != 0)
        return closeKeepingError(fd);
    return fd;
}

/* The text of the link `link` put in front of what is left of the walk, `rest`, in `pending`. */
static int putLinkInFront(int link, char *pending, size_t size, const char *rest)
{
    char text[PATH_MAX];
    const ssize_t length = readlinkat(link, "", text, sizeof text);
    if (length < 0)
        return 0;
    const size_t restLength = strlen(rest);
    if ((size_t)length >= sizeof text || (size_t)length + 1 + restLength >= size) {
        errno = ENAMETOOLONG;
        return 0;
    }
    memmove(pending + length + 1, rest, restLength + 1);
    memcpy(pending, text, (size_t)length);
    pending[length] = '/';
    return 1;
}

/* The folder `path`, opened part by part from "/" or the working folder. A link on the way is
 * followed only when root or `linkOwner` owns it: its text takes its place in what is left. */
static int walk(const char *path, int make, uid_t linkOwner)
{
    char pending[2 * PATH_MAX];
    if (strlen(path) >= sizeof pending) {
        errno = ENAMETOOLONG;
        return -1;
    }
    strcpy(pending, path);
    char *rest = pending;
    int current = open(*rest == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (int links = 0; current >= 0;) {
        rest += strspn(rest, "/");
        if (!*rest)
            return current;
        char *part = rest;
        rest += strcspn(rest, "/");
        if (*rest)
            *rest++ = '\0';
        struct stat info;
        const int next = openPart(current, part, make, &info);
        if (next < 0)
            return closeKeepingError(current);
        if (S_ISDIR(info.st_mode)) {
            close(current);
            current = next;
            continue;
        }
        if (!S_ISLNK(info.st_mode))
            errno = ENOTDIR;
        else if (info.st_uid != 0 && info.st_uid != linkOwner)
            errno = anothersLink;
        else if (++links > linkBound)
            errno = ELOOP;
        else if (putLinkInFront(next, pending, sizeof pending, rest)) {
            close(next);
            rest = pending;
            if (*rest == '/') {
                close(current);
                current = open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
            }
            continue;
        }
        closeKeepingError(next);
        return closeKeepingError(current);
    }
    return -1;
}

/* mkdir -p: each missing folder of the path, made with the usual mode. */
static int makeFolders(const char *path)
{
    char *copy = strdup(path);
    if (!copy)
        return 0;
    for (char *slash = strchr(copy + 1, '/'); slash; slash = strchr(slash + 1, '/')) {
        *slash = '\0';
        if (mkdir(copy, 0777) != 0 && errno != EEXIST) {
            free(copy);
            return 0;
        }
        *slash = '/';
    }
    const int made = mkdir(copy, 0777) == 0 || errno == EEXIST;
    free(copy);
    return made;
}

static int openFolder(const char *path, int how)
{
    uid_t asker = 0;
    const int rights = administratorRightsFor(&asker);
    if (rights < 0)
        return -1;
    if (rights > 0)
        return walk(path, how & makeMissing, how & askersLinksToo ? asker : 0);
    int fd = open(path, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT && (how & makeMissing) && makeFolders(path))
        fd = open(path, O_PATH | O_DIRECTORY | O_CLOEXEC);
    return fd;
}

int openFolderOf(const char *path, const char **name, int how)
{
    const char *slash = strrchr(path, '/');
    *name = slash ? slash + 1 : path;
    char *folder = slash == path ? strdup("/") : slash ? strndup(path, (size_t)(slash - path)) : strdup(".");
    if (!folder)
        return -1;
    const int fd = openFolder(folder, how);
    const int error = errno;
    free(folder);
    errno = error;
    return fd;
}

int openItself(const char *path, struct stat *info)
{
    const char *name = NULL;
    const int folder = openFolderOf(path, &name, 0);
    if (folder < 0)
        return -1;
    const int fd = openat(folder, *name ? name : ".", O_PATH | O_NOFOLLOW | O_CLOEXEC);
    closeKeepingError(folder);
    if (fd < 0)
        return -1;
    uid_t asker = 0;
    if (fstat(fd, info) != 0)
        return closeKeepingError(fd);
    if (S_ISREG(info->st_mode) && info->st_nlink > 1 && administratorRightsFor(&asker) > 0) {
        errno = otherNames;
        return closeKeepingError(fd);
    }
    return fd;
}
