#define _GNU_SOURCE
#include "filebytes.h"

#include "pathwalk.h"

#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

int readWhole(int fd, struct Content *content)
{
    size_t capacity = (size_t)content->info.st_size + 1;
    content->bytes = malloc(capacity);
    content->length = 0;
    while (content->bytes) {
        if (content->length == capacity) {
            char *larger = realloc(content->bytes, capacity * 2);
            if (!larger)
                break;
            content->bytes = larger;
            capacity *= 2;
        }
        const ssize_t count = read(fd, content->bytes + content->length, capacity - content->length);
        if (count == 0)
            return 1;
        if (count < 0 && errno != EINTR)
            return 0;
        if (count > 0)
            content->length += (size_t)count;
    }
    errno = ENOMEM;
    return 0;
}

int writeAt(int fd, const char *bytes, size_t length, off_t offset, size_t *written)
{
    size_t done = 0;
    int whole = 1;
    while (done < length) {
        const ssize_t count = pwrite(fd, bytes + done, length - done, offset + (off_t)done);
        if (count > 0) {
            done += (size_t)count;
        } else if (count == 0) {
            errno = EIO;
            whole = 0;
            break;
        } else if (errno != EINTR) {
            whole = 0;
            break;
        }
    }
    if (written)
        *written = done;
    return whole;
}

void keepTimes(int fd, const struct stat *info)
{
    const struct timespec times[2] = {info->st_atim, info->st_mtim};
    (void)futimens(fd, times);
}

int keepMode(int fd, const struct stat *source)
{
    struct stat copy;
    if (fstat(fd, &copy) != 0)
        return 0;
    uid_t asker = 0;
    const int forAnother = administratorRightsFor(&asker) != 0;
    mode_t mode = source->st_mode & 07777;
    if (forAnother || copy.st_uid != source->st_uid)
        mode &= ~(mode_t)S_ISUID;
    if (forAnother || copy.st_gid != source->st_gid)
        mode &= ~(mode_t)S_ISGID;
    return fchmod(fd, mode) == 0;
}
