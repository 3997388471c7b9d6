#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Recording stand-ins for a program's numbered scripts, for tests that check which scripts a run
// calls with which parameters. Each call appends one line to a log: the script's role, then its
// parameters, separated by tabs. The copy scripts also run their command lines as /bin/sh reads
// them, with a `ditto` of their own, so the icon files really move.
namespace testsupport {

struct StandInScripts {
    // The role each number plays; 0 where the program has no such script.
    int quitTheDock = 168;
    int returnNumberOfProcesses = 169;
    int returnNameOfProcess = 170;
    int launchDontHideiCal = 175;
    int bringSelfToFront = 0;
    int copyWithoutNeedingPassword = 173;
    int copyAndAskForPassword = 174;
    int copyWithoutNeedingPasswordRestore = 0;
    int copyAndAskForPasswordRestore = 0;

    // The switcher's numbers and the settings application's.
    static StandInScripts switcher();
    static StandInScripts settingsApplication();

    // What the process scripts report (in order, positions from 1).
    QStringList processes = {QStringLiteral("launchd"), QStringLiteral("Finder")};
    // When set, the password copies answer this text and copy nothing (a refusal). Otherwise they
    // copy as one granted an administrator's rights, whoever runs them: for a user other than root
    // the group and owner commands only check that their file is there.
    QString passwordRefusal;

    // Writes the scripts into `scriptsFolder` (made when missing), logging to `logPath`.
    void write(const QString &scriptsFolder, const QString &logPath) const;
};

// The log's lines, each split at its tabs: role first ("quitTheDock", "copyWithoutNeedingPassword"...).
QList<QStringList> readScriptLog(const QString &logPath);
// Only the roles, in call order.
QStringList scriptRoles(const QString &logPath);

// A text as one single-quoted /bin/sh word.
QString shellQuote(const QString &text);

} // namespace testsupport
