#include "sessionend.h"

#include "platform/core/ui.h"
#include "platform/gui/application.h"
#include "platform/gui/display.h"
#include "platform/gui/question.h"
#include "platform/gui/window.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QSessionManager>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include <xcb/xcb.h>

namespace platform {

namespace {

// The windows of ours whose Open event has begun and whose Close steps have not, the modal ones
// (the welcome window) first, as Quit closes them: the window they block saves what they set.
QList<QPointer<Window>> openWindowsModalFirst()
{
    QList<QPointer<Window>> modal;
    QList<QPointer<Window>> others;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<Window *>(widget);
        if (window && window->isOpen())
            (window->isModal() ? modal : others) << window;
    }
    return modal + others;
}

QWidget *topLevelWithNativeId(quint32 id)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->internalWinId() == id)
            return widget;
    }
    return nullptr;
}

void afterCurrentEvent(const std::function<void()> &step)
{
    if (Application *application = Application::instance())
        application->afterCurrentEvent(step);
    else
        QMetaObject::invokeMethod(QCoreApplication::instance(), step, Qt::QueuedConnection);
}

// From now on nobody answers: every question open now and every later one is answered as
// Escape or Return would, and a message's text goes to standard error.
void stopAsking()
{
    Ui::install(nullptr);
    Question::setSessionEnding(true);
}

void closeOpenWindows()
{
    for (const QPointer<Window> &window : openWindowsModalFirst()) {
        if (window)
            window->close();
    }
    QCoreApplication::exit(0);
}

bool ending = false;

void endSession()
{
    if (ending)
        return;
    ending = true;
    stopAsking();
    // A menu open, or a dialog of Qt's own over one of ours (the file dialog's), waits in a loop
    // of its own too.
    while (QWidget *popup = QApplication::activePopupWidget()) {
        if (!popup->close())
            break;
    }
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(widget);
        if (dialog && dialog->isVisible() && dialog->isModal() && !Question::askedBy(dialog))
            dialog->reject();
    }
    // The event under way, the Open event waiting on a question among them, ends first; the
    // settings window it opens is then open, and closes as the others do.
    afterCurrentEvent(closeOpenWindows);
}

[[noreturn]] void endWithoutDisplay()
{
    for (const QPointer<Window> &window : openWindowsModalFirst()) {
        if (window)
            window->runCloseSteps();
    }
    std::fflush(nullptr);
    // Where Qt would have ended the program, with the exit code of every other end. Without the
    // static destructors and exit handlers, which would pull Qt's state from under its threads
    // still running (the update check's network thread, D-Bus's) and crash the program; what the
    // Close steps wrote is on the disk, and standard error and output are flushed.
    std::_Exit(0);
}

// Qt says that the X connection broke and ends the program with exit(1) as soon as the message
// is out; this handler sees the message first. Two places of Qt's say it, as a rule both in its
// handling of the display's events in the event loop (the xcb platform's, inside Qt's own event
// dispatcher): its check of the connection as that handling begins, and its handler of Xlib's
// broken connection, which Xlib calls when the flush that ends that handling finds the connection
// broken first. With a question of ours waiting, everything this thread does runs inside that
// question's wait, and the stack is unwound to it: between the two lie only Qt's frames and
// Xlib's, which hold nothing at that point (QEventLoop lets an exception pass and says so; Xlib
// has marked the connection dead before it calls the handler), and no C frames of GLib's, as
// Qt's own dispatcher runs (Application::prepareEnvironment). The question counts as answered,
// the event that asked goes on without the display, and the windows' Close steps run once it has
// returned: no event loop runs again. With no question waiting, nothing of ours is under way
// below, and the Close steps run at once.
void displayLost()
{
    stopAsking();
    if (Question::anyOpen()) {
        // Every loop, Qt's own inside the question's included, ends as the stack unwinds to it.
        QCoreApplication::exit(0);
        afterCurrentEvent(endWithoutDisplay);
        Question::unwindForLostDisplay();
    }
    endWithoutDisplay();
}

QtMessageHandler handlerBefore = nullptr;

void watchForLostDisplay(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // QEventLoop's note as the unwinding passes it, which is no fault here.
    if (Question::unwinding())
        return;
    handlerBefore(type, context, message);
    if (QThread::currentThread() == qApp->thread() && displayConnectionLost()
        && message.startsWith(QLatin1String("The X11 connection broke")))
        displayLost();
}

} // namespace

SessionEnd::SessionEnd()
{
    connect(&m_signals, &TerminationSignals::received, this, [] { endSession(); });
    // Qt would have the session manager start the program again at the next login; the settings
    // window opens only when the user starts it.
    connect(qGuiApp, &QGuiApplication::saveStateRequest, this,
            [](QSessionManager &manager) { manager.setRestartHint(QSessionManager::RestartNever); });
    QCoreApplication::instance()->installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
    handlerBefore = qInstallMessageHandler(watchForLostDisplay);
}

SessionEnd::~SessionEnd()
{
    qInstallMessageHandler(handlerBefore);
    QCoreApplication::instance()->removeNativeEventFilter(this);
    QCoreApplication::instance()->removeEventFilter(this);
    Question::setSessionEnding(false);
    ending = false;
}

// The session manager's end of the session reaches the application as a Quit request, which Qt
// would carry out by closing the windows on the screen and ending every event loop at once,
// the Open event's question among them, before the settings window it opens is on the screen.
bool SessionEnd::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
        endSession();
        return true;
    }
    return false;
}

bool SessionEnd::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    const int type = event->response_type & ~0x80;
    if (type == 0)
        return m_destroyed.contains(reinterpret_cast<const xcb_generic_error_t *>(event)->resource_id);
    if (type != XCB_DESTROY_NOTIFY)
        return false;
    // A window Qt made anew in place of its own has another id by now; only ours on the screen count.
    const xcb_window_t gone = reinterpret_cast<const xcb_destroy_notify_event_t *>(event)->window;
    if (QWidget *widget = topLevelWithNativeId(gone)) {
        m_destroyed.insert(gone);
        // Not inside Qt's handling of the event.
        QMetaObject::invokeMethod(this, [this, widget = QPointer(widget)] { windowDestroyed(widget); },
                                  Qt::QueuedConnection);
    }
    return false;
}

void SessionEnd::windowDestroyed(QWidget *widget)
{
    if (!widget)
        return;
    // A question counts as cancelled, a message as answered by its button, and the event that
    // asked goes on.
    if (Question *question = Question::askedBy(widget)) {
        question->answerInstead();
        return;
    }
    if (auto *dialog = qobject_cast<QDialog *>(widget)) {
        dialog->reject();
        return;
    }
    auto *window = qobject_cast<Window *>(widget);
    if (!window || !window->isOpen())
        return;
    // The welcome window closes as by its close box, and the window it blocked stays.
    if (window->isModal()) {
        window->close();
        return;
    }
    endSession();
}

} // namespace platform
