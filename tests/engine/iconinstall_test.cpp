/*
 * These tests check installing the chosen icons into iCal's Resources folder. copyCommandList104
 * builds twelve shell lines: three ditto copies, then chmod 664, chgrp 80 and chown 0 on each of
 * the three copies. mChangeIcon first checks its guards, then copies either without a password
 * using the first nine lines, or with a password using all twelve. The beforePasswordCopy hook
 * runs only on the password path, and afterCopy runs after either. Unless the password copy is
 * refused, it then removes the bundle's custom icon and the dock cache and runs the chosen
 * follow-up action.
 */
#include "engine/iconinstall.h"
#include "enginefixture.h"
#include "platform/core/shellrunner.h"
#include "support/qtprinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace tiger;
using testsupport::readFile;
using testsupport::writeFile;

namespace {
const QStringList afterCopy = {QStringLiteral("bringSelfToFront")};
} // namespace

TEST(CopyCommandList, TwelveLinesInOrderWithBackslashBlanks)
{
    // The closed icon becomes App.icns, and the open icon is copied twice, to App-empty.icns and
    // iCal-Empty.icns.
    const QStringList commands = copyCommandList104(
        QStringLiteral("/Apps/Tarnivel.app/Contents/Resources/red7.icns"),
        QStringLiteral("/Apps/Tarnivel.app/Contents/Resources/blueblank.icns"),
        QStringLiteral("/My Apps/iCal.app/Contents/Resources"));
    const QString r = QStringLiteral("/Apps/Tarnivel.app/Contents/Resources/");
    // The space in the destination appears escaped with a backslash; the source paths here hold no
    // characters that need escaping.
    const QString d = QStringLiteral("/My\\ Apps/iCal.app/Contents/Resources/");
    EXPECT_EQ(commands, QStringList({
        "ditto " + r + "red7.icns " + d + "App.icns",
        "ditto " + r + "blueblank.icns " + d + "App-empty.icns",
        "ditto " + r + "blueblank.icns " + d + "iCal-Empty.icns",
        "chmod 664 " + d + "App.icns",
        "chmod 664 " + d + "App-empty.icns",
        "chmod 664 " + d + "iCal-Empty.icns",
        "chgrp 80 " + d + "App.icns",
        "chgrp 80 " + d + "App-empty.icns",
        "chgrp 80 " + d + "iCal-Empty.icns",
        "chown 0 " + d + "App.icns",
        "chown 0 " + d + "App-empty.icns",
        "chown 0 " + d + "iCal-Empty.icns",
    }));
}

// Each command reaches its program with exactly the paths given, whatever they hold.
TEST(CopyCommandList, HostilePathsStayOneWordEachAndRunNothing)
{
    QTemporaryDir dir;
    const QString closed = dir.path() + QStringLiteral("/$(touch pwned)/it's red7.icns");
    const QString open = dir.path() + QStringLiteral("/`touch pwned`;x|y&z/blue blank.icns");
    const QString destination = dir.path() + QStringLiteral("/a\nb $HOME * /Resources");
    const QStringList commands = copyCommandList104(closed, open, destination);
    // Shell functions replace the four programs and print each argument in angle brackets. Running
    // from inside the temporary folder means any stray touch would leave a pwned file there, which
    // the last check looks for.
    const QString stubs = QStringLiteral(
        "ditto() { printf '<%s>' \"$@\"; }; chmod() { printf '<%s>' \"$@\"; }; "
        "chgrp() { printf '<%s>' \"$@\"; }; chown() { printf '<%s>' \"$@\"; }; cd ") + dir.path() + QStringLiteral("; ");
    const QString a = destination + QStringLiteral("/App.icns");
    const QString e = destination + QStringLiteral("/App-empty.icns");
    const QString i = destination + QStringLiteral("/iCal-Empty.icns");
    const QStringList expected = {
        "<" + closed + "><" + a + ">", "<" + open + "><" + e + ">", "<" + open + "><" + i + ">",
        "<664><" + a + ">", "<664><" + e + ">", "<664><" + i + ">",
        "<80><" + a + ">", "<80><" + e + ">", "<80><" + i + ">",
        "<0><" + a + ">", "<0><" + e + ">", "<0><" + i + ">",
    };
    // Asserting the size first keeps the indexing in the loop inside the list.
    ASSERT_EQ(commands.size(), 12);
    for (int n = 0; n < 12; ++n)
        EXPECT_EQ(platform::runShell(stubs + commands[n]), expected[n]) << n;
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/pwned")));
}

class ChangeIcon : public EngineTest {
protected:
    // An empty target selects the fixture's Applications bundle and its resources folder.
    QString change(const QString &closed, const QString &open, AfterChange after = AfterChange::DoNothing,
                   InstallTarget target = {})
    {
        if (target.iCalLocation.isEmpty())
            target = {iCal, resources};
        return mChangeIcon(closed, open, target, after, hooks, recorded.scripts());
    }

