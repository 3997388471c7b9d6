/*
 * Each snapshot opens an anonymous memory file, names it by childFd and its inode for scripts'
 * environments, and becomes innermost over the one before; destruction puts that one back.
 */
#include "processsnapshot.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
ProcessListSnapshot *innermost = nullptr;
} // namespace

ProcessListSnapshot::ProcessListSnapshot()
    : m_outer(innermost)
{
    m_fd = ::memfd_create("tarnivel-process-snapshot", MFD_CLOEXEC);
    struct stat info {};
    if (m_fd >= 0 && ::fstat(m_fd, &info) == 0) {
        m_environmentEntry = "TARNIVEL_PROCESS_SNAPSHOT=" + QByteArray::number(childFd) + ':'
                           + QByteArray::number(qulonglong(info.st_ino));
        innermost = this;
    } else if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

ProcessListSnapshot::~ProcessListSnapshot()
{
    // A snapshot whose file failed never became innermost, so it leaves the chain untouched.
    if (m_fd < 0)
        return;
    ::close(m_fd);
    innermost = m_outer;
}

const ProcessListSnapshot *ProcessListSnapshot::current() { return innermost; }

} // namespace platform
