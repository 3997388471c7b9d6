// The built Tarnivel as a person runs it, with iCal in the Applications folder: closed by its own
// buttons and keys, and by a session that ends while its window stands open.
#include "tigerprogram.h"

#include "support/qtprinters.h"
#include "support/sessionmanager.h"

#include <QPoint>
#include <QRect>
#include <QThread>

#include <csignal>
#include <functional>
#include <utility>

using namespace Qt::StringLiterals;
using testsupport::SettingsProgram;
using testsupport::tigerSettingsLayout;
using testsupport::welcomeLayout;
using tigerprogram::switcherItem;

namespace {

const QStringList settingsKeys = {u"AutoVersionCheck"_s, u"ClosedColour"_s,  u"DoNotShowReminder"_s,
                                  u"HoursField"_s,       u"LoadOrRefresh"_s, u"MinutesField"_s,
                                  u"OpenColour"_s,       u"OpenTarnivelAtSetTime"_s, u"SelfLeft"_s,
                                  u"SelfTop"_s,          u"SetDate"_s,       u"VersionLastUsed"_s,
                                  u"iCalLocation"_s,     u"pHidePermissionsWindow"_s};
// The daily option's box in the content area.
const QRect dailyBox{47, 508, 207, 20};

class TigerProgram : public tigerprogram::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        if (!IsSkipped())
            tree.makeICal();
    }

    // The program started and its window shown, its Open event done (the settings file read by
    // then, and taken away, so that only a save writes it again).
    std::unique_ptr<SettingsProgram> openedWindow(SettingsProgram::Placed &window) const
    {
        auto program = settingsProgram();
        if (program->start())
            window = program->settingsWindow(tigerSettingsLayout.contentHeight);
        QFile::remove(settingsPath());
        return program;
    }
    // One way a session ends the program whose window shows.
    using End = std::function<void(SettingsProgram &, const SettingsProgram::Placed &)>;
    // Each way, each from the same starting files: the window's Close steps run, and the program
    // ends with 0 and nothing to say on standard error (but Qt's word that the X server went).
    void expectEachEndClosesTheWindowFirst(const QList<std::pair<const char *, End>> &ends)
    {
        for (const auto &[how, end] : ends) {
            SCOPED_TRACE(how);
            newServer();
            ASSERT_TRUE(x->running()) << x->problem().toStdString();
            saveJobAndLoginItem();
            SettingsProgram::Placed window;
            const auto program = openedWindow(window);
            ASSERT_FALSE(window.id.isEmpty()) << program->outcome();
            ASSERT_EQ(programsLoginItems(), QStringList());

            end(*program, window);
            ASSERT_EQ(program->exitCode(), 0) << program->outcome();
            if (x->running()) {
                EXPECT_EQ(program->errorOutput(), QString());
            }
            expectClosedWithJobAndLoginItem();
        }
    }
    // The settings saved, the job line and the login item back, as Close leaves them.
    void expectClosedWithJobAndLoginItem() const
    {
        EXPECT_EQ(savedSettings(), settingsKeys.join(u' ') + u"\nTrue 191\n"_s);
        EXPECT_EQ(programsJobLines(), QStringList{jobLine()});
        EXPECT_EQ(programsLoginItems(), QStringList{switcherItem});
    }

    // The saved settings' keys and the values of `shown`, as python3's plistlib reads them.
    QString savedSettings(const QStringList &shown = {u"OpenTarnivelAtSetTime"_s, u"VersionLastUsed"_s}) const
    {
        const testsupport::ProcessResult read = testsupport::runProcess(
            u"python3"_s,
            QStringList{u"-c"_s, u"import plistlib, sys\n"
                                 "d = plistlib.load(open(sys.argv[1], 'rb'))\n"
                                 "print(' '.join(sorted(d)))\n"
                                 "print(*(d[key] for key in sys.argv[2:]))"_s,
                        settingsPath()}
                + shown,
            QProcessEnvironment::systemEnvironment());
        return read.standardOutput + read.standardError;
    }
    QStringList programsJobLines() const
    {
        const QString crontab = QString::fromUtf8(testsupport::readFile(bin.path(u"installed"_s)));
        QStringList lines;
        for (const QString &line : crontab.split(u'\n')) {
            if (line.contains(u"MacOS/Tarnivel"_s))
                lines << line;
        }
        return lines;
    }
    QStringList programsLoginItems() const
    {
        return autostart.items().filter(u"Tarnivel"_s);
    }
};

} // namespace

