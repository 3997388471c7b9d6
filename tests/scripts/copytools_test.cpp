// The copy commands of Scripts/bin by themselves: what ditto copies onto what, its two ways of
// replacing a file whole (beside it and renamed, or in place under a lock of bounded wait), a
// termination signal or a file-size limit in the middle of a write, what killed copies left, and
// chmod, chgrp and chown on links and on files that already have what they ask for.
#include "scriptsupport.h"
#include "support/mactree.h"
#include "support/process.h"
#include "support/xserver.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <pwd.h>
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

// While it lives, another user's work in a folder they may write: a thread swaps two names back and
// forth.
class Swapping {
public:
    Swapping(const QString &one, const QString &other)
        : m_one(QFile::encodeName(one)), m_other(QFile::encodeName(other)), m_thread([this] {
              while (!m_stop)
                  ::renameat2(AT_FDCWD, m_one.constData(), AT_FDCWD, m_other.constData(), RENAME_EXCHANGE);
          })
    {
    }
    ~Swapping()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    const QByteArray m_one;
    const QByteArray m_other;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

// strace in front of a tool, slowing each of its calls on files down, so that the swaps of a
// Swapping fall between them.
QStringList slowedDown()
{
    return {QStringLiteral("strace"), QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
            QStringLiteral("/dev/null"), QStringLiteral("-e"), QStringLiteral("inject=%file,%desc:delay_exit=2000")};
}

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

// ditto as the copy lists use it and beyond: a file into missing folders, with flags, over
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

    result = runTool(QStringLiteral("ditto"), {QStringLiteral("-V"), QStringLiteral("--rsrc"), newIcon(), target(QStringLiteral("App-empty.icns"))});
    EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_EQ(readFile(target(QStringLiteral("App-empty.icns"))), newBytes);

