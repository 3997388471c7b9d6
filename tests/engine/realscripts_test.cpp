// Apply and restore with the bundle's own scripts on a temporary Mac tree: the icon files really
// move, the Dock really quits, the process walk sees real processes. The tests that look at
// processes run in a process-id namespace of their own where they can (the engine in the probe,
// or the test itself), so the processes of tests running beside them do not count.
#include "engine/enginefixture.h"
#include "engine/icalrunning.h"
#include "engine/iconchoice.h"
#include "engine/iconinstall.h"
#include "platform/core/bundle.h"
#include "platform/core/processsnapshot.h"
#include "platform/core/scriptrunner.h"
#include "support/mactree.h"
#include "support/namedprocesses.h"
#include "support/overrides.h"
#include "support/process.h"
#include "support/qtprinters.h"
#include "support/recordingui.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <utility>

using namespace testsupport;
using namespace tiger;

namespace {
const QString iconFolder = QStringLiteral(TARNIVEL_APP_DIR "/Contents/Resources");
const QString scriptsFolder = iconFolder + QStringLiteral("/Scripts");

// The settings application's script wrappers, on the built bundle's scripts.
EngineScripts bundleScripts() { return EngineScripts::wrappers(); }
} // namespace

class RealScripts : public ::testing::Test {
protected:
    RealScripts()
    {
        tree.writeSystemVersion(QStringLiteral("10.4.11"));
        iCal = tree.makeICal();
        resources = iCal + QStringLiteral("/Contents/Resources");
    }
    QString target(const char *name) const { return resources + QLatin1Char('/') + QLatin1String(name); }

    MacTree tree;
    RecordingUi ui;
    testsupport::ContentsFolderOverride contents{QStringLiteral(TARNIVEL_APP_DIR "/Contents")};
    QString iCal;
    QString resources;
};

