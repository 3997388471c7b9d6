// iCal's icons are replaced whole or not at all by the shipped switcher and its copy tools: killed
// at any moment, run twice at once with different settings, short of disk space (also where no
// room can be reserved ahead), or kept waiting by another's lock, each of iCal's three icon files
// afterwards holds either its old bytes or one whole new icon, and the switcher ends. Each case
// where the folder may be written (a new file renamed over the icon) and, as root, where only the
// icons may be written (root's icons, writable by group 80, written in place by a user of that
// group).
#include "support/mactree.h"
#include "support/mountnamespace.h"
#include "support/process.h"
#include "support/qtprinters.h"
#include "support/xserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <random>

using namespace testsupport;

namespace {

const QStringList targetNames = {QStringLiteral("App.icns"), QStringLiteral("App-empty.icns"),
                                 QStringLiteral("iCal-Empty.icns")};

// The switcher's copy script (173, which runs the copy commands) held at its start: it waits to
// read a line from this FIFO before it becomes the shipped script.
class CopyGate {
public:
    explicit CopyGate(const QString &path) : m_path(QFile::encodeName(path))
    {
        ::mkfifo(m_path.constData(), 0666);
        ::chmod(m_path.constData(), 0666);
    }
    QString path() const { return QFile::decodeName(m_path); }
    // Waits until a copy script waits at the gate (false when none comes).
    bool waitForCopy()
    {
        QElapsedTimer timer;
        timer.start();
        while ((m_writer = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0) {
            if (errno != ENXIO || timer.elapsed() > patientMs)
                return false;
            QThread::usleep(100);
        }
        return true;
    }
    // Lets the waiting copy begin.
    void letGo()
    {
        (void)!::write(m_writer, "\n", 1);
        ::close(m_writer);
    }

private:
    QByteArray m_path;
    int m_writer = -1;
};

// A file's bytes in short: its length and first and last byte (the test icons repeat one letter).
std::string describe(const QByteArray &bytes)
{
    return std::to_string(bytes.size()) + " bytes from '" + bytes.left(1).toStdString() + "' to '"
         + bytes.right(1).toStdString() + "'";
}

QByteArray settingsFile(const char *closedColour, const char *openColour)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n"
           "\t<key>ClosedColour</key>\n\t<string>" + QByteArray(closedColour) + "</string>\n"
           "\t<key>OpenColour</key>\n\t<string>" + QByteArray(openColour) + "</string>\n"
           "\t<key>LoadOrRefresh</key>\n\t<string>DoNothing</string>\n"
           "</dict>\n</plist>\n";
}

// Two users' settings for one iCal: the first installs greenblank and blueblank, the second
// redblank over all three. The icons are large and of three sizes, so that a copy cut short, or
// one icon over the tail of another, matches no icon.
class WholeIcons : public ::testing::Test {
protected:
    enum Settings { First, Second };
    enum class Writable { Folder, OnlyTheFiles };

    WholeIcons()
    {
        tree.writeSystemVersion(QStringLiteral("10.4.11"));
        bundle = tree.copyBuiltSwitcher();
        iCal = tree.makeICal();
        resources = iCal + QStringLiteral("/Contents/Resources");
        const QString icons = bundle + QStringLiteral("/Contents/Resources/");
        writeFile(icons + QStringLiteral("greenblank.icns"), QByteArray(384 * 1024, 'G'));
        writeFile(icons + QStringLiteral("blueblank.icns"), QByteArray(256 * 1024, 'B'));
        writeFile(icons + QStringLiteral("redblank.icns"), QByteArray(128 * 1024, 'R'));
        writeFile(tree.preferencesFolder() + QStringLiteral("/com.kestrivan.tarnivel-tiger-preferences.plist"),
                  settingsFile("greenblank", "blue"));
        writeFile(secondHome.path() + QStringLiteral("/Library/Preferences/com.kestrivan.tarnivel-tiger-preferences.plist"),
                  settingsFile("redblank", "red"));
    }

