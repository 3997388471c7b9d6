// The built Tarnivel as a person runs it: a copy of the bundle on a temporary 10.4 Mac tree, in a
// real X server of the test's own, driven with xdotool; a recording crontab first on PATH and a
// temporary home and autostart folder, so nothing of the machine's own is touched.
#include "support/autostartfolder.h"
#include "support/mactree.h"
#include "support/process.h"
#include "support/qtprinters.h"
#include "support/standinpath.h"
#include "support/xserver.h"

#include <QDir>
#include <QPoint>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::MacTree;

namespace {

const QString settingsName = u"com.kestrivan.tarnivel-tiger-preferences.plist"_s;
const QStringList settingsKeys = {u"AutoVersionCheck"_s, u"ClosedColour"_s,  u"DoNotShowReminder"_s,
                                  u"HoursField"_s,       u"LoadOrRefresh"_s, u"MinutesField"_s,
                                  u"OpenColour"_s,       u"OpenTarnivelAtSetTime"_s, u"SelfLeft"_s,
                                  u"SelfTop"_s,          u"SetDate"_s,       u"VersionLastUsed"_s,
                                  u"iCalLocation"_s,     u"pHidePermissionsWindow"_s};
// Where the Close button's middle lies in the content area.
const QPoint closeButton(312 + 40, 566 + 10);
// The welcome window's Close button.
const QPoint welcomeCloseButton(206 + 50, 164 + 10);

class TigerProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!x.running())
            GTEST_SKIP() << x.problem().toStdString();
        tree.writeSystemVersion(u"10.4.11"_s);
        tree.makeICal();
        bundle = tree.copyBuiltBundle(MacTree::Icons::Fake);
        bin.addRecordingCrontab();
    }
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    }

    QString settingsPath() const { return tree.preferencesFolder() + u'/' + settingsName; }
    // Settings of a user who declined the reminder, with the daily job at 07:30 and no update check.
    void writeSettings() const
    {
        testsupport::writeFile(settingsPath(),
                               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                               "\t<key>VersionLastUsed</key>\n\t<integer>191</integer>\n"
                               "\t<key>DoNotShowReminder</key>\n\t<true/>\n"
                               "\t<key>AutoVersionCheck</key>\n\t<false/>\n"
                               "\t<key>OpenTarnivelAtSetTime</key>\n\t<true/>\n"
                               "\t<key>HoursField</key>\n\t<string>07</string>\n"
                               "\t<key>MinutesField</key>\n\t<string>30</string>\n"
                               "</dict>\n</plist>\n");
    }

    void start()
    {
        QProcessEnvironment environment = bin.prependedTo(tree.environment());
        environment.insert(u"XDG_CONFIG_HOME"_s, autostart.configHome());
        environment.insert(u"DISPLAY"_s, x.display());
        environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        // As a session without a runtime folder of its own starts it (the fallback goes here).
        environment.remove(u"XDG_RUNTIME_DIR"_s);
        environment.insert(u"TMPDIR"_s, temp.path());
        program.setProcessEnvironment(environment);
        program.start(bundle + u"/Contents/MacOS/Tarnivel"_s, {});
        ASSERT_TRUE(program.waitForStarted());
    }
    // The program's exit code, or -1 when it did not end by itself.
    int exitCode()
    {
        if (!program.waitForFinished(testsupport::patientMs)) {
            program.kill();
            program.waitForFinished();
            return -1;
        }
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }
    // Once the window shows, clicks and keys sent to it reach the program in their turn.
    QString settingsWindow() const { return x.waitForWindow(u"^Tarnivel$"_s, testsupport::patientMs, &program); }

    // Clicks at a point of a window's content area. The settings window's content area lies
    // below its menu bar and toolbar, at the window's bottom.
    void click(const QString &window, QPoint at, int contentHeight)
    {
        const QString geometry = x.xdotool({u"getwindowgeometry"_s, u"--shell"_s, window});
        const int at_ = geometry.indexOf(u"HEIGHT="_s);
        const int height = geometry.mid(at_ + 7).section(u'\n', 0, 0).toInt();
        const int top = height - contentHeight;
        x.xdotool({u"mousemove"_s, u"--window"_s, window, QString::number(at.x()), QString::number(top + at.y()),
                   u"click"_s, u"1"_s});
    }
    void pressKeys(const QString &window, const QString &keys)
    {
        x.xdotool({u"windowfocus"_s, u"--sync"_s, window});
        x.xdotool({u"key"_s, keys});
    }

    // The saved settings' keys and the two values that matter here, as python3's plistlib reads them.
    QString savedSettings() const
    {
        const testsupport::ProcessResult read = testsupport::runProcess(
            u"python3"_s,
            {u"-c"_s, u"import plistlib, sys\n"
                      "d = plistlib.load(open(sys.argv[1], 'rb'))\n"
                      "print(' '.join(sorted(d)))\n"
                      "print(d['OpenTarnivelAtSetTime'], d['VersionLastUsed'])"_s,
             settingsPath()},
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

    testsupport::XServer x;
    MacTree tree;
    QTemporaryDir temp;
    testsupport::StandInPath bin;
    testsupport::AutostartFolder autostart;
    QString bundle;
    QProcess program;
};

} // namespace

