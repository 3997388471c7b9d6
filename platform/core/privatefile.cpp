#include "privatefile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
bool writeAll(int fd, const QByteArray &contents)
{
    const char *next = contents.constData();
    qsizetype left = contents.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        next += written;
        left -= written;
    }
    return true;
}

// Clears the name for a new file: only a regular file of a single name may go. Removing never
// follows a link, so whatever takes that file's place meanwhile goes instead, and the exclusive
// create after it fails on anything made there since.
bool clearName(const QByteArray &path)
{
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0)
        return errno == ENOENT;
    if (!S_ISREG(status.st_mode) || status.st_nlink != 1)
        return false;
    return ::unlink(path.constData()) == 0 || errno == ENOENT;
}
} // namespace

PrivateFile::PrivateFile(const QString &path, const QByteArray &contents)
{
    const QByteArray name = QFile::encodeName(path);
    if (!clearName(name))
        return;
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // A full disk may only show at the sync.
    if (writeAll(fd, contents) && ::fsync(fd) == 0 && ::lseek(fd, 0, SEEK_SET) == 0)
        m_descriptor = fd;
    else
        ::close(fd);
}

PrivateFile::~PrivateFile()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

} // namespace platform
