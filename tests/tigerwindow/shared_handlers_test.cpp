// The handlers both settings windows run, on the 10.4 window inside the program's own App:
// the panel switch, the menu bar and its four window handlers, Close, Check Now, Donate and
// the update result.
#include "platform/core/bundle.h"
#include "platform/gui/application.h"
#include "app/app.h"
#include "shell/macpadversionchecksocket.h"
#include "shell/toptoolbar.h"
#include "support/overrides.h"
#include "support/press.h"
#include "support/qtprinters.h"
#include "support/recordingui.h"
#include "tiger/wprefs104.h"
#include "update/loopbackserver.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The window with its controls and menu bar, without its Open and Close events (which touch the
// system and end the program).
class MadeWindow : public wPrefs104 {
public:
    // Records each reset argument instead of running the real icon change, so a test can see which
    // handlers called it and with what.
    QList<bool> resets;
    void mChangeIconPart1(bool reset) override { resets << reset; }

protected:
    void Event_Open() override {}
    void Event_Close() override {}
};

class SharedHandlersTest : public ::testing::Test {
protected:
    void SetUp() override { window = platform::Window::make<MadeWindow>(); }
    void TearDown() override { delete window; }

    QPoint at(const QString &name) const { return window->controlPosition(name); }
    // The panel in view sits at (0, 0), and the hidden one is moved down to a y of 1000.
    bool aboutInView() const { return at(u"rAbout"_s) == QPoint(0, 0) && at(u"rSettings"_s).y() == 1000; }
    bool settingsInView() const { return at(u"rSettings"_s) == QPoint(0, 0) && at(u"rAbout"_s).y() == 1000; }
    TopToolBar *toolbar() const { return window->topToolBar(); }

    QAction *menuItem(const QString &name) const { return menuItemOf(window, name); }
    static QAction *menuItemOf(const MadeWindow *made, const QString &name)
    {
        // Returns null when there is no menu bar, so a missing item fails at its check rather than
        // crashing here.
        return made->menuBar() ? made->menuBar()->findChild<QAction *>(name) : nullptr;
    }

    // Presses the button as a user would; fails when it is missing, hidden or disabled.
    void press(const QString &name) { pressOn(window, name); }
    // A fatal assertion in a void helper returns only from this helper. The test goes on after it,
    // with the failure already recorded.
    static void pressOn(MadeWindow *made, const QString &name) { ASSERT_TRUE(testsupport::press(made, name)); }

    // Waits for one result of the window's checking object.
    void awaitResult()
    {
        QSignalSpy finished(window->versionSocket(), &MacPADVersionCheckSocket::Finished);
        ASSERT_TRUE(updatetest::waitUntil([&] { return !finished.isEmpty(); }));
        // The short spin lets queued handlers finish showing the result before the events are
        // compared.
        updatetest::spin(50); // what the result shows is shown by now
    }

    updatetest::LoopbackServer server;
    testsupport::RecordingUi ui;
    // The contents override is declared before bundleValues, so it is in place when
    // shortVersionString is read. The server is declared first of all, so its host already exists.
    testsupport::ContentsFolderOverride contents{QStringLiteral(TARNIVEL_APP_DIR "/Contents")};
    // The running version is the bundle's own (the contents folder above is set first).
    testsupport::BundleValuesOverride bundleValues{server.host(), platform::shortVersionString()};
    MadeWindow *window = nullptr;
};

} // namespace

TEST_F(SharedHandlersTest, ToolbarItemsSwitchPanelsAndOnlyOneStaysPushed)
{
    ASSERT_TRUE(toolbar());
    toolbar()->Settings->trigger();
    EXPECT_TRUE(settingsInView());
    EXPECT_TRUE(toolbar()->Settings->pushed());
    EXPECT_FALSE(toolbar()->About->pushed());

    toolbar()->About->trigger();
    EXPECT_TRUE(aboutInView());
    EXPECT_TRUE(toolbar()->About->pushed());
    EXPECT_FALSE(toolbar()->Settings->pushed());

    // Pushed again, About stays pushed and in view.
    toolbar()->About->trigger();
    EXPECT_TRUE(aboutInView());
    EXPECT_TRUE(toolbar()->About->pushed());

    // Pushing one in code releases the other too.
    toolbar()->Settings->setPushed(true);
    // setPushed on one item releases the other, just as a click does.
    EXPECT_FALSE(toolbar()->About->pushed());
}

