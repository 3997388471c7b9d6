// A logout reaches the settings application's commands too: a signal to its process group (Ctrl+C
// in its terminal, the terminal closed) or to every process of the session (a desktop that stops
// the session's processes) while Apply or Restore copies iCal's icons or the Close steps rewrite
// the crontab, and a signal before its window is up. Each case is compared, byte for byte, with a
// run the person answered: the event under way goes to its end, the Close steps run, and the
// crontab, the login items, the settings file and iCal's icons come out the same; the program
// ends with 0.
#include "tigerprogram.h"

#include "support/qtprinters.h"
#include "support/slowditto.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRect>
#include <QThread>

#include <csignal>

#include <pwd.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using testsupport::SettingsProgram;
using testsupport::tigerSettingsLayout;
using tigerprogram::UserFiles;
using Placed = SettingsProgram::Placed;

namespace {

const QStringList iconNames = {u"App.icns"_s, u"App-empty.icns"_s, u"iCal-Empty.icns"_s};
// Apply and the restore button, in the window's content area.
const QRect applyButton{224, 566, 80, 20};
const QRect restoreButton{515, 9, 52, 50};

class TigerLogout : public tigerprogram::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        if (IsSkipped())
            return;
        iCal = tree.makeICal();
        // The Dock script does nothing: the real one ends every process named Dock of the user,
        // other tests' stand-ins too.
        testsupport::writeFile(script(u"168"_s), "#!/bin/sh\n");
        QFile::setPermissions(script(u"168"_s), QFile::permissions(script(u"168"_s)) | QFile::ExeOwner);
    }

    QString script(const QString &name) const { return bundle + u"/Contents/Resources/Scripts/"_s + name; }

    // Every copy of an icon takes this many seconds, and marks that one has begun.
    void slowCopies(const QByteArray &seconds = "0.5") const
    {
        ASSERT_TRUE(testsupport::slowDownDitto(script(u"bin/ditto"_s), seconds));
    }
    bool aCopyHasBegun() const { return QFile::exists(testsupport::copyBegunMark(script(u"bin/ditto"_s))); }

    QString iCal;

    // What a run leaves of the person's: their files and iCal's icons.
    struct Left {
        UserFiles files;
        QList<QByteArray> icons;
        friend bool operator==(const Left &, const Left &) = default;
        friend void PrintTo(const Left &left, std::ostream *out)
        {
            PrintTo(left.files, out);
            for (const QByteArray &icon : left.icons)
                *out << "\nicon: " << icon.left(60).toHex().toStdString();
        }
    };
    Left left() const
    {
        Left now{userFiles(), {}};
        for (const QString &name : iconNames)
            now.icons << testsupport::readFile(iCal + u"/Contents/Resources/"_s + name);
        return now;
    }
    // The starting files of every run: the person's settings, job line and login item, and iCal
    // with its own icons.
    void startingFiles()
    {
        saveJobLineLoginItemAndSettings();
        tree.makeICal();
        QFile::remove(testsupport::copyBegunMark(script(u"bin/ditto"_s)));
    }
    // What the person leaves who clicks these controls, then Close, each click taken once the
    // event of the one before is done: the run to compare with.
    Left answeredRun(const QList<QRect> &clicks = {})
    {
        Placed window;
        const auto program = startAgain(window);
        if (!program || window.id.isEmpty()) {
            ADD_FAILURE() << x->problem().toStdString() << (program ? program->outcome() : std::string());
            return {};
        }
        for (const QRect &control : clicks)
            program->click(window, control);
        program->click(window, tigerSettingsLayout.closeButton);
        EXPECT_EQ(program->exitCode(), 0) << program->outcome();
        return left();
    }
    // The button's copy, slowed down, with each signal of a logout or a terminal as it begins,
    // compared with the person's run that clicks the button and then Close.
    void expectTheCopyEndsAsItWouldHave(const QRect &button)
    {
        slowCopies();
        ASSERT_FALSE(HasFatalFailure());
        const Left answered = answeredRun({button});
        ASSERT_FALSE(HasFailure());
        ASSERT_NE(answered.icons.first(), QByteArray("placeholder App.icns")) << "nothing was copied";

        for (const auto &[how, signal] : testsupport::signalsToItsCommandsToo()) {
            SCOPED_TRACE(how);
            Placed window;
            const auto program = startAgain(window);
            ASSERT_TRUE(program) << x->problem().toStdString();
            ASSERT_FALSE(window.id.isEmpty()) << program->outcome();
            program->click(window, button);
            ASSERT_TRUE(testsupport::pollUntil([&] { return aCopyHasBegun(); })) << program->outcome();

            signal(*program);
            ASSERT_EQ(program->exitCode(), 0) << program->outcome();
            EXPECT_EQ(left(), answered);
        }
    }
    // A new run from the starting files, in an X server of its own, and its window once it shows.
    std::unique_ptr<SettingsProgram> startAgain(Placed &window)
    {
        newServer();
        startingFiles();
        auto program = settingsProgram();
        if (!x->running() || !program->start())
            return nullptr;
        window = program->settingsWindow(tigerSettingsLayout.contentHeight);
        return program;
    }
};

} // namespace

