#include "sessionend.h"

#include "platform/core/ui.h"
#include "platform/gui/window.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QSessionManager>
#include <QThread>
#include <QtGui/qguiapplication_platform.h>

#include <cstdio>
#include <cstdlib>

#include <xcb/xcb.h>

namespace platform {

namespace {

// The windows of ours on the screen whose Close steps have not begun, the modal ones (the welcome
// window) first, as Quit closes them: the window they block saves what they set.
QList<QPointer<Window>> openWindowsModalFirst()
{
    QList<QPointer<Window>> modal;
    QList<QPointer<Window>> others;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<Window *>(widget);
        if (window && window->isVisible() && !window->isClosing())
            (window->isModal() ? modal : others) << window;
    }
    return modal + others;
}

Window *openWindowWithNativeId(quint32 id)
{
    for (const QPointer<Window> &window : openWindowsModalFirst()) {
        if (window->internalWinId() == id)
            return window;
    }
    return nullptr;
}

bool displayConnectionLost()
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 && x11->connection() && xcb_connection_has_error(x11->connection()) != 0;
}

// Qt says that the X connection broke, and ends the program with exit(1) as soon as the message
// is out, from the event loop. This handler sees that message first.
QtMessageHandler handlerBefore = nullptr;
bool ending = false;

void endWithoutDisplay()
{
    ending = true;
    Ui::install(nullptr);
    for (const QPointer<Window> &window : openWindowsModalFirst()) {
        if (window)
            window->runCloseSteps();
    }
    std::fflush(nullptr);
    // Where Qt would have ended the program, with the exit code of every other end.
    std::exit(0);
}

void watchForLostDisplay(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    handlerBefore(type, context, message);
    if (!ending && QThread::currentThread() == qApp->thread() && displayConnectionLost())
        endWithoutDisplay();
}

// The request the session manager makes at the end of a session: QApplication closes every
// window (the modal ones first), each running its Close steps, and then quits with 0.
void quitAsQuitDoes()
{
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
}

} // namespace

SessionEnd::SessionEnd()
{
    connect(&m_signals, &TerminationSignals::received, this, [] { quitAsQuitDoes(); });
    // Qt would have the session manager start the program again at the next login; the settings
    // window opens only when the user starts it.
    connect(qGuiApp, &QGuiApplication::saveStateRequest, this,
            [](QSessionManager &manager) { manager.setRestartHint(QSessionManager::RestartNever); });
    QCoreApplication::instance()->installNativeEventFilter(this);
    handlerBefore = qInstallMessageHandler(watchForLostDisplay);
}

SessionEnd::~SessionEnd()
{
    qInstallMessageHandler(handlerBefore);
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool SessionEnd::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & ~0x80) != XCB_DESTROY_NOTIFY)
        return false;
    // A window Qt made anew in place of its own has another id by now; only ours on the screen count.
    const xcb_window_t gone = reinterpret_cast<const xcb_destroy_notify_event_t *>(event)->window;
    if (openWindowWithNativeId(gone)) {
        // Not inside Qt's handling of the event.
        QMetaObject::invokeMethod(this, [] { quitAsQuitDoes(); }, Qt::QueuedConnection);
    }
    return false;
}

} // namespace platform
