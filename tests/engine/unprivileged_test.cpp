// The paths where a file is not writable, run as an unprivileged user: the tests themselves run as
// root on CI, and root may write every file, so the engine runs in the probe program under setpriv.
#include "enginefixture.h"
#include "support/process.h"
#include "support/qtprinters.h"
#include "support/standinscripts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

using namespace testsupport;

TEST_F(Unprivileged, CacheMatchesTheUserMayNotWriteAreSkippedAndDoNotCount)
{
    const QString caches = tree.cachesFolder();
    QStringList readOnly;
    for (int n = 1; n <= 105; ++n) {
        const QString name = QStringLiteral("com.apple.dock.iconcache.%1").arg(n, 3, 10, QLatin1Char('0'));
        writeFile(caches + QLatin1Char('/') + name, "cache");
        if (n % 20 == 1) { // 001, 021, 041, 061, 081, 101
            makeReadOnly(caches + QLatin1Char('/') + name);
            readOnly << name;
        } else {
            makeWritableForAll(caches + QLatin1Char('/') + name);
        }
    }
    const ProcessResult result = probe({QStringLiteral("delete-icon-cache")});
    ASSERT_EQ(result.exitCode, 0) << result.standardError.toStdString();

    // 99 writable matches: the first 98 go, the 99th (105) and every read-only one stay.
    QStringList left = readOnly;
    left << QStringLiteral("com.apple.dock.iconcache.105");
    left.sort();
    EXPECT_EQ(QDir(caches).entryList(QDir::Files, QDir::Name), left);
}

// The state a copy with a password leaves: the icons root's and writable by group 80, in a folder
// only root may write. A user of that group copies without a password, and every icon arrives,
// although the times and modes of root's files are not the user's to set.
TEST_F(Unprivileged, ApplyAsAUserOfTheGroupInstallsOverRootsGroupWritableIcons)
{
    if (!runningAsRoot())
        GTEST_SKIP() << "needs root to own the icons and to run as a user of group 80";
    openTree();
    for (const char *name : {"App.icns", "App-empty.icns", "iCal-Empty.icns"}) {
        const QString path = resources + QLatin1Char('/') + QLatin1String(name);
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 0, 80), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0664), 0);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(resources).constData(), 0755), 0);

    const ProcessResult result = runProbe({QStringLiteral("change-icon"), icon("red7.icns"), icon("blueblank.icns"), iCal,
                                           resources, QStringLiteral("DoNothing"), QStringLiteral("1"),
                                           QStringLiteral(TARNIVEL_APP_DIR "/Contents/Resources/Scripts")},
                                          {QStringLiteral("80")});
    ASSERT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_TRUE(probeLines(result).contains(QStringLiteral("script: copyWithoutNeedingPassword")));
    EXPECT_EQ(readFile(resources + QStringLiteral("/App.icns")), readFile(icon("red7.icns")));
    EXPECT_EQ(readFile(resources + QStringLiteral("/App-empty.icns")), readFile(icon("blueblank.icns")));
    EXPECT_EQ(readFile(resources + QStringLiteral("/iCal-Empty.icns")), readFile(icon("blueblank.icns")));
    EXPECT_EQ(result.standardError, QString());
}

// The copy result over the real runner and the settings application's wrappers: which runs of a
// copy script count as copied (the Dock refreshed, the custom-icon file and the cache deleted)
// and which leave all three as they were.
TEST_F(Unprivileged, OnlyAPasswordCopyThatRanToAGoodEndCountsAsCopied)
{
    const QString scripts = scratch.path() + QStringLiteral("/Contents/Resources/Scripts");
    const QString log = scratch.path() + QStringLiteral("/log");
    const QString customIcon = iCal + QStringLiteral("/Icon\r");
    const QString cache = tree.cachesFolder() + QStringLiteral("/com.apple.dock.iconcache.501");
    const QByteArray notExecutable = "not executable";
    const struct {
        const char *what;
        int script;      // 180 asks for a password (App.icns read-only), 181 does not
        QByteArray body; // empty: the script is missing
        bool copied;
    } cases[] = {
        {"missing", 180, {}, false},
        {"not executable", 180, notExecutable, false},
        {"killed by a signal", 180, "kill -KILL $$\n", false},
        {"a failure status without output", 180, "exit 3\n", false},
        {"a refusal printed", 180, "echo 'User canceled.'\n", false},
        {"silent success", 180, "exit 0\n", true},
        // The copy without a password has no result: it counts as done whatever became of it.
        {"missing", 181, {}, true},
        {"killed by a signal", 181, "kill -KILL $$\n", true},
        {"a failure status", 181, "exit 3\n", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.script) + " " + c.what);
        QFile::remove(log);
        writeFile(customIcon, "custom");
        writeFile(cache, "cache");
        StandInScripts::settingsApplication().write(scripts, log);
        const QString script = scripts + QLatin1Char('/') + QString::number(c.script);
        QFile::remove(script);
        if (c.body == notExecutable)
            writeFile(script, "#!/bin/sh\nexit 0\n");
        else if (!c.body.isEmpty())
            writeFile(script, "#!/bin/sh\n" + c.body);
        openTree();
        makeWritableForAll(cache);
        if (c.body != notExecutable)
            QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
        if (c.script == 180)
            makeReadOnly(resources + QStringLiteral("/App.icns"));
        else
            makeWritableForAll(resources + QStringLiteral("/App.icns"));

        const ProcessResult result = runProbe({QStringLiteral("change-icon"), icon("red7.icns"), icon("blueblank.icns"),
                                               iCal, resources, QStringLiteral("RefreshDock"), QStringLiteral("1"),
                                               scripts});
        ASSERT_EQ(result.exitCode, 0) << result.standardError.toStdString();
        EXPECT_EQ(probeLines(result).contains(QStringLiteral("script: quitTheDock")), c.copied);
        EXPECT_EQ(QFileInfo::exists(customIcon), !c.copied);
        EXPECT_EQ(QFileInfo::exists(cache), !c.copied);
        EXPECT_EQ(probeLines(result).value(probeLines(result).size() - 1), QStringLiteral("result: "));
    }
}

