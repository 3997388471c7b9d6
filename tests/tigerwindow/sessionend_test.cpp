// A session may end the settings application at any moment: while its Open event waits on the
// person or on a slow command, while a message of its Close steps shows, while the welcome window
// stands open. Whatever ends it, it leaves the crontab, the login items and the settings file as
// the person's own answers leave them: each test first runs the program on the starting files and
// answers as a person would (Escape in a dialog, Return in a message), then ends it in each way
// from the same files and compares, byte for byte.
#include "tigerprogram.h"

#include "support/qtprinters.h"
#include "support/sessionmanager.h"

#include <QFile>
#include <QRect>

#include <csignal>
#include <functional>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using testsupport::SettingsProgram;
using testsupport::tigerSettingsLayout;
using testsupport::welcomeLayout;
using tigerprogram::UserFiles;
using Placed = SettingsProgram::Placed;

namespace {

const QString locateICal = uR"(^Please locate iCal\.\.\.$)"_s;
const QString scheduleMessage = u"An error occurred whilst creating the schedule. Please close Tarnivel and retry."_s;

class TigerSessionEnd : public tigerprogram::Fixture {
protected:
    // A crontab that refuses every crontab holding a line of the program, as Debian's does one
    // whose command is too long: the daily job's add shows the schedule message at close.
    void refuseJobLines() const
    {
        bin.add(u"recording-crontab"_s, testsupport::recordingCrontab());
        // The new crontab comes on standard input: kept aside to be looked at, then handed on.
        bin.add(u"crontab"_s, R"(dir=$(dirname "$0")
[ "$1" = - ] || exec "$dir/recording-crontab" "$@"
cat >"$dir/offered"
if grep -q 'MacOS/Tarnivel' "$dir/offered"; then echo "crontab: command too long" >&2; exit 1; fi
exec "$dir/recording-crontab" - <"$dir/offered"
)");
    }

    // The next run from the same starting files, started, in an X server of its own (the last run
    // may have ended its server); none when either could not start.
    std::unique_ptr<SettingsProgram> startAgain(const QProcessEnvironment &extra = {})
    {
        newServer();
        saveJobLineLoginItemAndSettings();
        auto program = settingsProgram(extra);
        if (!x->running() || !program->start())
            return nullptr;
        return program;
    }

    // What an answered run left when the job line was not added again: the user's own crontab line
    // alone, the login item back, and the settings saved with the daily option as it showed.
    static void expectOnlyTheUsersLineAndTheLoginItem(const UserFiles &answered, bool dailyOption)
    {
        EXPECT_EQ(answered.crontab, QByteArray("0 5 * * * backup\n"));
        EXPECT_EQ(answered.loginItems.size(), 1);
        const QByteArray daily = QByteArray("<key>OpenTarnivelAtSetTime</key>\n\t<") + (dailyOption ? "true" : "false");
        EXPECT_TRUE(answered.settings.contains(daily)) << answered.settings.toStdString();
    }

    // The crontab refuses the job line, so closing shows the schedule message, and the person
    // answers Return: what that leaves.
    UserFiles answeredScheduleMessage()
    {
        tree.makeICal();
        refuseJobLines();
        saveJobLineLoginItemAndSettings();
        auto answeredRun = settingsProgram();
        EXPECT_TRUE(answeredRun->start());
        const Placed message = closeUntilTheScheduleMessage(*answeredRun);
        if (message.id.isEmpty()) {
            ADD_FAILURE() << answeredRun->outcome();
            return {};
        }
        answeredRun->pressKeys(message, u"Return"_s);
        EXPECT_EQ(answeredRun->exitCode(), 0) << answeredRun->outcome();
        const UserFiles answered = userFiles();
        expectOnlyTheUsersLineAndTheLoginItem(answered, true);
        return answered;
    }

    // Clicks the settings window's Close button once it shows, and returns the schedule message
    // that its Close steps show.
    static Placed closeUntilTheScheduleMessage(SettingsProgram &program)
    {
        const Placed window = program.settingsWindow(tigerSettingsLayout.contentHeight);
        if (window.id.isEmpty())
            return {};
        program.click(window, tigerSettingsLayout.closeButton);
        return program.otherWindow({window.id});
    }
};

// Whether the process has a signal pending: sent, and not yet taken by the process.
bool signalPending(qint64 processId, int signalNumber)
{
    const QString status = QString::fromLatin1(testsupport::readFile(u"/proc/%1/status"_s.arg(processId)));
    for (const QString &line : status.split(u'\n')) {
        if (line.startsWith(u"ShdPnd:"_s) || line.startsWith(u"SigPnd:"_s)) {
            if (line.section(u'\t', 1).trimmed().toULongLong(nullptr, 16) & (1ull << (signalNumber - 1)))
                return true;
        }
    }
    return false;
}

using End = std::function<void(SettingsProgram &, const Placed &shown)>;

} // namespace