    writeFile(target(), oldBytes);
    ASSERT_EQ(::link(QFile::encodeName(target()).constData(), QFile::encodeName(folder.filePath(QStringLiteral("other name"))).constData()), 0);
    result = runTool(QStringLiteral("ditto"), {newIcon(), target()});
    EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_EQ(readFile(target()), newBytes);
    EXPECT_EQ(readFile(folder.filePath(QStringLiteral("other name"))), oldBytes);
    EXPECT_EQ(iCalEntries(), (QStringList{"App-empty.icns", "App.icns"}));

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

// A folder is copied only onto a folder, a file only onto a file: either the other way fails before
// anything changes (an empty folder copied onto an icon once gave the icon the folder's mode and
// reported a copy). A link at the target is replaced itself, never followed into the folder it
// names; and a folder copy that fails on one of its entries fails as a whole.
TEST_F(CopyTools, DittoCopiesAFolderOnlyOntoAFolder)
{
    const QString empty = folder.filePath(QStringLiteral("empty folder"));
    const QString withFifo = folder.filePath(QStringLiteral("with a fifo"));
    const QString linked = folder.filePath(QStringLiteral("linked folder"));
    for (const QString &path : {empty, withFifo, linked, target(QStringLiteral("Folder"))})
        QDir().mkpath(path);
    setMode(empty, 0700);
    ASSERT_EQ(::mkfifo(QFile::encodeName(withFifo + QStringLiteral("/fifo")).constData(), 0644), 0);
    ASSERT_TRUE(QFile::link(linked, target(QStringLiteral("link to a folder"))));
    writeFile(target(), oldBytes);
    setMode(target(), 0644);

    const struct {
        const char *what;
        QString source;
        QString destination;
        bool copied;
        const char *reason;
    } cases[] = {
        {"an empty folder onto a file", empty, target(), false, "not a folder"},
        {"a file onto a folder", newIcon(), target(QStringLiteral("Folder")), false, "a folder"},
        {"a folder onto a link to a folder", icons(), target(QStringLiteral("link to a folder")), false, "not a folder"},
        {"a folder holding a FIFO", withFifo, folder.filePath(QStringLiteral("copy")), false, "not a regular file"},
        {"a file onto a link to a folder", newIcon(), target(QStringLiteral("link to a folder")), true, ""},
    };
    for (const auto &c : cases) {
        const ProcessResult result = runTool(QStringLiteral("ditto"), {c.source, c.destination});
        EXPECT_EQ(result.exitCode == 0, c.copied) << c.what << ": " << result.standardError.toStdString();
        EXPECT_TRUE(result.standardError.contains(QLatin1String(c.reason))) << c.what << ": " << result.standardError.toStdString();
    }
    EXPECT_TRUE(readFile(target()) == oldBytes);
    EXPECT_EQ(modeOf(target()), mode_t(0644));
    EXPECT_TRUE(QDir(target(QStringLiteral("Folder"))).isEmpty());
    EXPECT_TRUE(QDir(linked).isEmpty());
    EXPECT_FALSE(QFileInfo(target(QStringLiteral("link to a folder"))).isSymLink());
    EXPECT_TRUE(readFile(target(QStringLiteral("link to a folder"))) == newBytes);
}

// The source is never read through a symbolic link: a link given as the source fails, whether it
// names a file or a folder, and nothing is copied.
TEST_F(CopyTools, DittoNeverReadsItsSourceThroughALink)
{
    ASSERT_TRUE(QFile::link(newIcon(), icons() + QStringLiteral("/link.icns")));
    ASSERT_TRUE(QFile::link(icons(), folder.filePath(QStringLiteral("linked icons"))));
    const QString copy = folder.filePath(QStringLiteral("copy"));
    for (const QString &source : {icons() + QStringLiteral("/link.icns"), folder.filePath(QStringLiteral("linked icons"))}) {
        const ProcessResult result = runTool(QStringLiteral("ditto"), {source, copy});
        EXPECT_NE(result.exitCode, 0) << source.toStdString();
        EXPECT_TRUE(result.standardError.contains(QStringLiteral("a symbolic link, left alone")))
            << result.standardError.toStdString();
        EXPECT_FALSE(QFileInfo::exists(copy)) << source.toStdString();
    }
}

// Another user swaps the source for a link to a file of theirs, back and forth, while ditto runs:
// whatever ditto saw when it looked, it opens the source without following a link, so the copy
// fails or holds the icon, never the file the link names. strace slows each of ditto's calls, so
// that swaps fall between its look and its open.
TEST_F(CopyTools, DittoNeverReadsASourceSwappedForALink)
{
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
        GTEST_SKIP() << "needs strace to slow ditto down between its calls";
    const QString other = folder.filePath(QStringLiteral("another's file"));
    const QString spare = icons() + QStringLiteral("/spare");
    writeFile(other, "another's file");
    ASSERT_TRUE(QFile::link(other, spare));
    int copied = 0;
    {
        const Swapping swapping(newIcon(), spare);
        for (int run = 0; run < 40 && readFile(target()) != "another's file"; ++run)
            copied += runTool(QStringLiteral("ditto"), {newIcon(), target()}, slowedDown()).exitCode == 0;
    }
    EXPECT_NE(readFile(target()), QByteArray("another's file"));
    EXPECT_GT(copied, 0);
}

// Written in place, the icon takes the new icon's mode as far as its owner may give it, and no
// more: a set-user-ID or set-group-ID bit of another owner's program (root's here) does not come
// with the bytes.
TEST_F(CopyTools, AFileWrittenInPlaceTakesNoSetIdBitOfAnotherOwner)
{
    if (!testsupport::runningAsRoot())
        GTEST_SKIP() << "needs root to own the program and to give the icon to another user";
    const passwd *nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    const QString program = icons() + QStringLiteral("/program");
    writeFile(program, "#!/bin/sh\n");
    setMode(program, 06755);
    makeWritableInReadOnlyFolder(target(), oldBytes);
    ASSERT_EQ(::chown(QFile::encodeName(target()).constData(), nobody->pw_uid, nobody->pw_gid), 0);
    const ino_t inode = inodeOf(target());
    const ProcessResult result = runTool(QStringLiteral("ditto"), {program, target()}, testsupport::unprivilegedPrefix());
    EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_EQ(readFile(target()), QByteArray("#!/bin/sh\n"));
    EXPECT_EQ(inodeOf(target()), inode);
    EXPECT_EQ(modeOf(target()), mode_t(0755));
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

// Anyone who may read a file may lock it and keep the lock: a copy in place waits for it 5 seconds,
// then fails and leaves the file as it was. (The upper bound leaves a loaded machine time to start
// the program, but not the minute that a longer wait would take.)
TEST_F(CopyTools, DittoInPlaceGivesUpOnALockKeptTooLong)
{
    makeWritableInReadOnlyFolder(target(), oldBytes);
    const int held = ::open(QFile::encodeName(target()).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_SH), 0);
    QElapsedTimer waited;
    waited.start();
    const ProcessResult result = runTool(QStringLiteral("ditto"), {newIcon(), target()}, testsupport::unprivilegedPrefix());
    const qint64 waitedMs = waited.elapsed();
    ::close(held);
    EXPECT_FALSE(result.timedOut);
    EXPECT_GE(waitedMs, 4500);
    EXPECT_LT(waitedMs, 30000);
    EXPECT_NE(result.exitCode, 0);
    EXPECT_TRUE(result.standardError.contains(QStringLiteral("held by another program"))) << result.standardError.toStdString();
    EXPECT_TRUE(readFile(target()) == oldBytes);
}

// Under a file-size limit (ulimit -f) a write stops part-way (a short write, then EFBIG and
// SIGXFSZ, which ditto ignores): the copy fails, the target keeps its old bytes whichever way it is
// written, and nothing is left beside it. In place, the new icon is both shorter and longer than
// the old one, so that the limit falls in the bytes overwritten and in those beyond the old end.
TEST_F(CopyTools, AFileSizeLimitFailsTheCopyAndKeepsTheOldBytes)
{
    if (QStandardPaths::findExecutable(QStringLiteral("prlimit")).isEmpty())
        GTEST_SKIP() << "needs prlimit to set a file-size limit";
    const struct {
        const char *what;
        bool inPlace;
        QByteArray old;
        int limit;
    } cases[] = {
        {"beside", false, oldBytes, 50 * 1024},
        {"in place, over a longer icon", true, oldBytes, 50 * 1024},
        {"in place, over a shorter icon", true, QByteArray(50 * 1024, 'o'), 75 * 1024},
    };
    for (const auto &c : cases) {
        setMode(iCal(), 0777);
        if (c.inPlace)
            makeWritableInReadOnlyFolder(target(), c.old);
        else
            writeFile(target(), c.old);
        const QStringList prefix = (c.inPlace ? testsupport::unprivilegedPrefix() : QStringList())
                                 << QStringLiteral("prlimit") << QStringLiteral("--fsize=%1").arg(c.limit);
        const ProcessResult result = runTool(QStringLiteral("ditto"), {newIcon(), target()}, prefix);
        EXPECT_FALSE(result.crashed) << c.what;
        EXPECT_NE(result.exitCode, 0) << c.what;
        EXPECT_TRUE(result.standardError.contains(QStringLiteral("File too large"))) << c.what << ": " << result.standardError.toStdString();
        EXPECT_TRUE(readFile(target()) == c.old) << c.what << ": " << readFile(target()).size() << " bytes";
        EXPECT_EQ(iCalEntries(), QStringList{QStringLiteral("App.icns")}) << c.what;
    }
}

// A copy killed while it wrote beside the icon leaves its hidden file (".App.icns." and six
// letters). The next copy of that icon removes every such file that no copy still holds locked,
// and nothing else.
TEST_F(CopyTools, DittoRemovesWhatKilledCopiesLeftBeside)
{
    writeFile(target(), oldBytes);
    const QStringList killed = {QStringLiteral(".App.icns.a1B2c3"), QStringLiteral(".App.icns.zzzzzz")};
    const QStringList others = {QStringLiteral(".App.icns.Held42"), QStringLiteral(".App.icns.seven77"),
                                QStringLiteral(".App-empty.icns.a1B2c3")};
    for (const QString &name : killed + others)
        writeFile(target(name), "left behind");
    // A copy still writing holds its file.
    const int held = ::open(QFile::encodeName(target(others.first())).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    const ProcessResult result = runTool(QStringLiteral("ditto"), {newIcon(), target()});
    ::close(held);
    EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_TRUE(readFile(target()) == newBytes);
    QStringList expected = others;
    expected << QStringLiteral("App.icns");
    expected.sort();
    QStringList entries = iCalEntries();
    entries.sort();
    EXPECT_EQ(entries, expected);
}

// The new icon is on the disk before it takes the icon's name, so that a crash in between leaves
// the old icon or the whole new one, never a file still empty under the icon's name. strace shows
// the order of the flush and the rename.
TEST_F(CopyTools, DittoFlushesTheNewFileBeforeItTakesTheIconsName)
{
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
        GTEST_SKIP() << "needs strace to see the order of ditto's calls";
    writeFile(target(), oldBytes);
    QTemporaryDir traces;
    const QString log = traces.filePath(QStringLiteral("calls"));
    const ProcessResult result = testsupport::runProcess(
        QStringLiteral("strace"),
        {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-y"), QStringLiteral("-o"), log, QStringLiteral("-e"),
         QStringLiteral("trace=fsync,fdatasync,rename,renameat,renameat2"), tool(QStringLiteral("ditto")), newIcon(), target()},
        QProcessEnvironment::systemEnvironment(), testsupport::patientMs);
    ASSERT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_TRUE(readFile(target()) == newBytes);
    const QStringList calls = QString::fromUtf8(readFile(log)).split(QLatin1Char('\n'));
    qsizetype flushed = -1;
    qsizetype renamed = -1;
    for (qsizetype i = 0; i < calls.size(); ++i) {
        if (flushed < 0 && calls[i].contains(QLatin1String("sync(")) && calls[i].contains(QLatin1String("/.App.icns."))
            && calls[i].endsWith(QLatin1String(" = 0")))
            flushed = i;
        if (renamed < 0 && calls[i].contains(QLatin1String("rename")) && calls[i].contains(QLatin1String("\"App.icns\"")))
            renamed = i;
    }
    EXPECT_GE(flushed, 0) << readFile(log).toStdString();
    EXPECT_GE(renamed, 0) << readFile(log).toStdString();
    EXPECT_LT(flushed, renamed) << readFile(log).toStdString();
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

// chmod gives exactly the mode asked: a mode that holds the asked bits and more is changed too.
TEST_F(CopyTools, ChmodGivesExactlyTheModeAsked)
{
    const struct {
        const char *name;
        mode_t before;
    } cases[] = {{"more bits", 0775}, {"fewer bits", 0644}, {"as asked", 0664}, {"set-group-id", 02664}};
    QStringList arguments = {QStringLiteral("664")};
    for (const auto &c : cases) {
        writeFile(target(QLatin1String(c.name)), "icon");
        setMode(target(QLatin1String(c.name)), c.before);
        arguments << target(QLatin1String(c.name));
    }
    const ProcessResult result = runTool(QStringLiteral("chmod"), arguments);
    EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    for (const auto &c : cases)
        EXPECT_EQ(modeOf(target(QLatin1String(c.name))), mode_t(0664)) << c.name;
}

// A mode, owner or group that is not one is a wrong call: the usage, status 64, and the file as it
// was. A mode is octal ("668" is no mode, not 0670), and an owner or group number stays below
// 4294967295, which the system reads as "leave it as it is", not as an owner.
TEST_F(CopyTools, ModeGroupAndOwnerCommandsRefuseWhatIsNoModeOrNumber)
{
    writeFile(target(), "icon");
    setMode(target(), 0644);
    // Mode, owner and group, as "ls -n" would show them.
    const auto look = [this] {
        struct stat info {};
        ::lstat(QFile::encodeName(target()).constData(), &info);
        return QStringLiteral("%1 %2 %3")
            .arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'))
            .arg(info.st_uid)
            .arg(info.st_gid)
            .toStdString();
    };
    const std::string before = look();
    const struct {
        const char *tool;
        const char *value;
    } cases[] = {
        {"chmod", "668"}, {"chmod", "9"}, {"chmod", "0o664"}, {"chmod", "10664"}, {"chmod", ""}, {"chmod", "-664"},
        {"chgrp", "4294967295"}, {"chgrp", "4294967296"}, {"chgrp", "-1"}, {"chgrp", ""}, {"chgrp", "80 "},
        {"chown", "4294967295"}, {"chown", "99999999999999999999"}, {"chown", "-1"}, {"chown", "0x0"},
    };
    for (const auto &c : cases) {
        const ProcessResult result = runTool(QLatin1String(c.tool), {QLatin1String(c.value), target()});
        const std::string what = std::string(c.tool) + " '" + c.value + "'";
        EXPECT_EQ(result.exitCode, 64) << what << ": " << result.standardError.toStdString();
        EXPECT_TRUE(result.standardError.startsWith(QStringLiteral("usage: %1 ").arg(QLatin1String(c.tool))))
            << what << ": " << result.standardError.toStdString();
        EXPECT_EQ(look(), before) << what;
        setMode(target(), 0644);
    }
}

// Another member of the folder's group swaps a link to the icon owner's private file in and out for
// the icon while chmod runs (an icon its owner may not read, which once sent chmod a second way, by
// path, after its check for a link): the mode never reaches the private file. strace slows each of
// chmod's calls, so that the swaps fall between them.
TEST_F(CopyTools, ChmodNeverReachesALinkSwappedIn)
{
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
        GTEST_SKIP() << "needs strace to slow chmod down between its calls";
    QTemporaryDir elsewhere;
    setMode(elsewhere.path(), 0755);
    const QString privateFile = elsewhere.filePath(QStringLiteral("private"));
    const QString spare = target(QStringLiteral("spare"));
    writeFile(privateFile, "private");
    writeFile(target(), oldBytes);
    ASSERT_TRUE(QFile::link(privateFile, spare));
    // The owner (nobody when the tests run as root) may change both files but not read the icon.
    if (testsupport::runningAsRoot()) {
        const passwd *nobody = ::getpwnam("nobody");
        ASSERT_NE(nobody, nullptr);
        for (const QString &path : {privateFile, target()})
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    setMode(privateFile, 0600);
    // The icon under either name: before each run it is made unreadable again.
    const int icon = ::open(QFile::encodeName(target()).constData(), O_PATH | O_CLOEXEC);
    ASSERT_GE(icon, 0);
    const QByteArray iconItself = "/proc/self/fd/" + QByteArray::number(icon);

    {
        const Swapping swapping(target(), spare);
        for (int run = 0; run < 40 && modeOf(privateFile) == 0600; ++run) {
            ::chmod(iconItself.constData(), 0);
            runTool(QStringLiteral("chmod"), {QStringLiteral("664"), target()}, testsupport::unprivilegedPrefix() + slowedDown());
        }
    }
    ::close(icon);
    EXPECT_EQ(modeOf(privateFile), mode_t(0600));
    EXPECT_EQ(readFile(privateFile), QByteArray("private"));
}

// chgrp and chown change a link itself: one that names nothing takes them like any file.
TEST_F(CopyTools, ChgrpAndChownChangeALinkThatNamesNothing)
{
    ASSERT_TRUE(QFile::link(target(QStringLiteral("missing")), target(QStringLiteral("dangling"))));
    for (const auto &[name, value] : {std::pair{"chgrp", ::getgid()}, std::pair{"chown", ::getuid()}}) {
        const ProcessResult result = runTool(QLatin1String(name), {QString::number(value), target(QStringLiteral("dangling"))});
        EXPECT_EQ(result.exitCode, 0) << name << ": " << result.standardError.toStdString();
    }
    EXPECT_TRUE(QFileInfo(target(QStringLiteral("dangling"))).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(target(QStringLiteral("missing"))));
}

// A link in iCal's bundle to another user's file: root's chgrp and chown give the link the group
// and owner, and the file it names keeps its own.
TEST_F(CopyTools, ChgrpAndChownGiveTheFileALinkNamesNothing)
{
    if (!testsupport::runningAsRoot())
        GTEST_SKIP() << "needs root to give a link and a file to another user and to change their owner";
    const passwd *nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    const QString other = folder.filePath(QStringLiteral("another's file"));
    writeFile(other, "another's");
    ASSERT_TRUE(QFile::link(other, target()));
    for (const QString &path : {other, target()})
        ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), nobody->pw_uid, nobody->pw_gid), 0);
    for (const auto &[name, value] : {std::pair{"chgrp", "80"}, std::pair{"chown", "0"}}) {
        const ProcessResult result = runTool(QLatin1String(name), {QLatin1String(value), target()});
        EXPECT_EQ(result.exitCode, 0) << name << ": " << result.standardError.toStdString();
    }
    struct stat link {};
    ASSERT_EQ(::lstat(QFile::encodeName(target()).constData(), &link), 0);
    EXPECT_EQ(link.st_uid, 0u);
    EXPECT_EQ(link.st_gid, 80u);
    const QFileInfo named(other);
    EXPECT_EQ(named.ownerId(), nobody->pw_uid);
    EXPECT_EQ(named.groupId(), nobody->pw_gid);
}
