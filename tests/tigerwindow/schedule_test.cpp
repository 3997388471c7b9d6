// What the 10.4 window keeps outside itself: the daily crontab job (against a recording stand-in
// for `crontab`, and once against the real one for a throwaway account), the login item (over
// the program's real scripts and a temporary autostart folder) and the older LaunchAgent.
#include "platform/core/bundle.h"
#include "support/autostartfolder.h"
#include "support/mactree.h"
#include "support/mountnamespace.h"
#include "support/overrides.h"
#include "support/plistdocument.h"
#include "support/process.h"
#include "support/qtprinters.h"
#include "support/recordingui.h"
#include "support/standinpath.h"
#include "support/throwawayaccount.h"
#include "support/xserver.h"
#include "tiger/crontab.h"
#include "tiger/wprefs104.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The window as made, without its Open event, running from a settings bundle of the test's.
class PlacedWindow : public wPrefs104 {
public:
    QByteArray executable; // in its file name's bytes

protected:
    void Event_Open() override {}
    QByteArray runningExecutable() const override { return executable; }
};

class ScheduleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = platform::Window::make<PlacedWindow>();
        window->executable = QFile::encodeName(tree.rootPath(u"Applications/Tarnivel.app/Contents/MacOS/Tarnivel"_s));
        bin.addRecordingCrontab();
    }
    void TearDown() override { delete window; }

    void setTime(const QString &hours, const QString &minutes)
    {
        const auto put = [this](const QString &name, const QString &value) {
            const QSignalBlocker quiet(window->textField(name));
            window->textField(name)->setText(value);
        };
        put(u"eHoursField"_s, hours);
        put(u"eMinutesField"_s, minutes);
    }
    // What closing the window does with the crontab, its daily option checked and enabled or not.
    void close(bool daily)
    {
        window->control(u"cOpenTarnivelAtSetTime"_s)->setEnabled(daily);
        window->setValue(u"cOpenTarnivelAtSetTime"_s, daily);
        window->mRemoveFromCron();
        if (daily)
            window->mAddNewCrontab();
    }
    std::optional<QByteArray> installedBytes() const
    {
        if (!QFile::exists(bin.path(u"installed"_s)))
            return std::nullopt;
        return testsupport::readFile(bin.path(u"installed"_s));
    }
    std::optional<QString> installed() const
    {
        const std::optional<QByteArray> bytes = installedBytes();
        return bytes ? std::optional(QString::fromUtf8(*bytes)) : std::nullopt;
    }
    void installBytes(const QByteArray &crontab) const { testsupport::writeFile(bin.path(u"installed"_s), crontab); }
    void install(const QString &crontab) const { installBytes(crontab.toUtf8()); }
    QString job(const QString &hours, const QString &minutes) const
    {
        QString command = tree.rootPath(u"Applications/Tarnivel.app/Contents/Resources/"
                                        "Tarnivel Icon Switcher.app/Contents/MacOS/Tarnivel Icon Switcher"_s);
        return minutes + u'\t' + hours + u"\t*\t*\t*\t"_s + command.replace(u" "_s, u"\\ "_s) + u'\n';
    }
    QString documents(const QString &name) const { return tree.homePath(u"Documents/"_s + name); }
    // Closing with the daily option when the Documents folder takes no more bytes: the crontab
    // stays as it was and the message shows.
    void expectAFullDocumentsFolderToChangeNothing(const std::function<void()> &closeOnFullFolder)
    {
        const QByteArray before = "# " + QByteArray(4000, 'x') + "\n0 5 * * * backup\n";
        installBytes(before);
        setTime(u"07"_s, u"30"_s);
        closeOnFullFolder();
        EXPECT_EQ(installedBytes(), before);
        EXPECT_EQ(ui.messages, QStringList{crontab::scheduleErrorMessage});
        EXPECT_EQ(bin.calls(), (QStringList{u"-l"_s, u"-l"_s}));
        EXPECT_FALSE(QFile::exists(documents(u"TarnivelTemp2"_s)));
    }

    testsupport::MacTree tree;
    testsupport::RecordingUi ui;
    testsupport::StandInPath bin;
    testsupport::ContentsFolderOverride contents{QStringLiteral(TARNIVEL_APP_DIR "/Contents")};
    PlacedWindow *window = nullptr;
};

// Ends the test program with a failure when what it guards still runs when the test's patience
// ends, so a wait that would never end fails the test instead of holding it up.
class HangGuard {
public:
    explicit HangGuard(std::string what)
        : m_thread([this, what = std::move(what)] {
            std::unique_lock lock(m_mutex);
            if (!m_ended.wait_for(lock, std::chrono::milliseconds(testsupport::patientMs), [this] { return m_done; })) {
                std::fprintf(stderr, "still waiting after %d s: %s\n", testsupport::patientMs / 1000, what.c_str());
                std::_Exit(1);
            }
        })
    {
    }
    ~HangGuard()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_ended.notify_one();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    std::thread m_thread;
};

// Whether a process still runs: neither gone nor a zombie waiting to be reaped.
bool isRunning(const QByteArray &pid)
{
    QFile stat(u"/proc/"_s + QString::fromLatin1(pid) + u"/stat"_s);
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype end = line.lastIndexOf(')');
    return end > 0 && line.mid(end + 2, 1) != "Z";
}

struct CrontabCase {
    const char *name;
    std::optional<QString> before;
    QString hours;
    bool daily;
    int closes;
    // What the expected crontab holds: %J stands for the job line at hours:30.
    std::optional<QString> after;
    bool keptLinesFileLeft;
};