// iCal is neither stored nor in the Applications folder, so the Open event asks for it, after it
// took the job line and the login item away. The answer the person gives is Escape, then Close.
TEST_F(TigerSessionEnd, WhilePleaseLocateICalShowsItEndsAsEscapeThenCloseWould)
{
    saveJobLineLoginItemAndSettings();
    auto answeredRun = settingsProgram();
    ASSERT_TRUE(answeredRun->start());
    const Placed dialog = answeredRun->window(locateICal, 0);
    ASSERT_FALSE(dialog.id.isEmpty()) << answeredRun->outcome();
    answeredRun->pressKeys(dialog, u"Escape"_s);
    const Placed window = answeredRun->settingsWindow(tigerSettingsLayout.contentHeight);
    ASSERT_FALSE(window.id.isEmpty()) << answeredRun->outcome();
    answeredRun->click(window, tigerSettingsLayout.closeButton);
    ASSERT_EQ(answeredRun->exitCode(), 0) << answeredRun->outcome();
    const UserFiles answered = userFiles();
    // Without iCal the daily option is not offered.
    expectOnlyTheUsersLineAndTheLoginItem(answered, false);

    // Each way, and whether the program has nothing to say on standard error (Qt says that the X
    // server went; the requests Qt still makes for the destroyed dialog fail unreported).
    std::optional<testsupport::SessionManager> manager;
    const std::tuple<const char *, End, bool> ends[] = {
        {"SIGTERM", [](SettingsProgram &program, const Placed &) { program.sendSignal(SIGTERM); }, true},
        {"the X server ending", [this](SettingsProgram &, const Placed &) { x->end(); }, false},
        // A logout through the session manager: asked to save its state, then told to end.
        {"the session manager's end",
         [&](SettingsProgram &, const Placed &) {
             manager->saveYourself();
             manager->die();
         },
         true},
        // A question destroyed from outside is cancelled: the window opens, and the person closes it.
        {"the dialog destroyed, then Close",
         [this](SettingsProgram &program, const Placed &shown) {
             x->xdotool({u"windowclose"_s, shown.id});
             const Placed opened = program.settingsWindow(tigerSettingsLayout.contentHeight);
             ASSERT_FALSE(opened.id.isEmpty()) << program.outcome();
             program.click(opened, tigerSettingsLayout.closeButton);
         },
         true},
    };
    for (const auto &[how, end, quiet] : ends) {
        SCOPED_TRACE(how);
        // Only the run that the session manager ends registers with one, which answers it.
        const bool inSession = std::string_view(how) == "the session manager's end";
        QProcessEnvironment session;
        if (inSession) {
            manager.emplace();
            ASSERT_TRUE(manager->listening()) << manager->problem().toStdString();
            session.insert(u"SESSION_MANAGER"_s, manager->address());
        }
        const auto program = startAgain(session);
        ASSERT_TRUE(program) << x->problem().toStdString();
        if (inSession) {
            ASSERT_TRUE(manager->waitForClient()) << program->outcome();
        }
        const Placed shown = program->window(locateICal, 0);
        ASSERT_FALSE(shown.id.isEmpty()) << program->outcome();

        end(*program, shown);
        ASSERT_EQ(program->exitCode(), 0) << program->outcome();
        EXPECT_EQ(userFiles(), answered);
        if (quiet) {
            EXPECT_EQ(program->errorOutput(), QString());
        }
    }
}

// The crontab refuses the job line, so closing shows the schedule message. The person answers
// Return, and the Close steps go on: the login item back, the settings saved.
TEST_F(TigerSessionEnd, WhileTheScheduleMessageShowsItEndsAsReturnWould)
{
    const UserFiles answered = answeredScheduleMessage();
    ASSERT_FALSE(HasFatalFailure());

    // SIGTERM answers the message; a logout ends the X server too, before or after it.
    QList<testsupport::SessionEnding> ends = {{"the X server ending", [this](SettingsProgram &) { x->end(); }}};
    ends += testsupport::logoutOrders([this] { x->end(); });
    for (const auto &[how, end] : ends) {
        SCOPED_TRACE(how);
        const auto program = startAgain();
        ASSERT_TRUE(program) << x->problem().toStdString();
        const Placed shown = closeUntilTheScheduleMessage(*program);
        ASSERT_FALSE(shown.id.isEmpty()) << program->outcome();

        end(*program);
        ASSERT_EQ(program->exitCode(), 0) << program->outcome();
        EXPECT_EQ(userFiles(), answered);
        EXPECT_TRUE(program->errorOutput().contains(scheduleMessage)) << program->outcome();
    }

    // The X server gone before the window closes: the Close steps run without it, and the
    // message they show goes to standard error.
    const auto program = startAgain();
    ASSERT_TRUE(program) << x->problem().toStdString();
    ASSERT_FALSE(program->settingsWindow(tigerSettingsLayout.contentHeight).id.isEmpty()) << program->outcome();
    x->end();
    ASSERT_EQ(program->exitCode(), 0) << program->outcome();
    EXPECT_EQ(userFiles(), answered);
    EXPECT_TRUE(program->errorOutput().contains(scheduleMessage)) << program->outcome();
}

