#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Puts `contents` in the file at `path`, creating it when missing: true only once every byte
// is written, synced to the disk and the file closed without an error. What stands at the path
// must be a regular file with no other name; a symbolic link, a second hard link, a FIFO, a
// device or a folder there is a failed write, so nothing is ever written elsewhere and nothing
// waits for a reader.
bool writeRegularFile(const QString &path, const QByteArray &contents);

} // namespace platform