    // Each switcher's copy script waits at the gate of its settings (CopyGate), so that the test
    // picks the moment each copy begins.
    void holdCopiesAtTheirStart() const
    {
        const QString scripts = bundle + QStringLiteral("/Contents/Resources/Tarnivel Icon Switcher.app/Contents/Resources/Scripts/");
        if (QFileInfo::exists(scripts + QStringLiteral("173.shipped")))
            return;
        QFile::rename(scripts + QStringLiteral("173"), scripts + QStringLiteral("173.shipped"));
        writeFile(scripts + QStringLiteral("173"),
                  "#!/bin/sh\nread -r go < \"$TARNIVEL_TEST_COPY_GATE\"\nexec \"${0%/*}/173.shipped\" \"$@\"\n");
        QFile::setPermissions(scripts + QStringLiteral("173"), QFile::permissions(scripts + QStringLiteral("173.shipped")));
    }

    // A switcher in a process group of its own; one a failed test leaves waiting at its gate is
    // killed when the test ends, with everything it started.
    pid_t start(const QStringList &command, Settings settings)
    {
        const pid_t pid = startInOwnProcessGroup(command, m_started.marked(environment(settings)));
        if (pid != 0)
            m_unfinished << pid;
        return pid;
    }
    // Waits until the switcher and everything it started have ended.
    void finish(pid_t group)
    {
        reapProcessGroup(group);
        m_unfinished.removeOne(group);
    }
    ~WholeIcons() override
    {
        m_started.end();
        for (const pid_t group : std::as_const(m_unfinished))
            reapProcessGroup(group);
    }

    QList<QByteArray> installedBy(Settings settings) const
    {
        const QString icons = bundle + QStringLiteral("/Contents/Resources/");
        if (settings == Second)
            return QList<QByteArray>(3, readFile(icons + QStringLiteral("redblank.icns")));
        const QByteArray open = readFile(icons + QStringLiteral("blueblank.icns"));
        return {readFile(icons + QStringLiteral("greenblank.icns")), open, open};
    }
    QList<QByteArray> targets() const
    {
        QList<QByteArray> bytes;
        for (const QString &name : targetNames)
            bytes << readFile(resources + QLatin1Char('/') + name);
        return bytes;
    }
    // What iCal's folder holds besides its icons (a temporary file left behind).
    QStringList strays() const
    {
        QStringList names = QDir(resources).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &name : targetNames)
            names.removeOne(name);
        return names;
    }

    QStringList command(Writable writable) const
    {
        QStringList command = writable == Writable::OnlyTheFiles ? unprivilegedPrefix({QStringLiteral("80")}) : QStringList();
        return command << switcherExecutable(bundle);
    }
    QProcessEnvironment environment(Settings settings) const
    {
        QProcessEnvironment environment = tree.environment();
        if (settings == Second)
            environment.insert(QStringLiteral("HOME"), secondHome.path());
        environment.insert(QStringLiteral("TARNIVEL_TEST_COPY_GATE"), gates[settings].path());
        return unprivilegedTemp.environment(environment); // also for the runs as a user of group 80
    }

    // The state a copy with a password leaves: iCal's icons root's, writable by group 80, in a folder
    // only root may write; the switcher then runs as a user of group 80 (as root only).
    void prepare(Writable writable)
    {
        if (writable == Writable::Folder)
            return;
        openToEveryone(tree.root());
        openToEveryone(tree.home());
        openToEveryone(secondHome.path());
        for (const QString &name : targetNames) {
            const QByteArray path = QFile::encodeName(resources + QLatin1Char('/') + name);
            ASSERT_EQ(::chown(path.constData(), 0, 80), 0);
            ASSERT_EQ(::chmod(path.constData(), 0664), 0);
        }
        ASSERT_EQ(::chmod(QFile::encodeName(resources).constData(), 0755), 0);
    }