TEST_F(SharedHandlersTest, PlaceholderItemsChangeNothing)
{
    window->showSettingsPanel();
    for (const char *name : {"ToolItem1", "ToolItem3"}) {
        platform::ToolButton *item = toolbar()->item(QString::fromLatin1(name));
        ASSERT_TRUE(item) << name;
        // ToolItem1 and ToolItem3 go straight to the action handler, and the settings panel stays
        // in view.
        window->TopToolBar1_Action(item);
        EXPECT_TRUE(settingsInView()) << name;
    }
}

TEST_F(SharedHandlersTest, TheWindowShowsTheApplicationsMenuBar)
{
    ASSERT_TRUE(window->menuBar());
    QStringList menus;
    for (QAction *action : window->menuBar()->actions())
        menus << action->menu()->objectName();
    // Each top-level action must carry a menu, since its object name is read without a check.
    EXPECT_EQ(menus, (QStringList{u"FileMenu"_s, u"EditMenu"_s, u"HelpMenu"_s}));
    for (const char *item : {"FileCloseWindow", "FilePreferences", "FileQuit", "EditCut", "EditSelectAll",
                             "HelpKestriVanOnline", "HelpCheckForUpdates", "HelpAboutTarnivel"})
        EXPECT_TRUE(menuItem(QString::fromLatin1(item))) << item;
    EXPECT_EQ(menuItem(u"FileCloseWindow"_s)->shortcut(), QKeySequence(u"Ctrl+W"_s));
}

TEST_F(SharedHandlersTest, AboutAndPreferencesItemsSwitchPanelsAndPushTheirToolbarItem)
{
    menuItem(u"HelpAboutTarnivel"_s)->trigger();
    EXPECT_TRUE(aboutInView());
    EXPECT_TRUE(toolbar()->About->pushed());
    EXPECT_FALSE(toolbar()->Settings->pushed());

    menuItem(u"FilePreferences"_s)->trigger();
    EXPECT_TRUE(settingsInView());
    EXPECT_TRUE(toolbar()->Settings->pushed());
    EXPECT_FALSE(toolbar()->About->pushed());
}

TEST_F(SharedHandlersTest, CloseWindowItemCtrlWAndTheCloseButtonCloseTheWindow)
{
    const QList<std::pair<const char *, std::function<void(MadeWindow *)>>> ways = {
        {"Close Window", [](MadeWindow *made) { menuItemOf(made, u"FileCloseWindow"_s)->trigger(); }},
        {"Ctrl+W",
         [](MadeWindow *made) {
             // The key click reaches the shortcut only when the window is the active one, so it is
             // activated both ways.
             made->activateWindow();
             QApplication::setActiveWindow(made);
             QTest::keyClick(made, Qt::Key_W, Qt::ControlModifier);
         }},
        {"Close button", [](MadeWindow *made) { pressOn(made, u"PushButton1"_s); }},
    };
    for (const auto &[what, how] : ways) {
        // Each way gets its own window, owned here and deleted at the end of the iteration, so
        // closing it never touches the fixture's window.
        std::unique_ptr<MadeWindow> made(platform::Window::make<MadeWindow>());
        made->showSettingsPanel();
        // The spy is attached before closing, so the single closed signal is caught.
        QSignalSpy closed(made.get(), &platform::Window::closed);
        how(made.get());
        EXPECT_EQ(closed.size(), 1) << what;
        EXPECT_FALSE(made->isVisible()) << what;
    }
}

