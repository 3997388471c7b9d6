// The 10.5 engine where iCal's files are not all writable, run by the probe as an unprivileged
// user: which file decides on the password, and what the password path does.
#include "engine/enginefixture.h"
#include "leopard/engine/iconinstall105.h"
#include "support/process.h"
#include "support/qtprinters.h"
#include "support/standinscripts.h"

#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

using namespace testsupport;

class LeopardUnprivileged : public Unprivileged {
protected:
    void SetUp() override
    {
        tree.makeLeopardICalAt(iCal);
        for (const QString &file : {openTarget(), closedTarget(), mainTarget()})
            makeReadOnly(file);
        writeFile(customIcon(), "custom");
        writeFile(cacheItem(), "cache");
        makeWritableForAll(cacheItem()); // the clean-up skips cache items the user may not write
    }
    QString openTarget() const { return leopard::openTarget(resources); }
    QString closedTarget() const { return leopard::closedTarget(resources); }
    QString mainTarget() const { return leopard::mainIconTarget(resources); }
    QString customIcon() const { return iCal + QStringLiteral("/Icon\r"); }
    QString cacheItem() const { return tree.cachesFolder() + QStringLiteral("/com.apple.dock.iconcache.501"); }

    QString standInScripts(const QString &passwordRefusal = QString()) const
    {
        StandInScripts scripts = StandInScripts::settingsApplication();
        scripts.passwordRefusal = passwordRefusal;
        // The probe runs the scripts folder of a bundle, <Contents>/Resources/Scripts.
        const QString folder = scratch.path() + QStringLiteral("/Contents/Resources/Scripts");
        scripts.write(folder, logPath());
        return folder;
    }
    QString logPath() const { return scratch.path() + QStringLiteral("/log"); }

    QStringList changeArguments(const QString &closed, const QString &open, bool permissionsHidden,
                                const QString &scripts) const
    {
        return {QStringLiteral("change-icon-105"), icon(closed), icon(open), iCal, resources,
                QStringLiteral("0"), permissionsHidden ? QStringLiteral("1") : QStringLiteral("0"), scripts};
    }
    ProcessResult change(const QString &closed, const QString &open, bool permissionsHidden, const QString &scripts)
    {
        return probe(changeArguments(closed, open, permissionsHidden, scripts));
    }
    void expectNothingChanged()
    {
        EXPECT_EQ(readFile(openTarget()), QByteArray("placeholder App-empty.icns"));
        EXPECT_EQ(readFile(closedTarget()), QByteArray("placeholder Dock extra App-empty.icns"));
        EXPECT_EQ(readFile(mainTarget()), QByteArray("placeholder App.icns"));
        EXPECT_TRUE(QFileInfo::exists(customIcon()));
        EXPECT_TRUE(QFileInfo::exists(cacheItem()));
    }
};

// Only iCal's own App-empty.icns is asked: writable, it spares the password even though App.icns
// and the Dock extra's file are read-only.
TEST_F(LeopardUnprivileged, WritableAppEmptyAloneSparesThePassword)
{
    makeWritableForAll(openTarget());
    const ProcessResult result = change(QStringLiteral("pinkblank.icns"), QStringLiteral("blackblank.icns"), false,
                                        standInScripts());
    ASSERT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_EQ(probeLines(result), QStringList({"script: copyWithoutNeedingPassword", "script: bringSelfToFront",
                                               "script: quitTheDock", "result: "}));
    const QList<QStringList> calls = readScriptLog(logPath());
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[0].mid(1).size(), 6);
    for (const QString &command : calls[0])
        EXPECT_FALSE(command.startsWith(QStringLiteral("chown"))) << command.toStdString();
    EXPECT_EQ(readFile(openTarget()), readFile(icon("blackblank.icns")));
    EXPECT_FALSE(QFileInfo::exists(customIcon()));
}

// The stand-in password copy refuses: a user without administrator rights cannot give files to
// root, so no stand-in could end well here.
TEST_F(LeopardUnprivileged, NotWritableAsksForThePasswordWithEightCommands)
{
    const ProcessResult result = change(QStringLiteral("pinkblank.icns"), QStringLiteral("blackblank.icns"), false,
                                        standInScripts(QStringLiteral("User canceled.")));
    ASSERT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_EQ(probeLines(result), refusedPasswordCopyLines(QStringLiteral("copyAndAskForPassword"), true));
    const QList<QStringList> calls = readScriptLog(logPath());
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[1].first(), QStringLiteral("copyAndAskForPassword"));
    ASSERT_EQ(calls[1].mid(1).size(), 8);
    EXPECT_EQ(calls[1].last(), QStringLiteral("chown 0 ") + closedTarget());
    expectNothingChanged();
}

