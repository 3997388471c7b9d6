// The built switcher as it ships, with its own scripts and the bundle's icons, on a temporary tree:
// the whole bundle copied elsewhere, as a user would install it.
#include "support/mactree.h"
#include "support/nonutf8name.h"
#include "support/process.h"
#include "support/qtprinters.h"
#include "support/slowditto.h"
#include "support/unnameablehome.h"

#include <QFileInfo>
#include <QUrl>
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <utility>

using namespace testsupport;

TEST(SwitcherEndToEnd, InstallsTheBundlesIconsForTheStoredDay)
{
    MacTree tree;
    tree.writeSystemVersion(QStringLiteral("10.4.11"));
    const QString resources = tree.makeICal() + QStringLiteral("/Contents/Resources");
    writeFile(tree.preferencesFolder() + QStringLiteral("/com.kestrivan.tarnivel-tiger-preferences.plist"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
              "<plist version=\"1.0\">\n<dict>\n"
              "\t<key>ClosedColour</key>\n\t<string>green</string>\n"
              "\t<key>OpenColour</key>\n\t<string>blue</string>\n"
              "\t<key>LoadOrRefresh</key>\n\t<string>DoNothing</string>\n"
              "\t<key>SetDate</key>\n\t<string>4</string>\n"
              "</dict>\n</plist>\n");

    const QString bundle = tree.copyBuiltBundle(MacTree::Icons::Built, QStringLiteral("Users/me/Apps/Tarnivel.app"));
    const QString iconFolder = bundle + QStringLiteral("/Contents/Resources");
    const ProcessResult result = runProcess(switcherExecutable(bundle), {}, tree.environment());
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardError, QString());

    const QByteArray green5 = readFile(iconFolder + QStringLiteral("/green5.icns"));
    const QByteArray blueblank = readFile(iconFolder + QStringLiteral("/blueblank.icns"));
    ASSERT_FALSE(green5.isEmpty());
    EXPECT_EQ(green5, readFile(QStringLiteral(TARNIVEL_APP_DIR "/Contents/Resources/green5.icns")));
    EXPECT_EQ(readFile(resources + QStringLiteral("/App.icns")), green5);
    EXPECT_EQ(readFile(resources + QStringLiteral("/App-empty.icns")), blueblank);
    EXPECT_EQ(readFile(resources + QStringLiteral("/iCal-Empty.icns")), blueblank);
    EXPECT_TRUE(QFileInfo(resources + QStringLiteral("/App.icns")).permissions() & QFile::WriteGroup);
}

namespace {

// The shipped switcher and its own scripts (a copy of the built bundle with small fake icons) on a
// temporary tree with iCal in Applications, run as cron or a login would start it. The stored
// styles are blank ones, so the icons do not depend on the day.
class ShippedSwitcher : public ::testing::Test {
protected:
    ShippedSwitcher()
    {
        tree.writeSystemVersion(QStringLiteral("10.4.11"));
        bundle = tree.copyBuiltSwitcher();
        iCal = tree.makeICal();
    }
    void writeSettings(const QByteArray &extraKeys) const
    {
        writeFile(tree.preferencesFolder() + QStringLiteral("/com.kestrivan.tarnivel-tiger-preferences.plist"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                  "<plist version=\"1.0\">\n<dict>\n"
                  "\t<key>ClosedColour</key>\n\t<string>greenblank</string>\n"
                  "\t<key>OpenColour</key>\n\t<string>blue</string>\n"
                  + extraKeys + "</dict>\n</plist>\n");
    }
    ProcessResult run(const QStringList &prefix = {}, const QProcessEnvironment &environment = {}) const
    {
        QStringList command = prefix;
        command << switcherExecutable(bundle);
        const QString program = command.takeFirst();
        const QProcessEnvironment chosen = environment.isEmpty() ? tree.environment() : environment;
        return runProcess(program, command, prefix.isEmpty() ? chosen : unprivilegedTemp.environment(chosen));
    }
    void expectInstalledIn(const QString &iCalBundle) const
    {
        const QString icons = bundle + QStringLiteral("/Contents/Resources/");
        const QString resources = iCalBundle + QStringLiteral("/Contents/Resources/");
        EXPECT_EQ(readFile(resources + QStringLiteral("App.icns")), readFile(icons + QStringLiteral("greenblank.icns")));
        EXPECT_EQ(readFile(resources + QStringLiteral("App-empty.icns")), readFile(icons + QStringLiteral("blueblank.icns")));
        EXPECT_EQ(readFile(resources + QStringLiteral("iCal-Empty.icns")), readFile(icons + QStringLiteral("blueblank.icns")));
    }
    QString target(const char *name) const
    {
        return iCal + QStringLiteral("/Contents/Resources/") + QLatin1String(name);
    }
    static void setOwnerAndMode(const QString &path, uid_t owner, gid_t group, mode_t mode)
    {
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), owner, group), 0) << path.toStdString();
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
    }

    MacTree tree;
    UnprivilegedTemp unprivilegedTemp; // for a run as another user
    QString bundle;
    QString iCal;
};