    void signalDuringCopies(Writable writable, int signal);
    void twoAtOnce(Writable writable);
    void fullDisk(const QString &mount, Writable writable);

    // Each target holds one of the given contents whole; says which target did not.
    static void expectEachOneOf(const QList<QByteArray> &actual, const QList<QByteArray> &a, const QList<QByteArray> &b,
                                const std::string &when)
    {
        for (qsizetype i = 0; i < actual.size(); ++i)
            EXPECT_TRUE(actual[i] == a[i] || actual[i] == b[i])
                << targetNames[i].toStdString() << " holds " << describe(actual[i]) << ", " << when;
    }

    MacTree tree;
    UnprivilegedTemp unprivilegedTemp;
    QTemporaryDir secondHome;
    CopyGate gates[2] = {CopyGate(tree.rootPath(QStringLiteral("first copy"))),
                         CopyGate(tree.rootPath(QStringLiteral("second copy")))};
    QString bundle;
    QString iCal;
    QString resources;

private:
    ProcessTree m_started;
    QList<pid_t> m_unfinished;
};

} // namespace

// The switcher's process group signalled at random moments of its copy, as at logout (SIGTERM)
// or by a kill (SIGKILL, which nothing can hold: only a file renamed over the icon is safe from
// it). The settings alternate, so every run changes every icon.
void WholeIcons::signalDuringCopies(Writable writable, int signal)
{
    SCOPED_TRACE("signal " + std::to_string(signal));
    holdCopiesAtTheirStart();
    prepare(writable);
    const AdoptingOrphans adopting;
    const QStringList command = this->command(writable);
    // One whole run first: how long its copy takes.
    const pid_t first = start(command, Second);
    ASSERT_NE(first, 0);
    ASSERT_TRUE(gates[Second].waitForCopy());
    QElapsedTimer timer;
    timer.start();
    gates[Second].letGo();
    finish(first);
    const qint64 copyUs = timer.nsecsElapsed() / 1000;
    ASSERT_EQ(targets(), installedBy(Second));

    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<qint64> moment(0, copyUs);
    int cutShort = 0;
    const int runs = 20;
    for (int run = 0; run < runs && !HasFailure(); ++run) {
        const Settings settings = run % 2 == 0 ? First : Second;
        const QList<QByteArray> before = targets();
        const QStringList straysBefore = strays();
        const qint64 delayUs = moment(random);
        const pid_t pid = start(command, settings);
        ASSERT_NE(pid, 0);
        ASSERT_TRUE(gates[settings].waitForCopy());
        gates[settings].letGo();
        QThread::usleep(static_cast<unsigned long>(delayUs));
        ::kill(-pid, signal);
        finish(pid);
        const QList<QByteArray> after = targets();
        expectEachOneOf(after, before, installedBy(settings),
                        std::to_string(delayUs) + " µs into a " + std::to_string(copyUs) + " µs copy");
        if (signal != SIGKILL) {
            EXPECT_EQ(strays(), straysBefore) << "after " << delayUs << " µs";
        }
        if (after != installedBy(settings))
            ++cutShort;
    }
    // (How many copies the signal ended before they were done, for a reader of the log.)
    std::printf("signal %d: %d of %d copies ended before all three icons were new\n", signal, cutShort, runs);

    // The next whole run installs its icons and removes what the killed copies left beside them.
    const pid_t last = start(command, First);
    ASSERT_NE(last, 0);
    ASSERT_TRUE(gates[First].waitForCopy());
    gates[First].letGo();
    finish(last);
    EXPECT_EQ(targets(), installedBy(First));
    EXPECT_EQ(strays(), QStringList());
}

TEST_F(WholeIcons, KilledDuringTheCopyWhereTheFolderIsWritable)
{
    for (const int signal : {SIGKILL, SIGTERM})
        signalDuringCopies(Writable::Folder, signal);
}

