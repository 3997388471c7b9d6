/* ditto's reading of its source with the rights of the user who asked for the copy. A copy with
 * administrator rights runs as root through pkexec, which names the user who asked in PKEXEC_UID:
 * the source is then looked at and opened as that user (effective user and groups switched for the
 * call), so that the copy never publishes what that user could not have read. Anyone else, and root
 * asking for itself, reads with their own rights. */
#pragma once

/* Switches to the asking user's rights; 1 when reading may go on (also when nothing is to be
 * switched), 0 with errno set when it may not. Every asAsker is followed by asSelf. */
int asAsker(void);
/* Back to this program's own rights. */
void asSelf(void);
