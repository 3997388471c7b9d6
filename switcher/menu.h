#pragma once

#include "platform/gui/menu.h"

#include <memory>

namespace Menu {

// The switcher's menu bar: File with Quit alone, an empty Edit and an empty Help. The switcher
// shows no window, so the bar is only its model; Quit falls to the platform.
class Menu : public platform::MenuBar {
public:
    // The implicit instance, made (and built) on first use, released at the end of the process.
    static std::shared_ptr<Menu> instance();
    static void releaseInstance();

    void Constructor();
    virtual void Untitled0(); // File, with Quit
    virtual void Untitled1(); // Edit
    virtual void Untitled2(); // Help
};

} // namespace Menu