TEST_F(TigerProgram, ClosedWithItsCloseButtonItSavesAndKeepsOneJobAndOneLoginItem)
{
    saveJobAndLoginItem();
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        SettingsProgram::Placed window;
        const auto program = openedWindow(window);
        ASSERT_FALSE(window.id.isEmpty()) << program->outcome();
        program->click(window, tigerSettingsLayout.closeButton);
        ASSERT_EQ(program->exitCode(), 0) << program->outcome();
        EXPECT_EQ(program->errorOutput(), QString()); // nothing of Qt's either
        expectClosedWithJobAndLoginItem();
    }
}

// A session that ends is a Quit. The user had "at login" and "daily" ticked and saved, and opened
// the window again (its Open event took the job line and the login item away): whichever way the
// session ends it, the window's Close steps run first and the program ends with 0.
TEST_F(TigerProgram, EndedByTheSessionItClosesTheWindowFirst)
{
    const auto signal = [](int number) -> End {
        return [number](SettingsProgram &program, const SettingsProgram::Placed &) { program.sendSignal(number); };
    };
    expectEachEndClosesTheWindowFirst({
        {"SIGTERM (logging out, a shutdown)", signal(SIGTERM)},
        {"SIGHUP (its terminal closed)", signal(SIGHUP)},
        {"SIGINT (Ctrl+C)", signal(SIGINT)},
        {"its window destroyed from outside",
         [this](SettingsProgram &, const SettingsProgram::Placed &window) {
             x->xdotool({u"windowclose"_s, window.id});
         }},
    });
}

// The same in whatever order a logout, a terminal or a desktop sends its parts: its signals, and
// the X server ending a moment later, or first.
TEST_F(TigerProgram, ALogoutInAnyOrderClosesTheWindowFirst)
{
    QList<std::pair<const char *, End>> ends;
    for (const auto &[how, end] : testsupport::logoutOrders([this] { x->end(); }))
        ends.append({how, [end](SettingsProgram &program, const SettingsProgram::Placed &) { end(program); }});
    expectEachEndClosesTheWindowFirst(ends);
}

// The X server ends under the program (as at logout): the Close steps need no display.
TEST_F(TigerProgram, TheXServerEndingClosesTheWindowFirst)
{
    saveJobAndLoginItem();
    SettingsProgram::Placed window;
    const auto program = openedWindow(window);
    ASSERT_FALSE(window.id.isEmpty()) << program->outcome();

    x->end();
    ASSERT_EQ(program->exitCode(), 0) << program->outcome();
    expectClosedWithJobAndLoginItem();
}

// The daily box ticked as the first click after the window opened, when the click has not made
// the window the active one yet: the hour typed next lands in the hours field.
TEST_F(TigerProgram, TickingTheDailyBoxLetsTheHourBeTypedAtOnce)
{
    writeSettings(false);
    SettingsProgram::Placed window;
    const auto program = openedWindow(window);
    ASSERT_FALSE(window.id.isEmpty()) << program->outcome();

    program->click(window, dailyBox);
    program->typeText(u"09"_s);
    program->click(window, tigerSettingsLayout.closeButton);
    ASSERT_EQ(program->exitCode(), 0) << program->outcome();
    EXPECT_EQ(savedSettings({u"OpenTarnivelAtSetTime"_s, u"HoursField"_s}), settingsKeys.join(u' ') + u"\nTrue 09\n"_s);
    EXPECT_EQ(programsJobLines(), QStringList{jobLine(u"09"_s)});
}

