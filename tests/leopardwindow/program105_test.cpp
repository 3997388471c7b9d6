// The built Tarnivel as a process on a temporary 10.5 Mac tree, in a real X server, driven with
// the mouse as a person would: the 10.5 window opens, Apply installs the chosen blank icons into
// iCal and its Dock extra with the bundle's own scripts, and Close saves the Leopard settings
// file (read back with python3's plistlib) and ends the program with exit code 0. The program
// runs from a copy of the bundle whose Dock script only records a call: the real one ends every
// process named Dock of the user on the machine, other tests' stand-ins too.
#include "support/mactree.h"
#include "support/qtprinters.h"
#include "support/settingsprogram.h"
#include "support/slowditto.h"
#include "support/xserver.h"

#include <QFile>
#include <QPoint>
#include <QRect>
#include <QUrl>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;
using namespace testsupport;

namespace {

const QString fileName = u"com.kestrivan.tarnivel-leopard-preferences.plist"_s;
// Settings of this window's own: a place, two colours, the after-change choice, the reminder
// declined, and a key that is not the window's.
const char *const ownSettings = R"(<?xml version="1.0" encoding="UTF-8"?>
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
)";

using Placed = SettingsProgram::Placed;

class LeopardProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!x->running())
            GTEST_SKIP() << x->problem().toStdString();
        iCal = tree.makeLeopardICalAt(tree.rootPath(u"Applications/iCal.app"_s));
        const QString bundle = tree.copyBuiltBundle(MacTree::Icons::Fake);
        icons = bundle + u"/Contents/Resources/"_s;
        const QString dockScript = icons + u"Scripts/168"_s;
        writeFile(dockScript, "#!/bin/sh\necho quitTheDock >> '" + dockLog().toUtf8() + "'\n");
        QFile::setPermissions(dockScript, QFile::permissions(dockScript) | QFile::ExeOwner);
        environment = tree.environment();
        // The program says which settings window it chose.
        environment.insert(u"TARNIVEL_TRACE_WINDOWS"_s, u"1"_s);
        executable = bundle + u"/Contents/MacOS/Tarnivel"_s;
        program.emplace(*x, environment, executable);
    }
    // The program again, in an X server of its own, where the last run ended its server.
    void newRun()
    {
        program.reset();
        x = std::make_unique<XServer>();
        program.emplace(*x, environment, executable);
    }
    QString dockLog() const { return tree.rootPath(u"dock script calls"_s); }

    QString settingsPath() const { return tree.preferencesFolder() + u'/' + fileName; }
    QByteArray installed(const QString &relative) const
    {
        return readFile(iCal + u"/Contents/Resources/"_s + relative);
    }
    // Apply installs the blank icons of the two colours and, as the window is set to do nothing
    // after the change, leaves the Dock alone; Close ends the program with 0.
    void applyAndClose(const Placed &window, const QString &closed, const QString &open)
    {
        program->click(window, {253, 551, 80, 20}); // Apply
        EXPECT_TRUE(pollUntil([&] {
            return installed(u"iCalDockExtra.bundle/Contents/Resources/App-empty.icns"_s)
                       == readFile(icons + closed + u"blank.icns"_s)
                && installed(u"App-empty.icns"_s) == readFile(icons + open + u"blank.icns"_s);
        })) << program->outcome();
        EXPECT_EQ(installed(u"App.icns"_s), QByteArray("placeholder App.icns"));

        program->click(window, testsupport::leopardSettingsLayout.closeButton);
        ASSERT_EQ(program->exitCode(), 0) << program->outcome();
        EXPECT_FALSE(QFile::exists(dockLog())) << "the Dock was refreshed";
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
        python.waitForFinished(patientMs);
        return QString::fromUtf8(python.readAllStandardOutput() + python.readAllStandardError()).trimmed();
    }
    // On 10.5.8 with ownSettings: the program started and its window shown (an empty id when it
    // did not show).
    Placed openWithOwnSettings()
    {
        tree.writeSystemVersion(u"10.5.8"_s);
        writeFile(settingsPath(), ownSettings);
        if (!program->start())
            return {};
        return program->window(u"^Tarnivel$"_s, testsupport::leopardSettingsLayout.contentHeight);
    }
    // The settings of ownSettings as this window saves them again, with iCal's place as given
    // (Apply finds iCal; nothing before it does).
    static QString ownSettingsSaved(const QString &iCalUrl)
    {
        return u"AutoVersionCheck=bool:False ClosedColour=str:'pink' DoNotShowReminder=bool:True "
               u"LoadOrRefresh=str:'DoNothing' OpenColour=str:'black' SelfLeft=int:140 SelfTop=int:120 "
               u"Unrelated=float:2.5 VersionLastUsed=int:193 iCalLocation=str:'"_s
            + iCalUrl + u"' pHidePermissionsWindow=bool:False"_s;
    }

    std::unique_ptr<XServer> x = std::make_unique<XServer>();
    MacTree tree;
    QProcessEnvironment environment;
    QString executable;
    QString iCal;
    QString icons; // the bundle copy's icon folder
    std::optional<SettingsProgram> program;
};

