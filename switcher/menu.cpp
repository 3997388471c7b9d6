#include "menu.h"

using platform::makeMenuItem;
using platform::MenuItemKind;

namespace Menu {

namespace {
std::shared_ptr<Menu> implicitInstance;
}

std::shared_ptr<Menu> Menu::instance()
{
    if (!implicitInstance) {
        implicitInstance = std::make_shared<Menu>();
        implicitInstance->Constructor();
    }
    return implicitInstance;
}

void Menu::releaseInstance() { implicitInstance.reset(); }

void Menu::Constructor()
{
    Untitled0();
    Untitled1();
    Untitled2();
}

void Menu::Untitled0()
{
    appendMenu(makeMenuItem(MenuItemKind::Menu, QStringLiteral("FileMenu"), QStringLiteral("&File")));
    if (auto file = findMenu(QStringLiteral("FileMenu")))
        file->children.append(makeMenuItem(MenuItemKind::Quit, QStringLiteral("FileQuit"),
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
