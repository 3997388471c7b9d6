#define _GNU_SOURCE
#include "inplace.h"

#include "copytool.h"
#include "filelock.h"
#include "termination.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

/* Space for the whole new content, taken before the file changes; a file system that cannot
 * reserve space (ext2, for one) is left to writeOver's order. */
static int reserve(int fd, size_t length)
{
    if (length == 0 || fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, (off_t)length) == 0)
        return 1;
    return errno == EOPNOTSUPP || errno == ENOSYS;
}

/* The old bytes back over the first `overwritten`, and the old length. */
static void putBack(int fd, const struct Content *old, size_t overwritten)
{
    const int error = errno;
    (void)writeAt(fd, old->bytes, overwritten, 0, NULL);
    (void)ftruncate(fd, (off_t)old->length);
    (void)fsync(fd);
    errno = error;
}

static int writeOver(int fd, const struct Content *old, const struct Content *content)
{
    /* Beyond the old end first: where that finds no room, no old byte has changed yet. */
    if (content->length > old->length
        && (!writeAt(fd, content->bytes + old->length, content->length - old->length, (off_t)old->length, NULL)
            || fsync(fd) != 0)) {
        putBack(fd, old, 0);
        return 0;
    }
    const size_t overlap = content->length < old->length ? content->length : old->length;
    size_t overwritten = 0;
    if (!writeAt(fd, content->bytes, overlap, 0, &overwritten) || ftruncate(fd, (off_t)content->length) != 0
        || fsync(fd) != 0) {
        putBack(fd, old, overwritten);
        return 0;
    }
    return 1;
}

/* Why a target could not be opened, where what is there says more than the error. */
static void explainOpenFailure(int folder, const char *name)
{
    const int error = errno;
    struct stat info;
    if (fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        errno = error;
    else if (S_ISLNK(info.st_mode))
        errno = aLink;
    else if (!S_ISREG(info.st_mode))
        errno = notRegular;
    else
        errno = error;
}

static int writeLocked(int fd, const struct Content *content)
{
    struct Content old = {0};
    if (fstat(fd, &old.info) != 0)
        return 0;
    if (!S_ISREG(old.info.st_mode)) {
        errno = notRegular;
        return 0;
    }
    /* The old bytes are read under the lock: another copy may be writing until then. */
    if (!lockWithin(fd, LOCK_EX) || !reserve(fd, content->length) || !readWhole(fd, &old)) {
        free(old.bytes);
        return 0;
    }
    sigset_t previous;
    holdTermination(&previous);
    const int written = writeOver(fd, &old, content);
    const int error = errno;
    releaseTermination(&previous);
    free(old.bytes);
    /* Only the owner may set these; the content is what the copy is for. */
    if (written) {
        (void)keepMode(fd, &content->info);
        keepTimes(fd, &content->info);
    }
    errno = error;
    return written;
}

int replaceInPlace(int folder, const char *name, const struct Content *content)
{
    const int fd = openat(folder, name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        explainOpenFailure(folder, name);
        return 0;
    }
    const int written = writeLocked(fd, content);
    const int error = errno;
    close(fd);
    errno = error;
    return written;
}
