/* ditto's writing of a file in place, where only the file may be written (after a copy with
 * administrator rights the icons are root's and writable by their group, in root's folder). The
 * file is opened without following a link and locked for the whole write (a bounded wait,
 * filelock.h), and keeps its old bytes until the new ones have room: the new length is reserved
 * first where the file system can (fallocate); the part beyond the old end is written and flushed
 * before the old bytes are overwritten; and on any failure the old bytes and length are put back.
 * Only SIGKILL in the middle of the write can still leave the file mixed. */
#pragma once

#include "filebytes.h"

/* Writes `content` over the regular file `name` in `folder`, cut to its length and flushed, with
 * the source's mode (filebytes.h, keepMode) and times where the owner may set them; 0 with errno
 * set when the file still holds what it held. */
int replaceInPlace(int folder, const char *name, const struct Content *content);
