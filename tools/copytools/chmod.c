/* chmod for the copy commands (the copy scripts put the bundle's Scripts/bin first on PATH):
 * "chmod octal-mode file...". Each file is opened without following a symbolic link and changed
 * through what was opened, so a link at a path given, even one put there while this runs, never
 * passes the mode on to a file elsewhere: a link fails instead. A file that has the mode already
 * is left alone, so that after a copy made with administrator rights (the icons root's, mode 664)
 * the same command run by the user succeeds rather than failing on another's file. */
#define _GNU_SOURCE
#include "copytool.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

/* Digits 0 to 7, one to four of them. */
static int parseMode(const char *text, mode_t *mode)
{
    size_t length = strlen(text);
    mode_t value = 0;
    if (length < 1 || length > 4)
        return 0;
    for (const char *c = text; *c; ++c) {
        if (*c < '0' || *c > '7')
            return 0;
        value = value * 8 + (mode_t)(*c - '0');
    }
    *mode = value;
    return 1;
}

static int hasMode(const char *path, mode_t mode)
{
    struct stat info;
    return lstat(path, &info) == 0 && !S_ISLNK(info.st_mode) && (info.st_mode & 07777) == mode;
}

static int changeMode(const char *path, mode_t mode)
{
    const int fd = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        const int changed = fchmod(fd, mode) == 0;
        const int error = errno;
        close(fd);
        errno = error;
        return changed;
    }
    /* A file its owner may not read gives nothing to change it through; only root reads every
     * file, and anyone else cannot change another's file through a link anyway. */
    return errno == EACCES && !isLink(path) && chmod(path, mode) == 0;
}

int main(int argc, char **argv)
{
    mode_t mode = 0;
    if (argc < 3 || !parseMode(argv[1], &mode))
        return usage("chmod octal-mode file...");
    int status = 0;
    for (int i = 2; i < argc; ++i) {
        if (hasMode(argv[i], mode) || changeMode(argv[i], mode))
            continue;
        complain("chmod", argv[i], isLink(argv[i]) ? "a symbolic link, left alone" : strerror(errno));
        status = 1;
    }
    return status;
}
