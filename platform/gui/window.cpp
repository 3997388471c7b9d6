/*
 * Builds windows from a table of control rows. build() reads Layout(), makes each row's control (a
 * Qt widget on the content area, a toolbar above it, or an object from the row's factory), and
 * wires each event binding to a handler slot found by name through the meta-object system. It then
 * sets the tab order, runs the Open handlers and shows the window. Controls stay in m_controls in
 * row order, and m_index maps each name to its position; every lookup, tabKey and moveControl goes
 * through that index. Closing runs Event_Close and emits closed once, guarded by m_closing, and
 * showModal waits on that signal.
 */
#include "window.h"

#include "platform/gui/application.h"
#include "platform/gui/display.h"
#include "platform/gui/question.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMetaMethod>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSignalBlocker>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace platform {

namespace {

// A canvas draws its backdrop at its top left, then lets its Paint handler draw.
class Canvas : public QWidget {
public:
    using QWidget::QWidget;
    // Drawn unscaled at the canvas's top left; a null pixmap draws nothing.
    QPixmap backdrop;
    // Set by bindEvents for a Paint binding; while empty, the canvas shows only its backdrop.
    std::function<void(QPainter *)> paintHandler;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (!backdrop.isNull())
            painter.drawPixmap(0, 0, backdrop);
        if (paintHandler)
            paintHandler(&painter);
    }
};