    // Traces the hooks into the event list, as the window's would act.
    InstallHooks hooks{[this] { ui.events << QStringLiteral("beforePasswordCopy"); },
                       [this] { ui.events << QStringLiteral("afterCopy"); }};
    // The bundle's custom-icon file, whose name ends in a carriage return; a successful change
    // deletes it.
    QString customIcon() const { return iCal + QStringLiteral("/Icon\r"); }
    // A cache item matching the dock cache name pattern; a successful change deletes it.
    QString cacheItem() const { return tree.cachesFolder() + QStringLiteral("/com.apple.dock.iconcache.501"); }
    void addCustomIconAndCache()
    {
        writeFile(customIcon(), "custom");
        writeFile(cacheItem(), "cache");
    }
};

TEST_F(ChangeIcon, GuardsRefuseWithAnAlertAndTouchNothing)
{
    const QString renamed = tree.makeICalAt(tree.rootPath(QStringLiteral("Applications/iCal copy.app")));
    struct Case {
        const char *what;
        InstallTarget target;
        QString closed;
        QString message;
    } cases[] = {
        {"no destination", {iCal, QString()}, icon("red7.icns"), iCalMessage},
        {"bundle of another name", {renamed, renamed + "/Contents/Resources"}, icon("red7.icns"), iCalMessage},
        {"closed icon missing", {iCal, resources}, icon("7.icns"), iconsMessage},
    };
    for (const Case &c : cases) {
        ui.events.clear();
        ui.beeps = 0;
        // RefreshDock is requested, but the only event is the beep, so no hook, copy or follow-up
        // runs.
        EXPECT_EQ(change(c.closed, icon("redblank.icns"), AfterChange::RefreshDock, c.target), c.message) << c.what;
        EXPECT_EQ(events(), QStringList{QStringLiteral("beep")}) << c.what;
    }
    // App.icns still holds its placeholder contents, so none of the refused calls copied anything.
    EXPECT_EQ(readFile(resources + QStringLiteral("/App.icns")), QByteArray("placeholder App.icns"));
    EXPECT_EQ(iCalMessage, QStringLiteral("A valid version of iCal could not be located. Please ensure that iCal is in the 'Applications' folder."));
    EXPECT_EQ(iconsMessage, QStringLiteral("The required icons could no be found, please reinstall Tarnivel."));
}

// The fixture's App.icns can be written, so the copy runs without a password and the
// before-password hook is not called.
TEST_F(ChangeIcon, WritableAppIcnsTakesNineCommandsWithoutPassword)
{
    EXPECT_EQ(change(icon("red7.icns"), icon("blueblank.icns")), QString());
    EXPECT_EQ(events(), QStringList({QStringLiteral("copyWithoutNeedingPassword"), QStringLiteral("afterCopy")}));
    ASSERT_EQ(recorded.copiesWithoutPassword.size(), 1);
    EXPECT_EQ(recorded.copiesWithoutPassword.first(),
              copyCommandList104(icon("red7.icns"), icon("blueblank.icns"), resources).mid(0, 9));
    for (const QString &command : recorded.copiesWithoutPassword.first())
        EXPECT_FALSE(command.startsWith(QStringLiteral("chown"))) << command.toStdString();
    EXPECT_EQ(ui.beeps, 0);
}

TEST_F(ChangeIcon, MissingOpenIconIsNoErrorAndTheCopyRuns)
{
    // The guards check only the closed icon, so a missing open icon does not stop the copy.
    QFile::remove(icon("blueblank.icns"));
    EXPECT_EQ(change(icon("red7.icns"), icon("blueblank.icns")), QString());
    EXPECT_EQ(recorded.copiesWithoutPassword.size(), 1);
    EXPECT_TRUE(ui.messages.isEmpty());
}

// Without App.icns there is nothing the user may write: the copy that asks for a password.
TEST_F(ChangeIcon, AppIcnsNotWritableTakesTwelveCommandsWithPassword)
{
    // With no App.icns in place, the password path runs all twelve lines, and beforePasswordCopy
    // comes before the copy.
    QFile::remove(resources + QStringLiteral("/App.icns"));
    EXPECT_EQ(change(icon("red7.icns"), icon("blueblank.icns")), QString());
    EXPECT_EQ(events(), QStringList({QStringLiteral("beforePasswordCopy"), QStringLiteral("copyAndAskForPassword"),
                                     QStringLiteral("afterCopy")}));
    ASSERT_EQ(recorded.copiesWithPassword.size(), 1);
    EXPECT_EQ(recorded.copiesWithPassword.first(), copyCommandList104(icon("red7.icns"), icon("blueblank.icns"), resources));
}