// An X display nobody serves: no socket and no lock of that number.
QString unservedDisplay()
{
    for (int number = 99;; ++number) {
        const QString n = QString::number(number);
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X") + n) && !QFileInfo::exists(QStringLiteral("/tmp/.X") + n + QStringLiteral("-lock")))
            return QLatin1Char(':') + n;
    }
}

} // namespace

// A crontab that names a display while nobody is logged in, run for a user who owns iCal's
// icons but is outside group 80 (so "chgrp 80" fails): the icons are installed, the run ends
// with exit code 0, and nothing is printed for cron to mail.
TEST_F(ShippedSwitcher, UnreachableDisplayAndAUserOutsideGroup80RunSilently)
{
    writeSettings("\t<key>LoadOrRefresh</key>\n\t<string>DoNothing</string>\n");
    openToEveryone(tree.root());
    openToEveryone(tree.home());
    if (runningAsRoot()) {
        const passwd *nobody = getpwnam("nobody");
        ASSERT_NE(nobody, nullptr);
        for (const char *name : {"App.icns", "App-empty.icns", "iCal-Empty.icns"})
            setOwnerAndMode(target(name), nobody->pw_uid, nobody->pw_gid, 0644);
    }
    QProcessEnvironment environment = tree.environment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("DISPLAY"), unservedDisplay());

    const ProcessResult result = run(unprivilegedPrefix(), environment);
    EXPECT_FALSE(result.crashed);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardError, QString());
    expectInstalledIn(iCal);
}

// The state a copy with a password leaves: iCal's icons root's, writable by group 80, in a
// folder only root may write. For a user of that group the daily run installs all three.
TEST_F(ShippedSwitcher, InstallsOverRootsGroupWritableIconsForAUserOfTheGroup)
{
    if (!runningAsRoot())
        GTEST_SKIP() << "needs root to own the icons and to run as a user of group 80";
    writeSettings("\t<key>LoadOrRefresh</key>\n\t<string>DoNothing</string>\n");
    openToEveryone(tree.root());
    openToEveryone(tree.home());
    for (const char *name : {"App.icns", "App-empty.icns", "iCal-Empty.icns"})
        setOwnerAndMode(target(name), 0, 80, 0664);
    setOwnerAndMode(iCal + QStringLiteral("/Contents/Resources"), 0, 0, 0755);

    const ProcessResult result = run(unprivilegedPrefix({QStringLiteral("80")}));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardError, QString());
    expectInstalledIn(iCal);
}

// iCal kept outside the Applications folder, stored in the standard "file://localhost/" form, with
// "LaunchiCal": the icons go into that iCal and that iCal is the one launched, not the one in
// Applications.
TEST_F(ShippedSwitcher, LaunchesTheStoredICal)
{
    const QString stored = tree.makeICalAt(tree.rootPath(QStringLiteral("Users/me/My Apps/iCal.app")));
    const QString launchedStored = tree.rootPath(QStringLiteral("stored launched"));
    const QString launchedApplications = tree.rootPath(QStringLiteral("applications launched"));
    for (const auto &[bundlePath, marker] : {std::pair{stored, launchedStored}, std::pair{iCal, launchedApplications}}) {
        const QString executable = bundlePath + QStringLiteral("/Contents/MacOS/iCal");
        writeFile(executable, "#!/bin/sh\ntouch '" + marker.toUtf8() + "'\n");
        QFile::setPermissions(executable, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QString url = QUrl::fromLocalFile(stored).toString(QUrl::FullyEncoded).replace(
        QStringLiteral("file:///"), QStringLiteral("file://localhost/"));
    writeSettings("\t<key>LoadOrRefresh</key>\n\t<string>LaunchiCal</string>\n"
                  "\t<key>iCalLocation</key>\n\t<string>" + url.toUtf8() + "/</string>\n");

    const ProcessResult result = run();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardError, QString());
    expectInstalledIn(stored);
    EXPECT_TRUE(pollUntil([&] { return QFileInfo::exists(launchedStored); }));
    EXPECT_FALSE(QFileInfo::exists(launchedApplications));
}

// A home whose name is not UTF-8 cannot be named exactly: rather than install the default icons
// for want of the user's settings, the run says so (cron mails the line) and ends as it always
// does, having read and written nothing.
TEST_F(ShippedSwitcher, AHomeWhoseNameIsNotUtf8IsRefusedBeforeAnythingIsReadOrWritten)
{
    UnnameableHome home;
    ASSERT_TRUE(home.writeFile("Library/Preferences/com.kestrivan.tarnivel-tiger-preferences.plist",
                               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                               "\t<key>ClosedColour</key>\n\t<string>greenblank</string>\n</dict>\n</plist>\n"));
    const QList<QByteArray> before = home.everything();
    const QByteArray icon = readFile(target("App.icns"));

    const ProcessResult result = home.run(switcherExecutable(bundle), tree.environment());
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardError,
              QStringLiteral("Tarnivel Icon Switcher cannot start: the name of your home folder (HOME) is not UTF-8 "
                             "text, so the program could not name that folder exactly. Nothing was read or changed.\n"));
    EXPECT_EQ(home.everything(), before);
    EXPECT_EQ(readFile(target("App.icns")), icon);
}

