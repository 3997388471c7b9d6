// Apply and restore on 10.5 with the bundle's own scripts and icons on a temporary Mac tree: the
// icon files really land in iCal and its Dock extra, with their modes, and a path that holds shell
// syntax stays a path. The Dock test runs the engine in the probe, beside processes of its own.
#include "engine/enginefixture.h"
#include "leopard/engine/iconchoice105.h"
#include "leopard/engine/iconinstall105.h"
#include "platform/core/bundle.h"
#include "support/mactree.h"
#include "support/overrides.h"
#include "support/process.h"
#include "support/qtprinters.h"
#include "support/recordingui.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testsupport;
using namespace leopard;

namespace {
const QString builtIconFolder = QStringLiteral(TARNIVEL_APP_DIR "/Contents/Resources");
} // namespace

class LeopardRealScripts : public ::testing::Test {
protected:
    LeopardRealScripts()
    {
        scripts = tiger::EngineScripts::wrappers();
        // This test's own process walk would see the machine's processes: the real Dock script
        // runs in DockIsQuitWhileICalRuns, isolated.
        scripts.quitTheDock = [this] { ++dockQuits; };
    }

    QString change(bool reset, const QString &closedColour = QStringLiteral("red"),
                   const QString &openColour = QStringLiteral("red"))
    {
        const ChangeRequest request{reset, closedColour, openColour, false, builtIconFolder};
        return mChangeIconPart1(request, storediCal, destination, {}, {}, scripts);
    }
    QString resources() const { return storediCal + QStringLiteral("/Contents/Resources"); }
    QString icon(const char *name) const { return builtIconFolder + QLatin1Char('/') + QLatin1String(name); }

    // The bytes and, when the copy could set them, the mode and group of a target.
    void expectInstalled(const QString &target, const QString &source)
    {
        EXPECT_FALSE(readFile(source).isEmpty()) << source.toStdString();
        EXPECT_EQ(readFile(target), readFile(source)) << target.toStdString();
        EXPECT_EQ(QFileInfo(target).permissions(), mode664) << target.toStdString();
        if (runningAsRoot()) {
            EXPECT_EQ(QFileInfo(target).groupId(), 80u) << target.toStdString();
        }
    }

    MacTree tree;
    RecordingUi ui;
    testsupport::ContentsFolderOverride contents{QStringLiteral(TARNIVEL_APP_DIR "/Contents")};
    tiger::EngineScripts scripts;
    int dockQuits = 0;
    QString storediCal;
    QString destination;
};

TEST_F(LeopardRealScripts, ApplyInstallsBothBlankIconsAndRestorePutsICalsOwnBack)
{
    tree.makeLeopardICalAt(tree.rootPath(QStringLiteral("Applications/iCal.app")));
    writeFile(tree.rootPath(QStringLiteral("Applications/iCal.app/Icon\r")), "custom");
    writeFile(tree.cachesFolder() + QStringLiteral("/com.apple.dock.iconcache.501"), "cache");

    ASSERT_EQ(change(false, QStringLiteral("pink"), QStringLiteral("black")), QString());
    EXPECT_EQ(storediCal, tree.rootPath(QStringLiteral("Applications/iCal.app")));
    expectInstalled(openTarget(resources()), icon("blackblank.icns"));
    expectInstalled(closedTarget(resources()), icon("pinkblank.icns"));
    EXPECT_EQ(readFile(mainIconTarget(resources())), QByteArray("placeholder App.icns"));
    EXPECT_EQ(dockQuits, 1);
    EXPECT_FALSE(QFileInfo::exists(storediCal + QStringLiteral("/Icon\r")));
    EXPECT_TRUE(QDir(tree.cachesFolder()).isEmpty());

    // The restore sets the group of "App-empty.icns" before the mode of "App.icns", and that group
    // only root may give: for anyone else the script stops there, a copy that did not happen.
    if (!runningAsRoot())
        GTEST_SKIP() << "the restore's chgrp 80 needs root";
    ASSERT_EQ(change(true), QString());
    expectInstalled(openTarget(resources()), icon("OriginalBlank.icns"));
    expectInstalled(closedTarget(resources()), icon("OriginalBlank.icns"));
    expectInstalled(mainIconTarget(resources()), icon("OriginalIcon512.icns"));
    EXPECT_EQ(dockQuits, 2);
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(ui.beeps, 0);
}

// A stored location whose folders hold blanks, quotes, command substitutions, shell operators and a
// newline: the icons land in that bundle, and nothing in the path runs.
TEST_F(LeopardRealScripts, HostileBundlePathIsOnlyAPath)
{
    QTemporaryDir workingFolder;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(workingFolder.path()));
    storediCal = tree.makeLeopardICalAt(
        tree.rootPath(QStringLiteral("Applications/it's \"mine\" $(touch pwned) `touch pwned`;touch pwned|&\nx *")
                      + QStringLiteral("/iCal.app")));

    EXPECT_EQ(change(false, QStringLiteral("orange"), QStringLiteral("purple")), QString());
    expectInstalled(openTarget(resources()), icon("purpleblank.icns"));
    expectInstalled(closedTarget(resources()), icon("orangeblank.icns"));
    EXPECT_EQ(change(true), QString());
    EXPECT_EQ(readFile(mainIconTarget(resources())), readFile(icon("OriginalIcon512.icns")));

    QDir::setCurrent(previous);
    for (const QString &folder : {workingFolder.path(), tree.root(), tree.home()}) {
        QDirIterator it(folder, {QStringLiteral("pwned")}, QDir::AllEntries | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        EXPECT_FALSE(it.hasNext()) << it.next().toStdString();
    }
    EXPECT_EQ(storediCal.count(QLatin1Char('\n')), 1); // the location is kept as it is
    EXPECT_TRUE(ui.messages.isEmpty());
}

// After a successful copy the Dock is quit even while iCal runs (the 10.4 engine leaves it alone).
TEST_F(LeopardRealScripts, DockIsQuitWhileICalRuns)
{
    if (isolatedProcessesPrefix().isEmpty())
        GTEST_SKIP() << "the Dock script ends every Dock of the user: it runs only in a process-id namespace of its own";
    const QString iCal = tree.makeLeopardICalAt(tree.rootPath(QStringLiteral("Applications/iCal.app")));
    const QString target = iCal + QStringLiteral("/Contents/Resources");
    const QStringList probe = {QStringLiteral(ENGINE_PROBE), QStringLiteral("change-icon-105"),
                               icon("greenblank.icns"), icon("blueblank.icns"), iCal, target,
                               QStringLiteral("0"), QStringLiteral("1"), builtIconFolder + QStringLiteral("/Scripts")};
    const ProcessResult result = runBesideNamedProcesses({QStringLiteral("Dock"), QStringLiteral("iCal")}, probe,
                                                         tree.environment(), {QStringLiteral("Dock")});
    EXPECT_TRUE(result.standardOutput.contains(QStringLiteral("script: quitTheDock\n"))) << result.standardOutput.toStdString();
    EXPECT_FALSE(result.standardOutput.contains(QStringLiteral("returnNumberOfProcesses")));
    EXPECT_TRUE(result.standardOutput.endsWith(QStringLiteral("Dock: ended\niCal: running\n")))
        << result.standardOutput.toStdString();
    EXPECT_EQ(readFile(closedTarget(target)), readFile(icon("greenblank.icns")));
}
