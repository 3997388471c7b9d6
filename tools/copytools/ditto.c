/* ditto for the copy commands (the copy scripts put the bundle's Scripts/bin first on PATH):
 * "ditto [flags] source destination" copies a file, making the destination's missing parent
 * folders, or copies a folder's contents into a folder. Flags are accepted and ignored. A
 * destination that is a folder (not a link to one) receives the file under the source's name.
 *
 * A file is replaced whole or left as it was, and never written through a symbolic link:
 * - where its folder may be written, the new content goes into a file of its own beside it
 *   (created exclusively), flushed to disk with the source's mode and times, then renamed over
 *   the target; a link at the target is replaced itself;
 * - where only the file may be written (after a copy with administrator rights the icons are
 *   root's and writable by their group, in root's folder), it is opened without following a link
 *   and without truncating, locked for the whole write, and the new length is reserved first, so
 *   that a full disk fails the copy before a byte changes; then written, cut to length, flushed.
 * Termination signals (logout, Ctrl-C) wait until a file is whole; SIGKILL during the short write
 * in place is the one moment that can still leave a mixed file. Two copies at once are kept apart
 * by the lock or by the rename: the target is always one of them whole. */
#define _GNU_SOURCE
#include "copytool.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

static const char tool[] = "ditto";

/* errno's values for a source or target that is not a regular file (a FIFO, a device), and for a
 * target that is a symbolic link where only the file may be written. */
enum { notRegular = 100000, aLink };

static const char *describe(int error)
{
    if (error == notRegular)
        return "not a regular file";
    return error == aLink ? "a symbolic link, left alone" : strerror(error);
}

/* A source file read whole before anything is written: the write in place is then one known
 * length, and a copy of a file onto itself reads what was there. */
struct Content {
    char *bytes;
    size_t length;
    struct stat info;
};

static int readAll(int fd, struct Content *content)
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

static int readSource(const char *path, struct Content *content)
{
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return 0;
    int ok = fstat(fd, &content->info) == 0;
    if (ok && !S_ISREG(content->info.st_mode)) {
        errno = notRegular;
        ok = 0;
    }
    ok = ok && readAll(fd, content);
    const int error = errno;
    close(fd);
    errno = error;
    return ok;
}

static int writeAll(int fd, const struct Content *content)
{
    size_t done = 0;
    while (done < content->length) {
        const ssize_t count = pwrite(fd, content->bytes + done, content->length - done, (off_t)done);
        if (count > 0) {
            done += (size_t)count;
        } else if (count == 0) {
            errno = EIO;
            return 0;
        } else if (errno != EINTR) {
            return 0;
        }
    }
    return 1;
}

static void keepTimes(int fd, const struct stat *info)
{
    const struct timespec times[2] = {info->st_atim, info->st_mtim};
    (void)futimens(fd, times);
}

/* The signals a logout or the terminal sends wait while a file is between two whole states. */
static void holdTermination(sigset_t *previous)
{
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGTERM);
    sigaddset(&held, SIGINT);
    sigaddset(&held, SIGHUP);
    sigaddset(&held, SIGQUIT);
    sigprocmask(SIG_BLOCK, &held, previous);
}

static void releaseTermination(const sigset_t *previous) { sigprocmask(SIG_SETMASK, previous, NULL); }

/* ".<name>.<six random letters>", within a file name's length. */
static void temporaryName(const char *name, char *temporary)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char random[6];
    if (getrandom(random, sizeof random, GRND_NONBLOCK) != (ssize_t)sizeof random) {
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        const unsigned long mixed = (unsigned long)now.tv_nsec * 2654435761u ^ (unsigned long)getpid();
        for (size_t i = 0; i < sizeof random; ++i)
            random[i] = (unsigned char)(mixed >> (i * 5));
    }
    const int length = snprintf(temporary, NAME_MAX + 1, ".%.*s.", NAME_MAX - 8, name);
    for (size_t i = 0; i < sizeof random; ++i)
        temporary[length + (int)i] = letters[random[i] % (sizeof letters - 1)];
    temporary[length + (int)sizeof random] = '\0';
}

/* Makes a new entry beside `name` in `folder` under a fresh name (`create` fails with EEXIST
 * when the name is taken, and then another is tried). */
typedef int (*CreateEntry)(int folder, const char *temporary, const void *what);

