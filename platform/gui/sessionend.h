#pragma once

#include "platform/core/terminationsignals.h"

#include <QAbstractNativeEventFilter>
#include <QObject>

namespace platform {

// While it lives, every way a session can end the program, other than a crash or SIGKILL, is a
// Quit: the windows' Close steps run (a modal window's first), then the program ends with 0.
// - SIGTERM, SIGHUP, SIGINT (logging out, a shutdown, a closed terminal, Ctrl+C), on the loop;
// - the session manager's end of the session: Qt hands it to the application as the same Quit
//   request, so it needs nothing here;
// - a window destroyed from outside (a window manager's or xdotool's windowclose): the program
//   would otherwise go on without a window that any later start could bring forward;
// - the X connection lost (the X server ends at logout), on which Qt ends the program at once
//   with 1: the Close steps run before that, without asking the display for anything, since what
//   the windows show is in their controls; messages go to standard error from then on.
class SessionEnd : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    SessionEnd();
    ~SessionEnd() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    TerminationSignals m_signals;
};

} // namespace platform
