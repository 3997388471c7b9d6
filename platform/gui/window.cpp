#include "window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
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
    QPixmap backdrop;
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

QFont fontFor(const ControlSpec &spec)
{
    // The window tables were laid out for a narrower system font than DejaVu Sans: its
    // condensed face keeps every caption inside its control at the same height.
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(spec.fontSize > 0 ? spec.fontSize : (spec.flags & SmallFont) ? 11 : 13);
    font.setBold(spec.flags & Bold);
    return font;
}

// Texts written for the Mac end their lines with CR, which Qt's text layout does not break at.
QString withLineFeeds(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

Qt::WindowFlags windowFlagsFor(const WindowSpec &spec)
{
    Qt::WindowFlags flags = (spec.frame == 1 ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint
        | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    if (spec.closeBox)
        flags |= Qt::WindowCloseButtonHint;
    if (spec.minimizeBox)
        flags |= Qt::WindowMinimizeButtonHint;
    // Zooming a window of fixed size would change nothing, so it gets no zoom box.
    if (spec.zoomBox && spec.resizable)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

bool isContainer(ControlKind kind)
{
    return kind == ControlKind::Placard || kind == ControlKind::Rectangle || kind == ControlKind::GroupBox;
}

} // namespace

Window::Window(QWidget *parent)
    : QWidget(parent)
{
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
    m_spec = Layout();
    setWindowTitle(m_spec.title);
    m_content->setFixedSize(m_spec.width, m_spec.height);
    if (m_spec.backColor.isValid()) {
        QPalette palette = m_content->palette();
        palette.setColor(QPalette::Window, m_spec.backColor);
        m_content->setPalette(palette);
        m_content->setAutoFillBackground(true);
    }
    setWindowFlags(windowFlagsFor(m_spec));
    if (m_spec.frame == 1)
        setWindowModality(Qt::ApplicationModal);
    if (!m_spec.resizable)
        m_layout->setSizeConstraint(QLayout::SetFixedSize);

    CreateControls();
    applyTabOrder();

    // Each control's Open runs before the window's. What an Open handler does to its own
    // control (filling a pop-up menu) is its starting state, not a change.
    for (const Control &control : std::as_const(m_controls)) {
        for (const EventBinding &binding : control.spec.events) {
            if (binding.event == QLatin1String("Open")) {
                const QSignalBlocker quiet(control.object);
                invokeHandler(binding.handler);
            }
        }
    }
    announceShown(this, QString::fromLatin1(metaObject()->className()));
    Event_Open();

    if (m_spec.visible && !m_closing) {
        adjustSize();
        if (m_spec.placement == 2) {
            if (const QScreen *screen = QGuiApplication::primaryScreen()) {
                const QRect area = screen->availableGeometry();
                move(area.center() - QPoint(width() / 2, height() / 2));
            }
        }
        show();
    }
}

void Window::CreateControls()
{
    _CreateControls0();
    _CreateControls1();
}

void Window::addControls(const QList<ControlSpec> &specs)
{
    for (const ControlSpec &spec : specs)
        addControl(spec);
}

void Window::addControl(const ControlSpec &spec)
{
    Control control;
    control.spec = spec;
    if (spec.kind == ControlKind::Object) {
        control.object = spec.create ? spec.create(this) : nullptr;
    } else if (spec.kind == ControlKind::Toolbar) {
        auto *bar = spec.create ? qobject_cast<QToolBar *>(spec.create(this)) : new QToolBar(this);
        m_toolbar = bar;
        m_layout->insertWidget(m_layout->indexOf(m_content), bar);
        control.object = control.widget = bar;
    } else {
        control.widget = makeWidget(spec);
        control.object = control.widget;
    }
    if (control.object)
        control.object->setObjectName(spec.name);
    m_index.insert(spec.name, int(m_controls.size()));
    m_controls.append(control);
    bindEvents(m_controls.last());
}

QWidget *Window::makeWidget(const ControlSpec &spec)
{
    QWidget *widget = nullptr;
    switch (spec.kind) {
    case ControlKind::PushButton: {
        auto *button = new QPushButton(spec.text, m_content);
        button->setAutoDefault(false);
        button->setDefault(spec.flags & DefaultButton);
        widget = button;
        break;
    }
    case ControlKind::BevelButton: {
        auto *button = new QPushButton(spec.text, m_content);
        button->setAutoDefault(false);
        if (spec.picture) {
            const QPixmap icon = spec.picture();
            if (!icon.isNull()) {
                button->setIcon(icon);
                button->setIconSize(icon.size());
            }
        }
        widget = button;
        break;
    }
    case ControlKind::StaticText: {
        auto *label = new QLabel(withLineFeeds(spec.text), m_content);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(spec.flags & MultiLine);
        label->setTextFormat(Qt::PlainText);
        // A text may overlap the control below it (its frame is taller than its lines); the
        // click belongs to that control.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        widget = label;
        break;
    }
    case ControlKind::Canvas: {
        auto *canvas = new Canvas(m_content);
        if (spec.picture)
            canvas->backdrop = spec.picture();
        widget = canvas;
        break;
    }
    case ControlKind::CheckBox: {
        auto *box = new QCheckBox(spec.text, m_content);
        box->setChecked(spec.value != 0);
        widget = box;
        break;
    }
    case ControlKind::RadioButton: {
        auto *radio = new QRadioButton(spec.text, m_content);
        radio->setAutoExclusive(false);
        radioGroup(spec.container)->addButton(radio);
        radio->setChecked(spec.value != 0);
        widget = radio;
        break;
    }
    case ControlKind::PopupMenu: {
        auto *popup = new QComboBox(m_content);
        widget = popup;
        break;
    }
    case ControlKind::TextField: {
        auto *field = new QLineEdit(spec.text, m_content);
        if (spec.maxLength > 0)
            field->setMaxLength(spec.maxLength);
        if (!spec.digitsOnly.isEmpty()) {
            const QString pattern = QStringLiteral("\\d{0,%1}").arg(spec.digitsOnly.size());
            field->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), field));
        }
        field->setAlignment(Qt::AlignRight);
        field->installEventFilter(this);
        widget = field;
        break;
    }
    case ControlKind::Separator: {
        auto *line = new QFrame(m_content);
        line->setFrameShape(spec.frame.width() >= spec.frame.height() ? QFrame::HLine : QFrame::VLine);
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
        QString style = QStringLiteral("QFrame#%1 {").arg(spec.name);
        if (spec.fill.isValid())
            style += QStringLiteral(" background-color: %1;").arg(spec.fill.name());
        if (spec.borderWidth > 0)
            style += QStringLiteral(" border: %1px solid %2;").arg(spec.borderWidth).arg(spec.border.name());
        else
            style += QStringLiteral(" border: none;");
        rect->setStyleSheet(style + QStringLiteral(" }"));
        widget = rect;
        break;
    }
    case ControlKind::GroupBox:
        widget = new QGroupBox(spec.text, m_content);
        break;
    case ControlKind::Toolbar:
    case ControlKind::Object:
        break;
    }

    widget->setObjectName(spec.name);
    widget->setGeometry(spec.frame);
    widget->setFont(fontFor(spec));
    widget->setEnabled(!(spec.flags & Disabled));
    if (spec.flags & NoFocus || spec.kind == ControlKind::Canvas || spec.kind == ControlKind::StaticText
        || spec.kind == ControlKind::Separator || isContainer(spec.kind))
        widget->setFocusPolicy(Qt::NoFocus);
    else
        widget->setFocusPolicy(Qt::StrongFocus);
    widget->show();
    return widget;
}

