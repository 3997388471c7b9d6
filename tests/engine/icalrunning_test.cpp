/*
 * These tests check mCheckIfiCalIsRunning, which walks the process list through two script calls:
 * one gives the count as text, the other gives the name at a 1-based position. The recorded fake
 * logs every position asked for and every count call. The count is read again before each pass, so
 * a list that shrinks can end the walk early. A match needs the exact name iCal.
 */
#include "engine/icalrunning.h"
#include "enginefixture.h"
#include "support/qtprinters.h"

using namespace tiger;

class ICalRunning : public EngineTest {};

TEST_F(ICalRunning, FindsICalAndCountsBeforeEveryPass)
{
    recorded.processes = {QStringLiteral("launchd"), QStringLiteral("iCal"), QStringLiteral("Finder")};
    EXPECT_TRUE(mCheckIfiCalIsRunning(recorded.scripts()));
    // The walk stops at the first match: position 2 is asked for and position 3 never is.
    EXPECT_EQ(recorded.namePositions, QList<int>({1, 2}));
    EXPECT_EQ(recorded.countCalls, 3); // once before the walk, once before each of two passes
}

TEST_F(ICalRunning, OnlyTheWholeNameCounts)
{
    // Case and trailing-space variants do not match. The five counts are: one before the walk, one
    // before each of the three passes, and one more that finds position 4 past the end.
    recorded.processes = {QStringLiteral("iCal Helper"), QStringLiteral("ical"), QStringLiteral("iCal ")};
    EXPECT_FALSE(mCheckIfiCalIsRunning(recorded.scripts()));
    EXPECT_EQ(recorded.namePositions, QList<int>({1, 2, 3}));
    EXPECT_EQ(recorded.countCalls, 5);
}

TEST_F(ICalRunning, CountWithoutANumberAsksNoName)
{
    // Zero, empty, non-numeric and negative counts all end the walk before any name is asked for.
    for (const char *answer : {"0", "", "none", "-2"}) {
        recorded.countAnswers = {QLatin1String(answer)};
        recorded.namePositions.clear();
        recorded.processes = {QStringLiteral("iCal")};
        EXPECT_FALSE(mCheckIfiCalIsRunning(recorded.scripts())) << answer;
        EXPECT_TRUE(recorded.namePositions.isEmpty()) << answer;
    }
}

TEST_F(ICalRunning, ListThatShrinksWhileWalkedEndsTheWalk)
{
    recorded.processes = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("iCal")};
    // The answers are used in order: 4 before the walk, 4 before pass 1, then 1 before pass 2.
    // Position 2 is now past the end, so iCal at position 4 is never reached.
    recorded.countAnswers = {QStringLiteral("4"), QStringLiteral("4"), QStringLiteral("1")};
    EXPECT_FALSE(mCheckIfiCalIsRunning(recorded.scripts()));
    EXPECT_EQ(recorded.namePositions, QList<int>({1}));
}