static int createBeside(int folder, const char *name, char *temporary, CreateEntry create, const void *what)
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

static int createLink(int folder, const char *temporary, const void *target)
{
    return symlinkat((const char *)target, folder, temporary);
}

/* Whether a failure to write beside the target means only that the folder may not be written
 * (or, in a sticky folder, that the target is another's): the file itself may still be. */
static int folderRefused(int error) { return error == EACCES || error == EPERM; }

static int replaceBeside(int folder, const char *name, const struct Content *content, int *refused)
{
    char temporary[NAME_MAX + 1];
    sigset_t previous;
    holdTermination(&previous);
    const int fd = createBeside(folder, name, temporary, createFile, NULL);
    if (fd < 0) {
        *refused = folderRefused(errno);
        releaseTermination(&previous);
        return 0;
    }
    int written = writeAll(fd, content) && fchmod(fd, content->info.st_mode & 07777) == 0;
    if (written)
        keepTimes(fd, &content->info);
    written = written && fsync(fd) == 0;
    written = close(fd) == 0 && written;
    const int renamed = written && renameat(folder, temporary, folder, name) == 0;
    const int error = errno;
    if (!renamed)
        unlinkat(folder, temporary, 0);
    *refused = written && !renamed && folderRefused(error);
    releaseTermination(&previous);
    errno = error;
    return renamed;
}

/* Space for the whole new content, taken before the file changes; a file system that cannot
 * reserve space is written as it is. */
static int reserve(int fd, size_t length)
{
    if (length == 0 || fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, (off_t)length) == 0)
        return 1;
    return errno == EOPNOTSUPP || errno == ENOSYS;
}