// A desktop's session manager: at a checkpoint the program asks never to be started again at the
// next login (the settings window opens only when the user starts it), and the end of the session
// closes the window first.
TEST_F(TigerProgram, TheSessionManagerNeverRestartsItAndItsEndClosesTheWindowFirst)
{
    testsupport::SessionManager manager;
    if (!manager.listening())
        GTEST_SKIP() << manager.problem().toStdString();
    saveJobAndLoginItem();
    QProcessEnvironment session;
    session.insert(u"SESSION_MANAGER"_s, manager.address());
    const auto program = settingsProgram(session);
    ASSERT_TRUE(program->start());
    // It registers as the application starts, before it shows its window.
    ASSERT_TRUE(manager.waitForClient()) << program->outcome();
    ASSERT_FALSE(program->settingsWindow(tigerSettingsLayout.contentHeight).id.isEmpty()) << program->outcome();
    QFile::remove(settingsPath());

    EXPECT_EQ(manager.saveYourself(), testsupport::SessionManager::RestartNever);
    manager.die();
    ASSERT_EQ(program->exitCode(), 0) << program->outcome();
    expectClosedWithJobAndLoginItem();
}

TEST_F(TigerProgram, QuitClosesTheSettingsWindowFirst)
{
    writeSettings();
    SettingsProgram::Placed window;
    const auto program = openedWindow(window);
    ASSERT_FALSE(window.id.isEmpty()) << program->outcome();
    program->pressKeys(window, u"ctrl+q"_s);
    ASSERT_EQ(program->exitCode(), 0) << program->outcome();
    EXPECT_EQ(savedSettings(), settingsKeys.join(u' ') + u"\nTrue 191\n"_s);
    EXPECT_EQ(programsJobLines().size(), 1);
}

// Once in a real X server: the window with its menu bar, the welcome window in front of it, and
// Ctrl+W. The screenshots go into the build folder.
TEST_F(TigerProgram, ShowsItsMenuBarAndTheWelcomeWindowInFrontAndCtrlWEndsIt)
{
    const auto program = settingsProgram();
    ASSERT_TRUE(program->start()); // no settings: the welcome window is due
    const auto window = program->settingsWindow(tigerSettingsLayout.contentHeight);
    const auto welcome = program->window(u"^Welcome to Tarnivel$"_s, welcomeLayout.contentHeight);
    ASSERT_FALSE(window.id.isEmpty()) << program->outcome();
    ASSERT_FALSE(welcome.id.isEmpty()) << program->outcome();
    const auto welcomeInFront = [&] {
        const QStringList stacking = x->stackingOrder();
        return stacking.indexOf(welcome.id) > stacking.indexOf(window.id);
    };
    EXPECT_TRUE(testsupport::pollUntil(welcomeInFront));
    QThread::msleep(300); // painted, for the picture's sake
    EXPECT_TRUE(x->screenshot(QStringLiteral(TARNIVEL_BUILD_DIR "/tiger-window-welcome.png")));

    program->click(welcome, welcomeLayout.closeButton);
    ASSERT_TRUE(x->waitUntilGone(u"^Welcome to Tarnivel$"_s));

    // The File menu opens from the window's menu bar, above everything.
    const QStringList before = x->stackingOrder();
    program->clickAt(window, window.frame.topLeft() + QPoint(20, 8));
    QString menu;
    const auto menuOpened = [&] {
        const QStringList now = x->stackingOrder();
        if (now.isEmpty() || before.contains(now.last()) || !x->isViewable(now.last()))
            return false;
        menu = now.last();
        return true;
    };
    ASSERT_TRUE(testsupport::pollUntil(menuOpened)) << "no menu opened from the menu bar";
    QThread::msleep(300); // painted, for the picture's sake
    EXPECT_TRUE(x->screenshot(QStringLiteral(TARNIVEL_BUILD_DIR "/tiger-window-file-menu.png")));
    // While the menu shows it takes every key, Ctrl+W below too: Escape until it has gone (the
    // window has no button that Escape would press).
    const auto menuClosed = [&] {
        if (!x->isViewable(menu))
            return true;
        x->xdotool({u"key"_s, u"Escape"_s});
        return false;
    };
    ASSERT_TRUE(testsupport::pollUntil(menuClosed)) << "the menu did not close";

    program->pressKeys(window, u"ctrl+w"_s);
    EXPECT_EQ(program->exitCode(), 0) << program->outcome();
    EXPECT_EQ(program->errorOutput(), QString()); // a first start: nothing of Qt's either
    EXPECT_TRUE(QFile::exists(settingsPath()));
}