QButtonGroup *Window::radioGroup(const QString &container)
{
    QButtonGroup *&group = m_radioGroups[container];
    if (!group) {
        group = new QButtonGroup(this);
        group->setExclusive(true);
    }
    return group;
}

void Window::bindEvents(Control &control)
{
    for (const EventBinding &binding : control.spec.events) {
        const QString handler = binding.handler;
        const QString &event = binding.event;
        if (event == QLatin1String("Open"))
            continue; // run after every control is made
        if (event == QLatin1String("Action")) {
            if (auto *check = qobject_cast<QCheckBox *>(control.object)) {
                connect(check, &QCheckBox::toggled, this, [this, handler] { invokeHandler(handler); });
                continue;
            }
            if (auto *radio = qobject_cast<QRadioButton *>(control.object)) {
                // A radio button acts when it is turned on, by a click or in code.
                connect(radio, &QRadioButton::toggled, this, [this, handler](bool on) {
                    if (on)
                        invokeHandler(handler);
                });
                continue;
            }
            if (auto *button = qobject_cast<QPushButton *>(control.object)) {
                connect(button, &QPushButton::clicked, this, [this, handler] { invokeHandler(handler); });
                continue;
            }
        }
        if (event == QLatin1String("Change")) {
            if (auto *popup = qobject_cast<QComboBox *>(control.object)) {
                connect(popup, &QComboBox::currentIndexChanged, this, [this, handler] { invokeHandler(handler); });
                continue;
            }
        }
        if (event == QLatin1String("TextChange")) {
            if (auto *field = qobject_cast<QLineEdit *>(control.object)) {
                connect(field, &QLineEdit::textChanged, this, [this, handler] { invokeHandler(handler); });
                continue;
            }
        }
        if (event == QLatin1String("LostFocus"))
            continue; // see eventFilter
        if (event == QLatin1String("Paint")) {
            if (auto *canvas = dynamic_cast<Canvas *>(control.widget)) {
                const QByteArray name = handler.toLatin1();
                canvas->paintHandler = [this, name](QPainter *painter) {
                    QMetaObject::invokeMethod(this, name.constData(), Qt::DirectConnection, Q_ARG(QPainter *, painter));
                };
                continue;
            }
        }
        // Any other event is the control's own signal of that name, connected to the handler
        // slot that takes the same arguments.
        if (control.object) {
            const QMetaObject *source = control.object->metaObject();
            for (int i = 0; i < source->methodCount(); ++i) {
                const QMetaMethod signal = source->method(i);
                if (signal.methodType() != QMetaMethod::Signal || QString::fromLatin1(signal.name()) != event)
                    continue;
                QByteArray slotSignature = signal.methodSignature();
                slotSignature.replace(0, signal.name().size(), handler.toLatin1());
                const int slotIndex = metaObject()->indexOfMethod(slotSignature.constData());
                if (slotIndex >= 0)
                    QMetaObject::connect(control.object, i, this, slotIndex);
                else
                    qWarning("No handler %s for %s", slotSignature.constData(), qPrintable(control.spec.name));
            }
        }
    }
}

