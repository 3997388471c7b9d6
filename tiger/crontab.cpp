#include "crontab.h"

#include "platform/core/privatefile.h"
#include "platform/core/shellpath.h"
#include "platform/core/shellrunner.h"
#include "platform/core/folders.h"
#include "platform/core/ui.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>

namespace crontab {

const QByteArray marker = QByteArrayLiteral("MacOS/Tarnivel");
const QString scheduleErrorMessage =
    QStringLiteral("An error occurred whilst creating the schedule. Please close Tarnivel and retry.");

namespace {
const char LF = '\n';
const char TAB = '\t';

// The answers to "crontab -l" of a user who has none: Debian's, and the Mac's.
const QByteArray debianNoCrontab = QByteArrayLiteral("no crontab for ");
const QByteArray macNoCrontab = QByteArrayLiteral("crontab: no crontab");

// The crontab the system installs for a new user on the Mac: nothing but comments.
const QByteArray defaultHeader = QByteArrayLiteral(
    "# The periodic and atrun jobs have moved to launchd jobs\n"
    "# See /System/Library/LaunchDaemons\n"
    "#\n"
    "# minute\thour\tmday\tmonth\twday\twho\tcommand\n");

const QString newCrontabFile = QStringLiteral("TarnivelTemp2");
const QString keptLinesFile = QStringLiteral("TarnivelTemp3");

// A warning of the system's (the dynamic loader's, the locale's) may come before the answer.
QByteArray lastLine(QByteArray text)
{
    if (text.endsWith(LF))
        text.chop(1);
    return text.mid(text.lastIndexOf(LF) + 1);
}

bool isNoCrontabAnswer(const platform::ShellResult &result)
{
    const QByteArray answer = lastLine(result.standardError);
    return result.exited && result.exitCode == 1
           && (answer.startsWith(debianNoCrontab) || answer.startsWith(macNoCrontab));
}

// A piece with nothing but blanks, TABs, line ends and the end-of-text character holds no job.
bool holdsSomething(const QByteArray &piece)
{
    for (const char c : piece) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != 3)
            return true;
    }
    return false;
}

// cron runs a command from the user's home folder: only an absolute path names the program.
// And cron has no quoting for a line break: a command holding one would become two lines.
bool isSoundCommand(const QByteArray &command)
{
    return command.startsWith('/') && !command.contains('\n') && !command.contains('\r');
}

// The Documents folder always exists on the Mac; a fresh home here may lack it.
QString documentsFile(const QString &name)
{
    QDir().mkpath(platform::documentsFolder());
    return platform::child(platform::documentsFolder(), name);
}

void showScheduleError() { platform::ui().messageBox(scheduleErrorMessage); }

// Whether `crontab` took the new crontab: it refuses one with a line it cannot read (a command too
// long). It reads the file on its standard input, through the file we wrote and hold open: what
// stands at the file's name by then (another user's file, where others may write into Documents)
// is never installed, and no length of the path can cut its name short.
bool install(const platform::PrivateFile &file)
{
    return platform::runShellForResult(QStringLiteral("crontab -"), file.descriptor()).succeeded();
}

// What the add makes of a crontab (nullopt: there is none): the job line after the user's own
// lines, if any.
QByteArray withJobLine(const std::optional<QByteArray> &crontab, const QByteArray &job)
{
    if (!crontab)
        return job + LF;
    if (*crontab == defaultHeader || crontab->isEmpty())
        return job;
    return *crontab + LF + job;
}

// What the removal makes of a crontab: its lines without the program's and without empty lines;
// nullopt (the crontab deleted) when nothing with a job in it is left.
std::optional<QByteArray> keptLines(const QByteArray &lines)
{
    QByteArray kept;
    bool anyJob = false;
    for (const QByteArray &piece : lines.split(LF)) {
        if (piece.isEmpty() || piece.contains(marker))
            continue;
        anyJob = anyJob || holdsSomething(piece);
        kept += piece + LF;
    }
    if (!anyJob)
        return std::nullopt;
    return kept;
}

