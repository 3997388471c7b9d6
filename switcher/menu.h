#pragma once

#include "platform/gui/menu.h"

#include <memory>

namespace Menu {

// The switcher's menu bar: File with Quit alone, an empty Edit and an empty Help. The switcher
// shows no window, so the bar is only its model; Quit falls to the platform.
class Menu : public platform::MenuBarClass<Menu> {
public:
    void Untitled0() override; // File, with Quit
    void Untitled1() override; // Edit
    void Untitled2() override; // Help
};

} // namespace Menu
