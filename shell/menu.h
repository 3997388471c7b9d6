#pragma once

#include "platform/gui/menu.h"

#include <memory>

namespace Menu {

// The settings application's menu bar: File, Edit and Help. It does nothing itself; handlers
// elsewhere are bound to its items by name.
class Menu : public platform::MenuBar {
public:
    // The implicit instance, made (and built) on first use.
    static std::shared_ptr<Menu> instance();
    static void releaseInstance();

    void Constructor();
    virtual void Untitled0(); // File
    virtual void Untitled1(); // Edit
    virtual void Untitled2(); // Help

private:
    void appendItem(const QString &menuName, std::shared_ptr<platform::MenuItem> item);
};

} // namespace Menu
