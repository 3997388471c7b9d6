#include "crontab.h"

#include "platform/core/regularfile.h"
#include "platform/core/shellpath.h"
#include "platform/core/shellrunner.h"
#include "platform/core/specialfolders.h"
#include "platform/core/ui.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <optional>

namespace crontab {

const QByteArray marker = QByteArrayLiteral("MacOS/Tarnivel");
const QString scheduleErrorMessage =
    QStringLiteral("An error occurred whilst creating the schedule. Please close Tarnivel and retry.");

namespace {
const char LF = '\n';
const QLatin1Char TAB('\t');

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

bool isNoCrontabAnswer(const platform::ShellResult &result)
{
    return result.exited && result.exitCode == 1
           && (result.standardError.startsWith(debianNoCrontab) || result.standardError.startsWith(macNoCrontab));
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

// cron has no quoting for a line break: a command holding one would become two lines.
bool fitsOnOneLine(const QString &command)
{
    return !command.contains(QLatin1Char('\n')) && !command.contains(QLatin1Char('\r'));
}

// The Documents folder always exists on the Mac; a fresh home here may lack it.
QString documentsFile(const QString &name)
{
    QDir().mkpath(platform::documentsFolder());
    return platform::child(platform::documentsFolder(), name);
}

void install(const QString &path) { platform::runShell(QStringLiteral("crontab ") + platform::shellPath(path)); }

// What the new crontab holds: the job line after the user's own lines, if any.
QByteArray withJobLine(const Listing &current, const QByteArray &job)
{
    if (current.state == Listing::State::NoCrontab)
        return job + LF;
    if (current.lines == defaultHeader || current.lines.isEmpty())
        return job;
    return current.lines + LF + job;
}

// The listing without the program's lines and without empty lines; nullopt when nothing
// with a job in it is left.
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

QString jobLine(const QString &hours, const QString &minutes, const QString &command)
{
    // cron ends the command at a bare "%" and hands the rest to it as input; "\%" is a "%".
    QString path = platform::shellPath(command);
    path.replace(QLatin1Char('%'), QLatin1String("\\%"));
    return QStringList{minutes, hours, QStringLiteral("*"), QStringLiteral("*"), QStringLiteral("*"), path}
               .join(TAB)
         + QLatin1Char(LF);
}

void addJobLine(const QString &hours, const QString &minutes, const QString &command)
{
    // The fields come from a settings file that may have been edited by hand: anything but a time
    // would add fields or lines of its own to the crontab.
    if (!isTimeField(hours, 23) || !isTimeField(minutes, 59) || !fitsOnOneLine(command)) {
        platform::ui().messageBox(scheduleErrorMessage);
        return;
    }
    // A crontab that could not be read would be replaced by the job line alone; one that still
    // holds a line of the program, because the removal before could not replace it, would get a
    // second job line.
    const Listing current = listing();
    if (current.state == Listing::State::Failed || current.lines.contains(marker)) {
        platform::ui().messageBox(scheduleErrorMessage);
        return;
    }
    const QString path = documentsFile(newCrontabFile);
    if (platform::writeRegularFile(path, withJobLine(current, QFile::encodeName(jobLine(hours, minutes, command)))))
        install(path);
    else
        platform::ui().messageBox(scheduleErrorMessage);
    QFile::remove(path);
}

void removeProgramLines()
{
    const Listing current = listing();
    if (current.state != Listing::State::Crontab)
        return;
    const std::optional<QByteArray> kept = keptLines(current.lines);
    if (!kept) {
        platform::runShell(QStringLiteral("crontab -r"));
        return;
    }
    // Left in place afterwards; when it cannot be written the crontab stays as it was.
    const QString path = documentsFile(keptLinesFile);
    if (platform::writeRegularFile(path, *kept))
        install(path);
}

} // namespace crontab