TEST_F(WholeIcons, TerminatedDuringTheCopyWhereOnlyTheIconsAreWritable)
{
    if (!runningAsRoot())
        GTEST_SKIP() << "needs root to own the icons and to run the switcher as a user of group 80";
    signalDuringCopies(Writable::OnlyTheFiles, SIGTERM);
}

// The daily run and an Apply at the same moment, for two users with different settings: each icon
// is one whole icon of either, never one over the tail of the other. Both copies are let go
// together, so that they meet.
void WholeIcons::twoAtOnce(Writable writable)
{
    holdCopiesAtTheirStart();
    prepare(writable);
    const QStringList command = this->command(writable);
    for (int run = 0; run < 10 && !HasFailure(); ++run) {
        const pid_t switchers[] = {start(command, First), start(command, Second)};
        for (const Settings settings : {First, Second}) {
            ASSERT_NE(switchers[settings], 0);
            ASSERT_TRUE(gates[settings].waitForCopy());
        }
        for (CopyGate &gate : gates)
            gate.letGo();
        for (const pid_t pid : switchers)
            finish(pid);
        expectEachOneOf(targets(), installedBy(First), installedBy(Second), "run " + std::to_string(run));
        EXPECT_EQ(strays(), QStringList());
    }
}

TEST_F(WholeIcons, TwoSwitchersAtOnceWhereTheFolderIsWritable) { twoAtOnce(Writable::Folder); }

TEST_F(WholeIcons, TwoSwitchersAtOnceWhereOnlyTheIconsAreWritable)
{
    if (!runningAsRoot())
        GTEST_SKIP() << "needs root to own the icons and to run the switchers as users of group 80";
    twoAtOnce(Writable::OnlyTheFiles);
}

// iCal's folder on a small file system with little room left: the copy fails whole and iCal keeps
// its icons. The same run with room installs the new ones (so the full run did run, on that file
// system). `mount` mounts the file system over $resources in a mount namespace of the test's own
// ($image is a free path for a disk image) and exits with 77 where this machine cannot mount it.
void WholeIcons::fullDisk(const QString &mount, Writable writable)
{
    QStringList arguments = ownMountNamespacePrefix();
    if (arguments.isEmpty())
        GTEST_SKIP() << "no mount namespace can be made here, neither as root nor in a user namespace";
    QTemporaryDir results;
    const QString out = results.path();
    // Inside the namespace: the file system over iCal's folder, iCal's own icons on it (root's, group
    // 80, 664, where only they are writable), then all its room but 16 KiB taken; the switcher runs;
    // what it left is copied out; then with the room given back, again.
    arguments << QStringLiteral("/bin/sh") << QStringLiteral("-c")
              << QStringLiteral("resources=$1 out=$2 image=$3 owner=$4; shift 4\n"
                                "PATH=$PATH:/usr/sbin:/sbin\n")
                     + mount
                     + QStringLiteral(
                         "for name in App.icns App-empty.icns iCal-Empty.icns; do\n"
                         "  printf 'placeholder %s' \"$name\" > \"$resources/$name\"\n"
                         "  [ -z \"$owner\" ] || chown \"$owner\" \"$resources/$name\"\n"
                         "  chmod 664 \"$resources/$name\"\n"
                         "done\n"
                         "head -c 16m /dev/zero > \"$resources/.filler\" 2>/dev/null\n"
                         "truncate -s -16k \"$resources/.filler\" || exit 1\n"
                         "for state in full room; do\n"
                         "  \"$@\"\n"
                         "  mkdir -p \"$out/$state\"\n"
                         "  cp \"$resources\"/*.icns \"$out/$state/\"\n"
                         "  LC_ALL=C ls -A \"$resources\" > \"$out/$state/listing\"\n"
                         "  rm -f \"$resources/.filler\"\n"
                         "done\n")
              << QStringLiteral("sh") << resources << out << results.filePath(QStringLiteral("disk image"))
              << (writable == Writable::OnlyTheFiles ? QStringLiteral("0:80") : QString());
    arguments << command(writable);
    if (writable == Writable::OnlyTheFiles) {
        openToEveryone(tree.root());
        openToEveryone(tree.home());
    }
    const QString program = arguments.takeFirst();
    const ProcessResult result = runProcess(program, arguments, environment(First));
    if (result.exitCode == 77)
        GTEST_SKIP() << "cannot mount the file system here: " << result.standardError.toStdString();
    ASSERT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    const std::string what = writable == Writable::Folder ? "folder writable" : "only the files writable";
    for (const QString &name : targetNames) {
        const QByteArray full = readFile(out + QStringLiteral("/full/") + name);
        EXPECT_TRUE(full == QByteArray("placeholder ") + name.toUtf8()) << name.toStdString() << " holds " << describe(full) << ", " << what;
    }
    EXPECT_EQ(readFile(out + QStringLiteral("/full/listing")), QByteArray(".filler\nApp-empty.icns\nApp.icns\niCal-Empty.icns\n"))
        << what;
    const QList<QByteArray> installed = installedBy(First);
    for (qsizetype i = 0; i < targetNames.size(); ++i) {
        const QByteArray room = readFile(out + QStringLiteral("/room/") + targetNames[i]);
        EXPECT_TRUE(room == installed[i]) << targetNames[i].toStdString() << " holds " << describe(room) << ", " << what;
    }
}

