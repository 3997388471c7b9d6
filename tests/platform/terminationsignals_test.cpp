// SIGTERM, SIGHUP and SIGINT as a Qt signal on the event loop, in this process, or caught for a
// program's whole run in a process of its own.
#include "platform/core/terminationsignals.h"
#include "support/xserver.h"

#include <QCoreApplication>
#include <QList>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace {

void setHandler(int signalNumber, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signalNumber, &action, nullptr);
}

void (*handlerOf(int signalNumber))(int)
{
    struct sigaction action {};
    sigaction(signalNumber, nullptr, &action);
    return action.sa_handler;
}

} // namespace

// SIGTERM and SIGINT at their defaults arrive on the loop, in order; SIGHUP, ignored as nohup
// leaves it, stays ignored. Afterwards the handlers are what they were.
TEST(TerminationSignals, ArriveOnTheLoopAndAnIgnoredOneStaysIgnored)
{
    setHandler(SIGTERM, SIG_DFL);
    setHandler(SIGINT, SIG_DFL);
    setHandler(SIGHUP, SIG_IGN);
    QList<int> received;
    {
        platform::TerminationSignals termination;
        QObject::connect(&termination, &platform::TerminationSignals::received, [&](int number) { received << number; });
        std::raise(SIGTERM);
        std::raise(SIGHUP);
        std::raise(SIGINT);
        EXPECT_TRUE(received.isEmpty()) << "received inside the handler";
        EXPECT_TRUE(testsupport::pollUntil([&] {
            QCoreApplication::processEvents();
            return received.size() >= 2;
        }));
        QCoreApplication::processEvents();
        EXPECT_EQ(received, (QList<int>{SIGTERM, SIGINT}));
    }
    EXPECT_EQ(handlerOf(SIGTERM), SIG_DFL);
    EXPECT_EQ(handlerOf(SIGINT), SIG_DFL);
    EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);
    setHandler(SIGHUP, SIG_DFL);
}

namespace {

// The signals ignored in a program started now, as its status gives them. Started with popen,
// which passes on whatever this program ignores (Qt's QProcess gives SIGPIPE its default back).
QByteArray ignoredInAStartedProgram()
{
    FILE *started = ::popen("sed -n 's/^SigIgn:\t//p' /proc/self/status", "r");
    if (!started)
        return {};
    char line[64] = {};
    const bool read = std::fgets(line, sizeof line, started) != nullptr;
    ::pclose(started);
    return read ? QByteArray(line).trimmed() : QByteArray();
}

// In a program that caught the signals for its whole run: each of the three signals, sent before
// anything reads them, ends nothing and reaches the first reader on the loop; a write to a pipe
// nobody reads fails with EPIPE instead of ending the program; and a program started afterwards
// ignores nothing more than this one did before. Exits with 0 when all of it holds.
[[noreturn]] void catchForWholeRunAndExitWithWhatHeld()
{
    for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT, SIGPIPE})
        setHandler(signalNumber, SIG_DFL);
    const QByteArray ignoredBefore = ignoredInAStartedProgram();

    platform::TerminationSignals::catchForWholeRun();
    std::raise(SIGTERM);
    std::raise(SIGHUP);
    std::raise(SIGINT);
    int ends[2];
    bool held = ::pipe(ends) == 0 && ::close(ends[0]) == 0;
    held = held && ::write(ends[1], "x", 1) == -1 && errno == EPIPE;

    QList<int> received;
    {
        platform::TerminationSignals termination;
        QObject::connect(&termination, &platform::TerminationSignals::received, [&](int number) { received << number; });
        testsupport::pollUntil([&] {
            QCoreApplication::processEvents();
            return received.size() >= 3;
        });
    }
    held = held && received == QList<int>{SIGTERM, SIGHUP, SIGINT};
    // Still caught once the reader has gone.
    std::raise(SIGTERM);
    held = held && ignoredInAStartedProgram() == ignoredBefore && !ignoredBefore.isEmpty();
    std::_Exit(held ? 0 : 1);
}

} // namespace

TEST(TerminationSignals, CaughtForTheWholeRunTheyWaitForTheLoopAndStartedProgramsGetTheDefaults)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(catchForWholeRunAndExitWithWhatHeld(), ::testing::ExitedWithCode(0), "");
}
