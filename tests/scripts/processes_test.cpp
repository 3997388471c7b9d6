// Scripts 168 (the Dock), 169 (how many processes) and 170 (the name at a position) against
// real processes.
#include "scriptsupport.h"
#include "support/process.h"

#include "platform/core/processsnapshot.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>

using namespace scripttest;

namespace {

// Within one snapshot the walk costs one walk of /proc, however many processes the machine runs.
QStringList walkProcessNames()
{
    const platform::ProcessListSnapshot snapshot;
    QStringList names;
    const int count = run(169).toInt();
    for (int i = 1; i <= count; ++i)
        names << run(170, {i});
    return names;
}

// This program's name as the process list gives it.
QString ownName()
{
    QFile comm(QStringLiteral("/proc/self/comm"));
    return comm.open(QIODevice::ReadOnly) ? QString::fromUtf8(comm.readAll().trimmed()) : QString();
}

} // namespace

// What the iCal-running test does, over every process of the user on this machine (the other
// cases run in a namespace of their own, see the engine's tests): count, then walk the names.
TEST(ProcessScripts, WalkingTheListFindsAProcessByItsName)
{
    NamedProcesses processes;
    ASSERT_NE(processes.start(QStringLiteral("iCal")), 0);

    const QStringList names = walkProcessNames();
    EXPECT_TRUE(names.contains(QStringLiteral("iCal"))) << names.join(QLatin1Char(',')).toStdString();

    // Kernel threads are root's but nobody's programs; they are not in the list.
    QFile kthreadd(QStringLiteral("/proc/2/comm"));
    if (testsupport::runningAsRoot() && kthreadd.open(QIODevice::ReadOnly) && kthreadd.readAll().trimmed() == "kthreadd") {
        EXPECT_FALSE(names.contains(QStringLiteral("kthreadd")));
    }
}

// In a process-id namespace of its own the list is exact: the user's processes only, this test
// (process 1) first, in process-id order.
TEST(ProcessScripts, ListsTheCurrentUsersProcessesInProcessIdOrder)
{
    if (!testsupport::insideOwnProcessNamespace())
        return testsupport::expectPassedInOwnProcessNamespace();
    NamedProcesses processes;
    QList<std::pair<qint64, QString>> listed{{1, ownName()}};
    for (const QString &name : {QStringLiteral("omega"), QStringLiteral("iCal"), QStringLiteral("alpha")})
        listed.append({processes.start(name), name});
    // A user namespace maps one user only: another user's process needs root of the machine.
    if (testsupport::runningAsRoot()) {
        ASSERT_NE(processes.start(QStringLiteral("stranger"), privateUserId(2)), 0);
    }
    std::sort(listed.begin(), listed.end());

    EXPECT_EQ(run(169), QStringLiteral("4"));
    for (int i = 0; i < listed.size(); ++i)
        EXPECT_EQ(run(170, {i + 1}), listed[i].second);

    for (const QString &outside : {QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("-1"),
                                   QStringLiteral("x"), QString()})
        EXPECT_EQ(run(170, {outside}), QString()) << outside.toStdString();
}

// Script 168 ends every process of the user named "Dock", so it runs where no other test's
// stand-in Dock can be seen: in a process namespace of its own.
TEST(ProcessScripts, QuittingTheDockEndsOnlyTheUsersProcessNamedDock)
{
    if (!testsupport::insideOwnProcessNamespace())
        return testsupport::expectPassedInOwnProcessNamespace();
    NamedProcesses processes;
    ASSERT_NE(processes.start(QStringLiteral("Dock")), 0);
    ASSERT_NE(processes.start(QStringLiteral("Dockyard")), 0);
    const bool withOtherUser = testsupport::runningAsRoot(); // a user namespace maps one user only
    if (withOtherUser) {
        ASSERT_NE(processes.start(QStringLiteral("Dock"), privateUserId(3)), 0);
    }

    EXPECT_EQ(run(168), QString());

    EXPECT_TRUE(processes.process(0).waitForFinished(testsupport::patientMs)) << "the Dock is still running";
    EXPECT_EQ(processes.process(0).exitStatus(), QProcess::CrashExit); // ended by a signal
    EXPECT_FALSE(processes.process(1).waitForFinished(300)) << "a process whose name only starts with Dock was ended";
    if (withOtherUser) {
        EXPECT_FALSE(processes.process(2).waitForFinished(300)) << "another user's Dock was ended";
    }
}