TEST_F(ScheduleTest, ClosingKeepsOneJobLineAfterTheUsersOwnLines)
{
    const QString header = u"# The periodic and atrun jobs have moved to launchd jobs\n"
                           "# See /System/Library/LaunchDaemons\n#\n"
                           "# minute\thour\tmday\tmonth\twday\twho\tcommand\n"_s;
    const QList<CrontabCase> cases = {
        {"no crontab", std::nullopt, u"07"_s, true, 1, u"%J\n"_s, false},
        {"the default header alone", header, u"07"_s, true, 1, u"%J"_s, true},
        {"other jobs, closed twice", u"0 5 * * * backup\n15 6 * * * mail\n"_s, u"07"_s, true, 2,
         u"0 5 * * * backup\n15 6 * * * mail\n\n%J"_s, true},
        {"the hour of one digit", std::nullopt, u"7"_s, true, 1, u"%J\n"_s, false},
        {"a user line with the marker, and one with it in another case",
         u"0 1 * * * /Apps/Tarnivel.app/Contents/MacOS/Tarnivel\n0 2 * * * /x/macos/tarnivel\n"_s, u"07"_s, false, 1,
         u"0 2 * * * /x/macos/tarnivel\n"_s, true},
        {"blank lines, with a line of the program", u"a b c d e f\n\n\n \n0 1 * * * /x/MacOS/Tarnivel\ng h i j k l\n"_s,
         u"07"_s, false, 1, u"a b c d e f\n \ng h i j k l\n"_s, true},
        {"nothing but the program's lines", u"\n30\t07\t*\t*\t*\t/old/MacOS/Tarnivel\n"_s, u"07"_s, false, 1,
         std::nullopt, false},
    };
    for (const CrontabCase &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(bin.path(u"installed"_s));
        QDir(tree.homePath(u"Documents"_s)).removeRecursively();
        if (c.before)
            install(*c.before);
        setTime(c.hours, u"30"_s);
        for (int i = 0; i < c.closes; ++i)
            close(c.daily);
        std::optional<QString> expected = c.after;
        if (expected)
            expected->replace(u"%J"_s, job(c.hours, u"30"_s));
        EXPECT_EQ(installed(), expected);
        EXPECT_FALSE(QFile::exists(documents(u"TarnivelTemp2"_s)));
        EXPECT_EQ(QFile::exists(documents(u"TarnivelTemp3"_s)), c.keptLinesFileLeft);
        EXPECT_TRUE(ui.messages.isEmpty());
    }
}

// cron would end the command at the "%" and feed the rest to the switcher as its input.
TEST(JobLine, EscapesEveryPercentSignForCron)
{
    EXPECT_EQ(crontab::jobLine(u"7"_s, u"30"_s, "/Apps/100% free/Tarnivel Icon Switcher"),
              "30\t7\t*\t*\t*\t/Apps/100\\%\\ free/Tarnivel\\ Icon\\ Switcher\n");
}

TEST_F(ScheduleTest, TheRemovalDeletesACrontabLeftWithNothingButTheProgramsLines)
{
    install(u"1\t2\t*\t*\t*\t/Apps/Tarnivel.app/Contents/MacOS/Tarnivel\n"_s);
    window->mRemoveOldv17VersionFromCron();
    EXPECT_EQ(installed(), std::nullopt);
    EXPECT_EQ(bin.calls(), (QStringList{u"-l"_s, u"-r"_s}));
}

// The answer is the last line of the error output: the dynamic loader may warn before it.
TEST_F(ScheduleTest, DebiansNoCrontabAnswerCountsAsNoCrontab)
{
    setTime(u"07"_s, u"30"_s);
    for (const QByteArray &answer :
         {QByteArray("no crontab for tester"),
          QByteArray("ERROR: ld.so: object 'libgone.so' from LD_PRELOAD cannot be preloaded: ignored.\n"
                     "no crontab for tester")}) {
        SCOPED_TRACE(answer.toStdString());
        QFile::remove(bin.path(u"installed"_s));
        QFile::remove(bin.path(u"calls"_s));
        qputenv("NO_CRONTAB_ANSWER", answer);
        close(true);
        qunsetenv("NO_CRONTAB_ANSWER");
        EXPECT_EQ(installed(), job(u"07"_s, u"30"_s) + u'\n');
        EXPECT_EQ(bin.calls().size(), 3); // -l for the removal, -l and the file for the add
        EXPECT_TRUE(ui.messages.isEmpty());
    }
}

TEST_F(ScheduleTest, WhenTheNewCrontabCannotBeWrittenTheMessageShowsAndTheCrontabStays)
{
    install(u"0 5 * * * backup\n"_s);
    testsupport::writeFile(tree.homePath(u"Documents"_s), "a file where the folder belongs");
    setTime(u"07"_s, u"30"_s);
    close(true);
    EXPECT_EQ(installed(), u"0 5 * * * backup\n"_s);
    EXPECT_EQ(ui.messages, QStringList{crontab::scheduleErrorMessage});
    for (const QString &call : bin.calls())
        EXPECT_TRUE(call.startsWith(u"-l"_s)) << call.toStdString();
}

// The time fields can come from a hand-edited settings file; nothing but a time reaches the line.
TEST_F(ScheduleTest, ATimeFieldThatIsNoTimeWritesNoJobLine)
{
    struct Case {
        QString hours, minutes;
    };
    const QList<Case> cases = {{u"24"_s, u"30"_s},
                               {u"7; touch pwned"_s, u"30"_s},
                               {u"07\n* * * * * touch pwned"_s, u"30"_s},
                               {u"99"_s, u"30"_s},
                               {u""_s, u"30"_s},
                               {u"-1"_s, u"30"_s},
                               {u"\u0663"_s, u"30"_s},
                               {u"07"_s, u"60"_s},
                               {u"07"_s, u"3 "_s}};
    install(u"0 5 * * * backup\n"_s);
    const QString command = tree.rootPath(u"Switcher"_s);
    const QByteArray commandBytes = QFile::encodeName(command);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.hours.toStdString() + ":" + c.minutes.toStdString());
        ui.messages.clear();
        crontab::addJobLine(c.hours, c.minutes, commandBytes);
        EXPECT_EQ(installed(), u"0 5 * * * backup\n"_s);
        EXPECT_EQ(ui.messages, QStringList{crontab::scheduleErrorMessage});
    }
    EXPECT_TRUE(bin.calls().isEmpty());
    EXPECT_FALSE(QFile::exists(QDir::currentPath() + u"/pwned"_s));

    crontab::addJobLine(u"7"_s, u"5"_s, commandBytes);
    EXPECT_EQ(installed(), u"0 5 * * * backup\n\n5\t7\t*\t*\t*\t"_s + command + u'\n');
}

