#pragma once

#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace platform {

// A question the program waits on while the person answers it: a message box, the open-file
// dialog, a modal window. It is shown modally and waited on in an event loop of its own; the
// questions open at one time stand inside one another, the newest innermost.
//
// Someone other than the person may answer it: a session that ends (every open question and
// every later one), the loss of the display, the question's window destroyed from outside. The
// wait then returns false, and the caller gives the answer the person's Escape (a choice) or
// Return (a message) would have given, so that the event that asked goes on to its end.
class Question {
public:
    // `asking`: the widget that asks, made and not shown yet; it stays the caller's.
    explicit Question(QWidget *asking);
    ~Question();
    Question(const Question &) = delete;
    Question &operator=(const Question &) = delete;

    // The wait ends with the person's answer when the sender emits the signal.
    template<class Sender, class Signal>
    void answeredBy(Sender *sender, Signal signal)
    {
        QObject::connect(sender, signal, &m_loop, [this] { answered(); });
    }

    // Shows the widget (with `show`, else its plain show) modally and waits. True when the person
    // answered; false when someone else did, or the session had ended or the display was gone
    // before it was asked (then nothing showed).
    bool ask(const std::function<void()> &show = {});

    // Whether the display was lost during the wait. What ran inside the wait (a message box of Qt's
    // own over the file dialog) may then hold pointers into the stack that the loss unwound, so
    // the widget must not be destroyed: the program ends without it.
    bool displayLost() const { return m_displayLost; }

    // Answers it in the person's stead: the widget is hidden (where there still is a display) and
    // the wait ends once the program is back in its loop.
    void answerInstead();

    // The open question that `widget` asks; none when it asks none.
    static Question *askedBy(const QWidget *widget);
    static bool anyOpen();

    // While the session ends, every open question is answered in the person's stead, and every
    // later one at once, without showing it.
    static void setSessionEnding(bool ending);

    // The display is gone, and Qt is about to end the program from inside the innermost
    // question's loop (see SessionEnd). Unwinds the stack to that question's wait, which then
    // returns false; the caller's event goes on from there without the display.
    [[noreturn]] static void unwindForLostDisplay();
    // Whether that unwinding is under way (Qt reports it as it passes its event loops).
    static bool unwinding();

private:
    void answered();

    QPointer<QWidget> m_asking;
    QEventLoop m_loop;
    bool m_answered = false;
    bool m_answeredInstead = false;
    bool m_displayLost = false;
};

} // namespace platform
