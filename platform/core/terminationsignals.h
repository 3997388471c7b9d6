#pragma once

#include <QObject>

#include <csignal>
#include <vector>

class QSocketNotifier;

namespace platform {

// SIGTERM (a session or a shutdown ending the program), SIGHUP (its terminal gone) and SIGINT
// (Ctrl+C) as a Qt signal on the event loop. The handler itself only writes the signal's number
// into a pipe that the loop reads, since nothing else may be done safely inside a handler. A
// signal that was ignored when the program started (nohup, a background job) stays ignored.
// One object at a time; the handlers it replaced come back when it goes, unless the program
// caught the signals for its whole run.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    // For a program's whole run, called first thing in main: from then on none of the three ends
    // the program by its default action, before its event loop runs as well as after; each waits
    // in the pipe until an object takes it on the loop (a program that makes none ends as it
    // would have without the signal). A write to a connection whose other end has gone (the X
    // server's, as a session ends) fails with EPIPE, where SIGPIPE would end the program at once.
    // Handlers, not ignored signals: every program started afterwards gets the defaults back.
    static void catchForWholeRun();

signals:
    void received(int signalNumber);

private:
    void readPipe();

    struct Replaced {
        int signalNumber;
        struct sigaction previous;
    };
    std::vector<Replaced> m_replaced;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace platform
