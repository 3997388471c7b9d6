// Every window of the settings application reaches a handler with every binding of its control
// table: a misspelt handler or one with the wrong arguments shows here, not when the user first
// raises that event. Each settings window's update check hands its offers to the update window.
#include "leopard/wprefs105.h"
#include "shell/macpadversionchecksocket.h"
#include "shell/startwin.h"
#include "shell/versionwindow.h"
#include "shell/wpermissionswindow.h"
#include "support/mactree.h"
#include "support/overrides.h"
#include "support/recordingui.h"
#include "tiger/wprefs104.h"

#include <QApplication>
#include <QLabel>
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

const WindowCase tigerWindow{"wPrefs104", [] { return platform::Window::make<Unopened<wPrefs104>>(); }};
const WindowCase leopardWindow{"wPrefs105", [] { return platform::Window::make<Unopened<wPrefs105>>(); }};

QList<versionwindow *> shownUpdateWindows()
{
    QList<versionwindow *> shown;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<versionwindow *>(widget); window && window->isVisible())
            shown << window;
    }
    return shown;
}

std::string caseName(const ::testing::TestParamInfo<WindowCase> &info) { return info.param.name; }

class SettingsWindowOffers : public WindowBindings {};

} // namespace

TEST_P(WindowBindings, EveryBindingReachesItsHandler)
{
    platform::Window *window = GetParam().make();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->bindingFaults(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, WindowBindings, ::testing::Values(
    tigerWindow, leopardWindow,
    WindowCase{"versionwindow", [] { return static_cast<platform::Window *>(versionwindow::instance()); }},
    WindowCase{"wPermissionsWindow", [] { return static_cast<platform::Window *>(wPermissionsWindow::instance()); }},
    WindowCase{"startwin", [] { return static_cast<platform::Window *>(startwin::instance()); }}),
    caseName);

TEST_P(SettingsWindowOffers, ANewerVersionFoundShowsInTheUpdateWindow)
{
    platform::Window *window = GetParam().make();
    auto *check = window->controlAs<MacPADVersionCheckSocket>(QStringLiteral("versionsocket"));
    ASSERT_NE(check, nullptr);
    ASSERT_TRUE(shownUpdateWindows().isEmpty());

    emit check->newerVersionOffered(QStringLiteral("2.0"), QStringLiteral("http://127.0.0.1/tarnivel.html"));

    ASSERT_EQ(shownUpdateWindows().size(), 1);
    versionwindow *offer = shownUpdateWindows()[0];
    EXPECT_EQ(offer->staticText(QStringLiteral("StaticText1"))->text(),
              QStringLiteral("Tarnivel v2.0 is now available to download."));
    EXPECT_EQ(offer->productURL, QStringLiteral("http://127.0.0.1/tarnivel.html"));
}

INSTANTIATE_TEST_SUITE_P(EverySettingsWindow, SettingsWindowOffers, ::testing::Values(tigerWindow, leopardWindow),
    caseName);