// Latin-1, bytes that are no UTF-8 at all, a CR inside a line and a last line without its line
// end all come back as listed.
TEST_F(ScheduleTest, TheUsersLinesComeBackByteForByte)
{
    const QByteArray own = "0 5 * * * /srv/sauvegarde-caf\xe9.sh\n"
                           "# \xff\xfe not UTF-8 \xc3\n"
                           "0 6 * * * dos-line\r\n";
    const QByteArray last = "0 7 * * * last-line-without-its-end";
    setTime(u"07"_s, u"30"_s);
    for (const bool daily : {false, true}) {
        SCOPED_TRACE(daily ? "daily" : "not daily");
        installBytes(own + "\n30\t07\t*\t*\t*\t/old/MacOS/Tarnivel\n" + last);
        close(daily);
        QByteArray expected = own + last + '\n';
        if (daily)
            expected += '\n' + job(u"07"_s, u"30"_s).toUtf8();
        EXPECT_EQ(installedBytes(), expected);
    }
}

// Installing a crontab as listed is no harmless repeat (Debian's listing shows control bytes as
// text), so a crontab that the steps would leave as it is goes to no install at all.
TEST_F(ScheduleTest, ACrontabThatTheStepsLeaveAsItIsIsNotInstalledAgain)
{
    struct Case {
        const char *name;
        QByteArray before;
        bool daily;
    };
    const QByteArray jobAt0730 = job(u"07"_s, u"30"_s).toUtf8();
    const QList<Case> cases = {
        {"the user's lines, blank lines among them", "0 5 * * * backup\n\n \n0 6 * * * mail\n", false},
        {"nothing but blank lines", "\n \n\n", false},
        {"the job line after the user's lines", "0 5 * * * backup\n\n" + jobAt0730, true},
        {"the job line alone, as it is added to no crontab", jobAt0730 + '\n', true},
    };
    setTime(u"07"_s, u"30"_s);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        installBytes(c.before);
        QFile::remove(bin.path(u"calls"_s));
        if (!c.daily)
            window->mRemoveOldv17VersionFromCron(); // the window opening
        close(c.daily);
        EXPECT_EQ(installedBytes(), c.before);
        EXPECT_EQ(bin.calls(), (QStringList{u"-l"_s, u"-l"_s}));
        EXPECT_TRUE(ui.messages.isEmpty());
        EXPECT_FALSE(QFile::exists(documents(u"TarnivelTemp2"_s)));
    }
}

// The new crontab holds the user's whole crontab, passwords in job lines too: each temporary
// file is a new file only its user may read, whatever stood at its name before.
TEST_F(ScheduleTest, TheTemporaryFilesAreNewFilesOnlyTheUserMayRead)
{
    // The stand-in notes the mode and owner of every file it is given to install.
    bin.add(u"recording-crontab"_s, testsupport::recordingCrontab());
    bin.add(u"crontab"_s, R"(dir=$(dirname "$0")
case $1 in -) stat -L -c '%a %u' /dev/stdin >>"$dir/modes" ;; esac
exec "$dir/recording-crontab" "$@"
)");
    testsupport::writeFile(documents(u"TarnivelTemp3"_s), "an older run's copy, readable by all\n");
    QFile::setPermissions(documents(u"TarnivelTemp3"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                            | QFile::ReadOther);
    installBytes("0 5 * * * backup\n\n30\t07\t*\t*\t*\t/old/MacOS/Tarnivel\n");
    setTime(u"07"_s, u"30"_s);
    const mode_t oldMask = ::umask(022);
    close(true);
    ::umask(oldMask);

    const QByteArray own = "600 " + QByteArray::number(::geteuid()) + '\n';
    EXPECT_EQ(testsupport::readFile(bin.path(u"modes"_s)), own + own); // TarnivelTemp3, then TarnivelTemp2
    EXPECT_EQ(testsupport::modeOf(documents(u"TarnivelTemp3"_s)), mode_t(0600));
    EXPECT_EQ(installedBytes(), "0 5 * * * backup\n\n" + job(u"07"_s, u"30"_s).toUtf8());
}

// Where another user may write the Documents folder, a file of theirs at a temporary file's name
// is neither read from nor written into: it is removed, and the user's own new file takes its place.
TEST_F(ScheduleTest, AFileOfAnotherOwnerAtATemporaryFileIsRemovedNotWrittenInto)
{
    if (!testsupport::runningAsRoot())
        GTEST_SKIP() << "making a file of another owner needs root";
    const QByteArray userLines = "0 5 * * * backup\n";
    setTime(u"07"_s, u"30"_s);
    for (const QString &name : {u"TarnivelTemp3"_s, u"TarnivelTemp2"_s}) {
        SCOPED_TRACE(name.toStdString());
        const QString theirs = documents(name);
        testsupport::writeFile(theirs, "theirs\n");
        ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(theirs).constData(), 0666), 0);
        QFile held(theirs); // as the other user would hold it open, to read what comes
        ASSERT_TRUE(held.open(QIODevice::ReadOnly));
        installBytes(userLines + "\n30\t07\t*\t*\t*\t/old/MacOS/Tarnivel\n");

        close(true);
        EXPECT_EQ(held.readAll(), "theirs\n");
        EXPECT_EQ(installedBytes(), userLines + '\n' + job(u"07"_s, u"30"_s).toUtf8());
        EXPECT_TRUE(ui.messages.isEmpty());
        EXPECT_FALSE(QFile::exists(documents(u"TarnivelTemp2"_s)));
        EXPECT_EQ(QFileInfo(documents(u"TarnivelTemp3"_s)).ownerId(), ::geteuid());
    }
}

