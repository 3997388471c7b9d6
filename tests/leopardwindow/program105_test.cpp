// The built Tarnivel as a process on a temporary 10.5 Mac tree, in a real X server, driven with
// the mouse as a person would: the 10.5 window opens, Apply installs the chosen blank icons into
// iCal and its Dock extra with the bundle's own scripts, and Close saves the Leopard settings
// file (read back with python3's plistlib) and ends the program with exit code 0.
#include "support/mactree.h"
#include "support/qtprinters.h"
#include "support/xserver.h"

#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QUrl>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace testsupport;

namespace {

const QString executable = QStringLiteral(TARNIVEL_APP_DIR "/Contents/MacOS/Tarnivel");
const QString builtIcons = QStringLiteral(TARNIVEL_APP_DIR "/Contents/Resources/");
const QString fileName = u"com.kestrivan.tarnivel-leopard-preferences.plist"_s;

// Where a window's content area starts on the screen: below its menu bar and toolbar.
struct Placed {
    QString id;
    QPoint window;
    QPoint content;
};

class LeopardProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!x.running())
            GTEST_SKIP() << x.problem().toStdString();
        iCal = tree.makeLeopardICalAt(tree.rootPath(u"Applications/iCal.app"_s));
    }
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    }

    void start()
    {
        QProcessEnvironment environment = tree.environment();
        environment.remove(u"QT_QPA_PLATFORM"_s);
        environment.insert(u"DISPLAY"_s, x.display());
        environment.insert(u"TARNIVEL_TRACE_WINDOWS"_s, u"1"_s);
        program.setProcessEnvironment(environment);
        program.start(executable, {});
        ASSERT_TRUE(program.waitForStarted(patientMs));
    }
    // The window whose title matches, with its content area of that height.
    Placed placed(const QString &titlePattern, int contentHeight)
    {
        Placed found;
        // Once it shows, clicks sent to it reach the program in their turn.
        found.id = x.waitForWindow(titlePattern, patientMs, &program);
        if (found.id.isEmpty())
            return found;
        QMap<QString, int> values;
        const QString shell = x.xdotool({u"getwindowgeometry"_s, u"--shell"_s, found.id});
        for (const QString &line : shell.split(u'\n'))
            values[line.section(u'=', 0, 0)] = line.section(u'=', 1).toInt();
        found.window = {values.value(u"X"_s), values.value(u"Y"_s)};
        found.content = found.window + QPoint(0, values.value(u"HEIGHT"_s) - contentHeight);
        return found;
    }
    // Clicks the middle of a control given by its place in the content area.
    void click(const Placed &window, const QRect &control)
    {
        const QPoint at = window.content + control.center();
        x.xdotool({u"mousemove"_s, QString::number(at.x()), QString::number(at.y()), u"click"_s, u"1"_s});
    }
    // What the program wrote to standard error so far (the pipe is read only while waiting).
    QString errorOutput()
    {
        if (program.state() == QProcess::Running)
            program.waitForReadyRead(50);
        output += QString::fromUtf8(program.readAllStandardError());
        return output;
    }
    QString settingsPath() const { return tree.preferencesFolder() + u'/' + fileName; }
    QByteArray installed(const QString &relative) const
    {
        return readFile(iCal + u"/Contents/Resources/"_s + relative);
    }
    // Apply installs the blank icons of the two colours; Close ends the program with 0.
    void applyAndClose(const Placed &window, const QString &closed, const QString &open)
    {
        click(window, {253, 551, 80, 20}); // Apply
        EXPECT_TRUE(pollUntil([&] {
            return installed(u"iCalDockExtra.bundle/Contents/Resources/App-empty.icns"_s)
                       == readFile(builtIcons + closed + u"blank.icns"_s)
                && installed(u"App-empty.icns"_s) == readFile(builtIcons + open + u"blank.icns"_s);
        })) << errorOutput().toStdString();
        EXPECT_EQ(installed(u"App.icns"_s), QByteArray("placeholder App.icns"));

        click(window, {345, 551, 80, 20}); // Close
        ASSERT_TRUE(program.waitForFinished(patientMs)) << errorOutput().toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << errorOutput().toStdString();
    }
    // The saved file as python3's plistlib reads it: each key and its value's kind and value.
    QString readByPlistlib() const
    {
        QProcess python;
        python.start(u"python3"_s, {u"-c"_s, uR"(
import plistlib, sys
with open(sys.argv[1], 'rb') as f:
    d = plistlib.load(f)
print(' '.join('%s=%s:%r' % (k, type(v).__name__, v) for k, v in sorted(d.items())))
)"_s, settingsPath()});
        python.waitForFinished(20000);
        return QString::fromUtf8(python.readAllStandardOutput() + python.readAllStandardError()).trimmed();
    }

    XServer x;
    MacTree tree;
    QString iCal;
    QProcess program;
    QString output;
};

