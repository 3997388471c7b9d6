// The switcher's tests run without an application object of the test's making: the shell tests
// make the switcher's own App, of which a process may hold only one, and the rest run programs.
#include "support/main/testshome.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    useTestsHome();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
