#include "terminationsignals.h"

#include <QSocketNotifier>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {
// The pipe's ends, shared with the handler, which may reach nothing but plain globals.
int readEnd = -1;
int writeEnd = -1;
// Whether the handlers stay for the program's whole run.
bool caughtForWholeRun = false;
// Whether an object reads the pipe now.
bool objectReads = false;

void writeNumber(int signalNumber)
{
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a request to end; one more changes nothing.
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &number, 1);
    errno = savedErrno;
}

void nothing(int) {}

constexpr int handledSignals[] = {SIGTERM, SIGHUP, SIGINT};

bool makePipe()
{
    if (readEnd >= 0)
        return true;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    readEnd = ends[0];
    writeEnd = ends[1];
    return true;
}

// Sets the handler, unless the signal was ignored as the program started; the handler before.
bool setHandler(int signalNumber, void (*handler)(int), struct sigaction &previous)
{
    if (::sigaction(signalNumber, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN)
        return false;
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Calls the program is in (a wait for a command) go on; the loop sees the signal after.
    action.sa_flags = SA_RESTART;
    return ::sigaction(signalNumber, &action, nullptr) == 0;
}
} // namespace

void TerminationSignals::catchForWholeRun()
{
    if (caughtForWholeRun || !makePipe())
        return;
    caughtForWholeRun = true;
    struct sigaction previous {};
    for (const int signalNumber : handledSignals)
        setHandler(signalNumber, writeNumber, previous);
    setHandler(SIGPIPE, nothing, previous);
}

TerminationSignals::TerminationSignals(QObject *parent)
    : QObject(parent)
{
    if (objectReads || !makePipe())
        return;
    objectReads = true;
    m_notifier = new QSocketNotifier(readEnd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);
    if (caughtForWholeRun)
        return;
    for (const int signalNumber : handledSignals) {
        struct sigaction previous {};
        if (setHandler(signalNumber, writeNumber, previous))
            m_replaced.push_back({signalNumber, previous});
    }
}

TerminationSignals::~TerminationSignals()
{
    for (const Replaced &replaced : m_replaced)
        ::sigaction(replaced.signalNumber, &replaced.previous, nullptr);
    if (!m_notifier)
        return;
    delete m_notifier;
    objectReads = false;
    if (caughtForWholeRun)
        return;
    ::close(readEnd);
    ::close(writeEnd);
    readEnd = writeEnd = -1;
}

void TerminationSignals::readPipe()
{
    unsigned char numbers[16];
    ssize_t count = 0;
    while ((count = ::read(readEnd, numbers, sizeof numbers)) > 0) {
        for (ssize_t i = 0; i < count; ++i)
            emit received(numbers[i]);
    }
}

} // namespace platform