// Where another user may write into Documents, that user can rename a file of theirs over a copy
// between our write and `crontab`'s read: what is installed is still what we wrote, the user's
// lines and the job line, never their file.
TEST_F(ScheduleTest, AFileRenamedOverACopyBeforeCrontabReadsItChangesNothingInstalled)
{
    // Reads what it is given, by name or on its standard input, once both names hold another file.
    bin.add(u"crontab"_s, R"(dir=$(dirname "$0")
printf '%s\n' "$*" >>"$dir/calls"
swap() {
  for name in TarnivelTemp2 TarnivelTemp3; do
    printf '* * * * * /home/other/theirs\n' >"$HOME/Documents/.theirs"
    mv -f "$HOME/Documents/.theirs" "$HOME/Documents/$name"
  done
}
case $1 in
  -l) cat "$dir/installed" ;;
  -r) rm -f "$dir/installed" ;;
  -) swap; cat >"$dir/installed" ;;
  *) swap; cat -- "$1" >"$dir/installed" ;;
esac
)");
    const QByteArray userLines = "0 5 * * * backup\n";
    const QByteArray jobLine = job(u"07"_s, u"30"_s).toUtf8();
    setTime(u"07"_s, u"30"_s);
    for (const bool daily : {false, true}) {
        SCOPED_TRACE(daily ? "the removal's copy, then the add's" : "the removal's copy");
        installBytes(userLines + "\n30\t07\t*\t*\t*\t/old/MacOS/Tarnivel\n");
        QFile::remove(bin.path(u"calls"_s));
        close(daily);
        EXPECT_EQ(installedBytes(), daily ? userLines + '\n' + jobLine : userLines);
        const QStringList removal = {u"-l"_s, u"-"_s};
        EXPECT_EQ(bin.calls(), daily ? removal + removal : removal); // the add lists and installs too
        EXPECT_TRUE(ui.messages.isEmpty());
    }
}

// The program killed while a `crontab` command runs (by a user, or a session that ends badly): the
// command and whatever it started end with it, rather than run on with nobody waiting for them.
// The window runs in the probe program, whose Open event lists the crontab.
TEST_F(ScheduleTest, ACommandEndsWithEverythingItStartedWhenTheProgramIsKilled)
{
    bin.addRecordingCrontab(R"(sleep 3600 &
      echo $$ $! >"$dir/started.new"; mv "$dir/started.new" "$dir/started"
      wait)");
    QTemporaryDir config;
    QProcessEnvironment environment = bin.prependedTo(tree.environment());
    environment.insert(u"XDG_CONFIG_HOME"_s, config.path());
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(TIGERWINDOW_PROBE), {QStringLiteral(TARNIVEL_APP_DIR "/Contents")});
    ASSERT_TRUE(probe.waitForStarted());
    const bool started = testsupport::pollUntil([&] { return QFile::exists(bin.path(u"started"_s)); });
    ::kill(pid_t(probe.processId()), SIGKILL);
    probe.waitForFinished();
    ASSERT_TRUE(started) << probe.readAllStandardError().toStdString();

    const QList<QByteArray> pids = testsupport::readFile(bin.path(u"started"_s)).trimmed().split(' ');
    ASSERT_EQ(pids.size(), 2); // the command's, and the program it started
    for (const QByteArray &pid : pids) {
        EXPECT_TRUE(testsupport::pollUntil([&] { return !isRunning(pid); })) << "still running: " << pid.toStdString();
        ::kill(pid_t(pid.toInt()), SIGKILL); // whatever a failure left
    }
}

// When the folder does not let the user remove another's file there (a sticky folder of root's),
// the step fails as when the file cannot be written: the crontab stays and the add says so. The
// window runs in the probe program as an unprivileged user, since root may remove any file.
TEST_F(ScheduleTest, AFileOfAnotherOwnerThatCannotBeRemovedFailsTheStep)
{
    if (!testsupport::runningAsRoot())
        GTEST_SKIP() << "making a file of another owner needs root";
    QTemporaryDir config;
    const QString probe = tree.makeICal() + u"/Contents/Resources/App-empty.icns"_s;
    testsupport::writeFile(tree.preferencesFolder() + u"/com.kestrivan.tarnivel-tiger-preferences.plist"_s,
                           testsupport::dailyAtHalfPastSevenSettings());
    installBytes("");
    for (const QString &folder : {tree.root(), tree.home(), bin.folder(), config.path()})
        testsupport::openToEveryone(folder);
    for (const QString &file : {probe, bin.path(u"installed"_s)})
        QFile::setPermissions(file, QFile::permissions(file) | QFile::WriteGroup | QFile::WriteOther);
    const QByteArray documentsFolder = QFile::encodeName(tree.homePath(u"Documents"_s));
    ASSERT_TRUE(QDir().mkpath(tree.homePath(u"Documents"_s)));
    ASSERT_EQ(::chmod(documentsFolder.constData(), 01777), 0);
    for (const QString &name : {u"TarnivelTemp3"_s, u"TarnivelTemp2"_s})
        testsupport::writeFile(documents(name), "root's\n");
    const testsupport::UnprivilegedTemp temp;
    QProcessEnvironment environment = temp.environment(bin.prependedTo(tree.environment()));
    environment.insert(u"XDG_CONFIG_HOME"_s, config.path());

    const QByteArray userLines = "0 5 * * * backup\n";
    // With a line of the program to take out, the removal needs TarnivelTemp3; without, the add
    // needs TarnivelTemp2.
    for (const QByteArray &before : {userLines + "\n30\t07\t*\t*\t*\t/old/MacOS/Tarnivel\n", userLines}) {
        SCOPED_TRACE(before.toStdString());
        installBytes(before);
        QStringList command = testsupport::unprivilegedPrefix();
        command << QStringLiteral(TIGERWINDOW_PROBE) << QStringLiteral(TARNIVEL_APP_DIR "/Contents");
        const QString program = command.takeFirst();
        const testsupport::ProcessResult result = testsupport::runProcess(program, command, environment);

        ASSERT_EQ(result.exitCode, 0) << result.standardError.toStdString();
        EXPECT_TRUE(result.standardOutput.contains(u"daily checked: 1\n"_s)) << result.standardOutput.toStdString();
        EXPECT_EQ(result.standardError.count(crontab::scheduleErrorMessage), 1) << result.standardError.toStdString();
        EXPECT_EQ(installedBytes(), before);
        for (const QString &name : {u"TarnivelTemp3"_s, u"TarnivelTemp2"_s}) {
            EXPECT_EQ(testsupport::readFile(documents(name)), "root's\n") << name.toStdString();
            EXPECT_EQ(QFileInfo(documents(name)).ownerId(), 0u) << name.toStdString();
        }
    }
}

