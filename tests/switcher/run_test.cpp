// The switcher's run, as cron or a login starts it: the built program on a temporary Mac tree.
#include "switcherfixture.h"
#include "support/qtprinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

using namespace testsupport;

namespace {
// Each text is compared verbatim with a line the run writes to standard error, so it must match
// the switcher's own text character for character.
const QString iCalMissing = QStringLiteral("A valid version of iCal was not selected. The icon could not be updated.");
const QString iCalMessage = QStringLiteral(
    "A valid version of iCal could not be located. Please ensure that iCal is in the 'Applications' folder.");
const QString iconsMessage = QStringLiteral("The required icons could no be found, please reinstall Tarnivel.");
const QString alert = QStringLiteral("(alert sound)");
} // namespace

// The fixed day wins over the date: SetDate "4" on 17 March installs green5, the stored number
// plus one.
TEST_F(SwitcherRun, FixedDayAndColoursFromTheTigerFile)
{
    writeTigerPreferences({{"ClosedColour", "green"}, {"OpenColour", "blue"}, {"SetDate", "4"}});
    writeFile(iCal + QStringLiteral("/Icon\r"), "custom");
    writeFile(tree.cachesFolder() + QStringLiteral("/com.apple.dock.iconcache.501"), "cache");

    const ProcessResult result = run(QDate(2024, 3, 17));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_FALSE(result.crashed);
    EXPECT_EQ(result.standardError, QString());
    expectInstalled(QStringLiteral("green5.icns"), QStringLiteral("blueblank.icns"));

    // Nine commands without chown, then the Dock refresh as iCal is not running.
    const QList<QStringList> calls = readScriptLog(logPath);
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls.first().first(), QStringLiteral("copyWithoutNeedingPassword"));
    // The first entry of a logged call is the script's role; the nine after it are the commands
    // handed to it.
    EXPECT_EQ(calls.first().size(), 1 + 9);
    for (const QString &command : calls.first().mid(1))
        EXPECT_FALSE(command.startsWith(QStringLiteral("chown"))) << command.toStdString();
    EXPECT_EQ(roles().last(), QStringLiteral("quitTheDock"));
    EXPECT_FALSE(roles().contains(QStringLiteral("copyAndAskForPassword")));
    EXPECT_FALSE(QFileInfo::exists(iCal + QStringLiteral("/Icon\r")));
    EXPECT_FALSE(QFileInfo::exists(tree.cachesFolder() + QStringLiteral("/com.apple.dock.iconcache.501")));
}

// On the 9th the file name takes the day as 9, with no leading zero.
TEST_F(SwitcherRun, TodayOnTheNinthIsGreen9NeverGreen09)
{
    writeTigerPreferences({{"ClosedColour", "green"}, {"OpenColour", "red"}});
    EXPECT_EQ(run(QDate(2024, 3, 9)).exitCode, 0);
    expectInstalled(QStringLiteral("green9.icns"), QStringLiteral("redblank.icns"));
}

// No clamping to the month: SetDate 30 gives 31 even in a February that has 28 days.
TEST_F(SwitcherRun, FixedDayThirtyInFebruaryIsThe31st)
{
    writeTigerPreferences({{"SetDate", "30"}});
    EXPECT_EQ(run(QDate(2023, 2, 14)).exitCode, 0);
    expectInstalled(QStringLiteral("red31.icns"), QStringLiteral("redblank.icns"));
}

// A closed colour that already names a blank style is installed as it stands, so both the date and
// SetDate are ignored.
TEST_F(SwitcherRun, BlankStyleIgnoresTheDay)
{
    writeTigerPreferences({{"ClosedColour", "blueblank"}, {"OpenColour", "blue"}, {"SetDate", "12"}});
    EXPECT_EQ(run(QDate(2024, 3, 9)).exitCode, 0);
    expectInstalled(QStringLiteral("blueblank.icns"), QStringLiteral("blueblank.icns"));
}