class PasswordPath : public Unprivileged {
protected:
    void SetUp() override
    {
        makeReadOnly(resources + QStringLiteral("/App.icns"));
        writeFile(iCal + QStringLiteral("/Icon\r"), "custom");
        writeFile(tree.cachesFolder() + QStringLiteral("/com.apple.dock.iconcache.501"), "cache");
        StandInScripts scripts = StandInScripts::settingsApplication();
        scripts.passwordRefusal = QStringLiteral("User canceled.");
        scripts.write(scriptsFolder(), logPath());
    }
    QString scriptsFolder() const { return scratch.path() + QStringLiteral("/Contents/Resources/Scripts"); }
    QString logPath() const { return scratch.path() + QStringLiteral("/log"); }
    QStringList changeArguments(bool permissionsHidden, const QString &scripts) const
    {
        return {QStringLiteral("change-icon"), icon("red7.icns"), icon("blueblank.icns"), iCal, resources,
                QStringLiteral("RefreshDock"), permissionsHidden ? QStringLiteral("1") : QStringLiteral("0"), scripts};
    }
    ProcessResult change(bool permissionsHidden, const QString &scripts)
    {
        return probe(changeArguments(permissionsHidden, scripts));
    }
    void expectNothingChanged()
    {
        EXPECT_EQ(readFile(resources + QStringLiteral("/App.icns")), QByteArray("placeholder App.icns"));
        EXPECT_TRUE(QFileInfo::exists(iCal + QStringLiteral("/Icon\r")));
        EXPECT_TRUE(QFileInfo::exists(tree.cachesFolder() + QStringLiteral("/com.apple.dock.iconcache.501")));
    }
};

TEST_F(PasswordPath, AlertFrontPermissionsThenTwelveCommandsAndARefusalChangesNothing)
{
    const ProcessResult result = change(false, scriptsFolder());
    ASSERT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_EQ(probeLines(result), refusedPasswordCopyLines(QStringLiteral("copyAndAskForPassword"), true));
    const QList<QStringList> calls = readScriptLog(logPath());
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[1].first(), QStringLiteral("copyAndAskForPassword"));
    EXPECT_EQ(calls[1].mid(1).size(), 12);
    EXPECT_TRUE(calls[1].last().startsWith(QStringLiteral("chown 0 ")));
    expectNothingChanged();
}

TEST_F(PasswordPath, HiddenPermissionsWindowIsNotShown)
{
    const ProcessResult result = change(true, scriptsFolder());
    EXPECT_EQ(probeLines(result), refusedPasswordCopyLines(QStringLiteral("copyAndAskForPassword"), false));
    expectNothingChanged();
}

// The bundle's own password script, for a user who gets no administrator rights: pkexec refuses,
// or there is none. A refusal either way, so nothing changes and nothing is said.
TEST_F(PasswordPath, BundlePasswordScriptRefusedChangesNothing)
{
    for (const NoRights how : {NoRights::PkexecRefuses, NoRights::NoPkexec}) {
        SCOPED_TRACE(how == NoRights::NoPkexec ? "no pkexec" : "pkexec refuses");
        const ProcessResult result =
            probeWithoutRights(how, changeArguments(false, QStringLiteral(TARNIVEL_APP_DIR "/Contents/Resources/Scripts")));
        ASSERT_EQ(result.exitCode, 0) << result.standardError.toStdString();
        EXPECT_EQ(probeLines(result), refusedPasswordCopyLines(QStringLiteral("copyAndAskForPassword"), true));
        EXPECT_EQ(readFile(pkexecLog()), how == NoRights::PkexecRefuses ? QByteArray("asked\n") : QByteArray());
        expectNothingChanged();
    }
}