// A listing that never ends (a hung network home, a broken wrapper) is ended with what it started
// once the command time limit has passed; it counts as failed, so nothing changes and the add says so.
TEST_F(ScheduleTest, AListingThatNeverEndsIsEndedAndChangesNothing)
{
    bin.addRecordingCrontab(R"(sleep 3600 & echo $! >>"$dir/hung"; wait)");
    const QByteArray before = "0 5 * * * backup\n\n30\t07\t*\t*\t*\t/old/MacOS/Tarnivel\n";
    installBytes(before);
    setTime(u"07"_s, u"30"_s);
    {
        const testsupport::CommandTimeLimitOverride limit(std::chrono::seconds(2));
        const HangGuard guard("a listing that never ends");
        close(true);
    }
    EXPECT_EQ(installedBytes(), before);
    EXPECT_EQ(bin.calls(), (QStringList{u"-l"_s, u"-l"_s}));
    EXPECT_EQ(ui.messages, QStringList{crontab::scheduleErrorMessage});
    const QList<QByteArray> hung = testsupport::readFile(bin.path(u"hung"_s)).split('\n');
    ASSERT_EQ(hung.size(), 3); // two, and the empty piece after the last line end
    for (const QByteArray &pid : hung.first(2)) {
        EXPECT_TRUE(testsupport::pollUntil([&] { return !isRunning(pid); })) << "still running: " << pid.toStdString();
    }
}

// `crontab` refuses a line it cannot read, such as a command of more than about 1,000 characters
// (a bundle deep in folders): the user hears of it.
TEST_F(ScheduleTest, AJobLineThatCrontabRefusesShowsTheMessage)
{
    bin.add(u"crontab"_s, R"(dir=$(dirname "$0")
printf '%s\n' "$*" >>"$dir/calls"
case $1 in
  -l) cat "$dir/installed" ;;
  *) echo '"-":3: command too long' >&2; echo "errors in crontab file, can't install." >&2; exit 1 ;;
esac
)");
    installBytes("0 5 * * * backup\n");
    setTime(u"07"_s, u"30"_s);
    close(true);
    EXPECT_EQ(installedBytes(), "0 5 * * * backup\n");
    EXPECT_EQ(ui.messages, QStringList{crontab::scheduleErrorMessage});
    EXPECT_EQ(bin.calls().size(), 3); // -l for the removal, -l and the refused file for the add
}

// The job line names the switcher in its file name's own bytes: in any other encoding a bundle
// under a folder with a non-ASCII name would schedule a path that does not exist.
TEST_F(ScheduleTest, TheJobLineNamesTheSwitcherByItsFileNamesOwnBytes)
{
    const QString bundle = tree.rootPath(u"Programmes d\u2019\u00e9t\u00e9/Tarnivel.app"_s);
    window->executable = QFile::encodeName(bundle + u"/Contents/MacOS/Tarnivel"_s);
    testsupport::writeFile(testsupport::switcherExecutable(bundle), "the switcher");
    setTime(u"07"_s, u"30"_s);
    close(true);
    const std::optional<QByteArray> crontab = installedBytes();
    ASSERT_TRUE(crontab);
    QByteArray command = crontab->trimmed().split('\t').last();
    command.replace("\\ ", " ");
    struct stat status {};
    EXPECT_EQ(::stat(command.constData(), &status), 0) << command.toStdString();
}

// A listing that fails tells nothing of the crontab: nothing is deleted or written, and the job is
// not added (the message says so). Only "no crontab for <user>" with status 1 means there is none.
TEST_F(ScheduleTest, AListingThatFailsChangesNothing)
{
    struct Case {
        const char *name;
        QByteArray listing;
    };
    const QList<Case> cases = {
        {"status 1, silent", "exit 1"},
        {"status 1 with a message", "echo 'crontab: cannot open your crontab: Permission denied' >&2; exit 1"},
        {"killed", "kill -KILL $$"},
        {"the no-crontab answer with another status", "echo 'no crontab for tester' >&2; exit 2"},
        {"not to be found", "exec \"$dir/missing\""},
    };
    const QByteArray before = "0 5 * * * backup\n\n30\t07\t*\t*\t*\t/old/MacOS/Tarnivel\n";
    setTime(u"07"_s, u"30"_s);
    for (const Case &c : cases) {
        for (const bool daily : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (daily ? ", daily" : ""));
            bin.addRecordingCrontab(c.listing);
            installBytes(before);
            QFile::remove(bin.path(u"calls"_s));
            ui.messages.clear();
            close(daily);
            EXPECT_EQ(installedBytes(), before);
            EXPECT_EQ(bin.calls(), (daily ? QStringList{u"-l"_s, u"-l"_s} : QStringList{u"-l"_s}));
            EXPECT_EQ(ui.messages, daily ? QStringList{crontab::scheduleErrorMessage} : QStringList());
        }
    }
}

