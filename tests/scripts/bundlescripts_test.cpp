// What the bundles carry, and how the runner treats a script that is not there.
#include "scriptsupport.h"
#include "support/mactree.h"

#include "platform/core/scriptrunner.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

using namespace scripttest;

// The switcher carries six of the settings application's scripts, three under its own numbers.
TEST(BundleScripts, TheSwitcherCarriesItsSixScriptsUnderItsOwnNumbers)
{
    const struct { int switcher; int settings; } mapping[] = {
        {168, 168}, {169, 169}, {170, 170}, {173, 181}, {174, 180}, {175, 176},
    };
    for (const auto &pair : mapping) {
        const QString script = switcherScripts() + QLatin1Char('/') + QString::number(pair.switcher);
        EXPECT_TRUE(QFileInfo(script).isExecutable()) << pair.switcher;
        EXPECT_EQ(testsupport::readFile(script),
                  testsupport::readFile(settingsScripts() + QLatin1Char('/') + QString::number(pair.settings)))
            << pair.switcher;
    }
    for (int number = 168; number <= 181; ++number)
        EXPECT_TRUE(QFileInfo(settingsScripts() + QLatin1Char('/') + QString::number(number)).isExecutable()) << number;
    const QStringList switcherScriptNames = QDir(switcherScripts()).entryList(QDir::Files);
    EXPECT_EQ(switcherScriptNames, (QStringList{"168", "169", "170", "173", "174", "175"}));
}

TEST(BundleScripts, AMissingOrNonExecutableScriptGivesTheEmptyResultAtOnce)
{
    QTemporaryDir folder;
    testsupport::writeFile(folder.filePath(QStringLiteral("170")), "#!/bin/sh\necho should not run\n");
    QDir(folder.path()).mkdir(QStringLiteral("171"));
    writeScript(folder.filePath(QStringLiteral("172")), "sleep 30\n");
    QFile::setPermissions(folder.filePath(QStringLiteral("172")), QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    QElapsedTimer timer;
    timer.start();
    for (const int number : {169, 170, 171, 172})
        EXPECT_EQ(platform::runNumberedScript(folder.path(), number, {1}), QString()) << number;
    EXPECT_LT(timer.elapsed(), 1000);
}
