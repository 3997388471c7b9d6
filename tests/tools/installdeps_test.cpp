// tools/install-deps.sh as a fresh machine meets it, with stand-ins for what it asks: which
// packages dpkg knows as installed, who runs it (`id -u`), whether sudo is installed, and what
// apt-get does. Nothing is installed.
#include "support/process.h"
#include "support/standinpath.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Case {
    const char *what;
    const char *userId; // what `id -u` answers
    bool sudo;          // whether sudo is installed
    bool aptFails;
    const char *missing;
    int exitCode;
    QStringList calls; // of sudo and apt-get, in order
    QString says;      // the command the error output names; empty: no message
};

const QString update = QStringLiteral("apt-get update -qq");
const QString install = QStringLiteral("apt-get install -y -qq --no-install-recommends xdotool x11-apps");

} // namespace

TEST(InstallDeps, InstallsWhatIsMissingAsRootOrSaysTheCommandThatDoes)
{
    const Case cases[] = {
        {"nothing missing", "1000", false, false, "", 0, {}, {}},
        {"as root", "0", false, false, "xdotool x11-apps", 0, {update, install}, {}},
        {"through sudo", "1000", true, false, "xdotool x11-apps", 0,
         {QStringLiteral("sudo"), update, QStringLiteral("sudo"), install}, {}},
        {"no sudo", "1000", false, false, "xdotool x11-apps", 1, {},
         QStringLiteral("su -c 'apt-get update && apt-get install -y --no-install-recommends xdotool x11-apps'")},
        {"sudo, apt-get fails", "1000", true, true, "xdotool x11-apps", 1, {QStringLiteral("sudo"), update},
         QStringLiteral("sudo apt-get update && sudo apt-get install -y --no-install-recommends xdotool x11-apps")},
        {"as root, apt-get fails", "0", false, true, "xdotool x11-apps", 1, {update},
         QStringLiteral("apt-get update && apt-get install -y --no-install-recommends xdotool x11-apps")},
    };
    // Only the stand-ins and the two text tools the script uses are on PATH: the machine's own sudo
    // and apt-get are out of reach.
    QTemporaryDir tools;
    for (const char *tool : {"sed", "tr"})
        ASSERT_TRUE(QFile::link(QStandardPaths::findExecutable(QLatin1String(tool)), tools.filePath(QLatin1String(tool))));
    const QString bash = QStandardPaths::findExecutable(QStringLiteral("bash"));
    ASSERT_FALSE(bash.isEmpty());

    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const testsupport::StandInPath bin;
        bin.add(QStringLiteral("dpkg-query"), "for p; do case \" $MISSING \" in *\" $p \"*) ;; *) echo \"$p:install ok installed\" ;; esac; done\n");
        bin.add(QStringLiteral("id"), QByteArray("echo ") + c.userId + "\n");
        bin.add(QStringLiteral("apt-get"), QByteArray("echo \"apt-get $*\" >> \"${0%/*}/calls\"\nexit ") + (c.aptFails ? "100" : "0") + "\n");
        if (c.sudo)
            bin.add(QStringLiteral("sudo"), "echo sudo >> \"${0%/*}/calls\"\nexec \"$@\"\n");
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PATH"), bin.folder() + QLatin1Char(':') + tools.path());
        environment.insert(QStringLiteral("MISSING"), QLatin1String(c.missing));

        const testsupport::ProcessResult result =
            testsupport::runProcess(bash, {QStringLiteral(TARNIVEL_SOURCE_DIR "/tools/install-deps.sh")}, environment);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.standardError.toStdString();
        EXPECT_EQ(bin.calls(), c.calls);
        if (c.says.isEmpty()) {
            EXPECT_EQ(result.standardError, QString());
        } else {
            EXPECT_TRUE(result.standardError.contains(QStringLiteral("missing")) && result.standardError.contains(c.missing))
                << result.standardError.toStdString();
            EXPECT_TRUE(result.standardError.contains(QStringLiteral("\n  ") + c.says + QLatin1Char('\n')))
                << result.standardError.toStdString();
        }
    }
}