static int writeInPlace(int fd, const struct Content *content)
{
    struct stat info;
    if (fstat(fd, &info) != 0)
        return 0;
    if (!S_ISREG(info.st_mode)) {
        errno = notRegular;
        return 0;
    }
    int locked;
    while ((locked = flock(fd, LOCK_EX)) != 0 && errno == EINTR)
        ;
    if (locked != 0 || !reserve(fd, content->length))
        return 0;
    sigset_t previous;
    holdTermination(&previous);
    const int written = writeAll(fd, content) && ftruncate(fd, (off_t)content->length) == 0 && fsync(fd) == 0;
    const int error = errno;
    releaseTermination(&previous);
    /* Only the owner may set these; the content is what the copy is for. */
    if (written) {
        (void)fchmod(fd, content->info.st_mode & 07777);
        keepTimes(fd, &content->info);
    }
    errno = error;
    return written;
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

static int replaceInPlace(int folder, const char *name, const struct Content *content)
{
    const int fd = openat(folder, name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        explainOpenFailure(folder, name);
        return 0;
    }
    const int written = writeInPlace(fd, content);
    const int error = errno;
    close(fd);
    errno = error;
    return written;
}

/* mkdir -p: each missing folder of the path, made with the usual mode. */
static int makeFolders(const char *path)
{
    if (!*path) {
        errno = ENOENT;
        return 0;
    }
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

/* The folder that holds `path` (made when missing), opened for the calls made relative to it, so
 * that every step of one copy acts in the same folder; its last part goes into `name`. */
static int openFolderOf(const char *path, const char **name)
{
    const char *slash = strrchr(path, '/');
    *name = slash ? slash + 1 : path;
    if (!**name) {
        errno = EISDIR;
        return -1;
    }
    char *folder = slash == path ? strdup("/") : slash ? strndup(path, (size_t)(slash - path)) : strdup(".");
    if (!folder)
        return -1;
    int fd = open(folder, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT && makeFolders(folder))
        fd = open(folder, O_PATH | O_DIRECTORY | O_CLOEXEC);
    const int error = errno;
    free(folder);
    errno = error;
    return fd;
}

static int copyFile(const char *source, const char *destination)
{
    struct Content content = {0};
    if (!readSource(source, &content)) {
        complain(tool, source, describe(errno));
        free(content.bytes);
        return 0;
    }
    const char *name = NULL;
    const int folder = openFolderOf(destination, &name);
    int copied = 0;
    int refused = 0;
    if (folder >= 0) {
        copied = replaceBeside(folder, name, &content, &refused);
        if (!copied && refused) {
            const int besideError = errno;
            copied = replaceInPlace(folder, name, &content);
            /* Neither way open: say why the folder refused, not that the file is missing. */
            if (!copied && errno == ENOENT)
                errno = besideError;
        }
        const int error = errno;
        close(folder);
        errno = error;
    }
    if (!copied)
        complain(tool, destination, describe(errno));
    free(content.bytes);
    return copied;
}

static int copyLink(const char *source, const char *destination)
{
    char target[PATH_MAX];
    const ssize_t length = readlink(source, target, sizeof target - 1);
    if (length < 0) {
        complain(tool, source, strerror(errno));
        return 0;
    }
    const char *name = NULL;
    const int folder = openFolderOf(destination, &name);
    int copied = folder >= 0;
    if (copied) {
        target[length] = '\0';
        char temporary[NAME_MAX + 1];
        copied = createBeside(folder, name, temporary, createLink, target) == 0;
        if (copied && renameat(folder, temporary, folder, name) != 0) {
            const int error = errno;
            unlinkat(folder, temporary, 0);
            errno = error;
            copied = 0;
        }
    }
    const int error = errno;
    if (folder >= 0)
        close(folder);
    if (!copied)
        complain(tool, destination, strerror(error));
    return copied;
}

static int joinPath(char *joined, const char *folder, const char *name)
{
    const size_t length = strlen(folder);
    const char *separator = length > 0 && folder[length - 1] == '/' ? "" : "/";
    if (snprintf(joined, PATH_MAX, "%s%s%s", folder, separator, name) < PATH_MAX)
        return 1;
    complain(tool, name, strerror(ENAMETOOLONG));
    return 0;
}

static int copyEntry(const char *source, const char *destination);

/* A folder's contents into `destination` (made when missing); afterwards the folder gets the
 * source's mode and times, as far as the system allows. A link met inside the destination is
 * never followed into: copying a folder onto one fails. */
static int copyFolder(const char *source, const char *destination, const struct stat *info)
{
    if (!makeFolders(destination)) {
        complain(tool, destination, strerror(errno));
        return 0;
    }
    DIR *folder = opendir(source);
    if (!folder) {
        complain(tool, source, strerror(errno));
        return 0;
    }
    int copied = 1;
    for (const struct dirent *entry; (entry = readdir(folder));) {
        if (!strcmp(entry->d_name, ".") || !strcmp(entry->d_name, ".."))
            continue;
        char from[PATH_MAX];
        char to[PATH_MAX];
        copied = joinPath(from, source, entry->d_name) && joinPath(to, destination, entry->d_name)
              && copyEntry(from, to) && copied;
    }
    closedir(folder);
    (void)chmod(destination, info->st_mode & 07777);
    const struct timespec times[2] = {info->st_atim, info->st_mtim};
    (void)utimensat(AT_FDCWD, destination, times, 0);
    return copied;
}

static int copyEntry(const char *source, const char *destination)
{
    struct stat info;
    if (lstat(source, &info) != 0) {
        complain(tool, source, strerror(errno));
        return 0;
    }
    if (S_ISLNK(info.st_mode))
        return copyLink(source, destination);
    if (S_ISREG(info.st_mode))
        return copyFile(source, destination);
    if (!S_ISDIR(info.st_mode)) {
        complain(tool, source, "not a file, folder or link");
        return 0;
    }
    if (isLink(destination)) {
        complain(tool, destination, "a symbolic link, left alone");
        return 0;
    }
    return copyFolder(source, destination, &info);
}

int main(int argc, char **argv)
{
    int first = 1;
    while (first < argc && argv[first][0] == '-' && argv[first][1]) {
        if (!strcmp(argv[first++], "--"))
            break;
    }
    if (argc - first != 2)
        return usage("ditto [flags] source destination");
    const char *source = argv[first];
    const char *destination = argv[first + 1];

    struct stat info;
    if (stat(source, &info) == 0 && S_ISDIR(info.st_mode))
        return copyFolder(source, destination, &info) ? 0 : 1;

    char within[PATH_MAX];
    if (lstat(destination, &info) == 0 && S_ISDIR(info.st_mode)) {
        const char *slash = strrchr(source, '/');
        if (!joinPath(within, destination, slash ? slash + 1 : source))
            return 1;
        destination = within;
    }
    return copyFile(source, destination) ? 0 : 1;
}
