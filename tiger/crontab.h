#pragma once

#include <QByteArray>
#include <QString>

// The user's crontab, read with "crontab -l" and replaced as a whole with "crontab <file>" (or
// deleted with "crontab -r") through the shell command runner. The program's lines are those
// holding the marker; the job line starts a program once a day at a time of the user's choice.
// The crontab is handled as bytes throughout: the user's lines come back exactly as listed.
namespace crontab {

// Every line of the program holds these bytes (case counts), older versions' lines too.
extern const QByteArray marker;
// Shown when the job line cannot be written.
extern const QString scheduleErrorMessage;

// What "crontab -l" said. Only a listing that ended well is the crontab, and only the answer
// "no crontab for <user>" means there is none; any other failure leaves the crontab unknown.
struct Listing {
    enum class State { Crontab, NoCrontab, Failed };
    State state = State::Failed;
    QByteArray lines; // the crontab's lines as listed (standard output only), LF-ended
};
Listing listing();

// Whether a time field may stand in a job line: one or two ASCII digits, at most `maximum`.
bool isTimeField(const QString &text, int maximum);

// The job line: minute, hour, "*", "*", "*" and the command's shell path (each "%" escaped
// for cron), TAB-separated, LF at its end.
QString jobLine(const QString &hours, const QString &minutes, const QString &command);

// Appends the job line for the program at `command` to the user's crontab, at the time the
// fields give. When no sound job line can be added, the schedule error message shows and the
// crontab stays as it was.
void addJobLine(const QString &hours, const QString &minutes, const QString &command);

// Takes every line holding the marker out of the user's crontab, and the blank lines with them;
// deletes the crontab when nothing else is left. Changes nothing when the crontab cannot be read
// or the new one cannot be written.
void removeProgramLines();

} // namespace crontab
