// The paths where a file is not writable, run as an unprivileged user: the tests themselves run as
// root on CI, and root may write every file, so the engine runs in the probe program under setpriv.
#include "enginefixture.h"
#include "support/process.h"
#include "support/qtprinters.h"
#include "support/standinscripts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    QString scriptsFolder() const { return scratch.path() + QStringLiteral("/Scripts"); }
    QString logPath() const { return scratch.path() + QStringLiteral("/log"); }
    ProcessResult change(bool permissionsHidden, const QString &scripts)
    {
        return probe({QStringLiteral("change-icon"), icon("red7.icns"), icon("blueblank.icns"), iCal, resources,
                      QStringLiteral("RefreshDock"), permissionsHidden ? QStringLiteral("1") : QStringLiteral("0"),
                      scripts});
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
    EXPECT_EQ(probeLines(result), QStringList({"beep", "script: bringSelfToFront", "permissions window",
                                               "script: copyAndAskForPassword", "script: bringSelfToFront",
                                               "result: "}));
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
    EXPECT_EQ(probeLines(result), QStringList({"beep", "script: bringSelfToFront", "script: copyAndAskForPassword",
                                               "script: bringSelfToFront", "result: "}));
    expectNothingChanged();
}

// The bundle's own password script, for a user who has no way to get administrator rights here:
// a refusal, so nothing changes and nothing is said.
TEST_F(PasswordPath, BundlePasswordScriptRefusedChangesNothing)
{
    const ProcessResult result = change(false, QStringLiteral(TARNIVEL_APP_DIR "/Contents/Resources/Scripts"));
    ASSERT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_EQ(probeLines(result), QStringList({"beep", "script: bringSelfToFront", "permissions window",
                                               "script: copyAndAskForPassword", "script: bringSelfToFront",
                                               "result: "}));
    expectNothingChanged();
}