// Apply copies today's icons into iCal, half a second a file; the signal comes as the first copy
// begins. The person would have waited and closed the window: the copy goes on to its end, then
// the Close steps run.
TEST_F(TigerLogout, WhileApplyCopiesTheCopyEndsAsItWouldHave)
{
    expectTheCopyEndsAsItWouldHave(applyButton);
}

// The same for the restore button, which copies iCal's own icons back.
TEST_F(TigerLogout, WhileTheRestoreCopiesTheCopyEndsAsItWouldHave)
{
    expectTheCopyEndsAsItWouldHave(restoreButton);
}

// The Close steps list the crontab to put the job line back; the listing is slow, and the logout
// comes while it runs. It goes to its end, and so do the Close steps.
TEST_F(TigerLogout, WhileACommandOfTheCloseStepsRunsTheyGoToTheirEnd)
{
    const Left answered = answeredRun();
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(answered.files.crontab.endsWith(jobLine().toUtf8() + '\n')) << answered.files.crontab.toStdString();

    // Once the window is open, a listing takes a second and marks that it has begun.
    bin.add(u"recording-crontab"_s, testsupport::recordingCrontab());
    bin.add(u"crontab"_s, R"(dir=$(dirname "$0")
if [ "$1" = -l ] && [ -f "$dir/slow" ]; then : >"$dir/listing"; sleep 1; fi
exec "$dir/recording-crontab" "$@"
)");
    for (const auto &[how, signal] : testsupport::signalsToItsCommandsToo()) {
        SCOPED_TRACE(how);
        QFile::remove(bin.path(u"slow"_s));
        QFile::remove(bin.path(u"listing"_s));
        Placed window;
        const auto program = startAgain(window);
        ASSERT_TRUE(program) << x->problem().toStdString();
        ASSERT_FALSE(window.id.isEmpty()) << program->outcome();
        testsupport::writeFile(bin.path(u"slow"_s), {});
        program->click(window, tigerSettingsLayout.closeButton);
        ASSERT_TRUE(testsupport::pollUntil([&] { return QFile::exists(bin.path(u"listing"_s)); })) << program->outcome();

        signal(*program);
        ASSERT_EQ(program->exitCode(), 0) << program->outcome();
        EXPECT_EQ(left(), answered);
    }
}

// A signal as soon as the program has begun, long before its window is up (it names its runtime
// folder first thing): it still opens the window, whose Open event runs before the signal is
// taken, and closes it as Close would.
TEST_F(TigerLogout, ASignalBeforeTheWindowIsUpLetsItOpenAndCloseAsCloseWould)
{
    const Left answered = answeredRun();
    ASSERT_FALSE(HasFailure());

    const passwd *account = ::getpwuid(::geteuid());
    ASSERT_TRUE(account);
    const QString runtimeFolder = temp.filePath(u"runtime-"_s + QString::fromLocal8Bit(account->pw_name));
    for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signalNumber);
        QDir(runtimeFolder).removeRecursively();
        newServer();
        ASSERT_TRUE(x->running()) << x->problem().toStdString();
        startingFiles();
        const auto program = settingsProgram();
        ASSERT_TRUE(program->start());
        // Looked for without pause: the program takes well under a second from here to its loop.
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(runtimeFolder) && program->processId() > 0 && waited.elapsed() < testsupport::patientMs)
            QThread::usleep(200);
        ASSERT_TRUE(QFile::exists(runtimeFolder)) << program->outcome();
        program->sendSignal(signalNumber);

        ASSERT_EQ(program->exitCode(), 0) << program->outcome();
        EXPECT_EQ(left(), answered);
    }
}

// Killed outright while Apply copies (SIGKILL, or a crash), the program leaves no command of its
// running, not even one that would never end: its copy and what the copy started end with it.
TEST_F(TigerLogout, KilledOutrightWhileACopyRunsItsCommandsEndWithIt)
{
    slowCopies("3600");
    ASSERT_FALSE(HasFatalFailure());
    Placed window;
    const auto program = startAgain(window);
    ASSERT_TRUE(program) << x->problem().toStdString();
    ASSERT_FALSE(window.id.isEmpty()) << program->outcome();
    program->click(window, applyButton);
    ASSERT_TRUE(testsupport::pollUntil([&] { return aCopyHasBegun(); })) << program->outcome();

    program->sendSignal(SIGKILL);
    EXPECT_TRUE(testsupport::pollUntil([&] { return program->processesRunning() == 0; }))
        << program->processesRunning() << " still run";
}
