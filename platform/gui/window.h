#pragma once

#include "platform/gui/menu.h"
#include "platform/gui/picture.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QRadioButton;
class QToolBar;
class QVBoxLayout;

namespace platform {

class Window;

// The kinds of control a window's table can hold.
enum class ControlKind {
    PushButton,
    BevelButton,  // a button showing a picture
    StaticText,   // CR, LF and CR LF each end a line
    Canvas,       // draws its backdrop picture; may have a Paint handler
    CheckBox,
    RadioButton,  // the radio buttons of one container form one group
    PopupMenu,
    TextField,
    Separator,
    Placard,      // a raised panel; a container
    Rectangle,    // a filled rectangle; a container
    GroupBox,     // a container
    Toolbar,      // the window's toolbar, made by `create`
    Object,       // a control without appearance (the update-check socket), made by `create`
};

enum class FontKind { System, SmallSystem };

// Control options, or-ed together.
enum ControlFlag : unsigned {
    Bold = 1u << 0,
    MultiLine = 1u << 1,
    Disabled = 1u << 2,
    DefaultButton = 1u << 3, // Return presses it
    CancelButton = 1u << 4,  // Escape presses it
    NoFocus = 1u << 5,
    SmallFont = 1u << 6,
};

// One event of a control bound to a handler of the window, by the handler's name. Handlers are
// the window's slots (or Q_INVOKABLE methods): Action, Change, TextChange, LostFocus and Open take
// no argument; a canvas's Paint handler takes a QPainter*; an Object's or Toolbar's events are its
// own signals of the same name, connected to a handler with the same arguments.
struct EventBinding {
    QString event;   // "Action", "Change", "TextChange", "LostFocus", "Open", "Paint", "Finished", ...
    QString handler; // e.g. "PushButton1_Action"
};

using PictureSource = std::function<QPixmap()>;

// A named picture as a row's picture: what the canvas or button shows (its mask as
// transparency), or nothing when the picture cannot be read.
PictureSource pictureSource(PicturePtr (*namedPicture)());
using ControlFactory = std::function<QObject *(Window *)>;

// One row of a window's control table. Positions are pixels of the content area, origin top
// left, in window coordinates (also inside containers), at the moment the control is made.
struct ControlSpec {
    ControlKind kind = ControlKind::StaticText;
    QString name;
    QString container;         // empty: the window itself
    QRect frame;               // left, top, width, height
    QString text;              // caption or text
    PictureSource picture;     // a canvas's backdrop or a bevel button's icon
    int value = 0;             // check box and radio: 1 is on; pop-up: the row index
    int tab = 0;               // tab index within its container
    unsigned flags = 0;
    int fontSize = 0;          // pixels (a Mac point is a pixel); 0: 13, or 11 with SmallFont
    int maxLength = 0;         // text fields: at most so many characters typed (0: no limit)
    QString digitsOnly;        // text fields: a mask such as "##" allows digits only
    QColor fill;               // rectangles
    QColor border;             // rectangles
    int borderWidth = 0;       // rectangles
    QList<EventBinding> events;
    ControlFactory create;     // Toolbar and Object kinds
};

// The rows moved by offset: a panel's rows, given where they stand while the panel is shown,
// placed where the panel starts.
QList<ControlSpec> placedAt(QList<ControlSpec> rows, QPoint offset);

// Where a window whose frame stands at `frame` goes so that the screen area `area` holds it: as
// far up (and left) as it reaches below (or right of) the area, but never above the area's top (or
// left of its left) for that; a window that fits, or that already starts above or left of the
// area, is not moved down or right.
QPoint keptInside(const QRect &frame, const QRect &area);

// A window's own properties.
struct WindowSpec {
    QString title;
    int width = 0;
    int height = 0;
    int placement = 0;      // 0: the platform's default place; 2: centred on the main screen
    int frame = 0;          // 0: document window; 1: movable modal window
    bool resizable = false;
    bool closeBox = true;
    bool minimizeBox = true;
    bool zoomBox = true;    // shown on resizable windows only
    bool visible = true;    // shows as soon as it is made
    bool menuBarVisible = false;
    QColor backColor;       // invalid: the platform's
};

// A window built from its control table. A subclass gives its own properties in Layout() and
// its controls in _CreateControls0/_CreateControls1, handlers as slots named in the table.
// Use Window::make<T>() (through the subclass's implicit-instance accessor) to build one:
// Layout, CreateControls, each control's Open, then the window's Open, then show.
class Window : public QWidget {
    Q_OBJECT
public:
    explicit Window(QWidget *parent = nullptr);
    ~Window() override;

    template<class W>
    static W *make()
    {
        auto *window = new W;
        window->build();
        return window;
    }

    // The one open window of a class, else a new one.
    template<class W>
    static W *implicitInstance(QPointer<W> &slot)
    {
        if (!slot)
            slot = make<W>();
        return slot;
    }

