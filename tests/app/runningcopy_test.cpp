// One copy of the settings application at a time, as a person meets it who starts it twice (a
// launcher clicked twice): the second start brings the first forward and ends without opening or
// closing anything, so the first keeps the state its own Open event found.
#include "support/autostartfolder.h"
#include "support/mactree.h"
#include "support/mountnamespace.h"
#include "support/plistdocument.h"
#include "support/qtprinters.h"
#include "support/settingsprogram.h"
#include "support/standinpath.h"
#include "support/xserver.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::plistBoolean;
using testsupport::plistInteger;
using testsupport::pollUntil;

namespace {

using testsupport::tigerSettingsLayout;
const QString switcherItem = u"Tarnivel Icon Switcher"_s;

class RunningCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!x.running())
            GTEST_SKIP() << x.problem().toStdString();
        tree.writeSystemVersion(u"10.4.11"_s);
        tree.makeICal();
        bin.addRecordingCrontab();
        // A user who had the switcher as a login item and declined the reminder.
        testsupport::writeFile(tree.preferencesFolder() + u"/com.kestrivan.tarnivel-tiger-preferences.plist"_s,
                               testsupport::plistDocument({{u"VersionLastUsed"_s, plistInteger(191)},
                                                           {u"DoNotShowReminder"_s, plistBoolean(true)},
                                                           {u"AutoVersionCheck"_s, plistBoolean(false)}}));
        autostart.writeItems({switcherItem});
        environment = bin.prependedTo(tree.environment());
        environment.insert(u"XDG_CONFIG_HOME"_s, autostart.configHome());
        // Each copy names every window it shows on standard error: a second start must show none.
        environment.insert(u"TARNIVEL_TRACE_WINDOWS"_s, u"1"_s);
    }

    void TearDown() override
    {
        cover.kill();
        cover.waitForFinished();
    }

    QString topWindow() const { return x.stackingOrder().value(x.stackingOrder().size() - 1); }
    // Another program's window over the whole screen, in front of every window of ours.
    void coverTheScreen(const QStringList &ours)
    {
        ASSERT_FALSE(QStandardPaths::findExecutable(u"xlogo"_s).isEmpty()) << "xlogo (x11-apps) is not installed";
        QProcessEnvironment coverEnvironment = QProcessEnvironment::systemEnvironment();
        coverEnvironment.insert(u"DISPLAY"_s, x.display());
        cover.setProcessEnvironment(coverEnvironment);
        cover.start(u"xlogo"_s, {u"-geometry"_s, u"1024x768+0+0"_s});
        ASSERT_TRUE(pollUntil([&] {
            return !x.xdotool({u"search"_s, u"--onlyvisible"_s, u"--class"_s, u"xlogo"_s}).isEmpty()
                   && !ours.contains(topWindow());
        }));
    }
    // The windows of `ids` in stacking order, bottom first, each once.
    QStringList stacked(const QStringList &ids) const
    {
        QStringList order = x.stackingOrder();
        order.removeIf([&](const QString &id) { return !ids.contains(id); });
        return order;
    }

    testsupport::XServer x{QSize(1024, 768)};
    QProcess cover;
    testsupport::MacTree tree;
    testsupport::StandInPath bin;
    testsupport::AutostartFolder autostart;
    QProcessEnvironment environment;
};

} // namespace

TEST_F(RunningCopy, ASecondStartBringsTheFirstForwardAndEndsWithoutOpeningOrClosing)
{
    testsupport::SettingsProgram first(x, environment);
    ASSERT_TRUE(first.start());
    const auto window = first.settingsWindow(tigerSettingsLayout.contentHeight);
    ASSERT_FALSE(window.id.isEmpty()) << first.outcome();
    // Its Open event took the login item out; its box keeps that it was there.
    ASSERT_TRUE(autostart.items().isEmpty());

    ASSERT_NO_FATAL_FAILURE(coverTheScreen({window.id}));

    testsupport::SettingsProgram second(x, environment);
    ASSERT_TRUE(second.start());
    EXPECT_EQ(second.exitCode(), 0) << second.errorOutput().toStdString();
    EXPECT_FALSE(second.errorOutput().contains(u"window: "_s)) << second.errorOutput().toStdString();
    EXPECT_TRUE(pollUntil([&] { return topWindow() == window.id; })) << "the first copy's window stayed behind";
    cover.kill();
    cover.waitForFinished();

    // The first copy closes with the box as it found it: the login item is back.
    first.click(window, tigerSettingsLayout.closeButton);
    EXPECT_EQ(first.exitCode(), 0) << first.outcome();
    EXPECT_EQ(autostart.items(), QStringList{switcherItem});
}