// There are no purple icons: the run still exits 0, sounds the alert, shows the icons message,
// calls no script and leaves every target as its placeholder.
TEST_F(SwitcherRun, ColourWithoutIconsGivesTheIconsMessageAndExitsZero)
{
    writeTigerPreferences({{"ClosedColour", "purple"}});
    const ProcessResult result = run(QDate(2024, 3, 9));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(lines(result.standardError), QStringList({alert, iconsMessage}));
    EXPECT_TRUE(roles().isEmpty());
    expectUntouched();
}

// The defaults: red with today's day when closed, redblank when open, then the Dock refresh.
TEST_F(SwitcherRun, NoSettingsAtAllGiveTodaysRedIcons)
{
    const ProcessResult result = run(QDate(2024, 7, 23));
    EXPECT_EQ(result.exitCode, 0);
    expectInstalled(QStringLiteral("red23.icns"), QStringLiteral("redblank.icns"));
    EXPECT_EQ(roles().last(), QStringLiteral("quitTheDock"));
}

// Without a date, faketime is not used; either day is accepted because the real date may roll over
// between the two readings.
TEST_F(SwitcherRun, RealDateWithoutSettings)
{
    const QDate before = QDate::currentDate();
    EXPECT_EQ(run().exitCode, 0);
    const QDate after = QDate::currentDate();
    const QByteArray installed = targetBytes(QStringLiteral("App.icns"));
    EXPECT_TRUE(installed == iconBytes(QStringLiteral("red%1.icns").arg(before.day()))
                || installed == iconBytes(QStringLiteral("red%1.icns").arg(after.day())));
}

// With no iCal anywhere, the message about the stored location comes first, then the alert and the
// search message, and the order is checked.
TEST_F(SwitcherRun, NoICalAnywhereShowsTwoMessagesInOrderAndChangesNothing)
{
    QDir(iCal).removeRecursively();
    writeTigerPreferences({{"iCalLocation", "file:///nowhere/iCal.app/"}});
    const ProcessResult result = run(QDate(2024, 3, 9));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(lines(result.standardError), QStringList({iCalMissing, alert, iCalMessage}));
    EXPECT_TRUE(roles().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(iCal));
}

// The copy is a complete bundle and is refused only for its name; its placeholder shows that
// nothing was written into it.
TEST_F(SwitcherRun, BundleNotNamedICalAppIsRefused)
{
    const QString copy = tree.makeICalAt(tree.rootPath(QStringLiteral("Applications/iCal 2.app")));
    writeTigerPreferences({{"iCalLocation", QUrl::fromLocalFile(copy).toString(QUrl::FullyEncoded)}});
    const ProcessResult result = run(QDate(2024, 3, 9));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(lines(result.standardError), QStringList({alert, iCalMessage}));
    EXPECT_EQ(readFile(copy + QStringLiteral("/Contents/Resources/App.icns")), QByteArray("placeholder App.icns"));
}

// Qt's `-platform`, a Finder-style `-psn_` argument, an option and a path are all ignored: the
// blue closed icon and the default open one are installed.
TEST_F(SwitcherRun, ArgumentsChangeNothing)
{
    writeTigerPreferences({{"ClosedColour", "blue"}});
    const ProcessResult result =
        run(QDate(2024, 3, 9), {QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("--reverse"),
                                QStringLiteral("/tmp/some file"), QStringLiteral("-psn_0_12345")});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardError, QString());
    expectInstalled(QStringLiteral("blue9.icns"), QStringLiteral("redblank.icns"));
}

struct ActionCase {
    const char *stored;
    QStringList processes;
    QStringList scriptsAfterCopy;
};