// Size precedence: a fontSize above 0 wins, else the SmallFont flag gives 11 px, else 13 px; e.g.
// fontSize 0 with SmallFont gives 11.
QFont fontFor(const ControlSpec &row)
{
    // The window tables were laid out for a narrower system font than DejaVu Sans: its
    // condensed face keeps every caption inside its control at the same height.
    QFont font = QApplication::font();
    // The plain face is the fallback where the condensed one is not installed.
    font.setFamilies({QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(row.fontSize > 0 ? row.fontSize : (row.flags & SmallFont) ? 11 : 13);
    font.setBold(row.flags & Bold);
    return font;
}

// Texts written for the Mac end their lines with CR, which Qt's text layout does not break at.
QString withLineFeeds(QString text)
{
    // CRLF goes first so each pair becomes one line feed; the other order would turn "a\r\nb" into
    // "a\n\nb".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

Qt::WindowFlags windowFlagsFor(const WindowSpec &window)
{
    // Frame code 1 makes a dialog, any other code a window. CustomizeWindowHint means only the
    // buttons added below appear.
    Qt::WindowFlags flags = (window.frame == 1 ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint
        | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    if (window.closeBox)
        flags |= Qt::WindowCloseButtonHint;
    if (window.minimizeBox)
        flags |= Qt::WindowMinimizeButtonHint;
    // Zooming a window of fixed size would change nothing, so it gets no zoom box.
    if (window.zoomBox && window.resizable)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

bool isContainer(ControlKind kind)
{
    // Containers never take focus; their children carry the focus.
    return kind == ControlKind::Placard || kind == ControlKind::Rectangle || kind == ControlKind::GroupBox;
}

// What a text field lets the user type or paste (empty: anything). The limits are a validator's,
// not QLineEdit's maximum length: that would also cut a text set in code, such as a stored value
// the window must see whole to judge it.
QString typedTextPattern(const ControlSpec &row)
{
    // Only digitsOnly's length is used, never its characters. E.g. maxLength 5 with a
    // three-character digitsOnly gives "\d{0,3}"; maxLength 0 with an empty digitsOnly gives an
    // empty pattern and no validator.
    int length = row.maxLength;
    if (!row.digitsOnly.isEmpty())
        length = length > 0 ? std::min(length, int(row.digitsOnly.size())) : int(row.digitsOnly.size());
    if (length <= 0)
        return {};
    // (?s) lets a pasted line break count as a character instead of failing the match.
    return (row.digitsOnly.isEmpty() ? QStringLiteral("(?s).{0,%1}") : QStringLiteral("\\d{0,%1}")).arg(length);
}

} // namespace

Window::Window(QWidget *parent)
    : QWidget(parent)
{
    // Closing therefore deletes the window. m_content sits in a margin-free layout so a toolbar
    // and a menu bar can be stacked above it.
    setAttribute(Qt::WA_DeleteOnClose);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("contentArea"));
    m_layout->addWidget(m_content);
}

Window::~Window() = default;

void Window::build()
{
    m_windowSpec = Layout();
    setWindowTitle(m_windowSpec.title);
    // Controls are placed absolutely inside m_content, so its fixed size sets the window's size
    // through the layout.
    m_content->setFixedSize(m_windowSpec.width, m_windowSpec.height);
    if (m_windowSpec.backColor.isValid()) {
        QPalette palette = m_content->palette();
        palette.setColor(QPalette::Window, m_windowSpec.backColor);
        m_content->setPalette(palette);
        m_content->setAutoFillBackground(true);
    }
    // The flags are set before the window first shows.
    setWindowFlags(windowFlagsFor(m_windowSpec));
    if (m_windowSpec.frame == 1)
        setWindowModality(Qt::ApplicationModal);
    // Without this, the window could be stretched beyond its fixed content area.
    if (!m_windowSpec.resizable)
        m_layout->setSizeConstraint(QLayout::SetFixedSize);

    // Controls are made first because the tab order, the menu handlers and the Open loop all read
    // m_controls.
    CreateControls();
    applyTabOrder();
    if (m_windowSpec.menuBarVisible) {
        AddMenuHandlers();
        if (const Application *app = Application::instance())
            setMenuModel(app->menuBar());
    }

    // Each control's Open runs before the window's. What an Open handler does to its own
    // control (filling a pop-up menu) is its starting state, not a change.
    for (const Control &control : std::as_const(m_controls)) {
        for (const EventBinding &binding : control.row.events) {
            if (binding.event == QLatin1String("Open")) {
                // Blocks signals from that one control only, until the end of this block, so its
                // Change or Action handler does not run while Open fills it.
                const QSignalBlocker quiet(control.object);
                invokeHandler(binding.handler);
            }
        }
    }
    // Placed before its Open event, which may move it to where the user left it.
    adjustSize();
    // Placement 2 centres the window on the primary screen's free area; e.g. 1920x1040 at 0,0 has
    // centre (959,519), and a 400x300 window goes to (759,369).
    if (m_windowSpec.placement == 2) {
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
    }
    announceShown(this, QString::fromLatin1(metaObject()->className()));
    m_opened = true;
    Event_Open();
    // Where the Open event left it, unless that is partly off the screen; once more as it shows,
    // when the platform may have told the frame around it.
    keepOnScreen();
    // An Open handler may already have closed the window; it is then not shown.
    if (m_windowSpec.visible && !m_closing) {
        show();
        keepOnScreen();
    }
}

// Only the far edge is pulled back into the area, and never past the area's start. E.g. x 1800,
// width 300 in an area 0..1920: the overflow is 180, so x becomes 1620. A frame 2000 wide at x 100
// goes to 0 and still overflows at the right. A start before the area with no overflow is returned
// unchanged.
QPoint keptInside(const QRect &frame, const QRect &area)
{
    const auto pulledBack = [](int start, int length, int areaStart, int areaLength) {
        const int overflow = start + length - (areaStart + areaLength);
        if (overflow <= 0)
            return start;
        return std::max(start - overflow, std::min(start, areaStart));
    };
    return {pulledBack(frame.x(), frame.width(), area.x(), area.width()),
            pulledBack(frame.y(), frame.height(), area.y(), area.height())};
}

void Window::keepOnScreen()
{
    // The frame as far as it is known: before the window first shows, Qt knows none.
    const QRect frame = frameGeometry();
    // The screen under the frame's centre, else the primary screen; with no screen at all the
    // window stays where it is.
    const QScreen *screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QPoint place = keptInside(frame, screen->availableGeometry());
    if (place != frame.topLeft())
        move(place);
}

void Window::CreateControls()
{
    // Rows are appended in this order, which sets each control's index and so its place in the tab
    // order.
    _CreateControls0();
    _CreateControls1();
}

void Window::addControls(const QList<ControlSpec> &specs)
{
    for (const ControlSpec &row : specs)
        addControl(row);
}

void Window::addControl(const ControlSpec &row)
{
    Control control;
    control.row = row;
    if (row.kind == ControlKind::Object) {
        // The factory may return null; the row still gets an index, but has no object.
        control.object = row.create ? row.create(this) : nullptr;
        // The window owns what its rows make, unless the factory gave it another owner.
        if (control.object && !control.object->parent())
            control.object->setParent(this);
    } else if (row.kind == ControlKind::Toolbar) {
        auto *bar = row.create ? qobject_cast<QToolBar *>(row.create(this)) : new QToolBar(this);
        m_toolbar = bar;
        // The toolbar goes directly above the content area, below any menu bar.
        m_layout->insertWidget(m_layout->indexOf(m_content), bar);
        control.object = control.widget = bar;
    } else {
        control.widget = makeWidget(row);
        control.object = control.widget;
    }
    if (control.object)
        control.object->setObjectName(row.name);
    // The size before appending is the new row's position. A duplicate name overwrites the entry,
    // so lookups by that name find the later row.
    m_index.insert(row.name, int(m_controls.size()));
    m_controls.append(control);
    // Binds the stored copy, whose widget and object are already set.
    bindEvents(m_controls.last());
}

QWidget *Window::makeWidget(const ControlSpec &row)
{
    // Every widget is a child of m_content, placed by row.frame and not by a layout.
    QWidget *widget = nullptr;
    switch (row.kind) {
    case ControlKind::PushButton: {
        auto *button = new QPushButton(row.text, m_content);
        // Not auto-default, so a focused button does not take Return; keyPressEvent turns Return
        // into a press of the DefaultButton row.
        button->setAutoDefault(false);
        button->setDefault(row.flags & DefaultButton);
        widget = button;
        break;
    }
    case ControlKind::BevelButton: {
        auto *button = new QPushButton(row.text, m_content);
        button->setAutoDefault(false);
        if (row.picture) {
            const QPixmap icon = row.picture();
            if (!icon.isNull()) {
                button->setIcon(icon);
                // The icon is shown at the picture's own size, unscaled.
                button->setIconSize(icon.size());
            }
        }
        widget = button;
        break;
    }
    case ControlKind::StaticText: {
        auto *label = new QLabel(withLineFeeds(row.text), m_content);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(row.flags & MultiLine);
        // Plain text, so markup characters in a caption appear as typed.
        label->setTextFormat(Qt::PlainText);
        // A text may overlap the control below it (its frame is taller than its lines); the
        // click belongs to that control.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        widget = label;
        break;
    }
    case ControlKind::Canvas: {
        auto *canvas = new Canvas(m_content);
        if (row.picture)
            canvas->backdrop = row.picture();
        widget = canvas;
        break;
    }
    case ControlKind::CheckBox: {
        auto *box = new QCheckBox(row.text, m_content);
        box->setChecked(row.value != 0);
        widget = box;
        break;
    }
    case ControlKind::RadioButton: {
        auto *radio = new QRadioButton(row.text, m_content);
        // Exclusivity comes from one QButtonGroup per container name, so radios in different
        // containers stay independent. Rows with no container all share the group keyed by the
        // empty name.
        radio->setAutoExclusive(false);
        radioGroup(row.container)->addButton(radio);
        // Checked after joining the group: if two rows of one group start on, the later one wins.
        // No handler runs yet, because events are bound after the widget is made.
        radio->setChecked(row.value != 0);
        widget = radio;
        break;
    }
    case ControlKind::PopupMenu: {
        auto *popup = new QComboBox(m_content);
        widget = popup;
        break;
    }
    case ControlKind::TextField: {
        auto *field = new QLineEdit(row.text, m_content);
        if (const QString pattern = typedTextPattern(row); !pattern.isEmpty())
            field->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), field));
        field->setAlignment(Qt::AlignRight);
        // The filter lets eventFilter report LostFocus for text fields.
        field->installEventFilter(this);
        widget = field;
        break;
    }
    case ControlKind::Separator: {
        auto *line = new QFrame(m_content);
        // Orientation comes from the frame's shape; a square frame gives a horizontal line.
        line->setFrameShape(row.frame.width() >= row.frame.height() ? QFrame::HLine : QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        widget = line;
        break;
    }
    case ControlKind::Placard: {
        auto *panel = new QFrame(m_content);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Raised);
        widget = panel;
        break;
    }
    case ControlKind::Rectangle: {
        auto *rect = new QFrame(m_content);
        // The object-name selector keeps the style on this frame, not on widgets inside it. The
        // border colour is used only when borderWidth is above 0.
        QString style = QStringLiteral("QFrame#%1 {").arg(row.name);
        if (row.fill.isValid())
            style += QStringLiteral(" background-color: %1;").arg(row.fill.name());
        if (row.borderWidth > 0)
            style += QStringLiteral(" border: %1px solid %2;").arg(row.borderWidth).arg(row.border.name());
        else
            style += QStringLiteral(" border: none;");
        rect->setStyleSheet(style + QStringLiteral(" }"));
        widget = rect;
        break;
    }
    case ControlKind::GroupBox:
        widget = new QGroupBox(row.text, m_content);
        break;
    case ControlKind::Toolbar:
    case ControlKind::Object:
        break;
    }

    widget->setObjectName(row.name);
    widget->setGeometry(row.frame);
    widget->setFont(fontFor(row));
    widget->setEnabled(!(row.flags & Disabled));
    if (row.flags & NoFocus || row.kind == ControlKind::Canvas || row.kind == ControlKind::StaticText
        || row.kind == ControlKind::Separator || isContainer(row.kind))
        widget->setFocusPolicy(Qt::NoFocus);
    else
        widget->setFocusPolicy(Qt::StrongFocus);
    widget->show();
    return widget;
}

