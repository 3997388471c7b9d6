/* chown for the copy commands (the copy scripts put the bundle's Scripts/bin first on PATH):
 * "chown owner file...", the owner a number. A symbolic link at a path given changes
 * owner itself, so a link placed in iCal's bundle cannot hand root's ownership to a file
 * elsewhere; nor can a link on the way that root does not own (pathwalk.h). */
#include "copytool.h"
#include "ids.h"
#include "ownership.h"

int main(int argc, char **argv)
{
    uid_t user = 0;
    if (argc < 3 || !parseUser(argv[1], &user))
        return usage("chown owner file...");
    return changeOwnership("chown", user, (gid_t)-1, argv + 2, argc - 2);
}
