#include "regularfile.h"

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

bool isOwnRegularFile(int fd)
{
    struct stat status {};
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 1;
}
} // namespace

bool writeRegularFile(const QString &path, const QByteArray &contents)
{
    // O_NONBLOCK: opening a FIFO without a reader fails at once instead of waiting for one.
    // Nothing is truncated before the file is known to be our own regular file.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    // A full disk may only show at the sync, and a network file system at the close.
    const bool written = isOwnRegularFile(fd) && ::ftruncate(fd, 0) == 0 && writeAll(fd, contents)
                         && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    return written && closed;
}

} // namespace platform