    // Controls by name.
    QWidget *control(const QString &name) const;
    QObject *object(const QString &name) const;
    template<class T>
    T *controlAs(const QString &name) const { return qobject_cast<T *>(object(name)); }
    QCheckBox *checkBox(const QString &name) const;
    QRadioButton *radioButton(const QString &name) const;
    QComboBox *popupMenu(const QString &name) const;
    QLineEdit *textField(const QString &name) const;
    QLabel *staticText(const QString &name) const;
    QPushButton *pushButton(const QString &name) const;
    QToolBar *toolbar() const { return m_toolbar; }
    QMenuBar *menuBar() const { return m_menuBar; }
    const ControlSpec *specOf(const QString &name) const;
    QStringList controlNames() const; // in creation order

    // Every event binding of the control table that cannot reach its handler (none by that name,
    // or not with the arguments its event passes), as "control.event -> handler: why"; recorded
    // as the controls are made, so a test sees it without raising the event.
    const QStringList &bindingFaults() const { return m_bindingFaults; }

    // A check box's or radio button's value; setting it raises its Action handler as a click does.
    bool value(const QString &name) const;
    void setValue(const QString &name, bool on);

    // Moves a control to a window position; a container takes its controls along.
    void moveControl(const QString &name, int left, int top);
    QPoint controlPosition(const QString &name) const;

    // Shows the window modally: returns when it has closed. Where someone other than the person
    // answers it (a session that ends, the window destroyed from outside), its default button is
    // pressed, as Return would.
    void showModal();

    // The window's Close steps (its Close event, then `closed`), once, without asking the window
    // system for anything: closing on the screen runs them, and so does an end of the program in
    // which the window cannot be closed there (its display is gone). What the window shows is in
    // its controls already.
    void runCloseSteps();
    // Whether the Close steps have begun.
    bool isClosing() const { return m_closing; }
    // Whether the window's Open event has begun and its Close steps have not: a window that a
    // session's end must close, also while its Open event still runs (it may be waiting on a
    // question) and before it shows.
    bool isOpen() const { return m_opened && !m_closing; }

    QWidget *contentArea() const { return m_content; }
    MenuHandlers &menuHandlers() { return m_menuHandlers; }
    const WindowSpec &windowSpec() const { return m_windowSpec; }

signals:
    void closed();

protected:
    // Build steps, in the order they run.
    virtual WindowSpec Layout() = 0;
    virtual void CreateControls();
    virtual void _CreateControls0() {}
    virtual void _CreateControls1() {}
    virtual void Event_Open() {}
    virtual void Event_Close() {}
    // Binds the window's own menu handlers; called once, before the window's menu bar is made.
    virtual void AddMenuHandlers() {}

    // Makes one control from its row (used by _CreateControls0/1).
    void addControl(const ControlSpec &row);
    void addControls(const QList<ControlSpec> &specs);

    // Shows `menuBar` at the top of this window; items run this window's handlers first.
    // A window whose layout asks for the menu bar gets the application's on its own.
    void setMenuModel(const MenuBar *menuBar);

    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Once the display is gone a window is not shown: Qt would make it on a dead connection.
    void setVisible(bool visible) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Control {
        ControlSpec row;
        QObject *object = nullptr;
        QWidget *widget = nullptr;
    };

    void build();
    // Moves the window up and left into its screen's available area, where it would reach below
    // or right of it: as a Mac's window server does, so that its buttons stay within reach.
    void keepOnScreen();
    QWidget *makeWidget(const ControlSpec &row);
    void bindEvents(Control &control);
    void requireHandler(const QString &controlName, const EventBinding &binding, const char *arguments);
    void recordBindingFault(const QString &controlName, const EventBinding &binding, const QString &why);
    void invokeHandler(const QString &handler);
    void applyTabOrder();
    QList<int> tabKey(const QString &name) const;
    bool isInside(const QString &name, const QString &container) const;
    QButtonGroup *radioGroup(const QString &container);
    // Clicks the enabled push button with this flag; false when there is none.
    bool pressButton(unsigned flag);

    WindowSpec m_windowSpec;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_content = nullptr;
    QToolBar *m_toolbar = nullptr;
    QMenuBar *m_menuBar = nullptr;
    QList<Control> m_controls;
    QHash<QString, int> m_index;
    QHash<QString, QButtonGroup *> m_radioGroups;
    MenuHandlers m_menuHandlers;
    QStringList m_bindingFaults;
    bool m_opened = false;
    bool m_closing = false;
};

// Raises a window above the others, where there is a display: offscreen there is nothing to
// raise, and Qt would say so on standard error.
void raiseWindow(QWidget *window);

// When TARNIVEL_TRACE_WINDOWS is set, writes "window: <className>" to standard error as the
// window is made, so tests that run a program as a process can tell which window it showed.
void announceShown(QWidget *window, const QString &className);

} // namespace platform
