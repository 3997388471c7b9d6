#define _GNU_SOURCE
#include "beside.h"

#include "copytool.h"
#include "filelock.h"
#include "termination.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

enum { randomLetters = 6 };

/* ".<name>.", within a file name's length; returns its length. */
static int hiddenPrefix(const char *name, char *prefix)
{
    return snprintf(prefix, NAME_MAX + 1, ".%.*s.", NAME_MAX - 2 - randomLetters, name);
}

static void temporaryName(const char *name, char *temporary)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char random[randomLetters];
    if (getrandom(random, sizeof random, GRND_NONBLOCK) != (ssize_t)sizeof random) {
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        const unsigned long mixed = (unsigned long)now.tv_nsec * 2654435761u ^ (unsigned long)getpid();
        for (size_t i = 0; i < sizeof random; ++i)
            random[i] = (unsigned char)(mixed >> (i * 5));
    }
    const int length = hiddenPrefix(name, temporary);
    for (size_t i = 0; i < sizeof random; ++i)
        temporary[length + (int)i] = letters[random[i] % (sizeof letters - 1)];
    temporary[length + randomLetters] = '\0';
}

/* Whether `entry` is a hidden name that temporaryName gives for this prefix. */
static int isTemporaryName(const char *entry, const char *prefix, int prefixLength)
{
    if (strncmp(entry, prefix, (size_t)prefixLength) != 0 || strlen(entry) != (size_t)prefixLength + randomLetters)
        return 0;
    for (const char *c = entry + prefixLength; *c; ++c) {
        if (!((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9')))
            return 0;
    }
    return 1;
}

int createBeside(int folder, const char *name, char *temporary, CreateEntry create, const void *what)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryName(name, temporary);
        const int result = create(folder, temporary, what);
        if (result >= 0 || errno != EEXIST)
            return result;
    }
    return -1;
}

static int createFile(int folder, const char *temporary, const void *what)
{
    (void)what;
    return openat(folder, temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

/* Whether `entry` in `folder` is still the file described by `info`. */
static int stillNames(int folder, const char *entry, const struct stat *info)
{
    struct stat now;
    return fstatat(folder, entry, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == info->st_dev
        && now.st_ino == info->st_ino;
}

/* A new file beside `name`, locked. Between its making and its lock another copy may take it for
 * a killed copy's file and remove it; then it is made again under another name. */
static int createLockedFile(int folder, const char *name, char *temporary)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = createBeside(folder, name, temporary, createFile, NULL);
        if (fd < 0)
            return -1;
        struct stat info;
        if (lockWithin(fd, LOCK_EX) && fstat(fd, &info) == 0 && stillNames(folder, temporary, &info))
            return fd;
        const int error = errno;
        close(fd);
        errno = error;
        if (error == heldByAnother)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

/* A hidden file of an earlier copy of `name`: removed unless a copy still holds its lock. */
static void removeIfLeftBehind(int folder, const char *entry)
{
    const int fd = openat(folder, entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0
        && stillNames(folder, entry, &info))
        unlinkat(folder, entry, 0);
    close(fd);
}

static void removeLeftBehind(int folder, const char *name)
{
    char prefix[NAME_MAX + 1];
    const int prefixLength = hiddenPrefix(name, prefix);
    const int fd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *entries = fd >= 0 ? fdopendir(fd) : NULL;
    if (!entries) {
        if (fd >= 0)
            close(fd);
        return;
    }
    for (const struct dirent *entry; (entry = readdir(entries));) {
        if (isTemporaryName(entry->d_name, prefix, prefixLength))
            removeIfLeftBehind(folder, entry->d_name);
    }
    closedir(entries);
}

/* Whether a failure to write beside the target means only that the folder may not be written
 * (or, in a sticky folder, that the target is another's): the file itself may still be. */
static int folderRefused(int error) { return error == EACCES || error == EPERM; }

int replaceBeside(int folder, const char *name, const struct Content *content, int *refused)
{
    char temporary[NAME_MAX + 1];
    sigset_t previous;
    holdTermination(&previous);
    const int fd = createLockedFile(folder, name, temporary);
    if (fd < 0) {
        *refused = folderRefused(errno);
        releaseTermination(&previous);
        return 0;
    }
    removeLeftBehind(folder, name);
    int written = writeAt(fd, content->bytes, content->length, 0, NULL) && keepMode(fd, &content->info);
    if (written)
        keepTimes(fd, &content->info);
    written = written && fsync(fd) == 0;
    const int renamed = written && renameat(folder, temporary, folder, name) == 0;
    const int error = errno;
    if (!renamed)
        unlinkat(folder, temporary, 0);
    /* The lock ends here, once the file has its final name or none. */
    close(fd);
    *refused = written && !renamed && folderRefused(error);
    releaseTermination(&previous);
    errno = error;
    return renamed;
}
