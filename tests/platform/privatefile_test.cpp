// The private copies of the user's data: new files of the user's own, written whole, handed on
// through the open file. A program of their own because it takes over `unlink` for the whole
// program, to be another user at exactly the wrong moment.
#include "platform/core/privatefile.h"
#include "support/mactree.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
// The name whose removal another user answers at once: they make it again, a file of theirs
// that everyone may write, and keep it open to read what comes.
QByteArray remadeOnRemoval;
int theirFile = -1;

QByteArray readAll(int fd)
{
    QByteArray contents;
    char buffer[256];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        contents.append(buffer, got);
    return contents;
}
} // namespace

// Every removal of this program comes here, the file's own among them.
extern "C" int unlink(const char *path)
{
    const int removed = int(::syscall(SYS_unlinkat, AT_FDCWD, path, 0));
    if (removed == 0 && !remadeOnRemoval.isEmpty() && remadeOnRemoval == path) {
        remadeOnRemoval.clear();
        theirFile = ::open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        ::fchmod(theirFile, 0666);
        if (::geteuid() == 0)
            [[maybe_unused]] const int changed = ::fchown(theirFile, 65534, 65534);
    }
    return removed;
}

namespace {

// The copy is made exclusively: a name made again after the older copy was removed is no file of
// ours, and writing the crontab into it would hand it to its maker.
TEST(PrivateFile, ANameMadeAgainAfterTheOlderCopyWentIsAFailedWrite)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("TarnivelTemp3"));
    testsupport::writeFile(path, "an older copy\n");
    remadeOnRemoval = QFile::encodeName(path);

    const platform::PrivateFile file(path, "0 5 * * * backup --password=secret\n");
    ASSERT_GE(theirFile, 0) << "the name was not made again";
    EXPECT_FALSE(file.isWritten());
    EXPECT_EQ(file.descriptor(), -1);
    EXPECT_EQ(readAll(theirFile), QByteArray());
    ::close(theirFile);
    theirFile = -1;
}

// What was written is read from the open file, from its start, whatever stands at the name by then.
TEST(PrivateFile, TheOpenFileReadsWhatWasWrittenWhateverTakesItsName)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("TarnivelTemp2"));
    const platform::PrivateFile file(path, "0 5 * * * backup\n");
    ASSERT_TRUE(file.isWritten());
    EXPECT_EQ(testsupport::modeOf(path), mode_t(0600));
    testsupport::writeFile(folder.filePath(QStringLiteral("theirs")), "* * * * * theirs\n");
    ASSERT_EQ(::rename(QFile::encodeName(folder.filePath(QStringLiteral("theirs"))).constData(),
                       QFile::encodeName(path).constData()),
              0);
    EXPECT_EQ(readAll(file.descriptor()), "0 5 * * * backup\n");
}

} // namespace
