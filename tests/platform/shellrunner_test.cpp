#include "platform/core/shellrunner.h"
#include "support/process.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {
constexpr char clockRunsFast[] = "TARNIVEL_TEST_CLOCK_RUNS_FAST";
}

// Every test that runs a command that never ends shortens the time limit, so the one the programs
// live with is measured here: a command that never ends (as a hung `crontab -l` would, holding the
// window's Close) is ended after 30 s, not before and not minutes later. This test runs again with
// its clock twenty times as fast (faketime, whose waits end as much sooner), so that the 30 s take
// 1.5 s; the command drops faketime, so it really never ends by itself.
TEST(ShellRunner, ACommandThatNeverEndsIsEndedAfterThirtySeconds)
{
    if (!std::getenv(clockRunsFast)) {
        if (QStandardPaths::findExecutable(QStringLiteral("faketime")).isEmpty())
            GTEST_SKIP() << "needs faketime to run the clock fast";
        const QStringList fastClock = {QStringLiteral("faketime"), QStringLiteral("-f"), QStringLiteral("+0 x20")};
        return testsupport::expectPassedAgainUnder(fastClock, clockRunsFast);
    }
    QElapsedTimer clock;
    clock.start();
    const platform::ShellResult result =
        platform::runShellForResult(QStringLiteral("unset LD_PRELOAD FAKETIME; exec sleep 3600"));
    const qint64 elapsedMs = clock.elapsed();
    EXPECT_FALSE(result.exited);
    EXPECT_GE(elapsedMs, 30'000);
    // Well below a limit of minutes, with room for a loaded machine, whose delays count twenty-fold.
    EXPECT_LT(elapsedMs, 150'000);
}
