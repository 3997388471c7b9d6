// What the switcher reads: the Tiger settings file, else the old settings file's resources.
#include "switcherfixture.h"
#include "support/appledouble.h"
#include "support/qtprinters.h"

#include <QFileInfo>
#include <QUrl>

using namespace testsupport;

TEST_F(SwitcherRun, OldFileWhenThereIsNoTigerFile)
{
    // 103 empty becomes red, 104 blue, 107 empty refreshes the Dock, 114 "4" is the 5th.
    const QString old = writeOldPreferences(tree.preferencesFolder(), {{103, ""}, {104, "blue"}, {107, ""}, {114, "4"}});
    // The sidecar's bytes before the run; comparing them afterwards shows that reading the old
    // file writes nothing to it.
    const QByteArray before = readFile(QFileInfo(old).path() + QStringLiteral("/._Tarnivel Preferences"));

    const ProcessResult result = run(QDate(2024, 3, 17));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardError, QString());
    expectInstalled(QStringLiteral("red5.icns"), QStringLiteral("blueblank.icns"));
    EXPECT_EQ(roles().last(), QStringLiteral("quitTheDock"));
    EXPECT_EQ(readFile(QFileInfo(old).path() + QStringLiteral("/._Tarnivel Preferences")), before);
    // The old settings are read in place and are not converted into a Tiger file.
    EXPECT_FALSE(QFileInfo::exists(tree.preferencesFolder() + QStringLiteral("/com.kestrivan.tarnivel-tiger-preferences.plist")));
}

// A stored location and DoNothing: only the bundle at that location gets the icon, and the copy is
// the only script called.
TEST_F(SwitcherRun, OldFileLocationAndActionAreRead)
{
    const QString stored = tree.makeICalAt(tree.rootPath(QStringLiteral("Users/me/My Apps/iCal.app")));
    writeOldPreferences(tree.preferencesFolder(),
                        {{103, "green"}, {104, "red"}, {107, "DoNothing"},
                         {109, QUrl::fromLocalFile(stored).toString(QUrl::FullyEncoded).toUtf8() + "/"}});
    EXPECT_EQ(run(QDate(2024, 3, 17)).exitCode, 0);
    EXPECT_EQ(readFile(stored + QStringLiteral("/Contents/Resources/App.icns")), iconBytes(QStringLiteral("green17.icns")));
    expectUntouched();
    EXPECT_EQ(roles(), QStringList{QStringLiteral("copyWithoutNeedingPassword")});
}

// The old file's colours and fixed day would give blue5; the result is green on the real day with
// the default open icon, so none of them was read.
TEST_F(SwitcherRun, TigerFilePresentMeansTheOldFileIsNotRead)
{
    writeTigerPreferences({{"ClosedColour", "green"}});
    writeOldPreferences(tree.preferencesFolder(), {{103, "blue"}, {104, "blue"}, {114, "4"}});
    EXPECT_EQ(run(QDate(2024, 3, 17)).exitCode, 0);
    expectInstalled(QStringLiteral("green17.icns"), QStringLiteral("redblank.icns"));
}

// An empty SetDate counts as unset, so 17 March gives 17 and not a fixed day.
TEST_F(SwitcherRun, EmptySetDateInTheTigerFileMeansToday)
{
    writeTigerPreferences({{"SetDate", ""}, {"OpenColour", "green"}});
    EXPECT_EQ(run(QDate(2024, 3, 17)).exitCode, 0);
    expectInstalled(QStringLiteral("red17.icns"), QStringLiteral("greenblank.icns"));
}

// A fork length of 4 GB makes the old file unreadable; the run falls back to the defaults and
// writes nothing to standard error.
TEST_F(SwitcherRun, DamagedOldFileGivesTheDefaults)
{
    QByteArray file = appleDouble(resourceForkWithStrings({{103, "blue"}, {104, "blue"}}));
    putU32(file, appledoublelayout::forkLengthField, 0xFFFFFFFF);
    writeFileWithResourceFork(tree.preferencesFolder() + QStringLiteral("/Tarnivel Preferences"), file);
    const ProcessResult result = run(QDate(2024, 3, 17));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardError, QString());
    expectInstalled(QStringLiteral("red17.icns"), QStringLiteral("redblank.icns"));
}

// A Tiger file that is not XML: the store's reading message at each of the two loads, then the
// defaults.
TEST_F(SwitcherRun, TigerFileThatIsNotXmlGivesTheReadingMessageTwiceAndTheDefaults)
{
    writeFile(tree.preferencesFolder() + QStringLiteral("/com.kestrivan.tarnivel-tiger-preferences.plist"),
              "this is { not xml");
    const ProcessResult result = run(QDate(2024, 3, 17));
    EXPECT_EQ(result.exitCode, 0);
    const QString message = QStringLiteral(
        "An error occurred when reading or creating the settings file 'com.kestrivan.tarnivel-tiger-preferences.plist'");
    // `lines` drops empty lines, so exactly two messages are expected, with nothing else between
    // or after them.
    EXPECT_EQ(lines(result.standardError), QStringList({message, message}));
    expectInstalled(QStringLiteral("red17.icns"), QStringLiteral("redblank.icns"));
}

// An integer where text is expected: the message names the key, only that key falls back to red,
// and OpenColour is still read as blue.
TEST_F(SwitcherRun, ValueOfAnotherKindGivesTheKindMessageAndTheDefault)
{
    writeTigerPreferences({{"ClosedColour", 5}, {"OpenColour", "blue"}});
    const ProcessResult result = run(QDate(2024, 3, 17));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.standardError.contains(QStringLiteral("Key: ClosedColour"))) << result.standardError.toStdString();
    expectInstalled(QStringLiteral("red17.icns"), QStringLiteral("blueblank.icns"));
}
