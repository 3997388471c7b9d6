// What the bundles carry, and how the runner starts a script (or treats one that is not there).
#include "scriptsupport.h"
#include "support/mactree.h"

#include "platform/core/scriptrunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>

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

TEST(BundleScripts, AMissingOrNonExecutableScriptGivesTheEmptyResultAndRunsNothing)
{
    QTemporaryDir folder;
    testsupport::writeFile(folder.filePath(QStringLiteral("170")), "#!/bin/sh\necho should not run\n");
    QDir(folder.path()).mkdir(QStringLiteral("171"));
    const QString ran = folder.filePath(QStringLiteral("ran"));
    writeScript(folder.filePath(QStringLiteral("172")), "touch '" + ran.toUtf8() + "'\n");
    QFile::setPermissions(folder.filePath(QStringLiteral("172")), QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    for (const int number : {169, 170, 171, 172})
        EXPECT_EQ(platform::runNumberedScript(folder.path(), number, {1}), QString()) << number;
    EXPECT_FALSE(QFileInfo::exists(ran)) << "a script without its execute bits was run";
}

// A script starts with this program's environment as it is at the call (a change made since the
// last run included, the runner's own variables set by the runner alone), nothing on standard
// input, and none of the standard signals ignored or blocked, whatever this program did with them.
TEST(BundleScripts, AScriptStartsWithTheCurrentEnvironmentAndCleanSignals)
{
    QTemporaryDir folder;
    writeScript(folder.filePath(QStringLiteral("171")),
                "printf '%s|%s|%s|' \"$TARNIVEL_TEST_VALUE\" \"${TARNIVEL_PROCESS_SNAPSHOT-none}\" "
                "\"$TARNIVEL_SCRIPT_PARAMETER_TYPES\"\n"
                "cat\n"
                "while read -r key value; do\n"
                "  case $key in SigBlk:|SigIgn:) printf '%s%s ' \"$key\" \"$value\" ;; esac\n"
                "done < /proc/$$/status\n");
    // The standard signals are the low 31 bits of each mask; the C library keeps two of its own above.
    auto run = [&](const QVariantList &values) {
        QString result = platform::runNumberedScript(folder.path(), 171, values);
        static const QRegularExpression mask(QStringLiteral("(Sig...:)([0-9a-f]+) "));
        for (QRegularExpressionMatch m = mask.match(result); m.hasMatch(); m = mask.match(result))
            result.replace(m.capturedStart(), m.capturedLength(),
                           m.captured(1) + QString::number(m.captured(2).toULongLong(nullptr, 16) & 0x7fffffff) + QLatin1Char(';'));
        return result;
    };
    const QByteArray oldValue = qgetenv("TARNIVEL_TEST_VALUE");
    qputenv("TARNIVEL_TEST_VALUE", "one");
    EXPECT_EQ(run({1}), QStringLiteral("one|none|integer|SigBlk:0;SigIgn:0;"));

    qputenv("TARNIVEL_TEST_VALUE", "two");
    qputenv("TARNIVEL_PROCESS_SNAPSHOT", "3:1");
    qputenv("TARNIVEL_SCRIPT_PARAMETER_TYPES", "integer integer");
    struct sigaction ignore {};
    struct sigaction oldPipe {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &oldPipe);
    sigset_t blocked;
    sigset_t oldMask;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    ::sigprocmask(SIG_BLOCK, &blocked, &oldMask);

    EXPECT_EQ(run({QStringLiteral("1")}), QStringLiteral("two|none|text|SigBlk:0;SigIgn:0;"));

    ::sigprocmask(SIG_SETMASK, &oldMask, nullptr);
    ::sigaction(SIGPIPE, &oldPipe, nullptr);
    qunsetenv("TARNIVEL_PROCESS_SNAPSHOT");
    qunsetenv("TARNIVEL_SCRIPT_PARAMETER_TYPES");
    if (oldValue.isNull())
        qunsetenv("TARNIVEL_TEST_VALUE");
    else
        qputenv("TARNIVEL_TEST_VALUE", oldValue);
}
