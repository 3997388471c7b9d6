#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QMenuBar;
class QWidget;

namespace platform {

// Where the platform shows an item: About, Preferences and Quit belong to the application menu.
enum class MenuItemKind { Menu, Ordinary, Preferences, Quit, About, Separator };

struct MenuItem {
    QString name;
    QString caption;   // "&" marks the access key; "-" is a separator line
    QString shortcut;  // "Cmd+W" style; empty for none
    MenuItemKind kind = MenuItemKind::Ordinary;
    bool autoEnable = true;
    QList<std::shared_ptr<MenuItem>> children;
};

// The model of one menu bar: menus and their items by name. A MenuBar subclass builds itself;
// each window shows it through a QMenuBar.
class MenuBar {
public:
    virtual ~MenuBar() = default;

    void appendMenu(std::shared_ptr<MenuItem> menu);
    // The menu of that name, or nullptr (names compare byte for byte).
    std::shared_ptr<MenuItem> findMenu(const QString &name) const;
    const QList<std::shared_ptr<MenuItem>> &menus() const { return m_menus; }

private:
    QList<std::shared_ptr<MenuItem>> m_menus;
};

// The shell that each program's menu bar class shares: Constructor runs the three builders
// (File, Edit, Help) in order, as overridable operations, so each program's class runs its own.
// T is the program's class; instance() is its implicit instance, made and built on first use.
template<class T>
class MenuBarClass : public MenuBar {
public:
    static std::shared_ptr<T> instance()
    {
        std::shared_ptr<T> &slot = implicitInstance();
        if (!slot) {
            slot = std::make_shared<T>();
            slot->Constructor();
        }
        return slot;
    }
    static void releaseInstance() { implicitInstance().reset(); }

    void Constructor()
    {
        Untitled0();
        Untitled1();
        Untitled2();
    }
    virtual void Untitled0() = 0;
    virtual void Untitled1() = 0;
    virtual void Untitled2() = 0;

protected:
    // Finds the menu by name and appends the item at its end.
    void appendItem(const QString &menuName, std::shared_ptr<MenuItem> item)
    {
        if (auto menu = findMenu(menuName))
            menu->children.append(std::move(item));
    }

private:
    static std::shared_ptr<T> &implicitInstance()
    {
        static std::shared_ptr<T> slot;
        return slot;
    }
};

std::shared_ptr<MenuItem> makeMenuItem(MenuItemKind kind, const QString &name,
                                       const QString &caption, const QString &shortcut = {});

// Menu handlers, bound by item name without regard to case. A handler returns whether it
// handled the item; the system's own handlers return false, as they always have, so the
// dispatcher treats being bound as being served.
using MenuHandler = std::function<bool()>;

class MenuHandlers {
public:
    void bind(const QString &itemName, MenuHandler handler);
    bool has(const QString &itemName) const;
    // Runs the handler bound to the item; false when none is bound.
    bool invoke(const QString &itemName) const;

private:
    QList<std::pair<QString, MenuHandler>> m_handlers;
};

// Application-level handlers (bound at start-up).
MenuHandlers &applicationMenuHandlers();

// Runs the handler for an item chosen while `window` is active: the window's own handlers
// first, then the application's; the Quit kind and the Edit items fall to the platform.
void dispatchMenuItem(const MenuItem &item, QWidget *window, const MenuHandlers *windowHandlers);

// Builds the QMenuBar view of a model for one window.
QMenuBar *buildMenuBar(const MenuBar &model, QWidget *window, const MenuHandlers *windowHandlers);

// "Cmd+W" becomes the platform's Control-W.
QString shortcutToKeySequence(const QString &shortcut);

} // namespace platform
