// The copy commands of Scripts/bin by themselves: ditto's two ways of replacing a file whole
// (beside it and renamed, or in place under a lock), a termination signal in the middle of a
// write, and chmod, chgrp and chown on a file that already has what they ask for.
#include "scriptsupport.h"
#include "support/mactree.h"
#include "support/process.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace scripttest;
using testsupport::ProcessResult;
using testsupport::modeOf;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

QString tool(const QString &name) { return settingsScripts() + QStringLiteral("/bin/") + name; }

ino_t inodeOf(const QString &path)
{
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_ino;
}

void setMode(const QString &path, mode_t mode) { ::chmod(QFile::encodeName(path).constData(), mode); }

// A folder that everyone may reach; "icons" holds the new icon, "iCal" the targets. Where a test
// makes "iCal" read-only, an unprivileged user (nobody when the tests run as root, else the user
// running them) may write its files but not the folder.
class CopyTools : public ::testing::Test {
protected:
    CopyTools()
    {
        setMode(folder.path(), 0755);
        QDir(folder.path()).mkpath(QStringLiteral("icons"));
        QDir(folder.path()).mkpath(QStringLiteral("iCal"));
        setMode(icons(), 0755);
        setMode(iCal(), 0777);
        writeFile(newIcon(), newBytes);
        setMode(newIcon(), 0644);
    }
    // The folder made read-only is emptied too (as the ordinary user who ran the test).
    ~CopyTools() override { setMode(iCal(), 0777); }
    QString icons() const { return folder.filePath(QStringLiteral("icons")); }
    QString iCal() const { return folder.filePath(QStringLiteral("iCal")); }
    QString newIcon() const { return icons() + QStringLiteral("/red 17.icns"); }
    QString target(const QString &name = QStringLiteral("App.icns")) const { return iCal() + QLatin1Char('/') + name; }
    QStringList iCalEntries() const
    {
        return QDir(iCal()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    // A target the unprivileged user may write, in a folder it may not.
    void makeWritableInReadOnlyFolder(const QString &path, const QByteArray &bytes)
    {
        writeFile(path, bytes);
        setMode(path, 0666);
        setMode(iCal(), 0555);
    }
    static ProcessResult runTool(const QString &name, const QStringList &arguments, const QStringList &prefix = {})
    {
        QStringList command = prefix;
        command << tool(name) << arguments;
        const QString program = command.takeFirst();
        return testsupport::runProcess(program, command, QProcessEnvironment::systemEnvironment());
    }

    QTemporaryDir folder;
    // Shorter than what the targets hold before, so that a write in place must cut the file.
    const QByteArray newBytes = QByteArray(100 * 1024, 'n');
    const QByteArray oldBytes = QByteArray(200 * 1024, 'o');
};

} // namespace

// ditto as the copy lists use it and beyond: a file into missing folders and into a folder, over
// an existing file (replaced beside it: another name of the old file keeps the old bytes, and no
// temporary file is left), a folder's contents with a link in it, and a source that is missing.
TEST_F(CopyTools, DittoCopiesFilesAndFoldersWithModeAndTimes)
{
    setMode(newIcon(), 0640);
    const QDateTime old(QDate(2001, 2, 3), QTime(4, 5, 6));
    QFile icon(newIcon());
    ASSERT_TRUE(icon.open(QIODevice::ReadWrite));
    ASSERT_TRUE(icon.setFileTime(old, QFileDevice::FileModificationTime));
    icon.close();

    const QString deep = folder.filePath(QStringLiteral("made/on the way/App.icns"));
    ProcessResult result = runTool(QStringLiteral("ditto"), {newIcon(), deep});
    EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_EQ(readFile(deep), newBytes);
    EXPECT_EQ(modeOf(deep), mode_t(0640));
    EXPECT_EQ(QFileInfo(deep).lastModified(), old);

    result = runTool(QStringLiteral("ditto"), {QStringLiteral("-V"), QStringLiteral("--rsrc"), newIcon(), iCal()});
    EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_EQ(readFile(iCal() + QStringLiteral("/red 17.icns")), newBytes);

    writeFile(target(), oldBytes);
    ASSERT_EQ(::link(QFile::encodeName(target()).constData(), QFile::encodeName(folder.filePath(QStringLiteral("other name"))).constData()), 0);
    result = runTool(QStringLiteral("ditto"), {newIcon(), target()});
    EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_EQ(readFile(target()), newBytes);
    EXPECT_EQ(readFile(folder.filePath(QStringLiteral("other name"))), oldBytes);
    EXPECT_EQ(iCalEntries(), (QStringList{"App.icns", "red 17.icns"}));

    writeFile(icons() + QStringLiteral("/sub/inner.icns"), "inner");
    ASSERT_TRUE(QFile::link(QStringLiteral("red 17.icns"), icons() + QStringLiteral("/link.icns")));
    const QString copy = folder.filePath(QStringLiteral("copy of icons"));
    result = runTool(QStringLiteral("ditto"), {icons(), copy});
    EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_EQ(readFile(copy + QStringLiteral("/red 17.icns")), newBytes);
    EXPECT_EQ(readFile(copy + QStringLiteral("/sub/inner.icns")), QByteArray("inner"));
    EXPECT_EQ(QFileInfo(copy + QStringLiteral("/link.icns")).symLinkTarget(), copy + QStringLiteral("/red 17.icns"));

    result = runTool(QStringLiteral("ditto"), {folder.filePath(QStringLiteral("missing")), copy + QStringLiteral("/x")});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_TRUE(result.standardError.contains(QStringLiteral("missing: No such file or directory")))
        << result.standardError.toStdString();
    EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral("/x")));
}

