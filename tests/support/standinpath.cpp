#include "standinpath.h"

#include "mactree.h"

#include <QFile>

namespace testsupport {

QByteArray recordingCrontab(const QByteArray &listing)
{
    // With no crontab installed it prints the answer on standard error and exits 1;
    // NO_CRONTAB_ANSWER replaces the default text.
    const QByteArray usualListing = R"(if [ -f "$dir/installed" ]; then cat "$dir/installed"
      else echo "${NO_CRONTAB_ANSWER:-crontab: no crontab for tester}" >&2; exit 1; fi)";
    return R"(dir=$(dirname "$0")
printf '%s\n' "$*" >>"$dir/calls"
case $1 in
  -l) )" + (listing.isEmpty() ? usualListing : listing)
           + R"( ;;
  -r) rm -f "$dir/installed" ;;
  -) cat >"$dir/installed" ;;
  *) echo "crontab: this stand-in installs only from standard input, not $*" >&2; exit 1 ;;
esac
)";
}

StandInPath::StandInPath()
    : m_oldPath(qgetenv("PATH"))
{
    qputenv("PATH", m_folder.path().toUtf8() + ':' + m_oldPath);
}

StandInPath::~StandInPath() { qputenv("PATH", m_oldPath); }

void StandInPath::add(const QString &name, const QByteArray &body) const
{
    writeFile(path(name), "#!/bin/sh\n" + body);
    QFile::setPermissions(path(name),
                          QFile::permissions(path(name)) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
}

void StandInPath::addRecordingCrontab(const QByteArray &listing) const
{
    add(QStringLiteral("crontab"), recordingCrontab(listing));
}

QStringList StandInPath::calls() const
{
    return QString::fromUtf8(readFile(path(QStringLiteral("calls")))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QProcessEnvironment StandInPath::prependedTo(QProcessEnvironment environment) const
{
    const QString path = environment.value(QStringLiteral("PATH"));
    // Prepending only when the folder is not already first keeps PATH from growing when this is
    // called again.
    if (!path.startsWith(folder() + QLatin1Char(':')))
        environment.insert(QStringLiteral("PATH"), folder() + QLatin1Char(':') + path);
    return environment;
}

} // namespace testsupport
