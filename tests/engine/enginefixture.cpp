#include "enginefixture.h"

#include "scriptwrappers/scriptwrappers.h"

// The engine's default scripts are the program's wrappers; the tests bind their own, but the
// wrappers still need a number table to link.

tiger::EngineScripts RecordedScripts::scripts()
{
    tiger::EngineScripts s;
    s.copyWithoutNeedingPassword = [this](const QStringList &commands) {
        events << QStringLiteral("copyWithoutNeedingPassword");
        copiesWithoutPassword << commands;
    };
    s.copyAndAskForPassword = [this](const QStringList &commands) {
        events << QStringLiteral("copyAndAskForPassword");
        copiesWithPassword << commands;
        return passwordAnswer;
    };
    s.launchDontHideiCal = [this] { events << QStringLiteral("launchDontHideiCal"); };
    s.quitTheDock = [this] { events << QStringLiteral("quitTheDock"); };
    s.bringSelfToFront = [this] { events << QStringLiteral("bringSelfToFront"); };
    s.returnNumberOfProcesses = [this] {
        ++countCalls;
        if (!countAnswers.isEmpty())
            return countAnswers.size() > 1 ? countAnswers.takeFirst() : countAnswers.first();
        return QString::number(processes.size());
    };
    s.returnNameOfProcess = [this](int position) {
        namePositions << position;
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