// Below a folder whose name is not UTF-8 the switcher cannot name its own icons: rather than tell
// the user to reinstall, the run says why (cron mails the line) and ends as it always does,
// having changed nothing.
TEST_F(ShippedSwitcher, BelowAFolderWhoseNameIsNotUtf8ItSaysSoAndChangesNothing)
{
    tree.copyBuiltSwitcher(QStringLiteral("apps/Tarnivel.app"));
    writeSettings({});
    const NonUtf8Name folder(tree.rootPath(QStringLiteral("apps")), "caf\xe9 apps");
    ASSERT_TRUE(folder.renamed());
    const QByteArray icon = readFile(target("App.icns"));

    const ProcessResult result = runProcess(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"),
         QStringLiteral("exec \"$1$(printf '/caf\\351 apps')/Tarnivel.app/Contents/Resources/"
                        "Tarnivel Icon Switcher.app/Contents/MacOS/Tarnivel Icon Switcher\""),
         QStringLiteral("sh"), tree.root()},
        tree.environment());
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardError,
              QStringLiteral("Tarnivel Icon Switcher cannot start: the name of a folder that holds the program is not "
                             "UTF-8 text, so the program could not name its own files exactly. Nothing was read or "
                             "changed.\n"));
    EXPECT_EQ(readFile(target("App.icns")), icon);
}

// Started as a login item, the switcher is still copying when the session ends: the logout's
// SIGTERM to every process of the session, or SIGHUP to its group as the terminal that started it
// closes. The copy goes on to its end (each copy here takes half a second), and the run ends with
// 0, the icons installed.
TEST_F(ShippedSwitcher, ALogoutWhileItCopiesLetsTheCopyEnd)
{
    writeSettings("\t<key>LoadOrRefresh</key>\n\t<string>DoNothing</string>\n");
    const QString ditto = bundle
        + QStringLiteral("/Contents/Resources/Tarnivel Icon Switcher.app/Contents/Resources/Scripts/bin/ditto");
    ASSERT_TRUE(slowDownDitto(ditto));

    const std::pair<const char *, int> ends[] = {{"SIGTERM to every process", SIGTERM}, {"SIGHUP to its group", SIGHUP}};
    for (const auto &[how, signalNumber] : ends) {
        SCOPED_TRACE(how);
        tree.makeICal();
        QFile::remove(copyBegunMark(ditto));
        const ProcessTree processes;
        QProcess switcher;
        switcher.setProcessEnvironment(processes.marked(tree.environment()));
        useOwnProcessGroup(switcher);
        switcher.start(switcherExecutable(bundle), {});
        ASSERT_TRUE(switcher.waitForStarted());
        ASSERT_TRUE(pollUntil([&] { return QFileInfo::exists(copyBegunMark(ditto)); }));

        if (signalNumber == SIGTERM)
            processes.signalEach(SIGTERM);
        else
            ::kill(-pid_t(switcher.processId()), SIGHUP);
        ASSERT_TRUE(switcher.waitForFinished(patientMs));
        EXPECT_EQ(switcher.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(switcher.exitCode(), 0);
        expectInstalledIn(iCal);
        processes.end();
    }
}