TEST_F(RealScripts, ApplyInstallsTheChosenIcons)
{
    writeFile(iCal + QStringLiteral("/Icon\r"), "custom");
    for (int n = 1; n <= 150; ++n)
        writeFile(tree.cachesFolder() + QStringLiteral("/com.apple.dock.iconcache.%1").arg(n, 3, 10, QLatin1Char('0')), "cache");
    const IconPair icons = chooseIcons(iconFolder, QStringLiteral("green"), QStringLiteral("blue"), QDate(2024, 3, 9));
    EXPECT_EQ(mChangeIcon(icons.closedIcon, icons.openIcon, {iCal, resources}, AfterChange::DoNothing, {},
                          bundleScripts()),
              QString());

    EXPECT_EQ(readFile(target("App.icns")), readFile(iconFolder + QStringLiteral("/green9.icns")));
    EXPECT_EQ(readFile(target("App-empty.icns")), readFile(iconFolder + QStringLiteral("/blueblank.icns")));
    EXPECT_EQ(readFile(target("iCal-Empty.icns")), readFile(iconFolder + QStringLiteral("/blueblank.icns")));
    EXPECT_FALSE(readFile(target("App.icns")).isEmpty());
    for (const char *name : {"App.icns", "App-empty.icns", "iCal-Empty.icns"}) {
        EXPECT_EQ(QFileInfo(target(name)).permissions(), mode664) << name;
        if (runningAsRoot()) {
            EXPECT_EQ(QFileInfo(target(name)).groupId(), 80u) << name;
        }
    }
    EXPECT_FALSE(QFileInfo::exists(iCal + QStringLiteral("/Icon\r")));
    EXPECT_EQ(QDir(tree.cachesFolder()).entryList(QDir::Files).size(), 52);
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(RealScripts, RestorePutsTheOriginalIconsBack)
{
    const IconPair icons = restoreIcons(iconFolder);
    EXPECT_EQ(mChangeIcon(icons.closedIcon, icons.openIcon, {iCal, resources}, AfterChange::DoNothing, {},
                          bundleScripts()),
              QString());
    EXPECT_EQ(readFile(target("App.icns")), readFile(iconFolder + QStringLiteral("/OriginalIcon.icns")));
    EXPECT_EQ(readFile(target("App-empty.icns")), readFile(iconFolder + QStringLiteral("/OriginalBlank.icns")));
    EXPECT_EQ(readFile(target("iCal-Empty.icns")), readFile(iconFolder + QStringLiteral("/OriginalBlank.icns")));
    EXPECT_FALSE(readFile(target("App.icns")).isEmpty());
}

// After a successful copy the Dock is quit only while iCal does not run.
TEST_F(RealScripts, RefreshQuitsTheDockOnlyWhileICalIsNotRunning)
{
    if (isolatedProcessesPrefix().isEmpty())
        GTEST_SKIP() << "the Dock script ends every Dock of the user: it runs only in a process-id namespace of its own";
    const IconPair icons = chooseIcons(iconFolder, QStringLiteral("red"), QStringLiteral("red"), QDate(2024, 3, 9));
    const QStringList probe = {QStringLiteral(ENGINE_PROBE), QStringLiteral("change-icon"), icons.closedIcon,
                               icons.openIcon, iCal, resources, QStringLiteral("RefreshDock"), QStringLiteral("0"),
                               scriptsFolder};
    ProcessResult result = runBesideNamedProcesses({QStringLiteral("Dock")}, probe, tree.environment(),
                                                   {QStringLiteral("Dock")});
    EXPECT_TRUE(result.standardOutput.contains(QStringLiteral("script: quitTheDock\n"))) << result.standardOutput.toStdString();
    EXPECT_TRUE(result.standardOutput.endsWith(QStringLiteral("Dock: ended\n"))) << result.standardOutput.toStdString();
    EXPECT_EQ(readFile(target("App.icns")), readFile(icons.closedIcon));

    result = runBesideNamedProcesses({QStringLiteral("Dock"), QStringLiteral("iCal")}, probe, tree.environment());
    EXPECT_FALSE(result.standardOutput.contains(QStringLiteral("script: quitTheDock"))) << result.standardOutput.toStdString();
    EXPECT_TRUE(result.standardOutput.endsWith(QStringLiteral("Dock: running\niCal: running\n")))
        << result.standardOutput.toStdString();
}

namespace {
QString run169() { return platform::runNumberedScript(scriptsFolder, 169, {}); }
QString run170(int position) { return platform::runNumberedScript(scriptsFolder, 170, {QVariant(position)}); }

// The names the scripts give within one snapshot, asked the other way round from the test: a name
// first (so the name script finds no snapshot and takes it), then the count, then every further
// position and the one past the end, which stays empty although a process started meanwhile.
QStringList namesInOneSnapshot()
{
    const platform::ProcessListSnapshot snapshot;
    QStringList names{run170(1)};
    const int count = run169().toInt();
    NamedProcesses latecomer;
    latecomer.start(QStringLiteral("latecomer"));
    for (int position = 2; position <= count + 1; ++position)
        names << run170(position);
    return names;
}

QString ownName() { return QString::fromUtf8(readFile(QStringLiteral("/proc/self/comm"))).trimmed(); }

// This program under another name while it lives (it is the first process of its namespace).
class OwnName {
public:
    explicit OwnName(const char *name) : m_old(ownName().toUtf8()) { ::prctl(PR_SET_NAME, name); }
    ~OwnName() { ::prctl(PR_SET_NAME, m_old.constData()); }

private:
    QByteArray m_old;
};

// The bundle's scripts, with `meanwhile` run once right after the test's first count.
EngineScripts scriptsWithAfterTheCount(std::function<void()> meanwhile)
{
    EngineScripts scripts = bundleScripts();
    scripts.returnNumberOfProcesses = [count = scripts.returnNumberOfProcesses, meanwhile]() mutable {
        const QString answer = count();
        if (meanwhile)
            std::exchange(meanwhile, nullptr)();
        return answer;
    };
    return scripts;
}
} // namespace

// The iCal-running test over the bundle's real process scripts and real processes. This test is
// process 1 of a namespace of its own, so the list is exactly this program, then the named
// processes in the order started. A test answers from the list its first count took: right
// whatever happens to the processes meanwhile, and never from another test's list.
TEST(ICalRunningOnRealProcesses, EachTestAnswersFromTheListItCounted)
{
    if (!insideOwnProcessNamespace())
        return expectPassedInOwnProcessNamespace();
    const ContentsFolderOverride contents{QStringLiteral(TARNIVEL_APP_DIR "/Contents")};

    enum class Twist { None, SelfNamedICal, ICalEndsAfterTheCount, ICalStartsAfterTheCount,
                       ICalStartsAfterAnEarlierTest, AnotherProgramTestsMeanwhile };
    struct Case {
        const char *what;
        QStringList names; // running before the test, in this order
        Twist twist;
        bool running;
    };
    const Case cases[] = {
        {"no iCal", {"Finder", "Dock"}, Twist::None, false},
        {"names that only hold iCal", {"iCalHelper", "ical", "iCal Helper"}, Twist::None, false},
        {"iCal at the first position", {"Finder", "Dock"}, Twist::SelfNamedICal, true},
        {"iCal in the middle", {"Finder", "iCal", "Dock"}, Twist::None, true},
        {"iCal at the last position", {"Finder", "Dock", "iCal"}, Twist::None, true},
        {"iCal ends between the count and the walk", {"Finder", "iCal", "Dock"}, Twist::ICalEndsAfterTheCount, false},
        {"iCal starts between the count and the walk", {"Finder", "Dock"}, Twist::ICalStartsAfterTheCount, false},
        {"iCal starts after an earlier test", {"Finder", "Dock"}, Twist::ICalStartsAfterAnEarlierTest, true},
        // This test's list has no iCal; the other program's, counted later, has.
        {"another program tests meanwhile", {"Finder", "Dock"}, Twist::AnotherProgramTestsMeanwhile, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<OwnName> renamed;
        if (c.twist == Twist::SelfNamedICal)
            renamed.emplace("iCal");
        NamedProcesses processes;
        for (const QString &name : c.names)
            ASSERT_NE(processes.start(name), 0) << name.toStdString();
        EXPECT_EQ(namesInOneSnapshot(), QStringList{ownName()} + c.names + QStringList{QString()});

        std::function<void()> meanwhile;
        QString otherProgram;
        switch (c.twist) {
        case Twist::ICalEndsAfterTheCount:
            meanwhile = [&] { processes.stop(int(c.names.indexOf(QStringLiteral("iCal")))); };
            break;
        case Twist::ICalStartsAfterTheCount:
            meanwhile = [&] { processes.start(QStringLiteral("iCal")); };
            break;
        case Twist::ICalStartsAfterAnEarlierTest:
            EXPECT_FALSE(mCheckIfiCalIsRunning(bundleScripts()));
            processes.start(QStringLiteral("iCal"));
            break;
        case Twist::AnotherProgramTestsMeanwhile:
            meanwhile = [&] {
                processes.start(QStringLiteral("iCal"));
                otherProgram = runProcess(QStringLiteral(ENGINE_PROBE), {QStringLiteral("check-ical-running"), scriptsFolder},
                                          QProcessEnvironment::systemEnvironment())
                                   .standardOutput;
            };
            break;
        default:
            break;
        }
        EXPECT_EQ(mCheckIfiCalIsRunning(scriptsWithAfterTheCount(meanwhile)), c.running);
        if (c.twist == Twist::AnotherProgramTestsMeanwhile) {
            EXPECT_TRUE(otherProgram.endsWith(QStringLiteral("\niCal running: yes\n"))) << otherProgram.toStdString();
        }
    }
}

// A variable naming a descriptor that is not the caller's snapshot (inherited from elsewhere, or
// left from an earlier run) is ignored: the script walks the list itself.
TEST(ICalRunningOnRealProcesses, ASnapshotVariableWithoutItsFileIsIgnored)
{
    if (!insideOwnProcessNamespace())
        return expectPassedInOwnProcessNamespace();

    NamedProcesses processes;
    processes.start(QStringLiteral("Finder"));
    processes.start(QStringLiteral("iCal"));
    QTemporaryDir folder;
    const QString other = folder.filePath(QStringLiteral("other"));
    writeFile(other, QByteArray(64, '\x01'));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(other).constData(), &info), 0);
    const QString inode = QString::number(info.st_ino);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Another file's inode, this file's inode (but no snapshot in it), a descriptor that is not open,
    // and texts that name no descriptor.
    for (const QString &variable : {QStringLiteral("3:") + QString::number(info.st_ino + 1), QStringLiteral("3:") + inode,
                                    QStringLiteral("9:") + inode, QStringLiteral("x"), QString()}) {
        environment.insert(QStringLiteral("TARNIVEL_PROCESS_SNAPSHOT"), variable);
        auto script = [&](const QStringList &arguments) {
            // The shell gives the script a descriptor 3 that is some other file, then becomes it.
            return runProcess(QStringLiteral("/bin/sh"),
                              QStringList{QStringLiteral("-c"), QStringLiteral("exec 3<\"$1\"; shift; exec \"$@\""),
                                          QStringLiteral("sh"), other}
                                  + arguments,
                              environment)
                .standardOutput;
        };
        EXPECT_EQ(script({scriptsFolder + QStringLiteral("/169")}), QStringLiteral("3\n")) << variable.toStdString();
        EXPECT_EQ(script({scriptsFolder + QStringLiteral("/170"), QStringLiteral("3")}), QStringLiteral("iCal\n"))
            << variable.toStdString();
    }
}