QButtonGroup *Window::radioGroup(const QString &container)
{
    // The reference into the map default-inserts a null entry, which is filled on first use; the
    // window owns the group.
    QButtonGroup *&group = m_radioGroups[container];
    if (!group) {
        group = new QButtonGroup(this);
        group->setExclusive(true);
    }
    return group;
}

void Window::bindEvents(Control &control)
{
    // Each binding is matched to a known signal, deferred (Open, LostFocus), or tried against the
    // control's own signals. A missing handler is only recorded; the connection is still made, and
    // invokeHandler warns when it fires.
    for (const EventBinding &binding : control.row.events) {
        const QString handler = binding.handler;
        const QString &event = binding.event;
        if (event == QLatin1String("Open")) {
            requireHandler(control.row.name, binding, "()");
            continue; // run after every control is made
        }
        if (event == QLatin1String("Action")) {
            if (auto *check = qobject_cast<QCheckBox *>(control.object)) {
                requireHandler(control.row.name, binding, "()");
                // toggled fires for a change made in code as well as for a click.
                connect(check, &QCheckBox::toggled, this, [this, handler] { invokeHandler(handler); });
                continue;
            }
            if (auto *radio = qobject_cast<QRadioButton *>(control.object)) {
                requireHandler(control.row.name, binding, "()");
                // A radio button acts when it is turned on, by a click or in code.
                connect(radio, &QRadioButton::toggled, this, [this, handler](bool on) {
                    if (on)
                        invokeHandler(handler);
                });
                continue;
            }
            if (auto *button = qobject_cast<QPushButton *>(control.object)) {
                requireHandler(control.row.name, binding, "()");
                connect(button, &QPushButton::clicked, this, [this, handler] { invokeHandler(handler); });
                continue;
            }
        }
        if (event == QLatin1String("Change")) {
            if (auto *popup = qobject_cast<QComboBox *>(control.object)) {
                requireHandler(control.row.name, binding, "()");
                // Fires for changes made in code too, except while the Open loop blocks the
                // control's signals.
                connect(popup, &QComboBox::currentIndexChanged, this, [this, handler] { invokeHandler(handler); });
                continue;
            }
        }
        if (event == QLatin1String("TextChange")) {
            if (auto *field = qobject_cast<QLineEdit *>(control.object)) {
                requireHandler(control.row.name, binding, "()");
                connect(field, &QLineEdit::textChanged, this, [this, handler] { invokeHandler(handler); });
                continue;
            }
        }
        if (event == QLatin1String("LostFocus")) {
            requireHandler(control.row.name, binding, "()");
            continue; // see eventFilter
        }
        if (event == QLatin1String("Paint")) {
            if (auto *canvas = dynamic_cast<Canvas *>(control.widget)) {
                requireHandler(control.row.name, binding, "(QPainter*)");
                // The Latin-1 name lives inside the lambda. The handler must be a slot or
                // invokable that takes one QPainter*.
                const QByteArray name = handler.toLatin1();
                canvas->paintHandler = [this, name](QPainter *painter) {
                    QMetaObject::invokeMethod(this, name.constData(), Qt::DirectConnection, Q_ARG(QPainter *, painter));
                };
                continue;
            }
        }
        // Any other event is the control's own signal of that name, connected to the handler
        // slot that takes the same arguments.
        bool connected = false;
        if (control.object) {
            const QMetaObject *source = control.object->metaObject();
            // Each overload of a signal with that name is tried. Its signature has the signal name
            // swapped for the handler's, e.g. valueChanged(int) with handler onValue gives
            // onValue(int). Every overload with a matching slot gets connected.
            for (int i = 0; i < source->methodCount(); ++i) {
                const QMetaMethod signal = source->method(i);
                if (signal.methodType() != QMetaMethod::Signal || QString::fromLatin1(signal.name()) != event)
                    continue;
                QByteArray slotSignature = signal.methodSignature();
                slotSignature.replace(0, signal.name().size(), handler.toLatin1());
                // metaObject() is the concrete window class's, so its own handler slots are found.
                const int slotIndex = metaObject()->indexOfMethod(slotSignature.constData());
                if (slotIndex >= 0) {
                    QMetaObject::connect(control.object, i, this, slotIndex);
                    connected = true;
                }
            }
        }
        if (!connected)
            recordBindingFault(control.row.name, binding,
                               control.object ? QStringLiteral("no handler with the arguments of its signal, or no such event")
                                              : QStringLiteral("no control was made"));
    }
}

