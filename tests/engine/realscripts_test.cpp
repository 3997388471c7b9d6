// Apply and restore with the bundle's own scripts on a temporary Mac tree: the icon files really
// move, the Dock really quits, the process walk sees real processes. The tests that look at
// processes run the engine in the probe, in a process-id namespace of its own where it can, so
// the processes of tests running beside them do not count.
#include "engine/enginefixture.h"
#include "platform/core/bundle.h"
#include "support/mactree.h"
#include "support/overrides.h"
#include "support/process.h"
#include "support/qtprinters.h"
#include "support/recordingui.h"
#include "tiger/engine/icalrunning.h"
#include "tiger/engine/iconchoice.h"
#include "tiger/engine/iconinstall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

TEST_F(RealScripts, ICalRunningSeesARealProcessNamedICal)
{
    const QStringList probe = {QStringLiteral(ENGINE_PROBE), QStringLiteral("check-ical-running"), scriptsFolder};
    const std::pair<QStringList, const char *> cases[] = {
        {{}, "iCal running: no"},
        {{"Finder"}, "iCal running: no"},
        {{"Finder", "iCal"}, "iCal running: yes"},
        {{"iCalHelper"}, "iCal running: no"},
    };
    for (const auto &[names, answer] : cases) {
        const ProcessResult result = runBesideNamedProcesses(names, probe, tree.environment());
        EXPECT_TRUE(result.standardOutput.contains(QLatin1Char('\n') + QLatin1String(answer) + QLatin1Char('\n')))
            << names.join(QLatin1Char(' ')).toStdString() << ": " << result.standardOutput.toStdString();
    }
}

// After a successful copy the Dock is quit only while iCal does not run.
TEST_F(RealScripts, RefreshQuitsTheDockOnlyWhileICalIsNotRunning)
{
    const IconPair icons = chooseIcons(iconFolder, QStringLiteral("red"), QStringLiteral("red"), QDate(2024, 3, 9));
    const QStringList probe = {QStringLiteral(ENGINE_PROBE), QStringLiteral("change-icon"), icons.closedIcon,
                               icons.openIcon, iCal, resources, QStringLiteral("RefreshDock"), QStringLiteral("0"),
                               scriptsFolder};
    ProcessResult result = runBesideNamedProcesses({QStringLiteral("Dock")}, probe, tree.environment(), Settle::ForEnd);
    EXPECT_TRUE(result.standardOutput.contains(QStringLiteral("script: quitTheDock\n"))) << result.standardOutput.toStdString();
    EXPECT_TRUE(result.standardOutput.endsWith(QStringLiteral("Dock: ended\n"))) << result.standardOutput.toStdString();
    EXPECT_EQ(readFile(target("App.icns")), readFile(icons.closedIcon));

    result = runBesideNamedProcesses({QStringLiteral("Dock"), QStringLiteral("iCal")}, probe, tree.environment());
    EXPECT_FALSE(result.standardOutput.contains(QStringLiteral("script: quitTheDock"))) << result.standardOutput.toStdString();
    EXPECT_TRUE(result.standardOutput.endsWith(QStringLiteral("Dock: running\niCal: running\n")))
        << result.standardOutput.toStdString();
}
