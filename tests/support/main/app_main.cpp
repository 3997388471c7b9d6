// The entry point of the tests that run inside the settings application's own App (a
// QApplication, offscreen) around GoogleTest: its menu bar, Help handlers and flags are the
// program's own.
#include "app/app.h"
#include "support/main/testshome.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    useTestsHome();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