void Window::requireHandler(const QString &controlName, const EventBinding &binding, const char *arguments)
{
    // The handler must be a Window slot or invokable with exactly these arguments; "()" means
    // none.
    const QByteArray signature = binding.handler.toLatin1() + arguments;
    if (metaObject()->indexOfMethod(signature.constData()) < 0)
        recordBindingFault(controlName, binding, QStringLiteral("no handler ") + QString::fromLatin1(signature));
}

void Window::recordBindingFault(const QString &controlName, const EventBinding &binding, const QString &why)
{
    const QString fault = controlName + QLatin1Char('.') + binding.event + QStringLiteral(" -> ") + binding.handler
        + QStringLiteral(": ") + why;
    // Faults are both printed and kept in m_bindingFaults.
    qWarning("%s: %s", metaObject()->className(), qPrintable(fault));
    m_bindingFaults << fault;
}

void Window::invokeHandler(const QString &handler)
{
    // Direct connection: the handler runs now, on this thread, before the caller continues.
    if (!QMetaObject::invokeMethod(this, handler.toLatin1().constData(), Qt::DirectConnection))
        qWarning("No handler %s", qPrintable(handler));
}

bool Window::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        const int at = m_index.value(watched->objectName(), -1);
        // The object must match as well as the name, so another widget with the same object name
        // is ignored.
        if (at >= 0 && m_controls[at].object == watched) {
            for (const EventBinding &binding : m_controls[at].row.events) {
                if (binding.event == QLatin1String("LostFocus"))
                    invokeHandler(binding.handler);
            }
        }
    }
    // The event is always passed on, so the field still loses focus normally.
    return QWidget::eventFilter(watched, event);
}

