#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// A new file of the user's own at `path`, mode 0600, holding `contents`: for copies of the user's
// data in a folder others may see into or even write. It counts as written only once every byte
// is written and synced to the disk.
// A regular file of a single name already there (our own from an earlier run, or one that another
// user made to read or change what we write) is removed first and never written into; where it
// cannot be removed, or another file takes its place before ours is made, the write fails. A
// symbolic link, a second hard link, a FIFO, a device or a folder at the path is a failed write,
// so nothing is ever written elsewhere and nothing waits for a reader.
// The file stays open while the object lives, at the start of what was written, so that what was
// written is handed on through it (as a command's standard input), never through its name, which
// another user may have given to a file of theirs by then.
class PrivateFile {
public:
    PrivateFile(const QString &path, const QByteArray &contents);
    ~PrivateFile();
    PrivateFile(const PrivateFile &) = delete;
    PrivateFile &operator=(const PrivateFile &) = delete;

    bool isWritten() const { return m_descriptor >= 0; }
    // The open file, for reading from its start; -1 when it was not written.
    int descriptor() const { return m_descriptor; }

private:
    int m_descriptor = -1;
};

} // namespace platform
