#define _GNU_SOURCE
#include "source.h"

#include "asker.h"
#include "copytool.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

/* open() as the asking user; a link where the path ends fails with aLink. */
static int openSource(const char *path, int flags)
{
    if (!asAsker())
        return -1;
    int fd = open(path, flags | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ELOOP) {
        struct stat info;
        if (lstat(path, &info) == 0 && S_ISLNK(info.st_mode))
            errno = aLink;
    }
    asSelf();
    return fd;
}

int lookAtSource(const char *path, struct stat *info)
{
    if (!asAsker())
        return 0;
    const int found = lstat(path, info) == 0;
    asSelf();
    return found;
}

int readSourceFile(const char *path, struct Content *content)
{
    const int fd = openSource(path, O_RDONLY | O_NONBLOCK);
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

DIR *openSourceFolder(const char *path)
{
    const int fd = openSource(path, O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return NULL;
    DIR *folder = fdopendir(fd);
    if (!folder) {
        const int error = errno;
        close(fd);
        errno = error;
    }
    return folder;
}

int readSourceLink(const char *path, char *target, size_t size)
{
    if (!asAsker())
        return 0;
    const ssize_t length = readlink(path, target, size - 1);
    asSelf();
    if (length < 0)
        return 0;
    target[length] = '\0';
    return 1;
}
