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
// One object at a time; the handlers it replaced come back when it goes.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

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
