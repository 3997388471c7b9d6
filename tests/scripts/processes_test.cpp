// Scripts 168 (the Dock), 169 (how many processes) and 170 (the name at a position) against
// real processes.
#include "scriptsupport.h"
#include "support/process.h"

#include "platform/core/processsnapshot.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcessEnvironment>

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

QString runAsUser(int userId, int number, const QStringList &arguments = {})
{
    const QString id = QString::number(userId);
    return runAs(id, id, settingsScripts() + QLatin1Char('/') + QString::number(number), arguments);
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

// Under a user of its own the list is exact: that user's processes only, in process-id order.
TEST(ProcessScripts, ListsTheCurrentUsersProcessesInProcessIdOrder)
{
    if (!testsupport::runningAsRoot())
        GTEST_SKIP() << "needs root to start processes as another user";
    const int user = privateUserId(1);
    const int otherUser = privateUserId(2);
    NamedProcesses processes;
    QList<std::pair<qint64, QString>> started;
    for (const QString &name : {QStringLiteral("omega"), QStringLiteral("iCal"), QStringLiteral("alpha")})
        started.append({processes.start(name, user), name});
    processes.start(QStringLiteral("stranger"), otherUser);
    std::sort(started.begin(), started.end());

    EXPECT_EQ(runAsUser(user, 169), QStringLiteral("3\n"));
    for (int i = 0; i < started.size(); ++i)
        EXPECT_EQ(runAsUser(user, 170, {QString::number(i + 1)}), started[i].second + QLatin1Char('\n'));

    for (const QString &outside : {QStringLiteral("4"), QStringLiteral("0"), QStringLiteral("-1"),
                                   QStringLiteral("x"), QString()})
        EXPECT_EQ(runAsUser(user, 170, {outside}), QString()) << outside.toStdString();
}

namespace {

const char *const InsideNamespace = "TARNIVEL_TEST_IN_OWN_PID_NAMESPACE";

// Runs one test of this program again, in a process namespace of its own with its own /proc
// (a user namespace too where the test is not root). Returns its exit code, or -1 when no such
// namespace can be made here.
int runInOwnProcessNamespace(const QString &test)
{
    QStringList flags{QStringLiteral("--pid"), QStringLiteral("--fork"), QStringLiteral("--mount-proc")};
    if (!testsupport::runningAsRoot())
        flags = QStringList{QStringLiteral("--user"), QStringLiteral("--map-root-user")} + flags;
    QProcess probe;
    probe.start(QStringLiteral("unshare"), flags + QStringList{QStringLiteral("true")});
    if (!probe.waitForFinished(testsupport::patientMs) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return -1;

    QProcess inside;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(InsideNamespace), testsupport::runningAsRoot() ? QStringLiteral("root") : QStringLiteral("user"));
    inside.setProcessEnvironment(environment);
    inside.setProcessChannelMode(QProcess::ForwardedChannels);
    inside.start(QStringLiteral("unshare"),
                 flags + QStringList{QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=") + test});
    if (!inside.waitForFinished(testsupport::patientMs) || inside.exitStatus() != QProcess::NormalExit)
        return 1;
    return inside.exitCode();
}

} // namespace

// Script 168 ends every process of the user named "Dock", so it runs where no other test's
// stand-in Dock can be seen: in a process namespace of its own.
TEST(ProcessScripts, QuittingTheDockEndsOnlyTheUsersProcessNamedDock)
{
    const QByteArray inside = qgetenv(InsideNamespace);
    if (inside.isEmpty()) {
        const int exitCode = runInOwnProcessNamespace(QStringLiteral("ProcessScripts.QuittingTheDockEndsOnlyTheUsersProcessNamedDock"));
        if (exitCode < 0)
            GTEST_SKIP() << "no process namespace can be made here";
        EXPECT_EQ(exitCode, 0) << "the test inside its own process namespace failed (its output is above)";
        return;
    }

    NamedProcesses processes;
    ASSERT_NE(processes.start(QStringLiteral("Dock")), 0);
    ASSERT_NE(processes.start(QStringLiteral("Dockyard")), 0);
    const bool withOtherUser = inside == "root"; // a user namespace maps one user only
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
