// The entry point of tests without widgets: a QCoreApplication around GoogleTest, so event
// loops, timers and network replies work.
#include "support/main/testshome.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    useTestsHome();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