TEST_F(SwitcherRun, AfterChangeActionFromTheStoredText)
{
    // Unknown text takes the RefreshDock path: with only Finder running, the walk ends in
    // quitTheDock, while RefreshDock with iCal as the second process stops at the second name.
    const ActionCase cases[] = {
        {"LaunchiCal", {"iCal"}, {"launchDontHideiCal"}},
        {"DoNothing", {"Finder"}, {}},
        // The count before the walk, then before each pass; iCal found at the second.
        {"RefreshDock", {"Finder", "iCal"}, {"returnNumberOfProcesses", "returnNumberOfProcesses",
                                             "returnNameOfProcess", "returnNumberOfProcesses",
                                             "returnNameOfProcess"}},
        {"Whatever", {"Finder"}, {"returnNumberOfProcesses", "returnNumberOfProcesses", "returnNameOfProcess",
                                  "returnNumberOfProcesses", "quitTheDock"}},
    };
    // Each case clears the log and restores the custom icon, so its roles and the icon's removal
    // are checked on their own.
    for (const ActionCase &c : cases) {
        QFile::remove(logPath);
        writeFile(iCal + QStringLiteral("/Icon\r"), "custom");
        writeTigerPreferences({{"LoadOrRefresh", c.stored}});
        standIns.processes = c.processes;
        EXPECT_EQ(run(QDate(2024, 3, 9)).exitCode, 0) << c.stored;
        EXPECT_EQ(roles(), QStringList{QStringLiteral("copyWithoutNeedingPassword")} + c.scriptsAfterCopy) << c.stored;
        EXPECT_FALSE(QFileInfo::exists(iCal + QStringLiteral("/Icon\r"))) << c.stored;
    }
}

// iCal's icons not writable by the user: the password copy with twelve commands, nothing shown or
// sounded around it. Runs as an unprivileged user, since root may write every file.
TEST_F(SwitcherRun, PasswordCopyWithoutAlertAndARefusalChangesNothing)
{
    // Read-only for everyone, so the unprivileged user cannot write the target and the switcher
    // must take the password copy.
    QFile::setPermissions(target(QStringLiteral("App.icns")), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    writeFile(iCal + QStringLiteral("/Icon\r"), "custom");
    standIns.passwordRefusal = QStringLiteral("User canceled.");
    standIns.write(switcherScripts, logPath);
    // The tree and home are opened so the other user can reach the bundle, the settings and iCal.
    openToEveryone(tree.root());
    openToEveryone(tree.home());

    // The prefix makes `run` use the unprivileged user's temporary environment instead of the
    // tree's.
    const ProcessResult result = run(QDate(2024, 3, 9), {}, unprivilegedPrefix());
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardError, QString());
    const QList<QStringList> calls = readScriptLog(logPath);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].first(), QStringLiteral("copyAndAskForPassword"));
    // Twelve commands this time, ending with a chown to user 0; after the refusal, the targets and
    // the custom icon are all kept.
    EXPECT_EQ(calls[0].size(), 1 + 12);
    EXPECT_TRUE(calls[0].last().startsWith(QStringLiteral("chown 0 ")));
    expectUntouched();
    EXPECT_TRUE(QFileInfo::exists(iCal + QStringLiteral("/Icon\r")));
}

// A stored location in a folder whose name is a command: it is a path like any other.
TEST_F(SwitcherRun, HostileFolderNameIsOnlyAPath)
{
    // The folder name holds both forms of shell command substitution.
    const QString hostile = tree.makeICalAt(tree.rootPath(QStringLiteral("$(touch pwned);`touch pwned`/iCal.app")));
    // The trailing slash matches the form of the other stored iCal locations.
    writeTigerPreferences({{"iCalLocation", QUrl::fromLocalFile(hostile).toString(QUrl::FullyEncoded) + "/"},
                           {"ClosedColour", "blue"}});
    const ProcessResult result = run(QDate(2024, 3, 9));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(readFile(hostile + QStringLiteral("/Contents/Resources/App.icns")), iconBytes(QStringLiteral("blue9.icns")));
    expectUntouched(); // the one in Applications
    // Any of these folders could be the working directory of a shell that ran the name, so each
    // one must lack the file.
    for (const QString &folder : {tree.root(), tree.home(), QDir::currentPath(), bundle})
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/pwned"))) << folder.toStdString();
}