TEST_F(RunningCopy, TheLockOfAKilledCopyDoesNotKeepTheNextStartOut)
{
    const QString lock = environment.value(u"XDG_RUNTIME_DIR"_s) + u"/Tarnivel.lock"_s;
    {
        testsupport::SettingsProgram killed(x, environment);
        ASSERT_TRUE(killed.start());
        ASSERT_FALSE(killed.settingsWindow(tigerSettingsLayout.contentHeight).id.isEmpty()) << killed.outcome();
        killed.kill();
    }
    ASSERT_TRUE(QFile::exists(lock)) << "the killed copy left no lock";

    testsupport::SettingsProgram next(x, environment);
    ASSERT_TRUE(next.start());
    const auto window = next.settingsWindow(tigerSettingsLayout.contentHeight);
    ASSERT_FALSE(window.id.isEmpty()) << next.outcome();
    next.click(window, tigerSettingsLayout.closeButton);
    EXPECT_EQ(next.exitCode(), 0) << next.outcome();
}

// A first start whose welcome window is open: that window blocks the settings window, so a second
// start brings both forward with the welcome window in front, where the person can close it.
TEST_F(RunningCopy, ASecondStartBringsTheWelcomeWindowForwardInFrontOfTheWindowItBlocks)
{
    QFile::remove(tree.preferencesFolder() + u"/com.kestrivan.tarnivel-tiger-preferences.plist"_s);
    testsupport::SettingsProgram first(x, environment);
    ASSERT_TRUE(first.start());
    const auto window = first.settingsWindow(tigerSettingsLayout.contentHeight);
    const auto welcome = first.window(u"^Welcome to Tarnivel$"_s, testsupport::welcomeLayout.contentHeight);
    ASSERT_FALSE(window.id.isEmpty()) << first.outcome();
    ASSERT_FALSE(welcome.id.isEmpty()) << first.outcome();
    ASSERT_NO_FATAL_FAILURE(coverTheScreen({window.id, welcome.id}));
    const QString coverId = topWindow();

    testsupport::SettingsProgram second(x, environment);
    ASSERT_TRUE(second.start());
    EXPECT_EQ(second.exitCode(), 0) << second.errorOutput().toStdString();
    ASSERT_TRUE(pollUntil([&] { return stacked({coverId, window.id, welcome.id}) == QStringList{coverId, window.id, welcome.id}; }))
        << "bottom first: " << stacked({coverId, window.id, welcome.id}).join(u' ').toStdString() << "; the cover "
        << coverId.toStdString() << ", the settings window " << window.id.toStdString() << ", the welcome window "
        << welcome.id.toStdString();

    first.click(welcome, testsupport::welcomeLayout.closeButton);
    ASSERT_TRUE(x.waitUntilGone(u"^Welcome to Tarnivel$"_s));
    first.click(window, tigerSettingsLayout.closeButton);
    EXPECT_EQ(first.exitCode(), 0) << first.outcome();
}

// A runtime folder in which the lock cannot be made at all (here a read-only one), as opposed to a
// lock another copy holds: the program cannot tell whether another copy runs, and runs. The folder
// keeps its mode 0700 (Qt takes no other), read-only through a mount.
TEST_F(RunningCopy, ARuntimeFolderThatCannotHoldTheLockLetsTheProgramRun)
{
    const QStringList ownMounts = testsupport::ownMountNamespacePrefix();
    if (ownMounts.isEmpty())
        GTEST_SKIP() << "no mount namespace can be made here, neither as root nor in a user namespace";
    // The program in a mount namespace of its own, where its runtime folder is mounted read-only.
    QTemporaryDir work;
    const QString wrapper = work.filePath(u"readonly-runtime"_s);
    testsupport::writeFile(wrapper, "#!/bin/sh\n"
                                    "exec " + ownMounts.join(u' ').toUtf8() + " sh -c "
                                    "'mount --bind -o ro \"$0\" \"$0\" && exec \"$1\"' \"$XDG_RUNTIME_DIR\" \""
                                        TARNIVEL_APP_DIR "/Contents/MacOS/Tarnivel\"\n");
    QFile::setPermissions(wrapper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    testsupport::SettingsProgram program(x, environment, wrapper);
    ASSERT_TRUE(program.start());
    const auto window = program.settingsWindow(tigerSettingsLayout.contentHeight);
    ASSERT_FALSE(window.id.isEmpty()) << program.outcome();
    EXPECT_FALSE(QFile::exists(environment.value(u"XDG_RUNTIME_DIR"_s) + u"/Tarnivel.lock"_s));
    program.click(window, tigerSettingsLayout.closeButton);
    EXPECT_EQ(program.exitCode(), 0) << program.outcome();
}
