/*
 * Turns error numbers, the tools' own and the system's, into text and writes the tools' messages
 * and usage lines to standard error. Everything goes through unbuffered write calls, whose results
 * are ignored.
 */
#define _GNU_SOURCE
#include "copytool.h"

#include <errno.h>
#include <string.h>
#include <unistd.h>

/* Writes straight to descriptor 2 with no stdio buffer, so a message is out before the caller
   returns or exits. */
static void put(const char *text) { (void)!write(STDERR_FILENO, text, strlen(text)); }

const char *describe(int error)
{
    switch (error) {
    case notRegular: return "not a regular file";
    case aLink: return "a symbolic link, left alone";
    case heldByAnother: return "held by another program for too long, left as it was";
    case aFolder: return "a folder, left alone";
    case notAFolder: return "not a folder, left alone";
    case unknownAsker: return "the user who asked for the copy is not known here";
    case anothersLink: return "a symbolic link on the way that root does not own, not followed";
    case otherNames: return "a file with other names (hard links), left alone";
    case setIdMode: return "set-user-ID and set-group-ID are not given with administrator rights";
    /* Any value that is not one of the tools' own goes to strerror. */
    default: return strerror(error);
    }
}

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
    /* 64 is the exit status for a wrong command line. */
    return 64;
}