// With settings of this window's own: they are loaded (the place, the colours, the after-change
// choice), no welcome window comes, and the save keeps a key that is not the window's.
TEST_F(LeopardProgram, OnTenFiveEightItOpensWithItsSettingsAppliesAndSavesOnClose)
{
    tree.writeSystemVersion(u"10.5.8"_s);
    writeFile(settingsPath(), R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>VersionLastUsed</key>
	<integer>193</integer>
	<key>DoNotShowReminder</key>
	<true/>
	<key>AutoVersionCheck</key>
	<false/>
	<key>SelfLeft</key>
	<integer>140</integer>
	<key>SelfTop</key>
	<integer>120</integer>
	<key>ClosedColour</key>
	<string>pink</string>
	<key>OpenColour</key>
	<string>black</string>
	<key>LoadOrRefresh</key>
	<string>DoNothing</string>
	<key>Unrelated</key>
	<real>2.5</real>
</dict>
</plist>
)");
    start();
    const Placed window = placed(u"^Tarnivel$"_s, 591);
    ASSERT_FALSE(window.id.isEmpty()) << errorOutput().toStdString();
    EXPECT_TRUE(pollUntil([&] { return errorOutput().contains(u"window: wPrefs105\n"_s); })) << output.toStdString();
    EXPECT_EQ(window.window, QPoint(140, 120));
    EXPECT_TRUE(x.waitForWindow(u"^Welcome to Tarnivel$"_s, 1000).isEmpty());

    applyAndClose(window, u"pink"_s, u"black"_s);
    EXPECT_EQ(readByPlistlib(),
              u"AutoVersionCheck=bool:False ClosedColour=str:'pink' DoNotShowReminder=bool:True "
              u"LoadOrRefresh=str:'DoNothing' OpenColour=str:'black' SelfLeft=int:140 SelfTop=int:120 "
              u"Unrelated=float:2.5 VersionLastUsed=int:193 iCalLocation=str:'file://"_s
                  + QString::fromUtf8(QUrl::toPercentEncoding(iCal, "/")) + u"/' pHidePermissionsWindow=bool:False"_s);
}

// Without SystemVersion.plist the query fails and the 10.5 window opens; without settings the
// welcome window stands in front. The user ticks its box, closes it, picks two colours and "Do
// not open iCal or refresh the dock", applies and closes: the new file holds all of it.
TEST_F(LeopardProgram, WithoutASystemVersionItOpensFreshWithTheWelcomeWindowAndSavesTheChoices)
{
    start();
    const Placed welcome = placed(u"^Welcome to Tarnivel$"_s, 205);
    ASSERT_FALSE(welcome.id.isEmpty()) << errorOutput().toStdString();
    EXPECT_TRUE(pollUntil([&] { return errorOutput().contains(u"window: wPrefs105\n"_s); })) << output.toStdString();
    click(welcome, {52, 123, 329, 20}); // "Do not show reminder again for this version"
    click(welcome, {206, 164, 100, 21}); // Close
    ASSERT_TRUE(x.waitUntilGone(u"^Welcome to Tarnivel$"_s));

    const Placed window = placed(u"^Tarnivel$"_s, 591);
    ASSERT_FALSE(window.id.isEmpty());
    click(window, {425, 182, 20, 20}); // closedorangecheckbox
    click(window, {541, 305, 20, 20}); // openpurplecheckbox
    click(window, {56, 423, 351, 20}); // cDoNotLoadiCalOrRefreshDock
    applyAndClose(window, u"orange"_s, u"purple"_s);

    const QString saved = readByPlistlib();
    for (const QString &expected : {u"VersionLastUsed=int:193"_s, u"DoNotShowReminder=bool:True"_s,
                                    u"AutoVersionCheck=bool:True"_s, u"ClosedColour=str:'orange'"_s,
                                    u"OpenColour=str:'purple'"_s, u"LoadOrRefresh=str:'DoNothing'"_s,
                                    u"pHidePermissionsWindow=bool:False"_s})
        EXPECT_TRUE(saved.contains(expected)) << expected.toStdString() << " in " << saved.toStdString();
    EXPECT_EQ(saved.count(u'='), 10) << saved.toStdString();
}

} // namespace
