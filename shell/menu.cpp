/*
 * Builds the menu bar's File, Edit and Help menus, one override each. Each menu is appended under
 * a name, and its items are then appended under that same name, so appendMenu comes first; every
 * item, separators included, carries its own name, and those names are what handlers bind to.
 * After the name come the visible title and, where given, the shortcut.
 */
#include "menu.h"

using platform::makeMenuItem;
using platform::MenuItemKind;

namespace Menu {

void Menu::Untitled0()
{
    // Close Window is Ordinary, so its action comes from whatever binds FileCloseWindow.
    appendMenu(makeMenuItem(MenuItemKind::Menu, QStringLiteral("FileMenu"), QStringLiteral("&File")));
    appendItem(QStringLiteral("FileMenu"), makeMenuItem(MenuItemKind::Ordinary, QStringLiteral("FileCloseWindow"), QStringLiteral("Close Window"), QStringLiteral("Cmd+W")));
    // Preferences here, Quit below and About in Help take their own item kinds instead of
    // Ordinary.
    appendItem(QStringLiteral("FileMenu"), makeMenuItem(MenuItemKind::Preferences, QStringLiteral("FilePreferences"), QStringLiteral("Preferences"), QStringLiteral("Cmd+,")));
    appendItem(QStringLiteral("FileMenu"), makeMenuItem(MenuItemKind::Separator, QStringLiteral("UntitledSeparator"), QStringLiteral("-")));
    appendItem(QStringLiteral("FileMenu"), makeMenuItem(MenuItemKind::Quit, QStringLiteral("FileQuit"), QStringLiteral("&Quit"), QStringLiteral("Cmd+Q")));
}

void Menu::Untitled1()
{
    appendMenu(makeMenuItem(MenuItemKind::Menu, QStringLiteral("EditMenu"), QStringLiteral("&Edit")));
    appendItem(QStringLiteral("EditMenu"), makeMenuItem(MenuItemKind::Ordinary, QStringLiteral("EditUndo"), QStringLiteral("&Undo"), QStringLiteral("Cmd+Z")));
    appendItem(QStringLiteral("EditMenu"), makeMenuItem(MenuItemKind::Separator, QStringLiteral("UntitledMenu1"), QStringLiteral("-")));
    appendItem(QStringLiteral("EditMenu"), makeMenuItem(MenuItemKind::Ordinary, QStringLiteral("EditCut"), QStringLiteral("Cu&t"), QStringLiteral("Cmd+X")));
    appendItem(QStringLiteral("EditMenu"), makeMenuItem(MenuItemKind::Ordinary, QStringLiteral("EditCopy"), QStringLiteral("&Copy"), QStringLiteral("Cmd+C")));
    appendItem(QStringLiteral("EditMenu"), makeMenuItem(MenuItemKind::Ordinary, QStringLiteral("EditPaste"), QStringLiteral("&Paste"), QStringLiteral("Cmd+V")));
    // Delete is the one Edit item with no shortcut.
    appendItem(QStringLiteral("EditMenu"), makeMenuItem(MenuItemKind::Ordinary, QStringLiteral("EditClear"), QStringLiteral("&Delete")));
    appendItem(QStringLiteral("EditMenu"), makeMenuItem(MenuItemKind::Separator, QStringLiteral("UntitledMenu0"), QStringLiteral("-")));
    appendItem(QStringLiteral("EditMenu"), makeMenuItem(MenuItemKind::Ordinary, QStringLiteral("EditSelectAll"), QStringLiteral("Select &All"), QStringLiteral("Cmd+A")));
}

void Menu::Untitled2()
{
    appendMenu(makeMenuItem(MenuItemKind::Menu, QStringLiteral("HelpMenu"), QStringLiteral("Help")));
    // HelpKestriVanOnline, HelpHowToDonate and HelpSubmitAQuestion are the names
    // App::_ApplicationAddMenuHandlers binds; renaming one here leaves its bound handler with no
    // item.
    appendItem(QStringLiteral("HelpMenu"), makeMenuItem(MenuItemKind::Ordinary, QStringLiteral("HelpKestriVanOnline"), QStringLiteral("Kestrivan Online...")));
    appendItem(QStringLiteral("HelpMenu"), makeMenuItem(MenuItemKind::Ordinary, QStringLiteral("HelpHowToDonate"), QStringLiteral("How To Donate...")));
    appendItem(QStringLiteral("HelpMenu"), makeMenuItem(MenuItemKind::Separator, QStringLiteral("UntitledSeparator0"), QStringLiteral("-")));
    appendItem(QStringLiteral("HelpMenu"), makeMenuItem(MenuItemKind::Ordinary, QStringLiteral("HelpSubmitAQuestion"), QStringLiteral("Submit A Question...")));
    appendItem(QStringLiteral("HelpMenu"), makeMenuItem(MenuItemKind::Separator, QStringLiteral("HelpC"), QStringLiteral("-")));
    appendItem(QStringLiteral("HelpMenu"), makeMenuItem(MenuItemKind::Ordinary, QStringLiteral("HelpCheckForUpdates"), QStringLiteral("Check For Updates...")));
    // About closes the Help menu, after Check For Updates and the HelpC separator.
    appendItem(QStringLiteral("HelpMenu"), makeMenuItem(MenuItemKind::About, QStringLiteral("HelpAboutTarnivel"), QStringLiteral("About Tarnivel")));
}

} // namespace Menu
