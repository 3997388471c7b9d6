#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The user's crontab, read with "crontab -l" and replaced as a whole with "crontab -" reading a
// file of ours in Documents (or deleted with "crontab -r") through the shell command runner. The
// program's lines are those holding the marker; the job line starts a program once a day at a
// time of the user's choice.
// The crontab is handled as bytes throughout, and installed again only when it changes: the
// user's lines come back exactly as listed, and stay untouched while nothing of ours changes.
namespace crontab {

// Every line of the program holds these bytes (case counts), older versions' lines too.
extern const QByteArray marker;
// Shown when the job line cannot be written.
extern const QString scheduleErrorMessage;

// What "crontab -l" said. Only a listing that ended well is the crontab, and only the answer
// "no crontab for <user>" (the last line of the error output, after any warning of the system's)
// means there is none; any other failure, a listing past the command time limit too, leaves the
// crontab unknown.
struct Listing {
    enum class State { Crontab, NoCrontab, Failed };
    State state = State::Failed;
    QByteArray lines; // the crontab's lines as listed (standard output only), LF-ended
};
Listing listing();

// Whether a time field may stand in a job line: one or two ASCII digits, at most `maximum`.
bool isTimeField(const QString &text, int maximum);

// The job line: minute, hour, "*", "*", "*" and the command's shell path (each "%" escaped
// for cron), TAB-separated, LF at its end. The command is a path in its file name's own bytes,
// whatever they are, as crontab keeps them and cron hands them to the shell.
QByteArray jobLine(const QString &hours, const QString &minutes, const QByteArray &command);
// The job line as it goes into the crontab; nullopt when the fields are no time, or the path is
// not absolute (cron could never run it) or holds a line break, so that no sound job line can be
// written.
std::optional<QByteArray> checkedJobLine(const QString &hours, const QString &minutes, const QByteArray &command);

// Appends the job line for the program at `command` to the user's crontab, at the time the
// fields give; a crontab that already ends with that job line, as the add would write it, stays
// as it is. When no sound job line can be added, or `crontab` refuses the new crontab, the
// schedule error message shows and the crontab stays as it was.
void addJobLine(const QString &hours, const QString &minutes, const QByteArray &command);

// Takes every line holding the marker out of the user's crontab, and the blank lines with them;
// deletes the crontab when nothing else is left. Changes nothing when no line of the program is
// there, when the crontab cannot be read or the new one cannot be written, and when the add of
// `followingJobLine` that comes next would bring back exactly the crontab that stands.
void removeProgramLines(const std::optional<QByteArray> &followingJobLine = std::nullopt);

} // namespace crontab
