// The 10.4 window opened and closed by a user who may not write iCal's icons: the window runs in
// the probe program as an unprivileged user, since the tests themselves run as root on CI.
#include "support/mactree.h"
#include "support/process.h"
#include "support/qtprinters.h"
#include "support/standinpath.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Runs the probe program as the unprivileged user, then checks three results. The daily option is
// shown off and disabled, with its note. The job line leaves the crontab while the user's own line
// stays. The settings are saved by that user with the daily option off.
TEST(UnprivilegedWindow, AUserWhoCannotWriteICalsIconsGetsNoDailyJob)
{
    testsupport::MacTree tree;
    testsupport::StandInPath bin;
    bin.addRecordingCrontab();
    QTemporaryDir config;
    const QString resources = tree.makeICal() + u"/Contents/Resources"_s;
    const QString probe = resources + u"/App-empty.icns"_s;
    // Read-only for owner, group and others, so the unprivileged run cannot write this icon in
    // iCal's resources.
    QFile::setPermissions(probe, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const QString settings = tree.preferencesFolder() + u"/com.kestrivan.tarnivel-tiger-preferences.plist"_s;
    // Settings that have the daily option on at hour 07, so turning it off is something the window
    // itself must do.
    testsupport::writeFile(settings,
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                           "\t<key>VersionLastUsed</key>\n\t<integer>191</integer>\n"
                           "\t<key>DoNotShowReminder</key>\n\t<true/>\n"
                           "\t<key>OpenTarnivelAtSetTime</key>\n\t<true/>\n"
                           "\t<key>HoursField</key>\n\t<string>07</string>\n"
                           "</dict>\n</plist>\n");
    const QByteArray userLine = "0 5 * * * backup\n";
    // The crontab holds the user's own line first and then a job line for the switcher with its
    // spaces escaped, so the test can see that only the job line goes.
    testsupport::writeFile(bin.path(u"installed"_s),
                           userLine + "30\t07\t*\t*\t*\t/Apps/Tarnivel.app/Contents/Resources/Tarnivel\\ Icon\\ "
                                      "Switcher.app/Contents/MacOS/Tarnivel\\ Icon\\ Switcher\n");
    for (const QString &folder : {tree.root(), tree.home(), bin.folder(), config.path()})
        testsupport::openToEveryone(folder);
    // The user's own files, which that user may write.
    for (const QString &file : {settings, bin.path(u"installed"_s)})
        QFile::setPermissions(file, QFile::permissions(file) | QFile::WriteGroup | QFile::WriteOther);

    const testsupport::UnprivilegedTemp temp;
    QProcessEnvironment environment = temp.environment(bin.prependedTo(tree.environment()));
    environment.insert(u"XDG_CONFIG_HOME"_s, config.path());
    // The prefix's first element is the program to run. takeFirst splits it off, and the rest,
    // with the probe and the Contents folder appended, become its arguments.
    QStringList command = testsupport::unprivilegedPrefix();
    command << QStringLiteral(TIGERWINDOW_PROBE) << QStringLiteral(TARNIVEL_APP_DIR "/Contents");
    const QString program = command.takeFirst();
    const testsupport::ProcessResult result = testsupport::runProcess(program, command, environment);

    ASSERT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    // One line per print in the probe; the last line shows that the window's close returned.
    EXPECT_EQ(result.standardOutput, u"available: 0\n"
                                     "daily enabled: 0\n"
                                     "daily checked: 0\n"
                                     "note: This option is not available for non-admin users.\n"
                                     "closed\n"_s) << result.standardError.toStdString();
    // Only the user's own line is left; the program's job line was removed.
    EXPECT_EQ(testsupport::readFile(bin.path(u"installed"_s)), userLine) << result.standardError.toStdString();
    // The settings were saved by that user, with the daily option off.
    const QByteArray saved = testsupport::readFile(settings);
    EXPECT_TRUE(saved.contains("<key>OpenTarnivelAtSetTime</key>\n\t<false/>")) << saved.toStdString();
}