QList<int> Window::tabKey(const QString &name) const
{
    // The key is each container's (tab, index) pair from the outermost one down, then the
    // control's own. E.g. "ok" (tab 2, index 7) in group "g" (tab 1, index 3) gives [1,3,2,7].
    // Keys compare element by element, so a container's children sort together at the container's
    // place.
    const int at = m_index.value(name, -1);
    if (at < 0)
        return {};
    const ControlSpec &row = m_controls[at].row;
    QList<int> key = row.container.isEmpty() ? QList<int>() : tabKey(row.container);
    key << row.tab << at;
    return key;
}

void Window::applyTabOrder()
{
    QList<int> focusable;
    for (int i = 0; i < m_controls.size(); ++i) {
        // Only focusable widgets take part; the toolbar keeps Qt's own focus handling.
        if (m_controls[i].widget && m_controls[i].widget->focusPolicy() != Qt::NoFocus
            && m_controls[i].widget != m_toolbar)
            focusable << i;
    }
    std::stable_sort(focusable.begin(), focusable.end(), [this](int a, int b) {
        return tabKey(m_controls[a].row.name) < tabKey(m_controls[b].row.name);
    });
    // Each control follows the previous one in the chain.
    for (int i = 1; i < focusable.size(); ++i)
        QWidget::setTabOrder(m_controls[focusable[i - 1]].widget, m_controls[focusable[i]].widget);
}

