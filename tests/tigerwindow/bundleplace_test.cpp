// The built Tarnivel run from a copy of its bundle in places a user may keep it, offscreen on a
// 10.4 tree with a recording crontab and an autostart folder of the test's own, and ended as a
// session ends it (SIGTERM: its Close steps run): the job line and the login item name the
// switcher by the bytes of its real path, and cron's shell starts what the job line names.
#include "support/autostartfolder.h"
#include "support/mactree.h"
#include "support/nonutf8name.h"
#include "support/plistdocument.h"
#include "support/process.h"
#include "support/qtprinters.h"
#include "support/standinpath.h"
#include "tiger/loginitems.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>

using namespace Qt::StringLiterals;
using testsupport::MacTree;

namespace {

const QString switcherItem = u"Tarnivel Icon Switcher"_s;
const QByteArray switcherInBundle =
    "/Contents/Resources/Tarnivel Icon Switcher.app/Contents/MacOS/Tarnivel Icon Switcher";

class BundlePlace : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree.writeSystemVersion(u"10.4.11"_s);
        tree.makeICal();
        bin.addRecordingCrontab();
        testsupport::writeFile(tree.preferencesFolder() + u"/com.kestrivan.tarnivel-tiger-preferences.plist"_s,
                               testsupport::dailyAtHalfPastSevenSettings());
        // A login item of the switcher's, so the login box is checked when the window opens.
        autostart.writeItems({switcherItem});
    }

    // A copy of the built bundle at <root>/<relative> whose switcher, once started, notes the
    // path it was started by in "started-as".
    QString copyBundle(const QString &relative) const
    {
        const QString bundle = tree.copyBuiltBundle(MacTree::Icons::Fake, relative);
        const QString switcher = testsupport::switcherExecutable(bundle);
        testsupport::writeFile(switcher, "#!/bin/sh\nprintf '%s' \"$0\" >" + QFile::encodeName(startedAs()) + '\n');
        QFile::setPermissions(switcher, QFile::permissions(switcher) | QFile::ExeOwner);
        return bundle;
    }
    QString startedAs() const { return tree.rootPath(u"started-as"_s); }

    // Runs `command` (a /bin/sh command line, so that it may name paths that are no text) as the
    // user's session would start the program, and ends it as the session would once its Open
    // event has asked for the crontab; returns its error output.
    QString runAndEnd(const QString &command) const
    {
        QProcessEnvironment environment = bin.prependedTo(tree.environment());
        environment.insert(u"XDG_CONFIG_HOME"_s, autostart.configHome());
        const testsupport::ProcessTree started;
        QProcess program;
        program.setProcessEnvironment(started.marked(environment));
        testsupport::useOwnProcessGroup(program);
        program.start(u"/bin/sh"_s, {u"-c"_s, command, u"sh"_s, tree.root()});
        EXPECT_TRUE(program.waitForStarted());
        EXPECT_TRUE(testsupport::pollUntil([&] { return !bin.calls().isEmpty(); }));
        ::kill(pid_t(program.processId()), SIGTERM);
        const bool ended = program.waitForFinished(testsupport::patientMs);
        EXPECT_TRUE(ended);
        // Whatever the program started (the crontab stand-in) ends before the tree goes.
        started.end();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        return QString::fromUtf8(program.readAllStandardError());
    }

    // What the program's one job line starts when cron hands its command to /bin/sh: the path the
    // switcher was started by, in its bytes; empty when it was not started.
    QByteArray startedByTheJobLine() const
    {
        QByteArrayList commands;
        for (const QByteArray &line : testsupport::readFile(bin.path(u"installed"_s)).split('\n')) {
            if (line.contains("MacOS/Tarnivel"))
                commands << line.split('\t').value(5);
        }
        EXPECT_EQ(commands.size(), 1);
        EXPECT_FALSE(commands.value(0).contains('%')); // which cron would read
        testsupport::writeFile(tree.rootPath(u"job"_s), commands.value(0) + '\n');
        QFile::remove(startedAs());
        testsupport::runProcess(u"/bin/sh"_s, {tree.rootPath(u"job"_s)}, tree.environment());
        return testsupport::readFile(startedAs());
    }

    MacTree tree;
    testsupport::StandInPath bin;
    testsupport::AutostartFolder autostart;
};

} // namespace

// Qt has no text for such a path and once gave the job line "./Resources/...", which cron never
// runs. The job line names the switcher by its bytes. A login item's entry is UTF-8 text
// throughout and cannot name it: none is written, and the user is told why.
TEST_F(BundlePlace, BelowAFolderWhoseNameIsNotUtf8TheJobLineNamesTheSwitcherByItsBytes)
{
    copyBundle(u"apps/Tarnivel.app"_s);
    const testsupport::NonUtf8Name folder(tree.rootPath(u"apps"_s), "caf\xe9 apps");
    ASSERT_TRUE(folder.renamed());

    const QString errorOutput =
        runAndEnd(uR"(exec "$1$(printf '/caf\351 apps')/Tarnivel.app/Contents/MacOS/Tarnivel")"_s);

    EXPECT_EQ(startedByTheJobLine(), folder.path() + "/Tarnivel.app" + switcherInBundle);
    EXPECT_EQ(autostart.items(), QStringList()); // the older item went when the window opened
    EXPECT_EQ(errorOutput, loginitems::unnameablePlaceMessage + u'\n');
}

// Started through a link to its executable, it names the bundle the link leads to.
TEST_F(BundlePlace, StartedThroughALinkItNamesTheRealBundle)
{
    const QString bundle = copyBundle(u"Applications/Tarnivel.app"_s);
    QDir().mkpath(tree.rootPath(u"bin"_s));
    ASSERT_TRUE(QFile::link(bundle + u"/Contents/MacOS/Tarnivel"_s, tree.rootPath(u"bin/tarnivel"_s)));

    EXPECT_EQ(runAndEnd(uR"(exec "$1/bin/tarnivel")"_s), QString());

    const QByteArray switcher = QFile::encodeName(bundle) + switcherInBundle;
    EXPECT_EQ(startedByTheJobLine(), switcher);
    EXPECT_EQ(autostart.items(), QStringList{switcherItem});
    const QStringList entries = QDir(autostart.path()).entryList({u"*.desktop"_s}, QDir::Files);
    ASSERT_EQ(entries.size(), 1);
    const QByteArray entry = testsupport::readFile(autostart.path() + u'/' + entries.first());
    EXPECT_TRUE(entry.contains("\nExec=\"" + switcher + "\"\n")) << entry.toStdString();
}
