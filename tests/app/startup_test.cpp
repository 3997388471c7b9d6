// The built Tarnivel run as a process on a Mac tree of its own: which settings window it
// shows for each system version, and where it refuses to run. With TARNIVEL_TRACE_WINDOWS the
// settings windows announce themselves on standard error; the run is ended once one has.
#include "support/mactree.h"
#include "support/process.h"
#include "support/standinpath.h"
#include "support/unnameablehome.h"
#include "support/xserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString copyMessage = QStringLiteral("Please copy Tarnivel to your hard drive before opening the application.");
const QString tooNewMessage =
    QStringLiteral("Tarnivel is not compatible with Mac OS X 10.6 and later. The application will now close.");

struct ProgramRun {
    bool exited = false; // by itself, rather than ended by the test after showing a window
    int exitCode = -1;
    QString window;      // the class of the settings window shown, if any
    QString errorOutput;
};

ProgramRun runTarnivel(const testsupport::MacTree &tree, const QString &executable = QStringLiteral(TARNIVEL_APP_DIR "/Contents/MacOS/Tarnivel"))
{
    // The 10.4 window's Open event reads the crontab: never the machine's own.
    testsupport::StandInPath bin;
    bin.addRecordingCrontab();
    QProcess process;
    QProcessEnvironment environment = bin.prependedTo(tree.environment());
    environment.insert(QStringLiteral("TARNIVEL_TRACE_WINDOWS"), QStringLiteral("1"));
    const testsupport::ProcessTree started;
    process.setProcessEnvironment(started.marked(environment));
    process.start(executable, {});
    ProgramRun run;
    if (!process.waitForStarted(testsupport::patientMs))
        return run;

    static const QString windowLine = QStringLiteral("window: ");
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < testsupport::patientMs) {
        const bool finished = process.waitForFinished(50);
        run.errorOutput += QString::fromUtf8(process.readAllStandardError());
        const int at = run.errorOutput.indexOf(windowLine);
        if (at >= 0 && run.errorOutput.indexOf(QLatin1Char('\n'), at) > at) {
            const int end = run.errorOutput.indexOf(QLatin1Char('\n'), at);
            run.window = run.errorOutput.mid(at + windowLine.size(), end - at - windowLine.size());
            break;
        }
        if (finished || process.state() == QProcess::NotRunning) {
            run.exited = process.exitStatus() == QProcess::NormalExit;
            run.exitCode = process.exitCode();
            break;
        }
    }
    // Ended as soon as its window shows, the program may still be listing the crontab: that
    // stand-in, and anything else it started, ends before the stand-ins' folder goes.
    started.end();
    process.waitForFinished(testsupport::patientMs);
    return run;
}

// A copy of the built program and its Info.plist in another bundle: the build is relocatable.
QString copyOfTarnivel(const QString &bundle)
{
    const QString executable = bundle + QStringLiteral("/Contents/MacOS/Tarnivel");
    QDir().mkpath(QFileInfo(executable).path());
    QFile::copy(QStringLiteral(TARNIVEL_APP_DIR "/Contents/MacOS/Tarnivel"), executable);
    QFile::copy(QStringLiteral(TARNIVEL_APP_DIR "/Contents/Info.plist"), bundle + QStringLiteral("/Contents/Info.plist"));
    return executable;
}

struct VersionCase {
    const char *productVersion; // nullptr: no SystemVersion.plist; "" a malformed one
    const char *window;         // nullptr: refused with the 10.6 message
};

void PrintTo(const VersionCase &c, std::ostream *out)
{
    *out << (!c.productVersion ? "no file" : *c.productVersion ? c.productVersion : "malformed file");
}

class SystemVersion : public ::testing::TestWithParam<VersionCase> {};

} // namespace

TEST_P(SystemVersion, ChoosesTheWindowOrRefusesTenSix)
{
    const VersionCase &c = GetParam();
    testsupport::MacTree tree;
    if (c.productVersion && *c.productVersion)
        tree.writeSystemVersion(QString::fromLatin1(c.productVersion));
    else if (c.productVersion)
        testsupport::writeFile(tree.rootPath(QStringLiteral("System/Library/CoreServices/SystemVersion.plist")),
                               "<plist><dict><key>ProductVersion</key>");

    const ProgramRun run = runTarnivel(tree);

    EXPECT_FALSE(run.errorOutput.contains(copyMessage));
    if (c.window) {
        EXPECT_EQ(run.window, QLatin1String(c.window)) << run.errorOutput.toStdString();
        EXPECT_FALSE(run.errorOutput.contains(tooNewMessage));
    } else {
        EXPECT_TRUE(run.exited) << run.errorOutput.toStdString();
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.errorOutput.contains(tooNewMessage)) << run.errorOutput.toStdString();
        EXPECT_EQ(run.window, QString());
    }
}