void Window::invokeHandler(const QString &handler)
{
    if (!QMetaObject::invokeMethod(this, handler.toLatin1().constData(), Qt::DirectConnection))
        qWarning("No handler %s", qPrintable(handler));
}

bool Window::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        const int at = m_index.value(watched->objectName(), -1);
        if (at >= 0 && m_controls[at].object == watched) {
            for (const EventBinding &binding : m_controls[at].spec.events) {
                if (binding.event == QLatin1String("LostFocus"))
                    invokeHandler(binding.handler);
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

QList<int> Window::tabKey(const QString &name) const
{
    const int at = m_index.value(name, -1);
    if (at < 0)
        return {};
    const ControlSpec &spec = m_controls[at].spec;
    QList<int> key = spec.container.isEmpty() ? QList<int>() : tabKey(spec.container);
    key << spec.tab << at;
    return key;
}

void Window::applyTabOrder()
{
    QList<int> focusable;
    for (int i = 0; i < m_controls.size(); ++i) {
        if (m_controls[i].widget && m_controls[i].widget->focusPolicy() != Qt::NoFocus
            && m_controls[i].widget != m_toolbar)
            focusable << i;
    }
    std::stable_sort(focusable.begin(), focusable.end(), [this](int a, int b) {
        return tabKey(m_controls[a].spec.name) < tabKey(m_controls[b].spec.name);
    });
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
    return at < 0 ? nullptr : &m_controls[at].spec;
}

QStringList Window::controlNames() const
{
    QStringList names;
    for (const Control &control : m_controls)
        names << control.spec.name;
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
    const ControlSpec *spec = specOf(name);
    while (spec && !spec->container.isEmpty()) {
        if (spec->container == container)
            return true;
        spec = specOf(spec->container);
    }
    return false;
}

void Window::moveControl(const QString &name, int left, int top)
{
    QWidget *widget = control(name);
    if (!widget)
        return;
    const QPoint delta = QPoint(left, top) - widget->pos();
    widget->move(left, top);
    for (const Control &other : std::as_const(m_controls)) {
        if (other.widget && isInside(other.spec.name, name))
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
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    connect(this, &Window::closed, &loop, &QEventLoop::quit);
    show();
    raise();
    activateWindow();
    loop.exec();
}

void Window::setMenuModel(const MenuBar *menuBar)
{
    if (!menuBar)
        return;
    m_layout->setMenuBar(buildMenuBar(*menuBar, this, &m_menuHandlers));
}

void Window::closeEvent(QCloseEvent *event)
{
    if (!m_closing) {
        m_closing = true;
        Event_Close();
        emit closed();
    }
    event->accept();
}

void Window::pressButton(unsigned flag)
{
    for (const Control &control : std::as_const(m_controls)) {
        if ((control.spec.flags & flag) && control.widget && control.widget->isEnabled()) {
            if (auto *button = qobject_cast<QPushButton *>(control.widget)) {
                button->click();
                return;
            }
        }
    }
}

void Window::keyPressEvent(QKeyEvent *event)
{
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

void announceShown(QWidget *, const QString &className)
{
    if (qEnvironmentVariableIsEmpty("TARNIVEL_TRACE_WINDOWS"))
        return;
    const QByteArray line = "window: " + className.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

} // namespace platform
