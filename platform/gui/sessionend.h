#pragma once

#include "platform/core/terminationsignals.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QSet>

class QWidget;

namespace platform {

// While it lives, every way a session can end the program, other than a crash or SIGKILL, is a
// Quit, at any moment: the windows' Close steps run (a modal window's first), then the program ends
// with 0.
// - SIGTERM, SIGHUP, SIGINT (logging out, a shutdown, a closed terminal, Ctrl+C), on the loop;
// - the session manager's end of the session, which Qt hands to the application as a Quit
//   request;
// - the settings window destroyed from outside (a window manager's or xdotool's windowclose): the
//   program would otherwise go on without a window that any later start could bring forward;
// - the X connection lost (the X server ends at logout), on which Qt ends the program at once
//   with 1: the Close steps run before that, without asking the display for anything, since what
//   the windows show is in their controls.
// Whatever the program is in the middle of goes on to its end first, the Open event of a window
// too: a question it waits on (a message, the choose-iCal dialog, the permissions window) is
// answered as the person's Escape or Return would, and every later one at once, its text on
// standard error. A window's Close steps run once, also when the end comes while they run.
//
// A question (or the welcome window) destroyed from outside is answered (closed), and the program
// goes on.
class SessionEnd : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    SessionEnd();
    ~SessionEnd() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void windowDestroyed(QWidget *widget);

    TerminationSignals m_signals;
    // Our windows destroyed from outside: what Qt still asks of them fails, as expected.
    QSet<quint32> m_destroyed;
};

} // namespace platform
