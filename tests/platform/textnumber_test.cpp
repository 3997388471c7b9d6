/*
 * Checks the leading-number readers: leadingNumber takes the number a text starts with, after
 * leading blanks and with sign, fraction or exponent, and gives 0 when none starts it.
 * leadingInteger drops the fraction and clamps to the qint32 range.
 */
#include "platform/core/textnumber.h"

#include <gtest/gtest.h>

TEST(LeadingNumber, ReadsTheNumberAtTheStartOfAText)
{
    const struct { const char *text; double expected; } cases[] = {
        {"23", 23}, {"  7", 7}, {"-5", -5}, {"+4", 4}, {"1.5abc", 1.5}, {"2e3x", 2000},
        {"", 0}, {"abc", 0}, {"x12", 0}, {".5", 0.5}, {"08", 8},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(platform::leadingNumber(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(LeadingNumber, IntegerFormTruncatesAndClamps)
{
    EXPECT_EQ(platform::leadingInteger(QStringLiteral("7.9")), 7);
    // 99999999999 is beyond qint32, so it clamps to the largest value rather than wrapping.
    EXPECT_EQ(platform::leadingInteger(QStringLiteral("99999999999")), 2147483647);
    EXPECT_EQ(platform::leadingInteger(QStringLiteral("-99999999999")), -2147483647 - 1);
}