QObject *Window::object(const QString &name) const
{
    const int at = m_index.value(name, -1);
    return at < 0 ? nullptr : m_controls[at].object;
}

QWidget *Window::control(const QString &name) const
{
    const int at = m_index.value(name, -1);
    return at < 0 ? nullptr : m_controls[at].widget;
}

const ControlSpec *Window::specOf(const QString &name) const
{
    const int at = m_index.value(name, -1);
    return at < 0 ? nullptr : &m_controls[at].row;
}

QStringList Window::controlNames() const
{
    QStringList names;
    for (const Control &control : m_controls)
        names << control.row.name;
    return names;
}

QCheckBox *Window::checkBox(const QString &name) const { return qobject_cast<QCheckBox *>(object(name)); }
QRadioButton *Window::radioButton(const QString &name) const { return qobject_cast<QRadioButton *>(object(name)); }
QComboBox *Window::popupMenu(const QString &name) const { return qobject_cast<QComboBox *>(object(name)); }
QLineEdit *Window::textField(const QString &name) const { return qobject_cast<QLineEdit *>(object(name)); }
QLabel *Window::staticText(const QString &name) const { return qobject_cast<QLabel *>(object(name)); }
QPushButton *Window::pushButton(const QString &name) const { return qobject_cast<QPushButton *>(object(name)); }

bool Window::value(const QString &name) const
{
    // False when the name is unknown or not a button.
    auto *button = qobject_cast<QAbstractButton *>(object(name));
    return button && button->isChecked();
}

void Window::setValue(const QString &name, bool on)
{
    if (auto *button = qobject_cast<QAbstractButton *>(object(name)))
        button->setChecked(on);
}

bool Window::isInside(const QString &name, const QString &container) const
{
    const ControlSpec *row = specOf(name);
    // Walks the whole container chain, so nesting at any depth counts; a control is not inside
    // itself.
    while (row && !row->container.isEmpty()) {
        if (row->container == container)
            return true;
        row = specOf(row->container);
    }
    return false;
}