// Where only the file may be written (root's folder, a file writable by its group), ditto writes
// the file itself, cut to the new length; anything there that is not a regular file it may write
// fails the copy, promptly and without touching what a link names.
TEST_F(CopyTools, DittoWritesInPlaceWhereOnlyTheFileMayBeWritten)
{
    QTemporaryDir elsewhere;
    setMode(elsewhere.path(), 0755);
    const QString outside = elsewhere.filePath(QStringLiteral("private"));
    writeFile(outside, "not an icon");
    setMode(outside, 0666);
    writeFile(target(QStringLiteral("file")), oldBytes);
    setMode(target(QStringLiteral("file")), 0666);
    writeFile(target(QStringLiteral("read-only")), oldBytes);
    setMode(target(QStringLiteral("read-only")), 0444);
    ASSERT_TRUE(QFile::link(outside, target(QStringLiteral("link"))));
    ASSERT_EQ(::mkfifo(QFile::encodeName(target(QStringLiteral("fifo"))).constData(), 0666), 0);
    setMode(target(QStringLiteral("fifo")), 0666);
    setMode(iCal(), 0555);
    const ino_t inode = inodeOf(target(QStringLiteral("file")));

    const struct {
        const char *name;
        bool copied;
        const char *reason;
    } cases[] = {
        {"file", true, ""},
        {"read-only", false, "Permission denied"},
        {"link", false, "a symbolic link, left alone"},
        {"fifo", false, "not a regular file"},
        {"missing", false, "Permission denied"},
    };
    for (const auto &c : cases) {
        const QString name = QLatin1String(c.name);
        const ProcessResult result = runTool(QStringLiteral("ditto"), {newIcon(), target(name)},
                                             testsupport::unprivilegedPrefix());
        EXPECT_FALSE(result.timedOut) << c.name;
        EXPECT_EQ(result.exitCode == 0, c.copied) << c.name << ": " << result.standardError.toStdString();
        EXPECT_TRUE(result.standardError.contains(QLatin1String(c.reason))) << c.name << ": " << result.standardError.toStdString();
    }
    EXPECT_TRUE(readFile(target(QStringLiteral("file"))) == newBytes);
    EXPECT_EQ(inodeOf(target(QStringLiteral("file"))), inode);
    EXPECT_TRUE(readFile(target(QStringLiteral("read-only"))) == oldBytes);
    EXPECT_EQ(QFileInfo(target(QStringLiteral("link"))).symLinkTarget(), outside);
    EXPECT_EQ(readFile(outside), QByteArray("not an icon"));
    EXPECT_EQ(iCalEntries(), (QStringList{"fifo", "file", "link", "read-only"}));
}

