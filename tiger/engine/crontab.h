#pragma once

#include <QString>

// The user's crontab, read with "crontab -l" and replaced as a whole with "crontab <file>" (or
// deleted with "crontab -r") through the shell command runner. The program's lines are those
// holding the marker; the job line starts a program once a day at a time of the user's choice.
namespace crontab {

// Every line of the program holds these bytes (case counts), older versions' lines too.
extern const QString marker;
// Shown when the job line cannot be written.
extern const QString scheduleErrorMessage;

// The listing of "crontab -l", each line ended by CR, the last one too. A user without a crontab
// gets a text beginning with "crontab: no crontab".
QString listing();

// Whether a time field may stand in a job line: one or two ASCII digits, at most `maximum`.
bool isTimeField(const QString &text, int maximum);

// The job line: minute, hour, "*", "*", "*" and the command's shell path (each "%" escaped
// for cron), TAB-separated, LF at its end.
QString jobLine(const QString &hours, const QString &minutes, const QString &command);

// Appends the job line for the program at `command` to the user's crontab, at the time the
// fields give. Fields that are not a time show the schedule error message and change nothing.
void addJobLine(const QString &hours, const QString &minutes, const QString &command);

// Takes every line holding the marker out of the user's crontab, and the blank lines with them;
// deletes the crontab when nothing else is left.
void removeProgramLines();

} // namespace crontab
