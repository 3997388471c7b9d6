/*
 * Turns a menu model into a Qt menu bar for each window and routes each chosen item to code.
 * buildMenuBar makes one QAction per item and connects it to dispatchMenuItem. That dispatcher
 * tries the window's handlers first and the application-wide ones next. With no handler bound, it
 * quits for the Quit kind and otherwise applies the Edit items to a focused QLineEdit. Handlers
 * are matched by item name ignoring case, while menus are matched by exact name.
 */
#include "menu.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

namespace platform {

void MenuBar::appendMenu(std::shared_ptr<MenuItem> menu) { m_menus.append(std::move(menu)); }

std::shared_ptr<MenuItem> MenuBar::findMenu(const QString &name) const
{
    // This is a linear search, so when two menus share a name the one appended first is returned.
    for (const auto &menu : m_menus) {
        if (menu->name == name)
            return menu;
    }
    return nullptr;
}

std::shared_ptr<MenuItem> makeMenuItem(MenuItemKind kind, const QString &name,
                                       const QString &caption, const QString &shortcut)
{
    auto item = std::make_shared<MenuItem>();
    item->kind = kind;
    item->name = name;
    item->caption = caption;
    item->shortcut = shortcut;
    return item;
}

void MenuHandlers::bind(const QString &itemName, MenuHandler handler)
{
    // Binding a name again, in any letter case, replaces its handler instead of adding a second
    // entry, so each name keeps exactly one handler.
    for (auto &entry : m_handlers) {
        if (entry.first.compare(itemName, Qt::CaseInsensitive) == 0) {
            entry.second = std::move(handler);
            return;
        }
    }
    m_handlers.append({itemName, std::move(handler)});
}

bool MenuHandlers::has(const QString &itemName) const
{
    for (const auto &entry : m_handlers) {
        if (entry.first.compare(itemName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool MenuHandlers::invoke(const QString &itemName) const
{
    for (const auto &entry : m_handlers) {
        if (entry.first.compare(itemName, Qt::CaseInsensitive) == 0) {
            // A bound handler counts as serving the item whatever it returns, so the dispatcher
            // stops here even when the handler gives false.
            entry.second();
            return true;
        }
    }
    return false;
}

MenuHandlers &applicationMenuHandlers()
{
    // The instance is made on the first call and shared by every window's dispatch.
    static MenuHandlers handlers;
    return handlers;
}

namespace {
// The Edit items serve the text field that has the focus.
void editFocusedField(const QString &itemName)
{
    auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    // Only a focused QLineEdit is served; with any other widget focused, or none, the item does
    // nothing.
    if (!field)
        return;
    if (itemName == QLatin1String("EditUndo"))
        field->undo();
    else if (itemName == QLatin1String("EditCut"))
        field->cut();
    else if (itemName == QLatin1String("EditCopy"))
        field->copy();
    else if (itemName == QLatin1String("EditPaste"))
        field->paste();
    else if (itemName == QLatin1String("EditClear"))
        field->del();
    else if (itemName == QLatin1String("EditSelectAll"))
        field->selectAll();
}

QAction::MenuRole roleFor(MenuItemKind kind)
{
    switch (kind) {
    case MenuItemKind::About: return QAction::AboutRole;
    case MenuItemKind::Preferences: return QAction::PreferencesRole;
    case MenuItemKind::Quit: return QAction::QuitRole;
    // Every other kind gets NoRole, so Qt keeps the action in the menu where the model puts it.
    default: return QAction::NoRole;
    }
}
} // namespace

void dispatchMenuItem(const MenuItem &item, QWidget *window, const MenuHandlers *windowHandlers)
{
    Q_UNUSED(window);
    // For example, when "Close" is bound both for the window and for the application, only the
    // window's handler runs.
    if (windowHandlers && windowHandlers->invoke(item.name))
        return;
    if (applicationMenuHandlers().invoke(item.name))
        return;
    // This is reached only when no handler is bound to the Quit item's name.
    if (item.kind == MenuItemKind::Quit) {
        // Closing the windows first lets a settings window save, as its Close event does.
        QApplication::closeAllWindows();
        QCoreApplication::exit(0);
        return;
    }
    // Any other unhandled item ends here, and names outside the Edit set are ignored.
    editFocusedField(item.name);
}

QString shortcutToKeySequence(const QString &shortcut)
{
    QString sequence = shortcut;
    // For example, "Cmd+Shift+S" becomes "Ctrl+Shift+S", while a shortcut without "Cmd+" passes
    // through unchanged.
    sequence.replace(QLatin1String("Cmd+"), QLatin1String("Ctrl+"));
    return sequence;
}

QMenuBar *buildMenuBar(const MenuBar &model, QWidget *window, const MenuHandlers *windowHandlers)
{
    // The bar is parented to the window, which then owns it and deletes it with itself.
    auto *bar = new QMenuBar(window);
    for (const auto &menuModel : model.menus()) {
        QMenu *menu = bar->addMenu(menuModel->caption);
        menu->setObjectName(menuModel->name);
        for (const auto &itemModel : menuModel->children) {
            if (itemModel->kind == MenuItemKind::Separator) {
                // Separators also carry the item's name, so they can be found by objectName.
                menu->addSeparator()->setObjectName(itemModel->name);
                continue;
            }
            QAction *action = menu->addAction(itemModel->caption);
            action->setObjectName(itemModel->name);
            action->setMenuRole(roleFor(itemModel->kind));
            if (!itemModel->shortcut.isEmpty()) {
                action->setShortcut(QKeySequence(shortcutToKeySequence(itemModel->shortcut)));
                // With the window-wide context and the action added to the window, the shortcut
                // fires while that window is active.
                action->setShortcutContext(Qt::WindowShortcut);
                if (window)
                    window->addAction(action);
            }
            // The lambda's copy keeps the item alive for as long as the connection lasts, and the
            // connection ends when the bar is destroyed.
            std::shared_ptr<MenuItem> keep = itemModel;
            QObject::connect(action, &QAction::triggered, bar, [keep, window, windowHandlers] {
                dispatchMenuItem(*keep, window, windowHandlers);
            });
        }
    }
    return bar;
}

} // namespace platform