// The application's Help items and the platform's Edit items, from the window's own menu bar.
TEST_F(SharedHandlersTest, TheHelpAndEditItemsOfTheWindowsMenuBarReachTheirHandlers)
{
    // Installs the application's menu handlers, so the Help items reach them. The URLs are
    // expected in the order the items are triggered.
    App::instance()->_ApplicationAddMenuHandlers();
    for (const char *name : {"HelpHowToDonate", "HelpSubmitAQuestion", "HelpKestriVanOnline"})
        menuItem(QString::fromLatin1(name))->trigger();
    EXPECT_EQ(ui.openedUrls, (QStringList{platform::donationPageUrl(), platform::contactMailUrl(),
                                          platform::homePageUrl()}));

    window->showSettingsPanel();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QLineEdit *minutes = window->textField(u"eMinutesField"_s);
    // The field is enabled by hand, so that it takes focus and the Edit items act on it.
    minutes->setEnabled(true);
    minutes->setFocus();
    minutes->setText(u"45"_s);
    menuItem(u"EditSelectAll"_s)->trigger();
    EXPECT_EQ(minutes->selectedText(), u"45"_s);
    menuItem(u"EditCut"_s)->trigger();
    EXPECT_EQ(minutes->text(), QString());
    // Paste brings back "45", so Cut put the text on the clipboard.
    menuItem(u"EditPaste"_s)->trigger();
    EXPECT_EQ(minutes->text(), u"45"_s);
}

TEST_F(SharedHandlersTest, ApplyAndRestoreRunTheWindowsOwnIconChange)
{
    window->showSettingsPanel();
    press(u"PushButton3"_s);
    press(u"bResetToDefaultsButton"_s);
    // Apply passes false and Reset to Defaults passes true, in the order the buttons were pressed.
    EXPECT_EQ(window->resets, (QList<bool>{false, true}));
}

TEST_F(SharedHandlersTest, DonateOpensTheDonationPageOnly)
{
    window->showAboutPanel();
    press(u"howtobutton1"_s);
    EXPECT_EQ(ui.events, QStringList{u"open: "_s + platform::donationPageUrl()});
}

TEST_F(SharedHandlersTest, ManualChecksReportEveryResultSilentChecksNone)
{
    const QString version = platform::shortVersionString();
    // The two lines of the up-to-date message are joined with a carriage return.
    const QString upToDate = u"The current version of Tarnivel is v"_s + version + u"\r"_s
                             + u"No updates are available at present."_s;
    const QString failed = u"An error occurred, version checking was not possible."_s;
    struct Case {
        const char *what;
        QByteArray reply;
        QStringList shown;
    };
    // A reply with no version and a 404 each give a beep and the error message. A reply carrying
    // the running version gives only the up-to-date message.
    const QList<Case> cases = {
        {"no version in the reply", updatetest::httpReply(200, "<?xml version=\"1.0\"?><plist/>"),
         {u"beep"_s, u"message: "_s + failed}},
        {"not found", updatetest::httpReply(404, "gone"), {u"beep"_s, u"message: "_s + failed}},
        {"the running version", updatetest::httpReply(200, updatetest::versionFile(version.toUtf8())),
         {u"message: "_s + upToDate}},
    };
    window->showAboutPanel();
    for (const Case &c : cases) {
        server.answer(c.reply);

        ui.events.clear();
        press(u"PushButton4"_s); // Check Now
        awaitResult();
        EXPECT_EQ(ui.events, c.shown) << c.what;

        ui.events.clear();
        menuItem(u"HelpCheckForUpdates"_s)->trigger();
        awaitResult();
        EXPECT_EQ(ui.events, c.shown) << c.what << " (menu)";

        ui.events.clear();
        // This call with true, labelled the silent check here, shows nothing for any of the
        // replies.
        window->versionSocket()->CheckVersion(MacPADVersionCheckSocket::updateUrl(), true);
        awaitResult();
        EXPECT_TRUE(ui.events.isEmpty()) << c.what << " (silent)";
    }
}

TEST_F(SharedHandlersTest, VersionLabelShowsTheBundlesVersion)
{
    // The label shows "v" followed by the bundle's short version string.
    EXPECT_EQ(window->staticText(u"StaticText1"_s)->text(), u"v"_s + platform::shortVersionString());
}