// Started with its messages piped to a reader that has gone since (`Tarnivel 2>&1 | less`, and
// less quit; or the terminal's Ctrl+C that ended the reader too): a message it writes on
// standard error then goes nowhere, and the program goes on as Return would have.
TEST_F(TigerSessionEnd, WithNobodyReadingItsMessagesAnyMoreItStillEndsAsReturnWould)
{
    const UserFiles answered = answeredScheduleMessage();
    ASSERT_FALSE(HasFatalFailure());

    const QByteArray pipe = QFile::encodeName(temp.filePath(u"messages"_s));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    const int reader = ::open(pipe.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    newServer();
    ASSERT_TRUE(x->running()) << x->problem().toStdString();
    saveJobLineLoginItemAndSettings();
    const auto program = settingsProgram();
    program->sendErrorOutputTo(QFile::decodeName(pipe));
    ASSERT_TRUE(program->start());
    const Placed shown = closeUntilTheScheduleMessage(*program);
    ::close(reader);
    ASSERT_FALSE(shown.id.isEmpty()) << program->outcome();

    // SIGTERM answers the message, and its text goes to standard error.
    program->sendSignal(SIGTERM);
    ASSERT_EQ(program->exitCode(), 0) << program->outcome();
    EXPECT_EQ(userFiles(), answered);
}

// The Open event waits on a slow crontab listing when the session ends: by SIGTERM, of which a
// logout may send more while the program is still busy, or by the X server ending. The Open event
// goes on to its end, and the window then closes as Close would.
TEST_F(TigerSessionEnd, EndedDuringASlowCommandOfTheOpenEventItClosesTheWindowOnceItOpened)
{
    tree.makeICal();
    saveJobLineLoginItemAndSettings();
    auto answeredRun = settingsProgram();
    ASSERT_TRUE(answeredRun->start());
    const Placed window = answeredRun->settingsWindow(tigerSettingsLayout.contentHeight);
    ASSERT_FALSE(window.id.isEmpty()) << answeredRun->outcome();
    answeredRun->click(window, tigerSettingsLayout.closeButton);
    ASSERT_EQ(answeredRun->exitCode(), 0) << answeredRun->outcome();
    const UserFiles answered = userFiles();
    ASSERT_TRUE(answered.crontab.endsWith(jobLine().toUtf8() + '\n')) << answered.crontab.toStdString();

    // The first listing waits until the test lets it go.
    bin.add(u"recording-crontab"_s, testsupport::recordingCrontab());
    bin.add(u"crontab"_s, R"(dir=$(dirname "$0")
if [ "$1" = -l ] && [ -f "$dir/hold" ]; then
  rm -f "$dir/hold"; : >"$dir/held"
  while [ ! -f "$dir/release" ]; do sleep 0.1; done
fi
exec "$dir/recording-crontab" "$@"
)");
    const std::pair<const char *, std::function<void(SettingsProgram &)>> ends[] = {
        {"SIGTERM twice",
         [](SettingsProgram &program) {
             program.sendSignal(SIGTERM);
             // The second once the first has been taken: two pending ones would be one.
             ASSERT_TRUE(testsupport::pollUntil([&] { return !signalPending(program.processId(), SIGTERM); }));
             program.sendSignal(SIGTERM);
         }},
        {"the X server ending", [this](SettingsProgram &) { x->end(); }},
    };
    for (const auto &[how, end] : ends) {
        SCOPED_TRACE(how);
        QFile::remove(bin.path(u"held"_s));
        QFile::remove(bin.path(u"release"_s));
        testsupport::writeFile(bin.path(u"hold"_s), {});
        const auto program = startAgain();
        ASSERT_TRUE(program) << x->problem().toStdString();
        ASSERT_TRUE(testsupport::pollUntil([&] { return QFile::exists(bin.path(u"held"_s)); })) << program->outcome();

        end(*program);
        testsupport::writeFile(bin.path(u"release"_s), {});
        ASSERT_EQ(program->exitCode(), 0) << program->outcome();
        EXPECT_EQ(userFiles(), answered);
    }
}

// A first start shows the welcome window; the person ticks "Do not show reminder again for this
// version" and answers Return, then closes the settings window. The X server ending then closes
// the welcome window first, as Return would before Close, so the settings keep the choice. The
// welcome window destroyed from outside counts as answered too: the program goes on with the
// settings window, which takes the person's clicks until its Close.
TEST_F(TigerSessionEnd, WhileTheWelcomeWindowShowsItsChoiceIsKept)
{
    const QRect reminderBox{52, 123, 329, 20};
    tree.makeICal();
    // Ticks the box, and returns once the welcome window shows it ticked, the click taken: the
    // box drawn pressed, then drawn anew once the button is let go.
    const auto tickTheBox = [&](SettingsProgram &program, const Placed &welcome) {
        const auto changedFrom = [&](const QByteArray &before) {
            QByteArray now;
            const bool changed = testsupport::pollUntil([&] {
                now = x->windowPicture(welcome.id);
                return !now.isEmpty() && now != before;
            });
            return changed ? now : QByteArray();
        };
        const QByteArray unticked = x->windowPicture(welcome.id);
        program.pressAt(welcome, welcome.content + reminderBox.center());
        const QByteArray pressed = changedFrom(unticked);
        program.release();
        return !pressed.isEmpty() && !changedFrom(pressed).isEmpty();
    };

    auto answeredRun = settingsProgram();
    ASSERT_TRUE(answeredRun->start());
    const Placed welcome = answeredRun->window(u"^Welcome to Tarnivel$"_s, welcomeLayout.contentHeight);
    ASSERT_FALSE(welcome.id.isEmpty()) << answeredRun->outcome();
    ASSERT_TRUE(tickTheBox(*answeredRun, welcome));
    answeredRun->pressKeys(welcome, u"Return"_s);
    ASSERT_TRUE(x->waitUntilGone(u"^Welcome to Tarnivel$"_s));
    const Placed window = answeredRun->settingsWindow(tigerSettingsLayout.contentHeight);
    answeredRun->click(window, tigerSettingsLayout.closeButton);
    ASSERT_EQ(answeredRun->exitCode(), 0) << answeredRun->outcome();
    const UserFiles answered = userFiles();
    ASSERT_TRUE(answered.settings.contains("<key>DoNotShowReminder</key>\n\t<true/>")) << answered.settings.toStdString();

    const std::pair<const char *, End> ends[] = {
        {"the X server ending", [this](SettingsProgram &, const Placed &) { x->end(); }},
        {"the welcome window destroyed, then Close",
         [this](SettingsProgram &program, const Placed &shown) {
             const Placed settings = program.settingsWindow(tigerSettingsLayout.contentHeight);
             ASSERT_FALSE(settings.id.isEmpty()) << program.outcome();
             x->xdotool({u"windowclose"_s, shown.id});
             // The settings window takes clicks once the welcome window no longer blocks it: the
             // About button brings its About panel into view. Until then a click is dropped.
             const QByteArray settingsPanel = x->windowPicture(settings.id);
             bool ended = false;
             const bool aboutInView = testsupport::pollUntil([&] {
                 ended = program.exitCode(0) != -1;
                 if (ended)
                     return true;
                 program.clickAt(settings, settings.content + QPoint(30, -31));
                 const QByteArray now = x->windowPicture(settings.id);
                 return !now.isEmpty() && now != settingsPanel;
             });
             ASSERT_FALSE(ended) << "the program ended with the welcome window: " << program.outcome();
             ASSERT_TRUE(aboutInView) << program.outcome();
             program.click(settings, tigerSettingsLayout.closeButton);
         }},
    };
    for (const auto &[how, end] : ends) {
        SCOPED_TRACE(how);
        newServer();
        ASSERT_TRUE(x->running()) << x->problem().toStdString();
        QFile::remove(settingsPath());
        auto program = settingsProgram();
        ASSERT_TRUE(program->start());
        const Placed shown = program->window(u"^Welcome to Tarnivel$"_s, welcomeLayout.contentHeight);
        ASSERT_FALSE(shown.id.isEmpty()) << program->outcome();
        ASSERT_TRUE(tickTheBox(*program, shown));
        end(*program, shown);
        ASSERT_EQ(program->exitCode(), 0) << program->outcome();
        EXPECT_EQ(userFiles(), answered);
    }
}
