#include "crontab.h"

#include "platform/core/shellpath.h"
#include "platform/core/shellrunner.h"
#include "platform/core/specialfolders.h"
#include "platform/core/ui.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace crontab {

const QString marker = QStringLiteral("MacOS/Tarnivel");
const QString scheduleErrorMessage =
    QStringLiteral("An error occurred whilst creating the schedule. Please close Tarnivel and retry.");

namespace {
const QLatin1Char CR('\r');
const QLatin1Char LF('\n');
const QLatin1Char TAB('\t');
const QString noCrontab = QStringLiteral("crontab: no crontab");
// Debian's crontab says "no crontab for <user>" where the Mac's said "crontab: no crontab for <user>".
const QString debianNoCrontab = QStringLiteral("no crontab for ");

// The crontab the system installs for a new user on the Mac: nothing but comments.
const QString defaultHeader = QStringLiteral(
    "# The periodic and atrun jobs have moved to launchd jobs\r"
    "# See /System/Library/LaunchDaemons\r"
    "#\r"
    "# minute\thour\tmday\tmonth\twday\twho\tcommand\r");

const QString newCrontabFile = QStringLiteral("TarnivelTemp2");
const QString keptLinesFile = QStringLiteral("TarnivelTemp3");

bool hasNoCrontab(const QString &listing) { return listing.left(noCrontab.size()) == noCrontab; }

// A piece with nothing but blanks, TABs, line ends and the end-of-text character holds no job.
bool holdsSomething(const QString &piece)
{
    for (const QChar c : piece) {
        if (c != QLatin1Char(' ') && c != TAB && c != CR && c != LF && c != QChar(3))
            return true;
    }
    return false;
}

// The Documents folder always exists on the Mac; a fresh home here may lack it.
QString documentsFile(const QString &name)
{
    QDir().mkpath(platform::documentsFolder());
    return platform::child(platform::documentsFolder(), name);
}

bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = text.toUtf8();
    return file.write(bytes) == bytes.size();
}

void install(const QString &path) { platform::runShell(QStringLiteral("crontab ") + platform::shellPath(path)); }

// What the new crontab holds: the job line after the user's own lines, if any.
QString withJobLine(const QString &listing, const QString &job)
{
    if (hasNoCrontab(listing))
        return job + LF;
    if (listing == defaultHeader)
        return job;
    if (listing.isEmpty())
        return job;
    QString lines = listing;
    lines.replace(CR, LF);
    return lines + LF + job;
}
} // namespace

QString listing()
{
    QString text = platform::runShell(QStringLiteral("crontab -l"));
    if (text.startsWith(debianNoCrontab))
        text.prepend(QStringLiteral("crontab: "));
    return text.replace(LF, CR);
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
         + LF;
}

void addJobLine(const QString &hours, const QString &minutes, const QString &command)
{
    // The fields come from a settings file that may have been edited by hand: anything but a time
    // would add fields or lines of its own to the crontab.
    if (!isTimeField(hours, 23) || !isTimeField(minutes, 59)) {
        platform::ui().messageBox(scheduleErrorMessage);
        return;
    }
    const QString current = listing();
    const QString path = documentsFile(newCrontabFile);
    if (writeText(path, withJobLine(current, jobLine(hours, minutes, command))))
        install(path);
    else
        platform::ui().messageBox(scheduleErrorMessage);
    QFile::remove(path);
}

void removeProgramLines()
{
    const QString current = listing();
    if (hasNoCrontab(current))
        return;

    QStringList pieces = current.split(CR);
    int kept = 0;
    for (QString &piece : pieces) {
        if (piece.contains(marker, Qt::CaseSensitive))
            piece.clear();
        else if (holdsSomething(piece))
            ++kept;
    }

    if (kept == 0) {
        platform::runShell(QStringLiteral("crontab -r"));
        return;
    }
    QString text;
    for (const QString &piece : std::as_const(pieces)) {
        if (!piece.isEmpty())
            text += piece + LF;
    }
    // Left in place afterwards; when it cannot be written the crontab stays as it was.
    const QString path = documentsFile(keptLinesFile);
    if (writeText(path, text))
        install(path);
}

} // namespace crontab
