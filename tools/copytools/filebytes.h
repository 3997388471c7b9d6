/* ditto's reading and writing of whole files. A source is read whole before anything is written:
 * a write is then of one known length, and a copy of a file onto itself reads what was there. */
#pragma once

#include <stddef.h>
#include <sys/stat.h>
#include <sys/types.h>

struct Content {
    char *bytes;
    size_t length;
    struct stat info;
};

/* Reads from the descriptor's current position to its end into `content` (bytes and length),
 * expecting about info.st_size bytes; 0 with errno set on a failure. */
int readWhole(int fd, struct Content *content);

/* Writes all `length` bytes at `offset`: after a short write (a full disk or a file-size limit
 * gives one first) the rest is written again, which then fails with the reason. 0 with errno set
 * when not all were written; the count written in `written` (may be NULL). */
int writeAt(int fd, const char *bytes, size_t length, off_t offset, size_t *written);

/* The times of `info` (access and modification) given to the open file; only its owner may. */
void keepTimes(int fd, const struct stat *info);

/* The mode of `source` given to the open file or folder `fd` (only its owner may), as cp gives it
 * where it cannot keep the owner: the set-user-ID bit only where the copy has the source's owner,
 * set-group-ID only where it has its group, and neither with administrator rights, whose copies
 * are root's and hold what another user wrote. 0 with errno set on a failure. */
int keepMode(int fd, const struct stat *source);