TEST_F(ScheduleTest, WarningsOnStandardErrorNeverReachTheCrontab)
{
    bin.addRecordingCrontab(R"(echo "crontab: warning: the clock is behind" >&2; cat "$dir/installed")");
    installBytes("0 5 * * * backup\n");
    setTime(u"07"_s, u"30"_s);
    close(true);
    close(true);
    EXPECT_EQ(installedBytes(), "0 5 * * * backup\n\n" + job(u"07"_s, u"30"_s).toUtf8());
}

// A real full file system: a small tmpfs over the Documents folder, filled to the last byte, in a
// mount namespace of the test's own (where the window and the programs it starts run).
TEST_F(ScheduleTest, AFullFileSystemUnderDocumentsChangesNothing)
{
    if (!testsupport::insideOwnMountNamespace())
        return testsupport::expectPassedInOwnMountNamespace();
    QDir().mkpath(tree.homePath(u"Documents"_s));
    const testsupport::SmallFileSystem small(tree.homePath(u"Documents"_s), "64k");
    ASSERT_TRUE(small.mounted()) << small.problem().toStdString();
    ASSERT_TRUE(small.fill(tree.homePath(u"Documents/filler"_s)));
    expectAFullDocumentsFolderToChangeNothing([this] { close(true); });
}

// Without root: a file-size limit far below the new crontab makes every write fail as on a full disk.
TEST_F(ScheduleTest, AFileSizeLimitUnderDocumentsChangesNothing)
{
    expectAFullDocumentsFolderToChangeNothing([this] {
        rlimit oldLimit{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
        rlimit smallLimit = oldLimit;
        smallLimit.rlim_cur = 1024;
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &smallLimit), 0);
        close(true);
        setrlimit(RLIMIT_FSIZE, &oldLimit);
        std::signal(SIGXFSZ, oldHandler);
    });
}

// Only a regular file of its own is written at a fixed name: a link there (symbolic, dangling or
// hard) or a FIFO is a failed write, never a write elsewhere or a wait for a reader.
TEST_F(ScheduleTest, ALinkOrAFifoAtATemporaryFileIsAFailedWrite)
{
    const QByteArray userLines = "0 5 * * * backup\n";
    const QByteArray before = userLines + "\n30\t07\t*\t*\t*\t/old/MacOS/Tarnivel\n";
    const QString precious = tree.rootPath(u"elsewhere/precious"_s);
    const QString unmade = tree.rootPath(u"elsewhere/unmade"_s);
    const QList<std::pair<const char *, std::function<bool(const QString &)>>> plantings = {
        {"a link", [&](const QString &at) { return QFile::link(precious, at); }},
        {"a dangling link", [&](const QString &at) { return QFile::link(unmade, at); }},
        {"a hard link", [&](const QString &at) { return ::link(QFile::encodeName(precious), QFile::encodeName(at)) == 0; }},
        {"a FIFO", [](const QString &at) { return mkfifo(QFile::encodeName(at).constData(), 0600) == 0; }},
    };
    setTime(u"07"_s, u"30"_s);
    for (const QString &name : {u"TarnivelTemp3"_s, u"TarnivelTemp2"_s}) {
        for (const auto &[what, plant] : plantings) {
            SCOPED_TRACE(std::string(what) + " at " + name.toStdString());
            QDir(tree.homePath(u"Documents"_s)).removeRecursively();
            QDir().mkpath(tree.homePath(u"Documents"_s));
            testsupport::writeFile(precious, "precious\n");
            ASSERT_TRUE(plant(documents(name)));
            installBytes(before);
            ui.messages.clear();
            {
                const HangGuard guard(what + (" at " + name.toStdString()));
                close(true);
            }
            EXPECT_EQ(testsupport::readFile(precious), "precious\n");
            EXPECT_FALSE(QFileInfo::exists(unmade));
            // With the old job line still there, the add leaves the crontab too: no second job.
            EXPECT_EQ(installedBytes(), name == u"TarnivelTemp3"_s ? before : userLines);
            EXPECT_EQ(ui.messages, QStringList{crontab::scheduleErrorMessage});
        }
    }
}

