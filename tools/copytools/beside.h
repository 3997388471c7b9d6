/* ditto's replacing of a file by a new one written beside it and renamed over it, where the folder
 * may be written: the file is one whole state or the other at every moment, and a link at its name
 * is replaced itself. The new file has a hidden name, "." + the name + "." + six random letters,
 * and is locked while it is written, so that a later copy tells the file of a copy that was killed
 * (no lock: removed) from that of a copy still writing (locked: left alone). */
#pragma once

#include "filebytes.h"

/* Makes a new entry in `folder` under `temporary` (`create` fails with EEXIST when the name is
 * taken, and then another is tried). */
typedef int (*CreateEntry)(int folder, const char *temporary, const void *what);

/* Makes a new entry beside `name` in `folder` under a fresh hidden name, written into `temporary`
 * (NAME_MAX + 1 bytes); returns what `create` returned. */
int createBeside(int folder, const char *name, char *temporary, CreateEntry create, const void *what);

/* Writes `content` into a new file beside `name` in `folder`, flushed to disk with the source's
 * mode (filebytes.h, keepMode) and times, and renames it over `name`; the files of earlier copies of `name` that were
 * killed go. 0 with errno set when the file was not replaced, and then `refused` says whether only
 * the folder refused (the file itself may still be written in place). */
int replaceBeside(int folder, const char *name, const struct Content *content, int *refused);
