/* What ditto reads of its source, always with the asking user's rights (asker.h) and never through
 * a symbolic link: a link in the source is looked at itself, and one put where a file or folder was
 * fails the read. */
#pragma once

#include "filebytes.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

/* lstat of a source path. */
int lookAtSource(const char *path, struct stat *info);
/* A regular file's content and its stat (mode and times to give the copy). */
int readSourceFile(const char *path, struct Content *content);
/* A folder, opened for its entries. */
DIR *openSourceFolder(const char *path);
/* The text of a link, ended by a null byte; 0 on a failure. */
int readSourceLink(const char *path, char *target, size_t size);