// A switcher path that cron could not run gets the message and no job line: cron has no quoting for
// a line break (the half after it would be a line of its own), and runs a command from the user's
// home folder, where a relative path, or none, names no program of ours.
TEST_F(ScheduleTest, ASwitcherPathCronCouldNotRunGetsTheMessageAndNoJobLine)
{
    setTime(u"07"_s, u"30"_s);
    const QString tail = u"/Tarnivel.app/Contents/MacOS/Tarnivel"_s;
    const struct {
        const char *what;
        QString executable;
    } cases[] = {
        {"LF", tree.rootPath(u"Apps\n* * * * * touch pwned"_s + tail)},
        {"CR", tree.rootPath(u"Apps\r* * * * * touch pwned"_s + tail)},
        {"relative", u"Apps"_s + tail},
        {"empty", u""_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        install(u"0 5 * * * backup\n"_s);
        ui.messages.clear();
        window->executable = QFile::encodeName(c.executable);
        close(true);
        EXPECT_EQ(installed(), u"0 5 * * * backup\n"_s);
        EXPECT_EQ(ui.messages, QStringList{crontab::scheduleErrorMessage});
    }
}

// A hand-edited settings file can hold a time of three digits: the job line judges it whole.
TEST_F(ScheduleTest, AStoredTimeOfThreeDigitsSchedulesNothingAndShowsTheMessage)
{
    install(u"0 5 * * * backup\n"_s);
    testsupport::writeFile(tree.preferencesFolder() + u"/com.kestrivan.tarnivel-tiger-preferences.plist"_s,
                           testsupport::plistDocument({{u"AutoVersionCheck"_s, testsupport::plistBoolean(false)},
                                                       {u"HoursField"_s, testsupport::plistString(u"123"_s)},
                                                       {u"MinutesField"_s, testsupport::plistString(u"30"_s)}}));
    window->mLoadPreferences();
    close(true);
    EXPECT_EQ(installed(), u"0 5 * * * backup\n"_s); // not a job at 12:30
    EXPECT_EQ(ui.messages, QStringList{crontab::scheduleErrorMessage});
}

// Debian's real crontab, run as a throwaway unprivileged account made for each test alone.
class ThrowawayAccountCrontab : public ScheduleTest {
protected:
    void SetUp() override
    {
        ScheduleTest::SetUp();
        if (!testsupport::runningAsRoot())
            GTEST_SKIP() << "making an account needs root";
        account.emplace(u"tnvcron"_s);
        ASSERT_TRUE(account->made()) << "useradd could not make the account";
        user = account->name();
        // The program runs as root here and its crontab as the account: the new crontab reaches
        // the account's `crontab -` on standard input, through the file the program wrote, which
        // the account could not open by its name (root's, mode 0600).
        bin.add(u"crontab"_s, "exec setpriv --reuid=" + user.toUtf8() + " --regid=" + user.toUtf8()
                                  + " --init-groups /usr/bin/crontab \"$@\"\n");
        testsupport::openToEveryone(tree.home());
    }
    void TearDown() override
    {
        if (!user.isEmpty())
            run(u"/usr/bin/crontab"_s, {u"-r"_s, u"-u"_s, user});
        account.reset(); // after its crontab, which userdel would leave behind
        ScheduleTest::TearDown();
    }
    static testsupport::ProcessResult run(const QString &program, const QStringList &arguments)
    {
        return testsupport::runProcess(program, arguments, QProcessEnvironment::systemEnvironment());
    }
    // The account's crontab as its listing shows it.
    QByteArray listed() const
    {
        QProcess crontab;
        crontab.start(u"/usr/bin/crontab"_s, {u"-l"_s, u"-u"_s, user});
        crontab.waitForFinished();
        return crontab.readAllStandardOutput();
    }
    // The account's crontab as cron keeps it, every byte as installed.
    QByteArray kept() const { return testsupport::readFile(u"/var/spool/cron/crontabs/"_s + user); }
    void installOwn(const QByteArray &crontab) const
    {
        testsupport::writeFile(tree.rootPath(u"own crontab"_s), crontab);
        ASSERT_EQ(run(u"/usr/bin/crontab"_s, {u"-u"_s, user, tree.rootPath(u"own crontab"_s)}).exitCode, 0);
    }

    std::optional<testsupport::ThrowawayAccount> account;
    QString user;
};

TEST_F(ThrowawayAccountCrontab, GetsTheJobLosesItAndKeepsTheUsersBytes)
{
    setTime(u"07"_s, u"30"_s);
    close(true);
    EXPECT_EQ(listed(), job(u"07"_s, u"30"_s).toUtf8() + '\n');
    setTime(u"8"_s, u"05"_s);
    close(true);
    EXPECT_EQ(listed(), job(u"8"_s, u"05"_s).toUtf8() + '\n');
    close(false);
    EXPECT_EQ(listed(), QByteArray());
    EXPECT_TRUE(run(u"/usr/bin/crontab"_s, {u"-l"_s, u"-u"_s, user}).standardError.startsWith(u"no crontab"_s));

    // The user's own lines, in bytes that are no UTF-8, come back as they were.
    const QByteArray own = "0 5 * * * /srv/sauvegarde-caf\xe9.sh\n"
                           "# \xff\xfe not UTF-8 \xc3\n";
    installOwn(own);
    ASSERT_EQ(listed(), own);
    close(true);
    EXPECT_EQ(listed(), own + '\n' + job(u"8"_s, u"05"_s).toUtf8());
    close(false);
    EXPECT_EQ(listed(), own);
    EXPECT_TRUE(ui.messages.isEmpty());
}

// Debian's crontab cuts a file name it is given at about 100 bytes; what it reads on its standard
// input has no name to cut, so a long home gets its job line like any other.
TEST_F(ThrowawayAccountCrontab, AHomeWithALongPathGetsTheJob)
{
    const QString home = tree.homePath(QString(100, u'h'));
    ASSERT_GT(QFile::encodeName(home + u"/Documents/TarnivelTemp3"_s).size(), 129);
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home));
    const QByteArray own = "0 5 * * * /bin/true\n";
    installOwn(own + "\n30\t07\t*\t*\t*\t/old/MacOS/Tarnivel\n");
    setTime(u"07"_s, u"30"_s);
    close(true);
    qputenv("HOME", oldHome);
    EXPECT_EQ(listed(), own + '\n' + job(u"07"_s, u"30"_s).toUtf8());
    EXPECT_TRUE(QFile::exists(home + u"/Documents/TarnivelTemp3"_s));
    EXPECT_TRUE(ui.messages.isEmpty());
}

