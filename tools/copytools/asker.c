/*
 * Switches the effective user and groups between this program's own and those of the user named
 * through administratorRightsFor. The user, both group lists and any error are found once, on the
 * first asAsker, and kept in a static struct. asAsker gives up root last and asSelf takes it back
 * first.
 */
#define _GNU_SOURCE
#include "asker.h"

#include "copytool.h"
#include "pathwalk.h"

#include <errno.h>
#include <grp.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

/* The asking user, read once: whether one is to be switched to, or why not. */
static struct {
    int known;
    int switching;
    int error;
    uid_t user;
    gid_t group;
    gid_t ownGroup;
    gid_t *groups;
    int groupCount;
    gid_t *ownGroups;
    int ownGroupCount;
} asker;

static int groupsOf(const struct passwd *user)
{
    int count = 0;
    /* This first call has no buffer and only learns the group count; the second call fills the
       list. */
    getgrouplist(user->pw_name, user->pw_gid, NULL, &count);
    asker.groups = malloc(sizeof(gid_t) * (size_t)(count > 0 ? count : 1));
    /* A failed allocation and a failed lookup both return 0, which findAsker reports as ENOMEM. */
    if (!asker.groups || getgrouplist(user->pw_name, user->pw_gid, asker.groups, &count) < 0)
        return 0;
    asker.groupCount = count;
    return 1;
}

static int ownGroups(void)
{
    /* getgroups with size 0 returns the count without storing anything. */
    const int count = getgroups(0, NULL);
    asker.ownGroups = malloc(sizeof(gid_t) * (size_t)(count > 0 ? count : 1));
    if (count < 0 || !asker.ownGroups || getgroups(count, asker.ownGroups) != count)
        return 0;
    asker.ownGroupCount = count;
    return 1;
}

static void findAsker(void)
{
    asker.known = 1;
    uid_t user = 0;
    /* A negative result records its errno; zero leaves `switching` unset, so asAsker returns 1
       without changing anything. */
    const int rights = administratorRightsFor(&user);
    if (rights < 0)
        asker.error = errno;
    if (rights <= 0)
        return;
    const struct passwd *entry = getpwuid(user);
    if (!entry) {
        asker.error = unknownAsker;
        return;
    }
    asker.user = user;
    asker.ownGroup = getegid();
    asker.group = entry->pw_gid;
    if (!groupsOf(entry) || !ownGroups()) {
        asker.error = ENOMEM;
        return;
    }
    asker.switching = 1;
}

int asAsker(void)
{
    if (!asker.known)
        findAsker();
    if (asker.error) {
        errno = asker.error;
        return 0;
    }
    if (!asker.switching)
        return 1;
    /* Groups and effective group are set while still root; once the effective user is no longer
       root, these calls would be refused. */
    if (setgroups((size_t)asker.groupCount, asker.groups) == 0 && setegid(asker.group) == 0
        && seteuid(asker.user) == 0)
        return 1;
    /* A switch that fails part-way is undone, keeping the errno of the step that failed. */
    const int error = errno;
    asSelf();
    errno = error;
    return 0;
}

/* The saved user id stays root's, so the way back is always open. */
void asSelf(void)
{
    if (!asker.switching)
        return;
    /* Root's effective user comes back first, since only then may the group and group list be
       restored. */
    const int error = errno;
    (void)!seteuid(0);
    (void)!setegid(asker.ownGroup);
    (void)!setgroups((size_t)asker.ownGroupCount, asker.ownGroups);
    errno = error;
}
