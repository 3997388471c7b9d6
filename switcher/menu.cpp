/*
 * Fills the switcher's three menus: File with its one Quit item on Cmd+Q, then Edit and Help, both
 * left empty.
 */
#include "menu.h"

using platform::makeMenuItem;
using platform::MenuItemKind;

namespace Menu {

void Menu::Untitled0()
{
    appendMenu(makeMenuItem(MenuItemKind::Menu, QStringLiteral("FileMenu"), QStringLiteral("&File")));
    // The item is filed under "FileMenu", so that menu has to be appended first.
    appendItem(QStringLiteral("FileMenu"), makeMenuItem(MenuItemKind::Quit, QStringLiteral("FileQuit"),
                                                        QStringLiteral("&Quit"), QStringLiteral("Cmd+Q")));
}

void Menu::Untitled1()
{
    appendMenu(makeMenuItem(MenuItemKind::Menu, QStringLiteral("EditMenu"), QStringLiteral("&Edit")));
}

void Menu::Untitled2()
{
    appendMenu(makeMenuItem(MenuItemKind::Menu, QStringLiteral("HelpMenu"), QStringLiteral("Help")));
}

} // namespace Menu