void Window::moveControl(const QString &name, int left, int top)
{
    QWidget *widget = control(name);
    if (!widget)
        return;
    // Descendants move by the same delta; all are children of m_content, so they share its
    // coordinates. E.g. a group moved from (10,10) to (50,20) gives a delta of (40,10), and a
    // child at (20,30) goes to (60,40).
    const QPoint delta = QPoint(left, top) - widget->pos();
    widget->move(left, top);
    for (const Control &other : std::as_const(m_controls)) {
        if (other.widget && isInside(other.row.name, name))
            other.widget->move(other.widget->pos() + delta);
    }
}

QPoint Window::controlPosition(const QString &name) const
{
    const QWidget *widget = control(name);
    return widget ? widget->pos() : QPoint();
}

void Window::showModal()
{
    if (m_closing)
        return;
    Question question(this);
    question.answeredBy(this, &Window::closed);
    const bool answered = question.ask([this] {
        show();
        raiseWindow(this);
        activateWindow();
    });
    // The wait ended without closed (see Question). The default button then acts as the answer;
    // with no usable default button, the window closes.
    if (answered || m_closing)
        return;
    if (!pressButton(DefaultButton))
        close();
}

void Window::setMenuModel(const MenuBar *menuBar)
{
    if (!menuBar)
        return;
    // Replaces any earlier menu bar. A null model keeps the current one; m_menuHandlers is filled
    // by buildMenuBar.
    delete m_menuBar;
    m_menuBar = buildMenuBar(*menuBar, this, &m_menuHandlers);
    m_layout->setMenuBar(m_menuBar);
}

void Window::runCloseSteps()
{
    // m_closing makes these steps run once, whether the close comes from closeEvent or from code.
    if (m_closing)
        return;
    m_closing = true;
    Event_Close();
    emit closed();
}

void Window::setVisible(bool visible)
{
    // Showing is refused once the display connection is lost; hiding still goes through.
    if (visible && displayConnectionLost())
        return;
    QWidget::setVisible(visible);
}

void Window::closeEvent(QCloseEvent *event)
{
    runCloseSteps();
    // Always accepted; with WA_DeleteOnClose, the window is then deleted.
    event->accept();
}

bool Window::pressButton(unsigned flag)
{
    for (const Control &control : std::as_const(m_controls)) {
        // The first enabled push button in row order whose flags include the flag. click() emits
        // clicked, so its Action handler runs. False when none qualifies.
        if ((control.row.flags & flag) && control.widget && control.widget->isEnabled()) {
            if (auto *button = qobject_cast<QPushButton *>(control.widget)) {
                button->click();
                return true;
            }
        }
    }
    return false;
}

void Window::keyPressEvent(QKeyEvent *event)
{
    // Return, Enter and Escape are consumed even when no button matches.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        pressButton(DefaultButton);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        pressButton(CancelButton);
        return;
    }
    QWidget::keyPressEvent(event);
}

QList<ControlSpec> placedAt(QList<ControlSpec> rows, QPoint offset)
{
    // Works on a copy; the caller's rows keep their frames.
    for (ControlSpec &row : rows)
        row.frame.translate(offset);
    return rows;
}

PictureSource pictureSource(PicturePtr (*namedPicture)())
{
    // Calls namedPicture each time the source is read. No picture gives a null pixmap, which
    // makeWidget treats as no icon or backdrop.
    return [namedPicture] {
        const PicturePtr picture = namedPicture();
        return picture ? picture->toPixmap() : QPixmap();
    };
}

void raiseWindow(QWidget *window)
{
    // Without a display there is nothing to raise.
    if (Application::hasDisplay())
        window->raise();
}

void announceShown(QWidget *, const QString &className)
{
    // Writes only when the variable is set and non-empty.
    if (qEnvironmentVariableIsEmpty("TARNIVEL_TRACE_WINDOWS"))
        return;
    const QByteArray line = "window: " + className.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    // Flushed so each line appears at once, even if the program ends soon after.
    std::fflush(stderr);
}

} // namespace platform

// The meta-object code lives in this file's object, so a program that makes no window does not
// link this file, nor what it draws with (the picture formats of the settings windows among them).
#include "moc_window.cpp"
