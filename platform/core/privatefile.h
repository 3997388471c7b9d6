#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Puts `contents` in a new file of the user's own at `path`, mode 0600, for copies of the user's
// data in a folder others may see into or even write: true only once every byte is written,
// synced to the disk and the file closed without an error.
// A regular file of a single name already there (our own from an earlier run, or one that another
// user made to read or change what we write) is removed first and never written into; where it
// cannot be removed, or another file takes its place before ours is made, the write fails. A
// symbolic link, a second hard link, a FIFO, a device or a folder at the path is a failed write,
// so nothing is ever written elsewhere and nothing waits for a reader.
bool writePrivateFile(const QString &path, const QByteArray &contents);

} // namespace platform
