// The entry point of widget tests: a QApplication (offscreen) around GoogleTest.
#include "support/main/testshome.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    useTestsHome();
    // Widget tests always run headless, also when CTest lists their cases at build time.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
