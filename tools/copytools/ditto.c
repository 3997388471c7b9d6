/* ditto for the copy commands (the copy scripts put the bundle's Scripts/bin first on PATH):
 * "ditto [flags] source destination" copies a file onto a file, making the destination's missing
 * parent folders, or a folder's contents into a folder. Flags are accepted and ignored. A folder is
 * copied only onto a folder (or where nothing is), a file only onto a file (or a link, or nothing):
 * a folder onto a file, or a file onto a folder, fails before anything changes.
 *
 * The source is never read through a symbolic link: a link given as the source fails, and a link
 * inside a copied folder is copied as a link. With administrator rights granted through pkexec it
 * is read with the asking user's rights (asker.h), so the copy never publishes what that user could
 * not read; and no link on the way to the source or the destination is followed that another user
 * may have put there (pathwalk.h). Every file and folder is reached through the folder that holds
 * it, opened once, never by its whole path again. A copy never has a set-user-ID or set-group-ID
 * bit that would mean another owner's rights, and with administrator rights none at all
 * (filebytes.h, keepMode).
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
#include "pathwalk.h"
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

/* A file, folder or link of the copy: the folder that holds it, its name there, and its whole path
 * for messages. */
struct Place {
    int folder;
    const char *name;
    const char *path;
};

/* The content read onto the file `to`: beside it where its folder may be written, else in place. */
static int writeFileOnto(const struct Content *content, const struct Place *to)
{
    struct stat info;
    if (fstatat(to->folder, to->name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode)) {
        complain(tool, to->path, describe(aFolder));
        return 0;
    }
    int refused = 0;
    int copied = replaceBeside(to->folder, to->name, content, &refused);
    if (!copied && refused) {
        const int besideError = errno;
        copied = replaceInPlace(to->folder, to->name, content);
        /* Neither way open: say why the folder refused, not that the file is missing. */
        if (!copied && errno == ENOENT)
            errno = besideError;
    }
    if (!copied)
        complain(tool, to->path, describe(errno));
    return copied;
}

static int copyFile(const struct Place *from, const struct Place *to)
{
    struct Content content = {0};
    int copied = readSourceFile(from->folder, from->name, &content);
    if (!copied)
        complain(tool, from->path, describe(errno));
    else
        copied = writeFileOnto(&content, to);
    free(content.bytes);
    return copied;
}

static int createLink(int folder, const char *temporary, const void *target)
{
    return symlinkat((const char *)target, folder, temporary);
}

/* A link made with administrator rights belongs to the user who asked for it, as its text does:
 * a link of root's would be followed by later copies with those rights (pathwalk.h). */
static int giveLinkToAsker(int folder, const char *temporary)
{
    uid_t asker = 0;
    return administratorRightsFor(&asker) <= 0
        || fchownat(folder, temporary, asker, (gid_t)-1, AT_SYMLINK_NOFOLLOW) == 0;
}

