#pragma once

#include <QByteArray>

namespace platform {

// While one of these lives, the process-list scripts (169 and 170) that this program runs share
// one snapshot of the process list: the first run walks /proc and keeps the process ids it found,
// every later run answers from them. One iCal-running test thus walks /proc once rather than once
// per position, and still starts one program per script call.
//
// The snapshot is an anonymous memory file of this process, handed to each script run as
// descriptor `childFd` and named in its environment (TARNIVEL_PROCESS_SNAPSHOT="<fd>:<inode>", so
// a script can tell it from any other file that descriptor might be). Nothing of it lies in a
// folder, so no other program or user can read, replace or leave one behind, and it ends with the
// object: the next test takes a fresh one. Without one (or when the file cannot be made) each run
// walks /proc itself.
//
// Main event loop only, like the script runs; scopes nest, the innermost one counts.
class ProcessListSnapshot {
public:
    static constexpr int childFd = 3;

    ProcessListSnapshot();
    ~ProcessListSnapshot();
    ProcessListSnapshot(const ProcessListSnapshot &) = delete;
    ProcessListSnapshot &operator=(const ProcessListSnapshot &) = delete;

    // The snapshot that script runs share at this moment, or null.
    static const ProcessListSnapshot *current();

    int fd() const { return m_fd; }
    // "TARNIVEL_PROCESS_SNAPSHOT=<childFd>:<inode>", for a script's environment.
    const QByteArray &environmentEntry() const { return m_environmentEntry; }

private:
    int m_fd = -1;
    QByteArray m_environmentEntry;
    ProcessListSnapshot *m_outer = nullptr;
};

} // namespace platform
