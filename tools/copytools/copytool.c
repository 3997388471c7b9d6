#define _GNU_SOURCE
#include "copytool.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static void put(const char *text) { (void)!write(STDERR_FILENO, text, strlen(text)); }

void complain(const char *tool, const char *path, const char *reason)
{
    put(tool);
    put(": ");
    put(path);
    put(": ");
    put(reason);
    put("\n");
}

int usage(const char *synopsis)
{
    put("usage: ");
    put(synopsis);
    put("\n");
    return 64;
}

int isLink(const char *path)
{
    struct stat info;
    return lstat(path, &info) == 0 && S_ISLNK(info.st_mode);
}

/* Decimal digits below the "leave it" value (unsigned)-1; 0 for anything else. */
static int parseNumber(const char *text, unsigned *value)
{
    unsigned long long number = 0;
    if (!*text)
        return 0;
    for (const char *c = text; *c; ++c) {
        if (*c < '0' || *c > '9')
            return 0;
        number = number * 10 + (unsigned)(*c - '0');
        if (number >= (unsigned)-1)
            return 0;
    }
    *value = (unsigned)number;
    return 1;
}

int parseUser(const char *text, uid_t *user)
{
    unsigned number = 0;
    const int parsed = parseNumber(text, &number);
    *user = (uid_t)number;
    return parsed;
}

int parseGroup(const char *text, gid_t *group)
{
    unsigned number = 0;
    const int parsed = parseNumber(text, &number);
    *group = (gid_t)number;
    return parsed;
}

static int hasOwnership(const char *path, uid_t user, gid_t group)
{
    struct stat info;
    return lstat(path, &info) == 0 && (user == (uid_t)-1 || info.st_uid == user)
        && (group == (gid_t)-1 || info.st_gid == group);
}

int changeOwnership(const char *tool, uid_t user, gid_t group, char *const *paths, int count)
{
    int status = 0;
    for (int i = 0; i < count; ++i) {
        if (hasOwnership(paths[i], user, group) || lchown(paths[i], user, group) == 0)
            continue;
        complain(tool, paths[i], strerror(errno));
        status = 1;
    }
    return status;
}
