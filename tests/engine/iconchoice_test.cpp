/*
 * These tests cover turning settings text into icon file paths. chooseIcons names the closed icon
 * from its colour plus the day of the given date, or from the colour alone when it already ends in
 * blank. The open icon is always the colour plus blank. withFixedDay and fixedDayFromIndexText
 * turn the stored pop-up index into a date, tidyTimeField pads hour and minute fields, and the two
 * iconFolder functions find Resources from either executable.
 */
#include "engine/iconchoice.h"
#include "engine/iconfolder.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using namespace tiger;

namespace {
const QString folder = QStringLiteral("/App/Tarnivel.app/Contents/Resources");
// Joins a file name onto the fixed Resources folder, giving the full path that chooseIcons is
// expected to return.
QString in(const char *name) { return folder + QLatin1Char('/') + QLatin1String(name); }
} // namespace

struct ChoiceCase {
    const char *closed;
    const char *open;
    QDate today;
    std::optional<qint64> fixedDayIndex; // the pop-up's row index, when the fixed day is on
    const char *closedIcon;
    const char *openIcon;
};

TEST(IconChoice, FollowsTheColoursAndTheDay)
{
    const ChoiceCase cases[] = {
        {"red", "blue", QDate(2024, 5, 7), {}, "red7.icns", "blueblank.icns"},
        {"greenblank", "red", QDate(2024, 5, 7), {}, "greenblank.icns", "redblank.icns"},
        {"greenblank", "red", QDate(2024, 5, 21), {}, "greenblank.icns", "redblank.icns"},
        {"blueblank", "blue", QDate(2024, 5, 21), {}, "blueblank.icns", "blueblank.icns"},
        {"green", "green", QDate(2024, 5, 9), {}, "green9.icns", "greenblank.icns"},
        // The last row of the pop-up in February: January's 31st, not an invalid date.
        {"red", "red", QDate(2023, 2, 14), 30, "red31.icns", "redblank.icns"},
        {"blue", "red", QDate(2024, 2, 29), 0, "blue1.icns", "redblank.icns"},
        // Colours never set: the day alone, a name the icon folder does not hold.
        {"", "", QDate(2024, 5, 7), {}, "7.icns", "blank.icns"},
        // A 10.5 colour name is taken as it stands.
        {"purple", "red", QDate(2024, 5, 7), {}, "purple7.icns", "redblank.icns"},
    };
    for (const ChoiceCase &c : cases) {
        QDate date = c.today;
        // Pop-up rows are 0-based, so row 30 becomes day 31 and row 0 becomes day 1.
        if (c.fixedDayIndex)
            date = withFixedDay(date, *c.fixedDayIndex + 1);
        const IconPair icons = chooseIcons(folder, QLatin1String(c.closed), QLatin1String(c.open), date);
        EXPECT_EQ(icons.closedIcon, in(c.closedIcon)) << c.closed << " " << c.today.toString().toStdString();
        EXPECT_EQ(icons.openIcon, in(c.openIcon)) << c.open;
    }
}

TEST(IconChoice, RestoreTakesTheOriginalIcons)
{
    // Restoring gives the same two fixed file names, with no colour or date involved.
    const IconPair icons = restoreIcons(folder);
    EXPECT_EQ(icons.closedIcon, in("OriginalIcon.icns"));
    EXPECT_EQ(icons.openIcon, in("OriginalBlank.icns"));
}

TEST(IconChoice, FixedDaySetsJanuaryFirstThenTheDay)
{
    // The month and day are replaced by January 1, and the day is then counted from there: day 31
    // stays January 31.
    EXPECT_EQ(withFixedDay(QDate(2023, 2, 14), 31), QDate(2023, 1, 31));
    EXPECT_EQ(withFixedDay(QDate(2023, 4, 30), 1), QDate(2023, 1, 1));
    // Days outside January roll over as a calendar date does.
    EXPECT_EQ(withFixedDay(QDate(2023, 6, 5), 32), QDate(2023, 2, 1));
    EXPECT_EQ(withFixedDay(QDate(2023, 6, 5), 0), QDate(2022, 12, 31));
    // Even the largest qint64 day must still give a valid date.
    EXPECT_TRUE(withFixedDay(QDate(2023, 6, 5), std::numeric_limits<qint64>::max()).isValid());
}

TEST(IconChoice, StoredFixedDayIndexNamesTheDayAfterIt)
{
    const std::pair<const char *, qint64> cases[] = {
        {"0", 1}, {"4", 5}, {"30", 31}, {"", 1}, {"abc", 1}, {" 2", 3}, {"4.7", 5}, {"-3", -2}, {"1e400", 1},
    };
    for (const auto &[text, day] : cases)
        EXPECT_EQ(fixedDayFromIndexText(QLatin1String(text)), day) << text;
}

TEST(IconChoice, TimeFieldsAreTidied)
{
    const std::tuple<const char *, int, const char *> cases[] = {
        {"7", 23, "07"}, {"24", 23, "00"}, {"", 23, "00"}, {"23", 23, "23"}, {"-1", 23, "00"},
        {"60", 59, "00"}, {"5", 59, "05"}, {"59", 59, "59"}, {"00", 59, "00"}, {"x", 23, "0x"},
    };
    for (const auto &[text, maximum, tidied] : cases)
        EXPECT_EQ(tidyTimeField(QLatin1String(text), maximum), QLatin1String(tidied)) << text;
}

TEST(IconFolder, FoundFromEitherExecutable)
{
    // The settings executable is two levels below Contents. The switcher's executable sits in its
    // own bundle inside Resources, and both give the same Resources folder.
    EXPECT_EQ(iconFolderOfSettingsExecutable(QStringLiteral("/A/Tarnivel.app/Contents/MacOS/Tarnivel")),
              QStringLiteral("/A/Tarnivel.app/Contents/Resources"));
    EXPECT_EQ(iconFolderOfSwitcherExecutable(QStringLiteral(
                  "/A/Tarnivel.app/Contents/Resources/Tarnivel Icon Switcher.app/Contents/MacOS/Tarnivel Icon Switcher")),
              QStringLiteral("/A/Tarnivel.app/Contents/Resources"));
}
