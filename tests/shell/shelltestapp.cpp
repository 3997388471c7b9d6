// One App for the whole test program, made before the first test and gone after the last, as
// in the real program; the widget tests need it as their QApplication.
#include "shell/app.h"

#include <gtest/gtest.h>

namespace {

class AppEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "shell_tests";
        static char *argv[] = {name, nullptr};
        m_app = new App(argc, argv);
    }
    void TearDown() override
    {
        delete m_app;
        m_app = nullptr;
    }

private:
    App *m_app = nullptr;
};

[[maybe_unused]] ::testing::Environment *const appEnvironment =
    ::testing::AddGlobalTestEnvironment(new AppEnvironment);

} // namespace