// With settings of this window's own: they are loaded (the place, the colours, the after-change
// choice), no welcome window comes, and the save keeps a key that is not the window's.
TEST_F(LeopardProgram, OnTenFiveEightItOpensWithItsSettingsAppliesAndSavesOnClose)
{
    const Placed window = openWithOwnSettings();
    ASSERT_FALSE(window.id.isEmpty()) << program->outcome();
    EXPECT_TRUE(pollUntil([&] { return program->errorOutput().contains(u"window: wPrefs105\n"_s); }))
        << program->outcome();
    EXPECT_EQ(window.frame.topLeft(), QPoint(140, 120));
    EXPECT_TRUE(x->waitForWindow(u"^Welcome to Tarnivel$"_s, 1000).isEmpty());

    applyAndClose(window, u"pink"_s, u"black"_s);
    EXPECT_EQ(readByPlistlib(),
              ownSettingsSaved(u"file://"_s + QString::fromUtf8(QUrl::toPercentEncoding(iCal, "/")) + u'/'));
}

// The X server ends under the program (as at logout): the window's Close steps save the settings
// first, without the display, and the program ends with 0.
TEST_F(LeopardProgram, TheXServerEndingSavesTheSettingsFirst)
{
    ASSERT_FALSE(openWithOwnSettings().id.isEmpty()) << program->outcome();
    // Read by its Open event by now; only a save puts the window's place back.
    writeFile(settingsPath(), QByteArray(ownSettings).replace("<integer>140</integer>", "<integer>900</integer>"));

    x->end();
    ASSERT_EQ(program->exitCode(), 0) << program->outcome();
    EXPECT_EQ(readByPlistlib(), ownSettingsSaved(QString()));
}

// Without SystemVersion.plist the query fails and the 10.5 window opens; without settings the
// welcome window stands in front. The user ticks its box, closes it, picks two colours and "Do
// not open iCal or refresh the dock", applies and closes: the new file holds all of it.
TEST_F(LeopardProgram, WithoutASystemVersionItOpensFreshWithTheWelcomeWindowAndSavesTheChoices)
{
    ASSERT_TRUE(program->start());
    const Placed welcome = program->window(u"^Welcome to Tarnivel$"_s, testsupport::welcomeLayout.contentHeight);
    ASSERT_FALSE(welcome.id.isEmpty()) << program->outcome();
    EXPECT_TRUE(pollUntil([&] { return program->errorOutput().contains(u"window: wPrefs105\n"_s); }))
        << program->outcome();
    program->click(welcome, {52, 123, 329, 20}); // "Do not show reminder again for this version"
    program->click(welcome, testsupport::welcomeLayout.closeButton);
    ASSERT_TRUE(x->waitUntilGone(u"^Welcome to Tarnivel$"_s));

    const Placed window = program->window(u"^Tarnivel$"_s, testsupport::leopardSettingsLayout.contentHeight);
    ASSERT_FALSE(window.id.isEmpty()) << program->outcome();
    program->click(window, {425, 182, 20, 20}); // closedorangecheckbox
    program->click(window, {541, 305, 20, 20}); // openpurplecheckbox
    program->click(window, {56, 423, 351, 20}); // cDoNotLoadiCalOrRefreshDock
    applyAndClose(window, u"orange"_s, u"purple"_s);

    const QString saved = readByPlistlib();
    for (const QString &expected : {u"VersionLastUsed=int:193"_s, u"DoNotShowReminder=bool:True"_s,
                                    u"AutoVersionCheck=bool:True"_s, u"ClosedColour=str:'orange'"_s,
                                    u"OpenColour=str:'purple'"_s, u"LoadOrRefresh=str:'DoNothing'"_s,
                                    u"pHidePermissionsWindow=bool:False"_s})
        EXPECT_TRUE(saved.contains(expected)) << expected.toStdString() << " in " << saved.toStdString();
    EXPECT_EQ(saved.count(u'='), 10) << saved.toStdString();
}