// A copy in place waits while another holds the file (two copies at once: the second writes only
// once the first is whole).
TEST_F(CopyTools, DittoInPlaceWaitsWhileAnotherCopyHoldsTheFile)
{
    makeWritableInReadOnlyFolder(target(), oldBytes);
    const int held = ::open(QFile::encodeName(target()).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    QStringList command = testsupport::unprivilegedPrefix();
    command << tool(QStringLiteral("ditto")) << newIcon() << target();
    QProcess ditto;
    ditto.start(command.takeFirst(), command);
    ASSERT_TRUE(ditto.waitForStarted());
    EXPECT_FALSE(ditto.waitForFinished(500));
    EXPECT_TRUE(readFile(target()) == oldBytes);

    ::close(held);
    ASSERT_TRUE(ditto.waitForFinished(testsupport::patientMs));
    EXPECT_EQ(ditto.exitCode(), 0);
    EXPECT_TRUE(readFile(target()) == newBytes);
}

// SIGTERM (a logout) while ditto writes: the file is finished first, whichever way it is written.
// strace holds ditto half a second after its write, and the signal comes then.
TEST_F(CopyTools, TerminationWaitsUntilTheFileIsWhole)
{
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
        GTEST_SKIP() << "needs strace to hold ditto in the middle of its copy";
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "only the file writable" : "folder writable");
        setMode(iCal(), 0777);
        if (inPlace)
            makeWritableInReadOnlyFolder(target(), oldBytes);
        else
            writeFile(target(), oldBytes);
        QStringList command = inPlace ? testsupport::unprivilegedPrefix() : QStringList();
        command << QStringLiteral("strace") << QStringLiteral("-f") << QStringLiteral("-qq") << QStringLiteral("-o")
                << QStringLiteral("/dev/null") << QStringLiteral("-e") << QStringLiteral("trace=pwrite64")
                << QStringLiteral("-e") << QStringLiteral("inject=pwrite64:delay_exit=500000")
                << tool(QStringLiteral("ditto")) << newIcon() << target();
        const testsupport::AdoptingOrphans adopting;
        const pid_t group = testsupport::startInOwnProcessGroup(command, QProcessEnvironment::systemEnvironment());
        ASSERT_NE(group, 0);
        // Written: the new bytes at the start of the file, or all of them in a new file beside it.
        auto written = [&] {
            if (inPlace)
                return readFile(target()).startsWith('n');
            for (const QString &name : iCalEntries()) {
                if (name != QLatin1String("App.icns") && readFile(iCal() + QLatin1Char('/') + name).size() == newBytes.size())
                    return true;
            }
            return false;
        };
        QElapsedTimer timer;
        timer.start();
        while (!written() && timer.elapsed() < testsupport::patientMs)
            QThread::usleep(500);
        ::kill(-group, SIGTERM);
        testsupport::reapProcessGroup(group);
        EXPECT_TRUE(readFile(target()) == newBytes) << readFile(target()).size() << " bytes";
        EXPECT_EQ(iCalEntries(), QStringList{QStringLiteral("App.icns")});
    }
}

// After a copy with administrator rights the icons are root's, mode 664 and group 80. The same
// commands run by a user then find them so, and succeed without the rights to change them; any
// other change is still refused.
TEST_F(CopyTools, ModeGroupAndOwnerAlreadySoNeedNoRights)
{
    if (!testsupport::runningAsRoot())
        GTEST_SKIP() << "needs root to give a file to root and group 80 and to run the tools as another user";
    writeFile(target(), oldBytes);
    ASSERT_EQ(::chown(QFile::encodeName(target()).constData(), 0, 80), 0);
    setMode(target(), 0664);
    setMode(iCal(), 0755);
    const struct {
        const char *tool;
        const char *value;
        bool succeeds;
    } cases[] = {
        {"chmod", "664", true}, {"chgrp", "80", true}, {"chown", "0", true},
        {"chmod", "644", false}, {"chgrp", "0", false}, {"chown", "65534", false},
    };
    for (const auto &c : cases) {
        const ProcessResult result = runTool(QLatin1String(c.tool), {QLatin1String(c.value), target()},
                                             testsupport::unprivilegedPrefix());
        EXPECT_EQ(result.exitCode == 0, c.succeeds) << c.tool << ' ' << c.value << ": " << result.standardError.toStdString();
    }
    const QFileInfo info(target());
    EXPECT_EQ(modeOf(target()), mode_t(0664));
    EXPECT_EQ(info.groupId(), 80u);
    EXPECT_EQ(info.ownerId(), 0u);
}
