/*
 * Implements the engine test fixtures. RecordedScripts::scripts builds engine script callbacks
 * that append their name to the shared event list, keep the commands they were given and answer
 * from fields a test set beforehand. EngineTest builds a Mac tree holding iCal and writes fake
 * icons into the app's Resources folder in that tree. Unprivileged opens the tree to everyone and
 * runs the engine_probe program as an unprivileged user, optionally with a PATH offering a
 * refusing pkexec or none at all.
 */
#include "enginefixture.h"

#include "scriptwrappers/scriptwrappers.h"
#include "support/standinscripts.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

// The engine's default scripts are the program's wrappers; the tests bind their own, but the
// wrappers still need a number table to link.

tiger::EngineScripts RecordedScripts::scripts()
{
    tiger::EngineScripts s;
    // The lambdas capture this, so the returned scripts must not outlive the RecordedScripts; each
    // records its name before its commands, keeping events in call order.
    s.copyWithoutNeedingPassword = [this](const QStringList &commands) {
        events << QStringLiteral("copyWithoutNeedingPassword");
        copiesWithoutPassword << commands;
    };
    s.copyAndAskForPassword = [this](const QStringList &commands) {
        events << QStringLiteral("copyAndAskForPassword");
        copiesWithPassword << commands;
        // Both password copies return passwordAnswer; the restore copy without a password has
        // restoreAnswer, and the plain copy returns nothing.
        return passwordAnswer;
    };
    s.copyWithoutNeedingPasswordRestore = [this](const QStringList &commands) {
        events << QStringLiteral("copyWithoutNeedingPasswordRestore");
        restoreCopiesWithoutPassword << commands;
        return restoreAnswer;
    };
    s.copyAndAskForPasswordRestore = [this](const QStringList &commands) {
        events << QStringLiteral("copyAndAskForPasswordRestore");
        restoreCopiesWithPassword << commands;
        return passwordAnswer;
    };
    s.launchDontHideiCal = [this] { events << QStringLiteral("launchDontHideiCal"); };
    s.quitTheDock = [this] { events << QStringLiteral("quitTheDock"); };
    s.bringSelfToFront = [this] { events << QStringLiteral("bringSelfToFront"); };
    s.returnNumberOfProcesses = [this] {
        ++countCalls;
        // With answers queued, each call takes the first until one is left, which then repeats:
        // queued 5, 3 gives 5, 3, 3 and so on; with none queued the count is the size of
        // processes.
        if (!countAnswers.isEmpty())
            return countAnswers.size() > 1 ? countAnswers.takeFirst() : countAnswers.first();
        return QString::number(processes.size());
    };
    s.returnNameOfProcess = [this](int position) {
        namePositions << position;
        // Positions start at 1, so position 1 is processes[0]; value() gives an empty name for a
        // position out of range, such as 0 or one past the end.
        return processes.value(position - 1);
    };
    return s;
}

EngineTest::EngineTest()
{
    iCal = tree.makeICal();
    resources = iCal + QStringLiteral("/Contents/Resources");
    iconFolder = tree.rootPath(QStringLiteral("Applications/Tarnivel.app/Contents/Resources"));
    testsupport::writeFakeIcons(iconFolder);
}

testsupport::ProcessResult Unprivileged::probe(const QStringList &arguments)
{
    openTree();
    return runProbe(arguments);
}

void Unprivileged::openTree()
{
    // The tree, the home and the scratch folder are opened so the unprivileged user can reach
    // files a test made as another user.
    testsupport::openToEveryone(tree.root());
    testsupport::openToEveryone(tree.home());
    testsupport::openToEveryone(scratch.path());
}

testsupport::ProcessResult Unprivileged::runProbe(const QStringList &arguments, const QStringList &groups)
{
    return runProbeIn(tree.environment(), arguments, groups);
}

testsupport::ProcessResult Unprivileged::runProbeIn(const QProcessEnvironment &environment,
                                                    const QStringList &arguments, const QStringList &groups)
{
    // The prefix switches to the unprivileged user with only the given groups; the probe and its
    // arguments follow, and the first word is taken off as the program to run.
    QStringList command = testsupport::unprivilegedPrefix(groups);
    command << QStringLiteral(ENGINE_PROBE) << arguments;
    return testsupport::runProcess(command.takeFirst(), command, unprivilegedTemp.environment(environment));
}

testsupport::ProcessResult Unprivileged::probeWithoutRights(NoRights how, const QStringList &arguments)
{
    const QString bin = scratch.path() + QStringLiteral("/bin");
    QDir(bin).removeRecursively();
    QFile::remove(pkexecLog());
    QProcessEnvironment environment = tree.environment();
    if (how == NoRights::PkexecRefuses) {
        testsupport::writeFile(bin + QStringLiteral("/pkexec"),
                               "#!/bin/sh\necho asked >> " + testsupport::shellQuote(pkexecLog()).toUtf8()
                                   + "\necho 'Error executing command as another user: Request dismissed' >&2\nexit 126\n");
        // Read and execute bits for everyone, since the probe runs as a different user from the
        // one writing the file.
        QFile::setPermissions(bin + QStringLiteral("/pkexec"), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                                  | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        environment.insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
    } else {
        QDir().mkpath(bin);
        QFile::link(QStandardPaths::findExecutable(QStringLiteral("id")), bin + QStringLiteral("/id"));
        // PATH is replaced, not extended, so id can be found and pkexec cannot.
        environment.insert(QStringLiteral("PATH"), bin);
    }
    openTree();
    return runProbeIn(environment, arguments);
}

QStringList Unprivileged::probeLines(const testsupport::ProcessResult &result)
{
    // Empty lines, including the one after the final newline, are dropped.
    return result.standardOutput.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList Unprivileged::refusedPasswordCopyLines(const QString &role, bool permissionsWindowShown)
{
    QStringList lines = {QStringLiteral("beep"), QStringLiteral("script: bringSelfToFront")};
    if (permissionsWindowShown)
        lines << QStringLiteral("permissions window");
    // For example role "copyAndAskForPassword" with the window shown gives beep, bringSelfToFront,
    // permissions window, the script line, bringSelfToFront and an empty result line.
    return lines << QStringLiteral("script: ") + role << QStringLiteral("script: bringSelfToFront")
                 << QStringLiteral("result: ");
}

void Unprivileged::makeReadOnly(const QString &path)
{
    // Read bits only, for owner, group and others; every write bit is cleared.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
}

void Unprivileged::makeWritableForAll(const QString &path)
{
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup
                                    | QFile::ReadOther | QFile::WriteOther);
}
