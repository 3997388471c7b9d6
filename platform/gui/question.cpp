#include "question.h"

#include "platform/gui/display.h"

#include <QList>

#include <algorithm>

namespace platform {

namespace {
QList<Question *> openQuestions; // the innermost last
bool ending = false;
bool unwindingNow = false;

// What unwinds the stack from Qt's report of the lost display to the innermost question's wait.
struct LostDisplay {};
} // namespace

Question::Question(QWidget *asking)
    : m_asking(asking)
{
}

Question::~Question() { openQuestions.removeOne(this); }

bool Question::ask(const std::function<void()> &show)
{
    if (ending || displayConnectionLost() || !m_asking)
        return false;
    openQuestions.append(this);
    m_asking->setWindowModality(Qt::ApplicationModal);
    try {
        if (show)
            show();
        else
            m_asking->show();
        if (!m_answered && !m_answeredInstead)
            m_loop.exec();
    } catch (const LostDisplay &) {
        // The frames between here and the report, Qt's and Xlib's, held nothing of ours (see SessionEnd).
        unwindingNow = false;
        m_displayLost = true;
        m_answeredInstead = true;
    }
    openQuestions.removeOne(this);
    return m_answered && !m_answeredInstead;
}

void Question::answered()
{
    if (m_answeredInstead)
        return;
    m_answered = true;
    m_loop.quit();
}

void Question::answerInstead()
{
    if (m_answered || m_answeredInstead)
        return;
    m_answeredInstead = true;
    if (m_asking && !displayConnectionLost())
        m_asking->hide();
    m_loop.quit();
}

Question *Question::askedBy(const QWidget *widget)
{
    const auto asking = std::find_if(openQuestions.cbegin(), openQuestions.cend(),
                                     [widget](const Question *question) { return question->m_asking == widget; });
    return asking == openQuestions.cend() ? nullptr : *asking;
}

bool Question::anyOpen() { return !openQuestions.isEmpty(); }

void Question::setSessionEnding(bool on)
{
    ending = on;
    if (!on)
        return;
    // The innermost first: an outer question's wait can end only after the inner ones'.
    const QList<Question *> open = openQuestions;
    for (auto question = open.crbegin(); question != open.crend(); ++question)
        (*question)->answerInstead();
}

void Question::unwindForLostDisplay()
{
    unwindingNow = true;
    throw LostDisplay();
}

bool Question::unwinding() { return unwindingNow; }

} // namespace platform
