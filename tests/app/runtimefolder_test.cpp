// The built Tarnivel started where the session names no runtime folder (cron, su, a bare
// environment), offscreen on a 10.4 tree, with its temporary folder one of the test's own. Qt looks
// for the runtime folder as it starts; the program names the folder Qt would fall back to itself,
// so its output holds no line of Qt's. A stand-in crontab, which the Open event asks first, tells
// which runtime folder the program's children see.
#include "support/mactree.h"
#include "support/process.h"
#include "support/standinpath.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

using namespace testsupport;

namespace {

void makeFolder(const QString &path, mode_t mode)
{
    QDir().mkpath(path);
    ::chmod(QFile::encodeName(path).constData(), mode);
}

class RuntimeFolder : public ::testing::Test {
protected:
    RuntimeFolder()
    {
        tree.writeSystemVersion(QStringLiteral("10.4.11"));
        tree.makeICal();
        bin.add(QStringLiteral("crontab"), "printf '%s\\n' \"$XDG_RUNTIME_DIR\" > \"$(dirname \"$0\")/seen\"\n"
                                           "echo 'no crontab for tester' >&2; exit 1\n");
    }

    struct StartOutput {
        QString runtimeFolder; // as the program's children see it
        QString errorOutput;
    };
    // Starts the program with the session's runtime folder (none when empty), waits until its
    // Open event has asked the crontab, and ends it.
    StartOutput start(const QString &sessionFolder = {})
    {
        const QString seen = bin.path(QStringLiteral("seen"));
        QFile::remove(seen);
        QProcessEnvironment environment = bin.prependedTo(tree.environment());
        environment.insert(QStringLiteral("TMPDIR"), temp.path());
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        if (!sessionFolder.isEmpty())
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), sessionFolder);
        QProcess program;
        const ProcessTree started;
        program.setProcessEnvironment(started.marked(environment));
        program.start(QStringLiteral(TARNIVEL_APP_DIR "/Contents/MacOS/Tarnivel"), {});
        StartOutput output;
        if (!program.waitForStarted(testsupport::patientMs))
            return output;
        const QDeadlineTimer deadline(testsupport::patientMs);
        while (!QFileInfo::exists(seen) && !deadline.hasExpired() && program.state() == QProcess::Running)
            program.waitForFinished(50);
        started.end();
        program.waitForFinished(testsupport::patientMs);
        output.runtimeFolder = QString::fromUtf8(readFile(seen)).trimmed();
        output.errorOutput = QString::fromUtf8(program.readAllStandardError());
        return output;
    }

    MacTree tree;
    StandInPath bin;
    QTemporaryDir temp;
    // Where Qt falls back to: <temp>/runtime-<user>.
    const QString fallback = temp.path() + QStringLiteral("/runtime-") + QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
};

} // namespace

TEST_F(RuntimeFolder, WithoutOneFromTheSessionTheProgramNamesQtsOwnFallbackAndQtSaysNothing)
{
    const QString elsewhere = temp.path() + QStringLiteral("/elsewhere");
    struct Case {
        const char *what;
        std::function<void()> prepare;
        QString sessionFolder; // XDG_RUNTIME_DIR as the session sets it; empty: not set
        QString named;         // what the program's children see
    };
    const Case cases[] = {
        {"no folder yet", [] {}, {}, fallback},
        {"the user's folder, open to others", [&] { makeFolder(fallback, 0755); }, {}, fallback},
        // A link there could lead anywhere: the program does not take it.
        {"a link", [&] { makeFolder(elsewhere, 0700); QFile::link(elsewhere, fallback); }, {}, QString()},
        {"the session's own", [&] { makeFolder(elsewhere, 0700); }, elsewhere, elsewhere},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(fallback);
        QDir(fallback).removeRecursively();
        c.prepare();

        const StartOutput output = start(c.sessionFolder);
        EXPECT_EQ(output.runtimeFolder, c.named);
        if (c.named == fallback) {
            EXPECT_FALSE(QFileInfo(fallback).isSymLink());
            EXPECT_EQ(modeOf(fallback), mode_t(0700));
        }
        if (!c.named.isEmpty()) {
            EXPECT_EQ(output.errorOutput, QString());
        }
    }
}

// A folder at that name that another user made first is not the user's runtime folder.
TEST_F(RuntimeFolder, AnotherUsersFolderAtThatNameIsNotTaken)
{
    if (!runningAsRoot())
        GTEST_SKIP() << "needs root to make a folder that belongs to another user";
    const passwd *nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    makeFolder(fallback, 0700);
    ASSERT_EQ(::chown(QFile::encodeName(fallback).constData(), nobody->pw_uid, nobody->pw_gid), 0);
    EXPECT_EQ(start().runtimeFolder, QString());
}
