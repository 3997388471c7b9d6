/* What ditto reads of its source, always with the asking user's rights (asker.h) and never through
 * a symbolic link: a link in the source is looked at itself, and one put where a file or folder was
 * fails the read. Each part is named by the folder that holds it, opened once, and its name there,
 * so that what is read is what was looked at in that folder. */
#pragma once

#include "filebytes.h"

#include <dirent.h>
#include <stddef.h>
#include <sys/stat.h>

/* The folder that holds the source `path` (its folders walked as pathwalk.h says, with the
 * asking user's own links followed too); its last part goes into `name`. -1 on a failure. */
int openSourceFolderOf(const char *path, const char **name);
/* lstat of `name` in `folder`. */
int lookAtSource(int folder, const char *name, struct stat *info);
/* A regular file's content and its stat (mode and times to give the copy). */
int readSourceFile(int folder, const char *name, struct Content *content);
/* A folder, opened for its entries. */
DIR *openSourceFolder(int folder, const char *name);
/* The text of a link, ended by a null byte; 0 on a failure. */
int readSourceLink(int folder, const char *name, char *target, size_t size);