// A settings file that cannot be read: each of the Open event's two loads says so and waits on
// the person. The person answers Return to both, closes the welcome window that follows (nothing
// was read) and closes the window, whose save says so once more before it writes the settings
// anew. A session that ends while the first message shows leaves the same file, byte for byte.
TEST_F(LeopardProgram, ASessionEndingWhileTheOpenEventWaitsOnAMessageSavesWhatReturnWould)
{
    const auto startOnAnUnreadableFile = [&] {
        tree.writeSystemVersion(u"10.5.8"_s);
        writeFile(settingsPath(), "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<dict>\n<key>");
        return program->start();
    };
    ASSERT_TRUE(startOnAnUnreadableFile());
    QStringList shown;
    for (int load = 1; load <= 2; ++load) {
        const Placed message = program->otherWindow(shown);
        ASSERT_FALSE(message.id.isEmpty()) << "message " << load << ": " << program->outcome();
        program->pressKeys(message, u"Return"_s);
        shown << message.id;
    }
    const Placed welcome = program->window(u"^Welcome to Tarnivel$"_s, testsupport::welcomeLayout.contentHeight);
    ASSERT_FALSE(welcome.id.isEmpty()) << program->outcome();
    program->pressKeys(welcome, u"Return"_s);
    ASSERT_TRUE(x->waitUntilGone(u"^Welcome to Tarnivel$"_s));
    const Placed window = program->window(u"^Tarnivel$"_s, testsupport::leopardSettingsLayout.contentHeight);
    program->click(window, testsupport::leopardSettingsLayout.closeButton);
    const Placed saveMessage = program->otherWindow(shown << window.id << welcome.id);
    ASSERT_FALSE(saveMessage.id.isEmpty()) << program->outcome();
    program->pressKeys(saveMessage, u"Return"_s);
    ASSERT_EQ(program->exitCode(), 0) << program->outcome();
    const QByteArray answered = readFile(settingsPath());
    ASSERT_TRUE(answered.contains("<key>VersionLastUsed</key>\n\t<integer>193</integer>")) << answered.toStdString();

    QList<SessionEnding> ends = {
        {"SIGTERM", [](SettingsProgram &running) { running.sendSignal(SIGTERM); }},
        {"the X server ending", [this](SettingsProgram &) { x->end(); }},
    };
    ends += logoutOrders([this] { x->end(); });
    for (const auto &[how, end] : ends) {
        SCOPED_TRACE(how);
        newRun();
        ASSERT_TRUE(x->running()) << x->problem().toStdString();
        ASSERT_TRUE(startOnAnUnreadableFile());
        ASSERT_FALSE(program->otherWindow({}).id.isEmpty()) << program->outcome();
        end(*program);
        ASSERT_EQ(program->exitCode(), 0) << program->outcome();
        EXPECT_EQ(readFile(settingsPath()), answered);
    }
}

// A logout in any order while the window stands open: the settings come out as Close leaves them.
TEST_F(LeopardProgram, ALogoutInAnyOrderSavesAsCloseWould)
{
    ASSERT_FALSE(openWithOwnSettings().id.isEmpty()) << program->outcome();
    const Placed window = program->window(u"^Tarnivel$"_s, testsupport::leopardSettingsLayout.contentHeight);
    program->click(window, testsupport::leopardSettingsLayout.closeButton);
    ASSERT_EQ(program->exitCode(), 0) << program->outcome();
    const QByteArray answered = readFile(settingsPath());

    for (const auto &[how, end] : logoutOrders([this] { x->end(); })) {
        SCOPED_TRACE(how);
        newRun();
        ASSERT_TRUE(x->running()) << x->problem().toStdString();
        ASSERT_FALSE(openWithOwnSettings().id.isEmpty()) << program->outcome();
        end(*program);
        ASSERT_EQ(program->exitCode(), 0) << program->outcome();
        EXPECT_EQ(readFile(settingsPath()), answered);
    }
}

// Apply copies the blank icons into iCal and its Dock extra, half a second a file; a signal to
// the program's group or to every process it started comes as the first copy begins. The copy
// goes on to its end, as when the person waits and closes the window.
TEST_F(LeopardProgram, ASignalWhileApplyCopiesLeavesTheIconsAsTheWholeCopyWould)
{
    const QString ditto = icons + u"Scripts/bin/ditto"_s;
    ASSERT_TRUE(slowDownDitto(ditto));
    const QStringList installedNames = {u"App.icns"_s, u"App-empty.icns"_s, u"iCal-Empty.icns"_s,
                                        u"iCalDockExtra.bundle/Contents/Resources/App-empty.icns"_s};
    const auto installedIcons = [&] {
        QList<QByteArray> now;
        for (const QString &name : installedNames)
            now << installed(name);
        return now;
    };
    const auto applied = [&](const std::function<void(SettingsProgram &)> &meanwhile) {
        tree.makeLeopardICalAt(iCal);
        QFile::remove(copyBegunMark(ditto));
        const Placed window = openWithOwnSettings();
        if (window.id.isEmpty())
            return false;
        program->click(window, {253, 551, 80, 20}); // Apply
        if (meanwhile) {
            if (!pollUntil([&] { return QFile::exists(copyBegunMark(ditto)); }))
                return false;
            meanwhile(*program);
        } else {
            // Taken once the copy is done.
            program->click(window, testsupport::leopardSettingsLayout.closeButton);
        }
        return program->exitCode() == 0;
    };
    ASSERT_TRUE(applied({})) << program->outcome();
    const QList<QByteArray> answered = installedIcons();
    const QByteArray answeredSettings = readFile(settingsPath());
    ASSERT_EQ(answered.last(), readFile(icons + u"pinkblank.icns"_s));

    for (const auto &[how, signal] : signalsToItsCommandsToo()) {
        SCOPED_TRACE(how);
        newRun();
        ASSERT_TRUE(x->running()) << x->problem().toStdString();
        ASSERT_TRUE(applied(signal)) << program->outcome();
        EXPECT_EQ(installedIcons(), answered);
        EXPECT_EQ(readFile(settingsPath()), answeredSettings);
    }
}

} // namespace
