// The menu bar: its model, the QMenuBar each window shows, and binding handlers by name.
#include "app/app.h"
#include "shell/menu.h"
#include "support/qtprinters.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using platform::MenuItemKind;

namespace {

// One expected menu item: its menu's name, its own name, its caption with the & mnemonic, its
// shortcut written with Cmd+, and its kind.
struct Row {
    const char *menu;
    const char *name;
    const char *caption;
    const char *shortcut;
    MenuItemKind kind;
};

// Every item of the bar, in the model's order across all menus. Both walking tests compare item by
// item against this table, so an item added to or moved in the model must appear here at the same
// position. Separators have the caption "-" and no shortcut.
const Row expectedBar[] = {
    {"FileMenu", "FileCloseWindow", "Close Window", "Cmd+W", MenuItemKind::Ordinary},
    {"FileMenu", "FilePreferences", "Preferences", "Cmd+,", MenuItemKind::Preferences},
    {"FileMenu", "UntitledSeparator", "-", "", MenuItemKind::Separator},
    {"FileMenu", "FileQuit", "&Quit", "Cmd+Q", MenuItemKind::Quit},
    {"EditMenu", "EditUndo", "&Undo", "Cmd+Z", MenuItemKind::Ordinary},
    {"EditMenu", "UntitledMenu1", "-", "", MenuItemKind::Separator},
    {"EditMenu", "EditCut", "Cu&t", "Cmd+X", MenuItemKind::Ordinary},
    {"EditMenu", "EditCopy", "&Copy", "Cmd+C", MenuItemKind::Ordinary},
    {"EditMenu", "EditPaste", "&Paste", "Cmd+V", MenuItemKind::Ordinary},
    {"EditMenu", "EditClear", "&Delete", "", MenuItemKind::Ordinary},
    {"EditMenu", "UntitledMenu0", "-", "", MenuItemKind::Separator},
    {"EditMenu", "EditSelectAll", "Select &All", "Cmd+A", MenuItemKind::Ordinary},
    {"HelpMenu", "HelpKestriVanOnline", "Kestrivan Online...", "", MenuItemKind::Ordinary},
    {"HelpMenu", "HelpHowToDonate", "How To Donate...", "", MenuItemKind::Ordinary},
    {"HelpMenu", "UntitledSeparator0", "-", "", MenuItemKind::Separator},
    {"HelpMenu", "HelpSubmitAQuestion", "Submit A Question...", "", MenuItemKind::Ordinary},
    {"HelpMenu", "HelpC", "-", "", MenuItemKind::Separator},
    {"HelpMenu", "HelpCheckForUpdates", "Check For Updates...", "", MenuItemKind::Ordinary},
    {"HelpMenu", "HelpAboutTarnivel", "About Tarnivel", "", MenuItemKind::About},
};

// A window showing the bar, with its own handlers, as a settings window has.
class MenuWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.setObjectName(QStringLiteral("window"));
        auto *layout = new QVBoxLayout(&window);
        // The bar is built from the shared model, with the fixture's handlers as this window's
        // own; the application-wide handlers stay separate.
        bar = platform::buildMenuBar(*Menu::Menu::instance(), &window, &handlers);
        // Set as the layout's menu bar, the bar sits above the text field rather than among the
        // layout's widgets.
        layout->setMenuBar(bar);
        field = new QLineEdit(&window);
        layout->addWidget(field);
    }
    // findChild searches every level below the bar, so items inside its menus are found by object
    // name; a name not present gives null.
    QAction *action(const QString &name) const { return bar->findChild<QAction *>(name); }

    QWidget window;
    platform::MenuHandlers handlers;
    QMenuBar *bar = nullptr;
    QLineEdit *field = nullptr;
};

} // namespace

TEST(MenuBar, HoldsEveryMenuAndItemInOrder)
{
    const auto &menus = Menu::Menu::instance()->menus();
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(menus[0]->name, QStringLiteral("FileMenu"));
    EXPECT_EQ(menus[0]->caption, QStringLiteral("&File"));
    EXPECT_EQ(menus[1]->name, QStringLiteral("EditMenu"));
    EXPECT_EQ(menus[1]->caption, QStringLiteral("&Edit"));
    EXPECT_EQ(menus[2]->name, QStringLiteral("HelpMenu"));
    EXPECT_EQ(menus[2]->caption, QStringLiteral("Help"));

    // The row counts across all menus. ASSERT_LT stops the test before the table is read past its
    // end when the model has extra items, and the check after the loop catches a model with too
    // few.
    size_t row = 0;
    for (const auto &menu : menus) {
        EXPECT_EQ(menu->kind, MenuItemKind::Menu);
        EXPECT_TRUE(menu->shortcut.isEmpty());
        for (const auto &item : menu->children) {
            ASSERT_LT(row, std::size(expectedBar));
            const Row &expected = expectedBar[row++];
            EXPECT_EQ(menu->name, QLatin1String(expected.menu)) << expected.name;
            EXPECT_EQ(item->name, QLatin1String(expected.name));
            EXPECT_EQ(item->caption, QString::fromUtf8(expected.caption)) << expected.name;
            EXPECT_EQ(item->shortcut, QLatin1String(expected.shortcut)) << expected.name;
            EXPECT_EQ(item->kind, expected.kind) << expected.name;
            // Every item of every menu is expected to enable itself.
            EXPECT_TRUE(item->autoEnable) << expected.name;
        }
    }
    EXPECT_EQ(row, std::size(expectedBar));
}

