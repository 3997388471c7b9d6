// The settings windows on a 1024 x 768 screen, as a person with a small screen meets them:
// wherever the settings put a window, all of it stands on the screen and its Close button, at
// the bottom, ends the program.
#include "support/autostartfolder.h"
#include "support/mactree.h"
#include "support/plistdocument.h"
#include "support/qtprinters.h"
#include "support/settingsprogram.h"
#include "support/standinpath.h"
#include "support/xserver.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::plistBoolean;
using testsupport::plistInteger;

namespace {

// One settings window to check: the system version written into the tree, the file name its
// settings are saved under, and the layout that gives its content height and the place of its
// Close button.
struct SmallScreenCase {
    const char *name;
    QString productVersion;
    QString settingsFile;
    testsupport::WindowLayout layout;
};

// Prints the case's name in failure messages, so a failure shows tiger or leopard instead of the
// struct's raw bytes.
void PrintTo(const SmallScreenCase &c, std::ostream *out) { *out << c.name; }

const SmallScreenCase windows[] = {
    {"tiger", u"10.4.11"_s, u"com.kestrivan.tarnivel-tiger-preferences.plist"_s, testsupport::tigerSettingsLayout},
    {"leopard", u"10.5.8"_s, u"com.kestrivan.tarnivel-leopard-preferences.plist"_s, testsupport::leopardSettingsLayout},
};

class SmallScreen : public ::testing::TestWithParam<SmallScreenCase> {};

} // namespace

TEST_P(SmallScreen, TheWindowStandsInsideTheScreenAndItsCloseButtonEndsTheProgram)
{
    const QRect screen(0, 0, 1024, 768);
    // The virtual X server is made at the screen's own 1024 by 768, so the frame is measured
    // against the size the program was actually given.
    testsupport::XServer x(screen.size());
    // With no server, the test is skipped with its reason rather than failed.
    if (!x.running())
        GTEST_SKIP() << x.problem().toStdString();
    const SmallScreenCase &c = GetParam();
    testsupport::MacTree tree;
    testsupport::StandInPath bin;
    testsupport::AutostartFolder autostart;
    tree.writeSystemVersion(c.productVersion);
    tree.makeLeopardICalAt(tree.rootPath(u"Applications/iCal.app"_s));
    bin.addRecordingCrontab();
    // Left where a larger screen had room for it: far right and far down.
    testsupport::writeFile(tree.preferencesFolder() + u'/' + c.settingsFile,
                           testsupport::plistDocument({{u"VersionLastUsed"_s, plistInteger(191)},
                                                       {u"DoNotShowReminder"_s, plistBoolean(true)},
                                                       {u"AutoVersionCheck"_s, plistBoolean(false)},
                                                       {u"SelfLeft"_s, plistInteger(700)},
                                                       {u"SelfTop"_s, plistInteger(400)}}));
    QProcessEnvironment environment = bin.prependedTo(tree.environment());
    // XDG_CONFIG_HOME points at the test's own autostart folder rather than the user's.
    environment.insert(u"XDG_CONFIG_HOME"_s, autostart.configHome());
    testsupport::SettingsProgram program(x, environment);
    ASSERT_TRUE(program.start());

    // The layout's content height is passed to settingsWindow. An empty id means no settings
    // window appeared, and the assert ends the test there with the program's outcome, because the
    // frame and the click both need a window.
    const auto window = program.settingsWindow(c.layout.contentHeight);
    ASSERT_FALSE(window.id.isEmpty()) << program.outcome();
    // contains holds only if every edge of the frame lies within the screen. Saved at 700, 400, a
    // frame wider than 324 or taller than 368 would fail unless the program moved it back onto the
    // screen.
    EXPECT_TRUE(screen.contains(window.frame)) << window.frame.x() << ',' << window.frame.y() << ' '
                                               << window.frame.width() << 'x' << window.frame.height();
    // The click lands at the layout's Close button position inside the window, and the program
    // must then end by itself with exit code 0.
    program.click(window, c.layout.closeButton);
    EXPECT_EQ(program.exitCode(), 0) << program.outcome();
}

// The case's name becomes the suffix of each test, giving SmallScreen/tiger and
// SmallScreen/leopard.
INSTANTIATE_TEST_SUITE_P(BothWindows, SmallScreen, ::testing::ValuesIn(windows),
                         [](const auto &info) { return std::string(info.param.name); });