const QString smallTmpfs = QStringLiteral("mount -t tmpfs -o size=8m,mode=0755 tarnivel-small \"$resources\" || exit 1\n");

TEST_F(WholeIcons, AFullDiskLeavesTheOldIcons) { fullDisk(smallTmpfs, Writable::Folder); }

TEST_F(WholeIcons, AFullDiskLeavesTheOldIconsWhereOnlyTheIconsAreWritable)
{
    if (!runningAsRoot())
        GTEST_SKIP() << "needs root to own the icons and to run the switcher as a user of group 80";
    fullDisk(smallTmpfs, Writable::OnlyTheFiles);
}

// The same on ext2, which cannot reserve room ahead (no fallocate): each icon's new bytes beyond its
// old end are written first, and where they find no room the icon keeps its old bytes.
TEST_F(WholeIcons, AFullDiskWithoutReservedRoomLeavesTheOldIcons)
{
    if (!runningAsRoot())
        GTEST_SKIP() << "needs root to mount a disk image (a loop device), which a user namespace cannot";
    for (const Writable writable : {Writable::Folder, Writable::OnlyTheFiles}) {
        fullDisk(QStringLiteral("truncate -s 8m \"$image\" && mkfs.ext2 -q -F -m 0 \"$image\" || exit 77\n"
                                "mount -o loop \"$image\" \"$resources\" || exit 77\n"
                                "rmdir \"$resources/lost+found\" && chmod 0755 \"$resources\" || exit 1\n"),
                 writable);
        if (IsSkipped() || HasFatalFailure())
            return;
    }
}

// Anyone who may read iCal's icons may lock one and keep the lock: the daily run waits for it a few
// seconds at most, then leaves the icons as they were and ends as every run does, with exit code 0.
TEST_F(WholeIcons, ALockKeptOnAnIconHoldsTheSwitcherOnlyAWhile)
{
    if (!runningAsRoot())
        GTEST_SKIP() << "needs root to own the icons and to run the switcher as a user of group 80";
    prepare(Writable::OnlyTheFiles);
    const QList<QByteArray> before = targets();
    const int held = ::open(QFile::encodeName(resources + QStringLiteral("/App.icns")).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_SH), 0);
    QStringList command = this->command(Writable::OnlyTheFiles);
    const QString program = command.takeFirst();
    const ProcessResult result = runProcess(program, command, environment(First), patientMs);
    ::close(held);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_EQ(targets(), before);
}
