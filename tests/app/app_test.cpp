// The App object of the settings application: its Help handlers and their binding by name.
#include "app/app.h"
#include "support/mactree.h"
#include "support/overrides.h"
#include "support/recordingui.h"

#include "platform/core/bundle.h"

#include <QAction>
#include <QMenuBar>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A bundle of the test's own, so the maker's addresses come from an Info.plist it wrote.
class AppWithBundle : public ::testing::Test {
protected:
    // The contents folder override points the bundle at this folder, so the handlers build their
    // addresses from the host and mail address written here.
    void SetUp() override
    {
        testsupport::writeFile(
            contents.filePath(QStringLiteral("Info.plist")),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
            "\t<key>CFBundleShortVersionString</key>\n\t<string>1.9.3</string>\n"
            "\t<key>TarnivelWebHost</key>\n\t<string>127.0.0.1:8765</string>\n"
            "\t<key>TarnivelContactMail</key>\n\t<string>help@maker.example</string>\n"
            "</dict>\n</plist>\n");
    }

    App &app() { return *App::instance(); }
    // None of the Help handlers may change the flags; they stay at false and 0 both before and
    // after.
    void expectFlagsUntouched()
    {
        EXPECT_FALSE(app().pHidePermissionsWindow);
        EXPECT_EQ(app().pVersionLastUsed, 0);
        EXPECT_FALSE(app().pDoNotShowReminder);
    }

    // Declared before contentsFolder because members are built in declaration order and the
    // override reads contents.path().
    QTemporaryDir contents;
    testsupport::ContentsFolderOverride contentsFolder{contents.path()};
    testsupport::RecordingUi ui;
};

} // namespace

TEST_F(AppWithBundle, EachHelpHandlerOpensItsAddressAndReturnsFalse)
{
    ASSERT_NE(App::instance(), nullptr);
    expectFlagsUntouched();

    EXPECT_FALSE(app()._HelpKestriVanOnline_Action());
    EXPECT_FALSE(app()._HelpHowToDonate_Action());
    EXPECT_FALSE(app()._HelpSubmitAQuestion_Action());

    // The list follows the order of the calls: the site's root, donate.html on the same host, then
    // a mailto address for questions.
    EXPECT_EQ(ui.openedUrls, (QStringList{"http://127.0.0.1:8765/", "http://127.0.0.1:8765/donate.html",
                                          "mailto:help@maker.example"}));
    EXPECT_TRUE(ui.messages.isEmpty());
    expectFlagsUntouched();
}

// The start-up binding makes the Help items of every window's menu bar reach the App.
TEST_F(AppWithBundle, TheHelpItemsReachTheAppThroughTheMenuBar)
{
    // The binding runs before the bar is built from the App's menu model.
    app()._ApplicationAddMenuHandlers();
    QWidget window;
    platform::MenuHandlers windowHandlers;
    QMenuBar *bar = platform::buildMenuBar(*app().menuBar(), &window, &windowHandlers);

    for (const char *name : {"HelpHowToDonate", "HelpSubmitAQuestion", "HelpKestriVanOnline"}) {
        QAction *item = bar->findChild<QAction *>(QLatin1String(name));
        ASSERT_NE(item, nullptr) << name;
        // A disabled action ignores trigger(), so this is checked before the item is triggered.
        ASSERT_TRUE(item->isEnabled()) << name;
        item->trigger();
    }

    // The trigger order differs from the first test's call order and the list follows it, which
    // ties each item to its own handler.
    EXPECT_EQ(ui.openedUrls, (QStringList{"http://127.0.0.1:8765/donate.html", "mailto:help@maker.example",
                                          "http://127.0.0.1:8765/"}));
}