// Whether the removal and then the add of `job` would give back the crontab as it stands.
bool isAsTheCloseLeavesIt(const QByteArray &lines, const QByteArray &job)
{
    return withJobLine(keptLines(lines), job) == lines;
}

// The crontab the add makes; nullopt when it may make none: the crontab could not be read, or a
// line of the program stands in it other than the job line where the add puts it (the removal
// before could not rewrite the crontab, and a second job line would follow).
std::optional<QByteArray> afterAdd(const Listing &current, const QByteArray &job)
{
    switch (current.state) {
    case Listing::State::Failed:
        return std::nullopt;
    case Listing::State::NoCrontab:
        return withJobLine(std::nullopt, job);
    case Listing::State::Crontab:
        break;
    }
    if (!current.lines.contains(marker))
        return withJobLine(current.lines, job);
    if (isAsTheCloseLeavesIt(current.lines, job))
        return current.lines;
    return std::nullopt;
}
} // namespace

Listing listing()
{
    const platform::ShellResult result = platform::runShellForResult(QStringLiteral("crontab -l"));
    if (result.succeeded())
        return {Listing::State::Crontab, result.standardOutput};
    if (isNoCrontabAnswer(result))
        return {Listing::State::NoCrontab, {}};
    return {};
}

bool isTimeField(const QString &text, int maximum)
{
    if (text.isEmpty() || text.size() > 2)
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return text.toInt() <= maximum;
}

QByteArray jobLine(const QString &hours, const QString &minutes, const QByteArray &command)
{
    // cron ends the command at a bare "%" and hands the rest to it as input; "\%" is a "%".
    QByteArray path = platform::shellPath(command);
    path.replace('%', "\\%");
    return QByteArrayList{minutes.toUtf8(), hours.toUtf8(), "*", "*", "*", path}.join(TAB) + LF;
}

std::optional<QByteArray> checkedJobLine(const QString &hours, const QString &minutes, const QByteArray &command)
{
    // The fields come from a settings file that may have been edited by hand: anything but a time
    // would add fields or lines of its own to the crontab.
    if (!isTimeField(hours, 23) || !isTimeField(minutes, 59) || !isSoundCommand(command))
        return std::nullopt;
    return jobLine(hours, minutes, command);
}

void addJobLine(const QString &hours, const QString &minutes, const QByteArray &command)
{
    const std::optional<QByteArray> job = checkedJobLine(hours, minutes, command);
    if (!job) {
        showScheduleError();
        return;
    }
    const Listing current = listing();
    const std::optional<QByteArray> updated = afterAdd(current, *job);
    if (!updated) {
        showScheduleError();
        return;
    }
    const bool changes = current.state != Listing::State::Crontab || *updated != current.lines;
    const QString path = documentsFile(newCrontabFile);
    {
        const platform::PrivateFile file(path, *updated);
        if (!file.isWritten() || (changes && !install(file)))
            showScheduleError();
    }
    QFile::remove(path);
}

void removeProgramLines(const std::optional<QByteArray> &followingJobLine)
{
    const Listing current = listing();
    if (current.state != Listing::State::Crontab)
        return;
    // Installing a crontab as listed is no harmless repeat: Debian's listing shows a CR or a
    // backspace inside a line as the text "\r" or "\b", which would then stand in the line.
    const bool changes = current.lines.contains(marker)
                         && !(followingJobLine && isAsTheCloseLeavesIt(current.lines, *followingJobLine));
    const std::optional<QByteArray> kept = keptLines(current.lines);
    if (!kept) {
        if (changes)
            platform::runShell(QStringLiteral("crontab -r"));
        return;
    }
    // Written even when nothing changes, and left in place afterwards; when it cannot be written
    // the crontab stays as it was.
    const platform::PrivateFile file(documentsFile(keptLinesFile), *kept);
    if (file.isWritten() && changes)
        install(file);
}

} // namespace crontab
