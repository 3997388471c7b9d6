/*
 * Checks the switcher's menu bar as built: `Menu::Menu::instance()` gives one shared menu with
 * three top-level menus, and only File holds an item, Quit. Once `App` is constructed and its menu
 * handlers are added, it reports that same menu as its menu bar, has a handler for none of the
 * checked item names, and leaves its settings properties empty. The second test builds `App`
 * itself.
 */
#include "platform/gui/menu.h"
#include "scriptwrappers/scriptwrappers.h"
#include "support/qtprinters.h"
#include "switcher/app.h"
#include "switcher/menu.h"

#include <gtest/gtest.h>

TEST(SwitcherMenu, FileWithQuitAloneThenEmptyEditAndHelp)
{
    const auto menu = Menu::Menu::instance();
    ASSERT_EQ(menu->menus().size(), 3);
    QStringList names, captions;
    for (const auto &m : menu->menus()) {
        names << m->name;
        captions << m->caption;
        EXPECT_EQ(m->kind, platform::MenuItemKind::Menu);
        EXPECT_TRUE(m->autoEnable);
        EXPECT_TRUE(m->shortcut.isEmpty());
    }
    EXPECT_EQ(names, QStringList({"FileMenu", "EditMenu", "HelpMenu"}));
    // Captions are compared exactly, so Help must carry no mnemonic ampersand while File and Edit
    // do.
    EXPECT_EQ(captions, QStringList({"&File", "&Edit", "Help"}));

    const auto &fileItems = menu->findMenu(QStringLiteral("FileMenu"))->children;
    ASSERT_EQ(fileItems.size(), 1);
    EXPECT_EQ(fileItems[0]->name, QStringLiteral("FileQuit"));
    EXPECT_EQ(fileItems[0]->caption, QStringLiteral("&Quit"));
    EXPECT_EQ(fileItems[0]->shortcut, QStringLiteral("Cmd+Q"));
    EXPECT_EQ(fileItems[0]->kind, platform::MenuItemKind::Quit);
    EXPECT_TRUE(menu->findMenu(QStringLiteral("EditMenu"))->children.isEmpty());
    EXPECT_TRUE(menu->findMenu(QStringLiteral("HelpMenu"))->children.isEmpty());
    EXPECT_EQ(Menu::Menu::instance(), menu); // one implicit instance
}

TEST(SwitcherApp, StartsWithTheMenuBarBindsNoHandlerAndEmptyProperties)
{
    int argc = 1;
    char name[] = "switcher_tests";
    char *argv[] = {name, nullptr};
    App app(argc, argv);
    // The handlers are added before the checks, so the empty registry below holds after that step,
    // not merely before it.
    app._ApplicationAddMenuHandlers();

    EXPECT_EQ(App::instance(), &app);
    EXPECT_EQ(app.menuBar(), Menu::Menu::instance().get());
    // Names that have no menu item are checked too, so a handler registered under any of them,
    // with or without an item, fails the test.
    for (const char *item : {"FileQuit", "FileMenu", "HelpMenu", "HelpKestriVanOnline", "HelpCheckForUpdates"})
        EXPECT_FALSE(platform::applicationMenuHandlers().has(QLatin1String(item))) << item;
    for (const QString *property : {&app.DestinationLocation, &app.iCalLocation, &app.closedcolour, &app.opencolour,
                                    &app.pHowToLaunch, &app.pSetDate})
        EXPECT_TRUE(property->isEmpty());
}
