// The entry point of the shell's tests: the settings application's own App (a QApplication,
// offscreen) around GoogleTest, so the menu bar and the Help handlers under test are the
// program's own.
#include "shell/app.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