// Debian's listing shows a CR or a backspace inside a line as the text "\r" or "\b": opening and
// closing the window may not install such a listing when nothing of the program's changes.
TEST_F(ThrowawayAccountCrontab, ControlBytesStayWhileNothingOfTheProgramsChanges)
{
    const QByteArray own = "0 5 * * * /bin/echo hello\r\n"
                           "# back\bspace\n";
    const QByteArray jobLine = job(u"07"_s, u"30"_s).toUtf8();
    setTime(u"07"_s, u"30"_s);
    for (const bool daily : {false, true}) {
        SCOPED_TRACE(daily ? "daily, the job line already where closing puts it" : "not daily");
        installOwn(daily ? own + '\n' + jobLine : own);
        const QByteArray before = kept();
        ASSERT_TRUE(before.contains("hello\r\n# back\bspace\n")) << before.toStdString();
        if (!daily)
            window->mRemoveOldv17VersionFromCron(); // the window opening
        close(daily);
        EXPECT_EQ(kept(), before);
        EXPECT_TRUE(ui.messages.isEmpty());
    }
}

// Debian's crontab refuses a command of more than about 1,000 characters: a bundle that deep
// gets the message, and the crontab stays.
TEST_F(ThrowawayAccountCrontab, AJobLineItRefusesShowsTheMessage)
{
    QString deep = u"Applications"_s;
    for (int i = 0; i < 6; ++i)
        deep += u'/' + QString(200, QLatin1Char('d'));
    window->executable = QFile::encodeName(tree.rootPath(deep + u"/Tarnivel.app/Contents/MacOS/Tarnivel"_s));
    installOwn("0 5 * * * /bin/true\n");
    setTime(u"07"_s, u"30"_s);
    close(true);
    EXPECT_EQ(listed(), "0 5 * * * /bin/true\n");
    EXPECT_EQ(ui.messages, QStringList{crontab::scheduleErrorMessage});
}

// The login items: the program's real scripts over a temporary autostart folder.
class LoginItemsTest : public ScheduleTest {
protected:
    QString autostart() const { return folder.path(); }
    void writeItems(const QStringList &names) const { folder.writeItems(names); }
    QStringList items() const { return folder.items(); }

    testsupport::AutostartFolder folder;
};

TEST_F(LoginItemsTest, TheRemovalDeletesEveryItemOfTheProgramWherever)
{
    const QList<std::pair<QStringList, QStringList>> cases = {
        {{u"Mail"_s, u"Tarnivel"_s, u"Tarnivel Icon Switcher"_s, u"Notes"_s}, {u"Mail"_s, u"Notes"_s}},
        {{u"Tarnivel Icon Switcher"_s, u"Mail"_s, u"My Tarnivel Helper"_s}, {u"Mail"_s}},
        {{u"Tarnivel"_s}, {}},
        {{u"Mail"_s, u"tarnivel"_s}, {u"Mail"_s, u"tarnivel"_s}},
        {{}, {}},
    };
    for (const auto &[before, after] : cases) {
        SCOPED_TRACE(before.join(u", "_s).toStdString());
        writeItems(before);
        window->mRemoveFromLoginItems();
        EXPECT_EQ(items(), after);
    }
}

TEST_F(LoginItemsTest, TheAddGivesTheSwitchersBundleByItsPlainPathUnlessAnItemOfTheProgramIsThere)
{
    writeItems({u"My Tarnivel Helper"_s});
    window->mAddToLoginItems();
    EXPECT_EQ(items(), QStringList{u"My Tarnivel Helper"_s});

    for (const QString &folder : {u"My Apps"_s, u"It's $HOME; `x`"_s}) {
        SCOPED_TRACE(folder.toStdString());
        writeItems({u"Mail"_s});
        const QString bundle = tree.rootPath(folder + u"/Tarnivel.app"_s);
        window->executable = QFile::encodeName(bundle + u"/Contents/MacOS/Tarnivel"_s);
        const QString switcher = bundle + u"/Contents/Resources/Tarnivel Icon Switcher.app"_s;
        EXPECT_EQ(window->thechangershellpath(), QFile::encodeName(switcher));
        EXPECT_EQ(window->theshellpath(), QFile::encodeName(bundle));

        window->mAddToLoginItems();
        EXPECT_EQ(items(), (QStringList{u"Tarnivel Icon Switcher"_s, u"Mail"_s})); // in file-name order
        const QString entry = QString::fromUtf8(
            testsupport::readFile(autostart() + u"/Tarnivel-Icon-Switcher.desktop"_s));
        QString exec = switcher + u"/Contents/MacOS/Tarnivel Icon Switcher"_s;
        exec.replace(u"$"_s, u"\\\\$"_s).replace(u"`"_s, u"\\\\`"_s);
        EXPECT_TRUE(entry.contains(u"Exec=\""_s + exec + u'"')) << entry.toStdString();

        window->mAddToLoginItems(); // once is enough
        EXPECT_EQ(items().size(), 2);
    }
}

TEST_F(ScheduleTest, TheOlderLaunchAgentIsUnloadedAndDeletedOnce)
{
    bin.add(u"launchctl"_s, "printf '%s\\n' \"$*\" >>\"$(dirname \"$0\")/calls\"\nexit 1\n");
    const QString agents = tree.homePath(u"Library/LaunchAgents"_s);
    const QString agent = agents + u"/com.kestrivan.tarnivel.plist"_s;

    window->mRemoveMidnightScript(); // no folder
    QDir().mkpath(agents);
    testsupport::writeFile(agents + u"/com.other.plist"_s, "other");
    window->mRemoveMidnightScript(); // no file
    EXPECT_TRUE(bin.calls().isEmpty());

    testsupport::writeFile(agent, "<plist/>");
    window->mRemoveMidnightScript();
    EXPECT_EQ(bin.calls(), QStringList{u"unload "_s + agent});
    EXPECT_FALSE(QFile::exists(agent)); // whatever launchctl answered
    EXPECT_TRUE(QFile::exists(agents + u"/com.other.plist"_s));

    window->mRemoveMidnightScript();
    EXPECT_EQ(bin.calls().size(), 1);
}

} // namespace