static int copyLink(const struct Place *from, const struct Place *to)
{
    char target[PATH_MAX];
    if (!readSourceLink(from->folder, from->name, target, sizeof target)) {
        complain(tool, from->path, describe(errno));
        return 0;
    }
    char temporary[NAME_MAX + 1];
    int copied = createBeside(to->folder, to->name, temporary, createLink, target) == 0;
    if (copied
        && (!giveLinkToAsker(to->folder, temporary) || renameat(to->folder, temporary, to->folder, to->name) != 0)) {
        const int error = errno;
        unlinkat(to->folder, temporary, 0);
        errno = error;
        copied = 0;
    }
    if (!copied)
        complain(tool, to->path, describe(errno));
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

static int copyEntry(const struct Place *from, const struct Place *to, const struct stat *info);

/* The destination folder, made when missing and opened without following a link: a file or a
 * link there fails the copy. */
static int openDestinationFolder(const struct Place *to)
{
    if (mkdirat(to->folder, to->name, 0777) != 0 && errno != EEXIST)
        return -1;
    const int fd = openat(to->folder, to->name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && (errno == ENOTDIR || errno == ELOOP))
        errno = notAFolder;
    return fd;
}

/* Each entry of the source folder `entries` into the destination folder `target`. */
static int copyEntries(DIR *entries, const struct Place *from, int target, const struct Place *to)
{
    int copied = 1;
    for (const struct dirent *entry; (entry = readdir(entries));) {
        if (!strcmp(entry->d_name, ".") || !strcmp(entry->d_name, ".."))
            continue;
        char fromPath[PATH_MAX];
        char toPath[PATH_MAX];
        const struct Place entryFrom = {dirfd(entries), entry->d_name, fromPath};
        const struct Place entryTo = {target, entry->d_name, toPath};
        struct stat entryInfo;
        if (!joinPath(fromPath, from->path, entry->d_name) || !joinPath(toPath, to->path, entry->d_name)) {
            copied = 0;
        } else if (!lookAtSource(entryFrom.folder, entryFrom.name, &entryInfo)) {
            complain(tool, fromPath, describe(errno));
            copied = 0;
        } else {
            copied = copyEntry(&entryFrom, &entryTo, &entryInfo) && copied;
        }
    }
    return copied;
}

/* A folder's contents into `to`; afterwards the folder gets the source's mode and times, as far
 * as the system allows. */
static int copyFolder(const struct Place *from, const struct Place *to, const struct stat *info)
{
    const int target = openDestinationFolder(to);
    if (target < 0) {
        complain(tool, to->path, describe(errno));
        return 0;
    }
    DIR *entries = openSourceFolder(from->folder, from->name);
    if (!entries) {
        complain(tool, from->path, describe(errno));
        close(target);
        return 0;
    }
    const int copied = copyEntries(entries, from, target, to);
    closedir(entries);
    (void)keepMode(target, info);
    keepTimes(target, info);
    close(target);
    return copied;
}

/* One entry of the source, as lstat saw it. */
static int copyEntry(const struct Place *from, const struct Place *to, const struct stat *info)
{
    if (S_ISLNK(info->st_mode))
        return copyLink(from, to);
    if (S_ISDIR(info->st_mode))
        return copyFolder(from, to, info);
    if (S_ISREG(info->st_mode))
        return copyFile(from, to);
    complain(tool, from->path, describe(notRegular));
    return 0;
}

/* The path without the slashes at its end ("/" stays), so that its last part is a name: a
 * trailing slash would make the system follow a link there. */
static char *withoutTrailingSlashes(const char *path)
{
    char *trimmed = strdup(path);
    if (!trimmed)
        return NULL;
    for (size_t length = strlen(trimmed); length > 1 && trimmed[length - 1] == '/'; --length)
        trimmed[length - 1] = '\0';
    return trimmed;
}

/* The folder that holds `place->path`, opened by `openFolder`; a path that is only "/" names that
 * folder itself. 0 after a complaint. */
static int openPlace(struct Place *place, int (*openFolder)(const char *, const char **))
{
    place->folder = openFolder(place->path, &place->name);
    if (place->folder < 0) {
        complain(tool, place->path, describe(errno));
        return 0;
    }
    if (!*place->name)
        place->name = ".";
    return 1;
}

static int openDestinationFolderOf(const char *path, const char **name)
{
    return openFolderOf(path, name, makeMissing);
}

static int copy(struct Place *from, struct Place *to)
{
    struct stat info;
    if (!openPlace(from, openSourceFolderOf))
        return 0;
    if (!lookAtSource(from->folder, from->name, &info)) {
        complain(tool, from->path, describe(errno));
        return 0;
    }
    if (S_ISLNK(info.st_mode)) {
        complain(tool, from->path, describe(aLink));
        return 0;
    }
    /* A file is read whole before the destination's folders are made, so that a source that
     * cannot be read changes nothing there. */
    struct Content content = {0};
    if (S_ISREG(info.st_mode) && !readSourceFile(from->folder, from->name, &content)) {
        complain(tool, from->path, describe(errno));
        free(content.bytes);
        return 0;
    }
    int copied = openPlace(to, openDestinationFolderOf);
    if (copied)
        copied = S_ISREG(info.st_mode) ? writeFileOnto(&content, to) : copyEntry(from, to, &info);
    free(content.bytes);
    return copied;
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
    for (int i = first; i < argc; ++i) {
        if (!*argv[i]) {
            complain(tool, argv[i], describe(ENOENT));
            return 1;
        }
    }
    struct Place from = {-1, NULL, withoutTrailingSlashes(argv[first])};
    struct Place to = {-1, NULL, withoutTrailingSlashes(argv[first + 1])};
    if (!from.path || !to.path) {
        complain(tool, argv[first], describe(ENOMEM));
        return 1;
    }
    return copy(&from, &to) ? 0 : 1;
}
