/* chgrp for the copy commands (the copy scripts put the bundle's Scripts/bin first on PATH):
 * "chgrp group file...", the group a number. A symbolic link at a path given gets the
 * group itself, so a link put in iCal's bundle cannot hand a group to a file elsewhere; the group
 * is given to the very file or link that was looked at (pathwalk.h, openItself), which with
 * administrator rights reaches it through no link on the way that root does not own. */
#include "copytool.h"
#include "ids.h"
#include "ownership.h"

int main(int argc, char **argv)
{
    gid_t group = 0;
    if (argc < 3 || !parseGroup(argv[1], &group))
        return usage("chgrp group file...");
    return changeOwnership("chgrp", (uid_t)-1, group, argv + 2, argc - 2);
}
