/* ditto for the copy commands (the copy scripts put the bundle's Scripts/bin first on PATH):
 * "ditto [flags] source destination" copies a file onto a file, making the destination's missing
 * parent folders, or a folder's contents into a folder. Flags are accepted and ignored. A folder is
 * copied only onto a folder (or where nothing is), a file only onto a file (or a link, or nothing):
 * a folder onto a file, or a file onto a folder, fails before anything changes.
 *
 * The source is never read through a symbolic link: a link given as the source fails, and a link
 * inside a copied folder is copied as a link. With administrator rights granted through pkexec it
 * is read with the asking user's rights (asker.h), so the copy never publishes what that user could
 * not read.
 *
 * A file is replaced whole or left as it was, and never written through a symbolic link: beside it
 * and renamed over it where its folder may be written (beside.h), else in place under a lock
 * (inplace.h). Every wait for a lock is bounded (filelock.h). Termination signals (logout, Ctrl-C)
 * wait until a file is whole, and a file-size limit fails the write rather than ending the copy;
 * SIGKILL during the short write in place is the one moment that can still leave a mixed file. Two
 * copies at once are kept apart by the lock or by the rename: the target is always one of them
 * whole. */
#define _GNU_SOURCE
#include "beside.h"
#include "copytool.h"
#include "inplace.h"
#include "source.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static const char tool[] = "ditto";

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
    if (!readSourceFile(source, &content)) {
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

static int createLink(int folder, const char *temporary, const void *target)
{
    return symlinkat((const char *)target, folder, temporary);
}

static int copyLink(const char *source, const char *destination)
{
    char target[PATH_MAX];
    if (!readSourceLink(source, target, sizeof target)) {
        complain(tool, source, describe(errno));
        return 0;
    }
    const char *name = NULL;
    const int folder = openFolderOf(destination, &name);
    int copied = folder >= 0;
    if (copied) {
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
        complain(tool, destination, describe(error));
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

static int copyEntry(const char *source, const char *destination, const struct stat *info);

/* The destination folder, made when missing and opened without following a link: a file or a
 * link there fails the copy. */
static int openDestinationFolder(const char *destination)
{
    struct stat info;
    if (lstat(destination, &info) == 0 && !S_ISDIR(info.st_mode)) {
        errno = notAFolder;
        return -1;
    }
    if (!makeFolders(destination))
        return -1;
    const int fd = open(destination, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && (errno == ENOTDIR || errno == ELOOP))
        errno = notAFolder;
    return fd;
}

/* A folder's contents into `destination`; afterwards the folder gets the source's mode and
 * times, as far as the system allows. */
static int copyFolder(const char *source, const char *destination, const struct stat *info)
{
    const int target = openDestinationFolder(destination);
    if (target < 0) {
        complain(tool, destination, describe(errno));
        return 0;
    }
    DIR *folder = openSourceFolder(source);
    if (!folder) {
        complain(tool, source, describe(errno));
        close(target);
        return 0;
    }
    int copied = 1;
    for (const struct dirent *entry; (entry = readdir(folder));) {
        if (!strcmp(entry->d_name, ".") || !strcmp(entry->d_name, ".."))
            continue;
        char from[PATH_MAX];
        char to[PATH_MAX];
        struct stat entryInfo;
        if (!joinPath(from, source, entry->d_name) || !joinPath(to, destination, entry->d_name)) {
            copied = 0;
        } else if (!lookAtSource(from, &entryInfo)) {
            complain(tool, from, describe(errno));
            copied = 0;
        } else {
            copied = copyEntry(from, to, &entryInfo) && copied;
        }
    }
    closedir(folder);
    (void)fchmod(target, info->st_mode & 07777);
    const struct timespec times[2] = {info->st_atim, info->st_mtim};
    (void)futimens(target, times);
    close(target);
    return copied;
}

/* A file only where no folder is: looked at without following a link, which is replaced itself. */
static int copyFileOnto(const char *source, const char *destination)
{
    struct stat info;
    if (lstat(destination, &info) == 0 && S_ISDIR(info.st_mode)) {
        complain(tool, destination, describe(aFolder));
        return 0;
    }
    return copyFile(source, destination);
}

/* One entry of the source, as lstat saw it. */
static int copyEntry(const char *source, const char *destination, const struct stat *info)
{
    if (S_ISLNK(info->st_mode))
        return copyLink(source, destination);
    if (S_ISDIR(info->st_mode))
        return copyFolder(source, destination, info);
    if (S_ISREG(info->st_mode))
        return copyFileOnto(source, destination);
    complain(tool, source, describe(notRegular));
    return 0;
}

int main(int argc, char **argv)
{
    /* Past a file-size limit a write fails (EFBIG) instead of ending the copy half-way. */
    signal(SIGXFSZ, SIG_IGN);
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
    if (!lookAtSource(source, &info)) {
        complain(tool, source, describe(errno));
        return 1;
    }
    if (S_ISLNK(info.st_mode)) {
        complain(tool, source, describe(aLink));
        return 1;
    }
    return copyEntry(source, destination, &info) ? 0 : 1;
}