TEST_F(ChangeIcon, RefusedPasswordCopyLeavesEverythingAndSaysNothing)
{
    QFile::remove(resources + QStringLiteral("/App.icns"));
    addCustomIconAndCache();
    // This answer from the password copy counts as a refusal. afterCopy still runs, but nothing
    // after it does: there is no process count, no deletion and no message.
    recorded.passwordAnswer = QStringLiteral("User canceled.");
    EXPECT_EQ(change(icon("red7.icns"), icon("blueblank.icns"), AfterChange::RefreshDock), QString());
    EXPECT_EQ(events(), QStringList({QStringLiteral("beforePasswordCopy"), QStringLiteral("copyAndAskForPassword"),
                                     QStringLiteral("afterCopy")}));
    EXPECT_EQ(recorded.countCalls, 0);
    EXPECT_TRUE(QFileInfo::exists(customIcon()));
    EXPECT_TRUE(QFileInfo::exists(cacheItem()));
    EXPECT_TRUE(ui.messages.isEmpty());
}

struct AfterChangeCase {
    const char *what;
    AfterChange action;
    QStringList processes;
    QStringList scriptsAfterCopy;
};

TEST_F(ChangeIcon, AfterChangeActions)
{
    // LaunchiCal always launches iCal, and DoNothing runs nothing more. RefreshDock quits the Dock
    // only when iCal is not found in the process list.
    const AfterChangeCase cases[] = {
        {"launch", AfterChange::LaunchiCal, {"iCal"}, {"launchDontHideiCal"}},
        {"nothing", AfterChange::DoNothing, {}, {}},
        {"refresh, iCal running", AfterChange::RefreshDock, {"Finder", "iCal"}, {}},
        {"refresh, iCal not running", AfterChange::RefreshDock, {"Finder"}, {"quitTheDock"}},
    };
    for (const AfterChangeCase &c : cases) {
        ui.events.clear();
        addCustomIconAndCache();
        recorded.processes = c.processes;
        EXPECT_EQ(change(icon("red7.icns"), icon("blueblank.icns"), c.action), QString()) << c.what;
        EXPECT_EQ(events(), QStringList({QStringLiteral("copyWithoutNeedingPassword"), QStringLiteral("afterCopy")})
                                + c.scriptsAfterCopy) << c.what;
        // The custom icon and cache are removed in every case, before any follow-up action is
        // taken.
        EXPECT_FALSE(QFileInfo::exists(customIcon())) << c.what;
        EXPECT_FALSE(QFileInfo::exists(cacheItem())) << c.what;
    }
}

TEST_F(ChangeIcon, StoredActionTexts)
{
    EXPECT_EQ(afterChangeFromText(QStringLiteral("LaunchiCal")), AfterChange::LaunchiCal);
    EXPECT_EQ(afterChangeFromText(QStringLiteral("DoNothing")), AfterChange::DoNothing);
    // Any text other than the two exact names, including wrong case and empty, falls back to
    // RefreshDock.
    for (const char *text : {"RefreshDock", "", "launchical", "Something"})
        EXPECT_EQ(afterChangeFromText(QLatin1String(text)), AfterChange::RefreshDock) << text;
}

TEST_F(ChangeIcon, MissingCustomIconIsNoError)
{
    // No custom icon file exists here, and removing an absent file must not raise a message.
    EXPECT_EQ(change(icon("red7.icns"), icon("blueblank.icns"), AfterChange::DoNothing), QString());
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(ChangeIcon, SettingsWindowHooksAlertBringToFrontAndShowPermissionsUnlessHidden)
{
    for (const bool hidden : {false, true}) {
        ui.events.clear();
        // The before-password hook beeps, brings the application to the front and, unless the
        // window is hidden, shows the permissions window. The after-copy hook only brings the
        // application to the front.
        const InstallHooks windowHooks = settingsWindowHooks(
            recorded.scripts(), [hidden] { return hidden; },
            [this] { ui.events << QStringLiteral("permissions window"); });
        windowHooks.beforePasswordCopy();
        windowHooks.afterCopy();
        QStringList expected = {QStringLiteral("beep"), QStringLiteral("bringSelfToFront")};
        if (!hidden)
            expected << QStringLiteral("permissions window");
        expected << QStringLiteral("bringSelfToFront");
        EXPECT_EQ(events(), expected) << hidden;
    }
}

TEST_F(ChangeIcon, SettingsWindowHooksOnTheWritablePathOnlyBringToFrontAfterTheCopy)
{
    // On the writable path only afterCopy fires, so no beep and no permissions window appear.
    hooks = settingsWindowHooks(recorded.scripts(), [] { return false; },
                                [this] { ui.events << QStringLiteral("permissions window"); });
    EXPECT_EQ(change(icon("red7.icns"), icon("blueblank.icns")), QString());
    EXPECT_EQ(events(), QStringList({QStringLiteral("copyWithoutNeedingPassword"), QStringLiteral("bringSelfToFront")}));
}

// Colours never chosen give the day alone ("7.icns"), which the icon folder does not hold.
TEST_F(ChangeIcon, UnsetColoursGiveTheIconsMessage)
{
    // The guard on the closed icon rejects the name before any copy is attempted.
    EXPECT_EQ(change(icon("7.icns"), icon("blank.icns")), iconsMessage);
    EXPECT_TRUE(recorded.copiesWithoutPassword.isEmpty());
}
