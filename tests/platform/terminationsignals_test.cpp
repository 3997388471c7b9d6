// SIGTERM, SIGHUP and SIGINT as a Qt signal on the event loop, in this process.
#include "platform/core/terminationsignals.h"
#include "support/xserver.h"

#include <QCoreApplication>
#include <QList>
#include <gtest/gtest.h>

#include <csignal>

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
