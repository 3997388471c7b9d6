#include "standinscripts.h"

#include "mactree.h"

#include <QDir>
#include <QFile>

namespace testsupport {

StandInScripts StandInScripts::switcher() { return {}; }

StandInScripts StandInScripts::settingsApplication()
{
    StandInScripts scripts;
    scripts.launchDontHideiCal = 176;
    scripts.bringSelfToFront = 177;
    scripts.copyWithoutNeedingPassword = 181;
    scripts.copyAndAskForPassword = 180;
    scripts.copyWithoutNeedingPasswordRestore = 178;
    scripts.copyAndAskForPasswordRestore = 179;
    return scripts;
}

QString shellQuote(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

namespace {
void writeScript(const QString &path, const QString &body)
{
    // A date faked for the program under test (faketime preloads itself into every child) is no
    // concern of the stand-ins, and loading it into each command they run costs time.
    QFile::remove(path);
    writeFile(path, (QStringLiteral("#!/bin/sh\nunset LD_PRELOAD FAKETIME\n") + body).toUtf8());
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                    | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
}

QString recordCall(const QString &role, const QString &logPath)
{
    return QStringLiteral("{ printf '%s' ") + shellQuote(role) + QStringLiteral("; for a in \"$@\"; do printf '\\t%s' \"$a\"; done; echo; } >> ")
        + shellQuote(logPath) + QLatin1Char('\n');
}

// Each command line is read by this same shell, as /bin/sh -c would read it, with a `ditto` of its
// own (coreutils has none): fewer processes, so the runs stay quick.
QString runCommands()
{
    return QStringLiteral("ditto() { mkdir -p \"${2%/*}\" && cp \"$1\" \"$2\"; }\n"
                          "for c in \"$@\"; do eval \"$c\" >/dev/null 2>&1; done\n");
}

// A password copy that is not refused stands in for one granted an administrator's rights. Run by
// root it has them. Run by anyone else it cannot give a file to root or to group 80, which only
// those rights may do, so there the group and owner commands ask only that their file be there.
QString grantedRights()
{
    return QStringLiteral("if [ \"$(id -u)\" -ne 0 ]; then\n"
                          "  chgrp() { [ -e \"$2\" ]; }\n"
                          "  chown() { [ -e \"$2\" ]; }\n"
                          "fi\n");
}
} // namespace

void StandInScripts::write(const QString &scriptsFolder, const QString &logPath) const
{
    QDir().mkpath(scriptsFolder);

    auto path = [&](int number) { return scriptsFolder + QLatin1Char('/') + QString::number(number); };
    if (quitTheDock)
        writeScript(path(quitTheDock), recordCall(QStringLiteral("quitTheDock"), logPath));
    if (launchDontHideiCal)
        writeScript(path(launchDontHideiCal), recordCall(QStringLiteral("launchDontHideiCal"), logPath));
    if (bringSelfToFront)
        writeScript(path(bringSelfToFront), recordCall(QStringLiteral("bringSelfToFront"), logPath));
    if (returnNumberOfProcesses)
        writeScript(path(returnNumberOfProcesses), recordCall(QStringLiteral("returnNumberOfProcesses"), logPath)
                                                       + QStringLiteral("echo ") + QString::number(processes.size()) + QLatin1Char('\n'));
    if (returnNameOfProcess) {
        QString cases = QStringLiteral("case \"$1\" in\n");
        for (int i = 0; i < processes.size(); ++i)
            cases += QString::number(i + 1) + QStringLiteral(") echo ") + shellQuote(processes[i]) + QStringLiteral(";;\n");
        cases += QStringLiteral("esac\n");
        writeScript(path(returnNameOfProcess), recordCall(QStringLiteral("returnNameOfProcess"), logPath) + cases);
    }
    if (copyWithoutNeedingPassword)
        writeScript(path(copyWithoutNeedingPassword),
                    recordCall(QStringLiteral("copyWithoutNeedingPassword"), logPath) + runCommands());
    if (copyWithoutNeedingPasswordRestore)
        writeScript(path(copyWithoutNeedingPasswordRestore),
                    recordCall(QStringLiteral("copyWithoutNeedingPasswordRestore"), logPath) + runCommands());
    const QString passwordBody = passwordRefusal.isEmpty()
        ? grantedRights() + runCommands()
        : QStringLiteral("echo ") + shellQuote(passwordRefusal) + QLatin1Char('\n');
    if (copyAndAskForPassword)
        writeScript(path(copyAndAskForPassword),
                    recordCall(QStringLiteral("copyAndAskForPassword"), logPath) + passwordBody);
    if (copyAndAskForPasswordRestore)
        writeScript(path(copyAndAskForPasswordRestore),
                    recordCall(QStringLiteral("copyAndAskForPasswordRestore"), logPath) + passwordBody);
}

QList<QStringList> readScriptLog(const QString &logPath)
{
    QList<QStringList> calls;
    const QString text = QString::fromUtf8(readFile(logPath));
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        calls << line.split(QLatin1Char('\t'));
    return calls;
}

QStringList scriptRoles(const QString &logPath)
{
    QStringList roles;
    for (const QStringList &call : readScriptLog(logPath))
        roles << call.first();
    return roles;
}

} // namespace testsupport
