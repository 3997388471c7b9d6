#pragma once

#include "platform/gui/menu.h"

#include <memory>

namespace Menu {

// The settings application's menu bar: File, Edit and Help. It does nothing itself; handlers
// elsewhere are bound to its items by name.
class Menu : public platform::MenuBarClass<Menu> {
public:
    void Untitled0() override; // File
    void Untitled1() override; // Edit
    void Untitled2() override; // Help

};

} // namespace Menu
