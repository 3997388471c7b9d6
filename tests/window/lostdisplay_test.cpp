#include "support/process.h"
#include "support/xserver.h"

#include <gtest/gtest.h>

using namespace testsupport;

// The X server ends while a message waits, and Xlib, not Qt's event loop, is the first to find the
// connection broken: the message is answered as Return would answer it (its text on standard
// error), the event that showed it goes on to its end, and the program ends with 0.
TEST(LostDisplay, FoundFirstByXlibWhileAMessageWaitsTheEventGoesOnAsReturnWould)
{
    XServer x;
    if (!x.running())
        GTEST_SKIP() << x.problem().toStdString();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("DISPLAY"), x.display());

    const ProcessResult result = runProcess(QStringLiteral(LOSTDISPLAY_PROBE), {}, environment);

    ASSERT_TRUE(result.started);
    EXPECT_FALSE(result.crashed) << result.standardError.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_TRUE(result.standardError.contains(QStringLiteral("The X11 connection broke:")))
        << result.standardError.toStdString();
    EXPECT_TRUE(result.standardError.contains(QStringLiteral("The probe's message")))
        << result.standardError.toStdString();
    EXPECT_EQ(result.standardOutput, QStringLiteral("went on\n"));
}
