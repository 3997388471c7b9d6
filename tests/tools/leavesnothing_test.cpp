// What the person who runs the tests, the demo or the screenshot tool finds afterwards: each is
// run as from a fresh login without a session, with an empty home, no XDG folders or runtime
// folder named, and a temporary folder (TMPDIR) of the test's own, and must leave both as empty
// as it found them: Qt's runtime folder (without one named, <TMPDIR>/runtime-<user>), Qt's file
// dialog history (~/.config/QtProject.conf) and fontconfig's cache (~/.cache/fontconfig) go to the
// build folder, or to the homes the programs are given there.
#include "support/process.h"
#include "support/qtprinters.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// Every file and folder below `folder`, by its path there.
QStringList everythingIn(const QString &folder)
{
    QStringList paths;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << QDir(folder).relativeFilePath(it.next());
    paths.sort();
    return paths;
}

class LeavesNothing : public ::testing::Test {
protected:
    // The environment of the run: this test program's own, which names its home and folders in
    // the build, without them, and with the empty home and temporary folder. No display is named,
    // so nothing shows on the screen of whoever runs the tests.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *variable : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME",
                                     "XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QLatin1String(variable));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("TMPDIR"), temp.path());
        return environment;
    }

    void expectLeftEmpty() const
    {
        EXPECT_EQ(everythingIn(home.path()), QStringList()) << "in the home";
        EXPECT_EQ(everythingIn(temp.path()), QStringList()) << "in the temporary folder";
    }

    QTemporaryDir home;
    QTemporaryDir temp;
    // What the run is meant to write, outside the home and the temporary folder.
    QTemporaryDir output;
};

} // namespace

// A test program's case that opens the file dialog, which Qt remembers in the home's
// QtProject.conf.
TEST_F(LeavesNothing, TestPrograms)
{
    const ProcessResult result = runProcess(
        QStringLiteral(TARNIVEL_BUILD_DIR "/tests/window/window_tests"),
        {QStringLiteral("--gtest_filter=WidgetUi.TheSessionsEndCancelsAnOpenChoiceAndAnswersLaterQuestionsAtOnce")},
        environment());
    ASSERT_EQ(result.exitCode, 0) << result.standardOutput.toStdString() << result.standardError.toStdString();
    ASSERT_TRUE(result.standardOutput.contains(QLatin1String("[  PASSED  ] 1 test.")))
        << result.standardOutput.toStdString();
    expectLeftEmpty();
}

// Both programs on the demo's tree, in a copy of the build folder's layout whose bundle is this
// build's: the demo makes <build>/demo anew and would replace the one of `make demo`.
TEST_F(LeavesNothing, Demo)
{
    ASSERT_TRUE(QFile::link(QStringLiteral(TARNIVEL_APP_DIR), output.filePath(QStringLiteral("Tarnivel.app"))));
    const ProcessResult result =
        runProcess(QStandardPaths::findExecutable(QStringLiteral("bash")),
                   {QStringLiteral(TARNIVEL_SOURCE_DIR "/tools/demo.sh"), output.path()}, environment());
    ASSERT_EQ(result.exitCode, 0) << result.standardOutput.toStdString() << result.standardError.toStdString();
    EXPECT_TRUE(result.standardOutput.contains(QLatin1String("The switcher exited with code 0.")))
        << result.standardOutput.toStdString();
    expectLeftEmpty();
}

TEST_F(LeavesNothing, ScreenshotTool)
{
    const ProcessResult result = runProcess(QStringLiteral(TARNIVEL_BUILD_DIR "/tools/screenshot/tarnivel_screenshot"),
                                            {output.path()}, environment());
    ASSERT_EQ(result.exitCode, 0) << result.standardOutput.toStdString() << result.standardError.toStdString();
    EXPECT_EQ(everythingIn(output.path()).size(), 4) << result.standardOutput.toStdString();
    expectLeftEmpty();
}
