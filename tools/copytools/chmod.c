/* chmod for the copy commands (the copy scripts put the bundle's Scripts/bin first on PATH):
 * "chmod octal-mode file...". Each path is opened itself, without following a symbolic link and
 * without needing to read the file, and the mode is set on what was opened: a link at a path given,
 * even one put there while this runs, never passes the mode on to a file elsewhere, and a link
 * fails instead; with administrator rights, a link on the way that root does not own fails too
 * (pathwalk.h). A file that has the mode already is left alone, so that after a copy made with
 * administrator rights (the icons root's, mode 664) the same command run by the user succeeds
 * rather than failing on another's file. With administrator rights a set-user-ID or set-group-ID
 * mode is refused before anything changes: root would give it, and the icons need neither. */
#define _GNU_SOURCE
#include "copytool.h"
#include "pathwalk.h"

#include <errno.h>
#include <stdio.h>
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

/* A descriptor opened with O_PATH cannot be given a mode directly; its name under /proc/self/fd
 * leads to exactly the file opened, never further through a link. */
static int changeMode(const char *path, mode_t mode)
{
    struct stat info;
    const int fd = openItself(path, &info);
    if (fd < 0)
        return 0;
    int changed = 0;
    if (S_ISLNK(info.st_mode)) {
        errno = aLink;
    } else if ((info.st_mode & 07777) == mode) {
        changed = 1;
    } else {
        char opened[32];
        snprintf(opened, sizeof opened, "/proc/self/fd/%d", fd);
        changed = chmod(opened, mode) == 0;
    }
    const int error = errno;
    close(fd);
    errno = error;
    return changed;
}

int main(int argc, char **argv)
{
    mode_t mode = 0;
    if (argc < 3 || !parseMode(argv[1], &mode))
        return usage("chmod octal-mode file...");
    uid_t asker = 0;
    if ((mode & (S_ISUID | S_ISGID)) && administratorRightsFor(&asker) != 0) {
        complain("chmod", argv[1], describe(setIdMode));
        return 1;
    }
    int status = 0;
    for (int i = 2; i < argc; ++i) {
        if (changeMode(argv[i], mode))
            continue;
        complain("chmod", argv[i], describe(errno));
        status = 1;
    }
    return status;
}