TEST_F(LeopardUnprivileged, RefusedRestoreWithTwelveCommandsChangesNothing)
{
    const ProcessResult result = change(QStringLiteral("OriginalBlank.icns"), QStringLiteral("OriginalBlank.icns"),
                                        true, standInScripts(QStringLiteral("User canceled.")));
    ASSERT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_EQ(probeLines(result), refusedPasswordCopyLines(QStringLiteral("copyAndAskForPasswordRestore"), false));
    const QList<QStringList> calls = readScriptLog(logPath());
    ASSERT_EQ(calls.size(), 3);
    const QStringList commands = calls[1].mid(1);
    ASSERT_EQ(commands.size(), 12);
    EXPECT_EQ(commands[3], QStringLiteral("ditto ") + icon("OriginalIcon512.icns") + QLatin1Char(' ') + mainTarget());
    EXPECT_EQ(commands.last(), QStringLiteral("chown 0 ") + mainTarget());
    expectNothingChanged();
}

// The bundle's own password script, for a user who gets no administrator rights: pkexec refuses,
// or there is none. A refusal either way, so nothing changes and nothing is said.
TEST_F(LeopardUnprivileged, BundlePasswordScriptRefusedChangesNothing)
{
    for (const NoRights how : {NoRights::PkexecRefuses, NoRights::NoPkexec}) {
        SCOPED_TRACE(how == NoRights::NoPkexec ? "no pkexec" : "pkexec refuses");
        const ProcessResult result =
            probeWithoutRights(how, changeArguments(QStringLiteral("redblank.icns"), QStringLiteral("redblank.icns"), false,
                                                    QStringLiteral(TARNIVEL_APP_DIR "/Contents/Resources/Scripts")));
        ASSERT_EQ(result.exitCode, 0) << result.standardError.toStdString();
        EXPECT_EQ(probeLines(result), refusedPasswordCopyLines(QStringLiteral("copyAndAskForPassword"), true));
        EXPECT_EQ(readFile(pkexecLog()), how == NoRights::PkexecRefuses ? QByteArray("asked\n") : QByteArray());
        expectNothingChanged();
    }
}

// After a copy with administrator rights iCal's three icons are root's, mode 664 and group 80, in
// folders only root may write. A user of group 80 then restores without a password: each icon is
// written in place, the mode and group commands find them already set, and the list runs to its
// end, so App.icns is restored too and the copy counts as done.
TEST_F(LeopardUnprivileged, RestoreAfterAPasswordCopyRunsToItsEndWithoutAPassword)
{
    if (!runningAsRoot())
        GTEST_SKIP() << "needs root to own the icons and to run as a user of group 80";
    openTree();
    for (const QString &file : {openTarget(), closedTarget(), mainTarget()}) {
        ASSERT_EQ(::chown(QFile::encodeName(file).constData(), 0, 80), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0664), 0);
    }
    for (const QString &file : {openTarget(), closedTarget()})
        ASSERT_EQ(::chmod(QFile::encodeName(QFileInfo(file).path()).constData(), 0755), 0);

    const ProcessResult result = runProbe({QStringLiteral("change-icon-105"), icon("OriginalBlank.icns"),
                                           icon("OriginalBlank.icns"), iCal, resources, QStringLiteral("1"),
                                           QStringLiteral("1"), QStringLiteral(TARNIVEL_APP_DIR "/Contents/Resources/Scripts")},
                                          {QStringLiteral("80")});
    ASSERT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_EQ(probeLines(result), QStringList({"script: copyWithoutNeedingPasswordRestore", "script: bringSelfToFront",
                                               "result: "}));
    EXPECT_EQ(readFile(openTarget()), readFile(icon("OriginalBlank.icns")));
    EXPECT_EQ(readFile(closedTarget()), readFile(icon("OriginalBlank.icns")));
    EXPECT_EQ(readFile(mainTarget()), readFile(icon("OriginalIcon512.icns")));
    EXPECT_FALSE(QFileInfo::exists(customIcon()));
    for (const QString &file : {openTarget(), closedTarget(), mainTarget()}) {
        const QFileInfo info(file);
        EXPECT_EQ(info.ownerId(), 0u) << file.toStdString();
        EXPECT_EQ(info.groupId(), 80u) << file.toStdString();
    }
}