TEST_F(TigerProgram, ClosedWithItsCloseButtonItSavesAndKeepsOneJobAndOneLoginItem)
{
    writeSettings();
    autostart.writeItems({u"Tarnivel Icon Switcher"_s});
    QString job = bundle + u"/Contents/Resources/Tarnivel Icon Switcher.app/Contents/MacOS/Tarnivel Icon Switcher"_s;
    job = u"30\t07\t*\t*\t*\t"_s + job.replace(u" "_s, u"\\ "_s);

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        start();
        const QString window = settingsWindow();
        ASSERT_FALSE(window.isEmpty());
        click(window, closeButton, 600);
        ASSERT_EQ(exitCode(), 0) << program.readAllStandardError().toStdString();
        EXPECT_EQ(program.readAllStandardError(), QByteArray()); // nothing of Qt's either

        EXPECT_EQ(savedSettings(), settingsKeys.join(u' ') + u"\nTrue 191\n"_s);
        EXPECT_EQ(programsJobLines(), QStringList{job});
        EXPECT_EQ(programsLoginItems(), QStringList{u"Tarnivel Icon Switcher"_s});
    }
}

TEST_F(TigerProgram, QuitClosesTheSettingsWindowFirst)
{
    writeSettings();
    start();
    const QString window = settingsWindow();
    ASSERT_FALSE(window.isEmpty());
    QFile::remove(settingsPath()); // read by now; closing writes it anew
    pressKeys(window, u"ctrl+q"_s);
    ASSERT_EQ(exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_EQ(savedSettings(), settingsKeys.join(u' ') + u"\nTrue 191\n"_s);
    EXPECT_EQ(programsJobLines().size(), 1);
}

// Once in a real X server: the window with its menu bar, the welcome window in front of it, and
// Ctrl+W. The screenshots go into the build folder.
TEST_F(TigerProgram, ShowsItsMenuBarAndTheWelcomeWindowInFrontAndCtrlWEndsIt)
{
    start(); // no settings: the welcome window is due
    const QString window = settingsWindow();
    const QString welcome = x.waitForWindow(u"^Welcome to Tarnivel$"_s, testsupport::patientMs, &program);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_FALSE(welcome.isEmpty());
    const auto welcomeInFront = [&] {
        const QStringList stacking = x.stackingOrder();
        return stacking.indexOf(welcome) > stacking.indexOf(window);
    };
    EXPECT_TRUE(testsupport::pollUntil(welcomeInFront));
    QThread::msleep(300); // painted, for the picture's sake
    EXPECT_TRUE(x.screenshot(QStringLiteral(TARNIVEL_BUILD_DIR "/tiger-window-welcome.png")));

    click(welcome, welcomeCloseButton, 205);
    ASSERT_TRUE(x.waitUntilGone(u"^Welcome to Tarnivel$"_s));

    // The File menu opens from the window's menu bar, above everything.
    const QStringList before = x.stackingOrder();
    x.xdotool({u"mousemove"_s, u"--window"_s, window, u"20"_s, u"8"_s, u"click"_s, u"1"_s});
    const auto menuOpened = [&] {
        const QStringList now = x.stackingOrder();
        return !now.isEmpty() && !before.contains(now.last());
    };
    EXPECT_TRUE(testsupport::pollUntil(menuOpened)) << "no menu opened from the menu bar";
    QThread::msleep(300); // painted, for the picture's sake
    EXPECT_TRUE(x.screenshot(QStringLiteral(TARNIVEL_BUILD_DIR "/tiger-window-file-menu.png")));
    x.xdotool({u"key"_s, u"Escape"_s});

    pressKeys(window, u"ctrl+w"_s);
    EXPECT_EQ(exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.readAllStandardError(), QByteArray()); // a first start: nothing of Qt's either
    EXPECT_TRUE(QFile::exists(settingsPath()));
}