TEST_F(MenuWindow, TheQMenuBarShowsTheModelWithRolesAndKeyEquivalents)
{
    const QList<QAction *> menus = bar->actions();
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("&File"));
    EXPECT_EQ(menus[1]->text(), QStringLiteral("&Edit"));
    EXPECT_EQ(menus[2]->text(), QStringLiteral("Help"));

    size_t row = 0;
    for (QAction *menuAction : menus) {
        for (QAction *item : menuAction->menu()->actions()) {
            ASSERT_LT(row, std::size(expectedBar));
            const Row &expected = expectedBar[row++];
            EXPECT_EQ(item->objectName(), QLatin1String(expected.name));
            // Separators have no text, shortcut or role to compare, so the loop skips past them.
            EXPECT_EQ(item->isSeparator(), expected.kind == MenuItemKind::Separator) << expected.name;
            if (item->isSeparator())
                continue;
            EXPECT_EQ(item->text(), QString::fromUtf8(expected.caption)) << expected.name;
            // "Cmd+W" becomes "Ctrl+W", which Qt maps to Command on macOS; an empty shortcut stays
            // empty and gives an empty QKeySequence.
            const QString keys = QString::fromLatin1(expected.shortcut).replace(QStringLiteral("Cmd+"), QStringLiteral("Ctrl+"));
            EXPECT_EQ(item->shortcut(), QKeySequence(keys)) << expected.name;
            // Only About, Preferences and Quit carry a role; every other kind expects NoRole.
            const QAction::MenuRole role = expected.kind == MenuItemKind::About ? QAction::AboutRole
                : expected.kind == MenuItemKind::Preferences                ? QAction::PreferencesRole
                : expected.kind == MenuItemKind::Quit                       ? QAction::QuitRole
                                                                            : QAction::NoRole;
            EXPECT_EQ(item->menuRole(), role) << expected.name;
        }
    }
    EXPECT_EQ(row, std::size(expectedBar));
    // The comma needs its own check: "Ctrl+," must parse to Control plus the comma key.
    EXPECT_EQ(action(QStringLiteral("FilePreferences"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
}

// "fileclosewindow" serves FileCloseWindow, chosen from the menu or with Command-W.
TEST_F(MenuWindow, AHandlerBoundWithAnotherCaseServesItsItem)
{
    int closes = 0;
    handlers.bind(QStringLiteral("fileclosewindow"), [&] { ++closes; return false; });

    action(QStringLiteral("FileCloseWindow"))->trigger();
    EXPECT_EQ(closes, 1);

    // The window has to be shown and active before the Control-W key press reaches the item's
    // shortcut.
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(closes, 2);

    // Binding again under yet another spelling replaces the handler rather than adding one.
    int others = 0;
    // If the second binding were added beside the first, closes would reach 3.
    handlers.bind(QStringLiteral("FILECLOSEWINDOW"), [&] { ++others; return false; });
    action(QStringLiteral("FileCloseWindow"))->trigger();
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(others, 1);
}

TEST_F(MenuWindow, TheWindowsHandlerComesBeforeTheApplications)
{
    QStringList served;
    // With no handler bound to this window, the application-wide one serves the item.
    platform::applicationMenuHandlers().bind(QStringLiteral("HelpCheckForUpdates"), [&] { served << "application"; return false; });
    action(QStringLiteral("HelpCheckForUpdates"))->trigger();
    // Once the window binds its own, the application's handler is no longer called, so served ends
    // with exactly two entries.
    handlers.bind(QStringLiteral("helpcheckforupdates"), [&] { served << "window"; return false; });
    action(QStringLiteral("HelpCheckForUpdates"))->trigger();
    EXPECT_EQ(served, (QStringList{"application", "window"}));
}

TEST_F(MenuWindow, TheEditItemsServeTheFocusedTextField)
{
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The edit items act on whatever widget has focus, so the field must hold focus before they
    // are triggered.
    field->setFocus();
    field->setText(QStringLiteral("23"));

    action(QStringLiteral("EditSelectAll"))->trigger();
    EXPECT_EQ(field->selectedText(), QStringLiteral("23"));
    // Cut empties the field and leaves "23" on the clipboard. Pasting twice then gives "2323", and
    // one undo takes back only the last paste.
    action(QStringLiteral("EditCut"))->trigger();
    EXPECT_EQ(field->text(), QString());
    action(QStringLiteral("EditPaste"))->trigger();
    action(QStringLiteral("EditPaste"))->trigger();
    EXPECT_EQ(field->text(), QStringLiteral("2323"));
    action(QStringLiteral("EditUndo"))->trigger();
    EXPECT_EQ(field->text(), QStringLiteral("23"));
}

// Quit closes the windows first (a settings window saves as it closes), then ends the loop with 0.
TEST_F(MenuWindow, QuitClosesTheWindowsAndEndsTheLoop)
{
    window.show();
    // The trigger is queued to run once exec has started the event loop, since Quit has to end a
    // running loop.
    QTimer::singleShot(0, [this] { action(QStringLiteral("FileQuit"))->trigger(); });
    QTimer guard; // ends a loop that Quit failed to end; goes with the test
    guard.setSingleShot(true);
    // 99 sets a loop ended by the guard apart from the 0 that Quit gives.
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(5000);
    EXPECT_EQ(App::instance()->exec(), 0);
    EXPECT_FALSE(window.isVisible());
}
