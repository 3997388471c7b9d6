// Every window of the settings application reaches a handler with every binding of its control
// table: a misspelt handler or one with the wrong arguments shows here, not when the user first
// raises that event.
#include "leopard/wprefs105.h"
#include "shell/startwin.h"
#include "shell/versionwindow.h"
#include "shell/wpermissionswindow.h"
#include "support/mactree.h"
#include "support/overrides.h"
#include "support/recordingui.h"
#include "tiger/wprefs104.h"

#include <QApplication>
#include <QPointer>

#include <functional>

#include <gtest/gtest.h>

namespace {

// A settings window made without its window Open, which reads the settings and touches the
// system; the bindings are all made before it.
template<class W>
class Unopened : public W {
protected:
    void Event_Open() override {}
};

struct WindowCase {
    const char *name;
    std::function<platform::Window *()> make;
};

void PrintTo(const WindowCase &c, std::ostream *out) { *out << c.name; }

class WindowBindings : public ::testing::TestWithParam<WindowCase> {
protected:
    void TearDown() override
    {
        // Deleting one window may delete others it owns.
        QList<QPointer<platform::Window>> windows;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *window = qobject_cast<platform::Window *>(widget))
                windows << window;
        }
        for (const QPointer<platform::Window> &window : windows)
            delete window.data();
    }

    testsupport::MacTree tree;
    testsupport::RecordingUi ui;
    testsupport::ContentsFolderOverride contents{QStringLiteral(TARNIVEL_APP_DIR "/Contents")};
};

} // namespace

TEST_P(WindowBindings, EveryBindingReachesItsHandler)
{
    platform::Window *window = GetParam().make();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->bindingFaults(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, WindowBindings, ::testing::Values(
    WindowCase{"wPrefs104", [] { return platform::Window::make<Unopened<wPrefs104>>(); }},
    WindowCase{"wPrefs105", [] { return platform::Window::make<Unopened<wPrefs105>>(); }},
    WindowCase{"versionwindow", [] { return static_cast<platform::Window *>(versionwindow::instance()); }},
    WindowCase{"wPermissionsWindow", [] { return static_cast<platform::Window *>(wPermissionsWindow::instance()); }},
    WindowCase{"startwin", [] { return static_cast<platform::Window *>(startwin::instance()); }}),
    [](const ::testing::TestParamInfo<WindowCase> &info) { return std::string(info.param.name); });
