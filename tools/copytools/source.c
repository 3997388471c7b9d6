#define _GNU_SOURCE
#include "source.h"

#include "asker.h"
#include "copytool.h"
#include "pathwalk.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

int openSourceFolderOf(const char *path, const char **name)
{
    if (!asAsker())
        return -1;
    const int fd = openFolderOf(path, name, askersLinksToo);
    asSelf();
    return fd;
}

/* openat() as the asking user; a link where the path ends fails with aLink. */
static int openSource(int folder, const char *name, int flags)
{
    if (!asAsker())
        return -1;
    int fd = openat(folder, name, flags | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ELOOP) {
        struct stat info;
        if (fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode))
            errno = aLink;
    }
    asSelf();
    return fd;
}

int lookAtSource(int folder, const char *name, struct stat *info)
{
    if (!asAsker())
        return 0;
    const int found = fstatat(folder, name, info, AT_SYMLINK_NOFOLLOW) == 0;
    asSelf();
    return found;
}

int readSourceFile(int folder, const char *name, struct Content *content)
{
    const int fd = openSource(folder, name, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return 0;
    int ok = fstat(fd, &content->info) == 0;
    if (ok && !S_ISREG(content->info.st_mode)) {
        errno = notRegular;
        ok = 0;
    }
    ok = ok && readWhole(fd, content);
    const int error = errno;
    close(fd);
    errno = error;
    return ok;
}

DIR *openSourceFolder(int folder, const char *name)
{
    const int fd = openSource(folder, name, O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return NULL;
    DIR *entries = fdopendir(fd);
    if (!entries) {
        const int error = errno;
        close(fd);
        errno = error;
    }
    return entries;
}

int readSourceLink(int folder, const char *name, char *target, size_t size)
{
    if (!asAsker())
        return 0;
    const ssize_t length = readlinkat(folder, name, target, size - 1);
    asSelf();
    if (length < 0)
        return 0;
    target[length] = '\0';
    return 1;
}