// SystemVersion.plist cannot say 0x105A..0x105F (each digit stops at 9): 10.5.15 gives 0x1059,
// the top of the 10.5 range; 10.10.2 gives 0x1092.
INSTANTIATE_TEST_SUITE_P(Gestalt, SystemVersion, ::testing::Values(
    VersionCase{"10.4.9", "wPrefs104"},      // 0x1049
    VersionCase{"10.4.11", "wPrefs104"},     // 0x1049
    VersionCase{"10.3.9", "wPrefs104"},      // 0x1039: older systems get the 10.4 window
    VersionCase{"9.2.2", "wPrefs104"},       // 0x0922
    VersionCase{"10.5", "wPrefs105"},        // 0x1050
    VersionCase{"10.5.15", "wPrefs105"},     // 0x1059
    VersionCase{"10.6", nullptr},            // 0x1060
    VersionCase{"10.6.8", nullptr},          // 0x1068
    VersionCase{"10.10.2", nullptr},         // 0x1092
    VersionCase{"11.2", nullptr},            // 0x1120
    VersionCase{nullptr, "wPrefs105"},       // no file: a failed query
    VersionCase{"", "wPrefs105"}));          // a malformed file: a failed query

// On the disk image the program refuses before it asks for the system version: no 10.6
// message even on 10.6, and no window without any SystemVersion.plist.
TEST(DiskImage, StartedFromTheDiskImageItAsksToBeCopiedAndQuits)
{
    for (const char *version : {static_cast<const char *>(nullptr), "10.6"}) {
        testsupport::MacTree tree;
        if (version)
            tree.writeSystemVersion(QString::fromLatin1(version));
        const ProgramRun run = runTarnivel(tree, copyOfTarnivel(tree.rootPath(QStringLiteral("Volumes/Tarnivel/Tarnivel.app"))));
        EXPECT_TRUE(run.exited) << run.errorOutput.toStdString();
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.errorOutput.count(copyMessage), 1) << run.errorOutput.toStdString();
        EXPECT_FALSE(run.errorOutput.contains(tooNewMessage));
        EXPECT_EQ(run.window, QString());
    }
}

TEST(DiskImage, TheSameBundleOnAnyOtherVolumeRuns)
{
    for (const char *volume : {"Other", "Tarnivel 1", "tarnivel"}) {
        testsupport::MacTree tree;
        tree.writeSystemVersion(QStringLiteral("10.4.11"));
        const QString bundle = tree.rootPath(QStringLiteral("Volumes/%1/Tarnivel.app").arg(QLatin1String(volume)));
        const ProgramRun run = runTarnivel(tree, copyOfTarnivel(bundle));
        EXPECT_EQ(run.window, QStringLiteral("wPrefs104")) << volume << ": " << run.errorOutput.toStdString();
        EXPECT_FALSE(run.errorOutput.contains(copyMessage)) << volume;
    }
}

// A display that is named but cannot be opened: the settings application, which needs one, says
// so in one line of its own (none of Qt's) and exits, rather than being aborted by Qt.
TEST(Display, AnUnreachableDisplayEndsTheRunWithOneLine)
{
    testsupport::MacTree tree;
    tree.writeSystemVersion(QStringLiteral("10.4.11"));
    QString display;
    for (int number = 99; display.isEmpty(); ++number) {
        const QString n = QString::number(number);
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X") + n) && !QFileInfo::exists(QStringLiteral("/tmp/.X") + n + QStringLiteral("-lock")))
            display = QLatin1Char(':') + n;
    }
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = tree.environment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());

    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TARNIVEL_APP_DIR "/Contents/MacOS/Tarnivel"), {});
    ASSERT_TRUE(process.waitForFinished(testsupport::patientMs));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()),
              QStringLiteral("Tarnivel needs a display, and the display \"") + display
                  + QStringLiteral("\" could not be opened.\n"));
}

// A home whose name is not UTF-8 cannot be named exactly: the program says so and ends before it
// reads or writes anything, rather than make a folder beside the home and work there.
TEST(Home, AHomeWhoseNameIsNotUtf8IsRefusedBeforeAnythingIsReadOrWritten)
{
    testsupport::MacTree tree;
    tree.writeSystemVersion(QStringLiteral("10.4.11"));
    testsupport::StandInPath bin;
    bin.addRecordingCrontab();
    testsupport::UnnameableHome home;
    ASSERT_TRUE(home.writeFile("Library/Preferences/com.kestrivan.tarnivel-tiger-preferences.plist",
                               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                               "\t<key>OpenTarnivelAtSetTime</key>\n\t<true/>\n</dict>\n</plist>\n"));
    const QList<QByteArray> before = home.everything();

    const testsupport::ProcessResult result =
        home.run(QStringLiteral(TARNIVEL_APP_DIR "/Contents/MacOS/Tarnivel"), bin.prependedTo(tree.environment()));
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.standardError,
              QStringLiteral("Tarnivel cannot start: the name of your home folder (HOME) is not UTF-8 text, so the "
                             "program could not name that folder exactly. Nothing was read or changed.\n"));
    EXPECT_EQ(home.everything(), before);
    EXPECT_TRUE(bin.calls().isEmpty()); // not even the crontab listed
}
