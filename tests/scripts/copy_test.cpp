// Scripts 178 to 181: copy command lists on real files whose paths hold blanks, quotes and
// command substitutions, with the copy tools they find on PATH.
#include "scriptsupport.h"
#include "support/mactree.h"
#include "support/process.h"
#include "support/throwawayaccount.h"

#include "platform/core/shellpath.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <pwd.h>
#include <unistd.h>

using namespace scripttest;
using platform::shellPath;
using testsupport::modeOf;

namespace {

class CopyScripts : public ::testing::Test {
protected:
    void SetUp() override
    {
        source = root(QStringLiteral("Tarnivel's \"icons\"/$(touch pwned)/red 17.icns"));
        testsupport::writeFile(source, "red seventeen");
        // The destination's folders do not exist yet: ditto makes them.
        destination = root(QStringLiteral("Applications/iCal `touch pwned`.app/Contents/Resources/App;touch pwned.icns"));
    }
    QString root(const QString &relative) const { return tree.rootPath(relative); }
    QVariantList commands(const QStringList &prefixes) const
    {
        QVariantList list;
        for (const QString &prefix : prefixes) {
            if (prefix == QLatin1String("ditto "))
                list << prefix + shellPath(source) + QLatin1Char(' ') + shellPath(destination);
            else
                list << prefix + shellPath(destination);
        }
        return list;
    }
    void expectNothingRan() const
    {
        for (const QString &folder : {tree.root(), QDir::currentPath(), QFileInfo(source).path(),
                                      QFileInfo(destination).path()})
            EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/pwned"))) << folder.toStdString();
    }

    testsupport::MacTree tree;
    QString source;
    QString destination;
};

} // namespace

TEST_F(CopyScripts, WithTheUsersRightsCopyAndSetModes)
{
    // 181 has no result; 178 answers with the empty text.
    for (const int number : {181, 178}) {
        QFile::remove(destination);
        const QString result = run(number, commands({QStringLiteral("ditto "), QStringLiteral("chmod 664 ")}));
        EXPECT_EQ(result, QString()) << number;
        EXPECT_EQ(testsupport::readFile(destination), QByteArray("red seventeen")) << number;
        EXPECT_EQ(modeOf(destination), mode_t(0664)) << number;
    }
    expectNothingRan();
}

TEST_F(CopyScripts, WithAdministratorRightsAlsoSetGroupAndOwner)
{
    if (!testsupport::runningAsRoot())
        GTEST_SKIP() << "as root the commands run directly; others would be asked for a password";
    for (const int number : {180, 179}) {
        QFile::remove(destination);
        const QString result = run(number, commands({QStringLiteral("ditto "), QStringLiteral("chmod 664 "),
                                                     QStringLiteral("chgrp 80 "), QStringLiteral("chown 0 ")}));
        EXPECT_EQ(result, QString()) << number;
        EXPECT_EQ(testsupport::readFile(destination), QByteArray("red seventeen")) << number;
        const QFileInfo info(destination);
        EXPECT_EQ(modeOf(destination), mode_t(0664)) << number;
        EXPECT_EQ(info.groupId(), 80u) << number;
        EXPECT_EQ(info.ownerId(), 0u) << number;
    }
    expectNothingRan();
}

// What the commands print is theirs, not the result: only a failure makes the result non-empty,
// and the commands after a failing one do not run.
TEST_F(CopyScripts, AFailingCommandGivesANonEmptyResultAndStopsTheList)
{
    const QString later = root(QStringLiteral("ran later"));
    for (const int number : {178, 179, 180}) {
        if (number != 178 && !testsupport::runningAsRoot())
            continue;
        EXPECT_EQ(run(number, {QStringLiteral("echo chatter"), QStringLiteral("ls /")}), QString()) << number;
        const QString result = run(number, {QStringLiteral("ditto ") + shellPath(root(QStringLiteral("missing"))) + QLatin1Char(' ')
                                                + shellPath(destination),
                                            QStringLiteral("touch ") + shellPath(later)});
        EXPECT_FALSE(result.isEmpty()) << number;
        EXPECT_FALSE(QFileInfo::exists(later)) << number;
        // A line the shell cannot read fails as a command does; it does not end the script unheard.
        EXPECT_FALSE(run(number, {QStringLiteral("chmod 664 ("), QStringLiteral("touch ") + shellPath(later)}).isEmpty())
            << number;
        EXPECT_FALSE(QFileInfo::exists(later)) << number;
    }
}

// Without root and without a way to ask for a password, the copy is refused: a non-empty
// result, and none of the commands ran.
TEST_F(CopyScripts, PasswordCopiesAsAnUnprivilegedUserWithoutPkexecAreRefused)
{
    if (!QStandardPaths::findExecutable(QStringLiteral("pkexec")).isEmpty())
        GTEST_SKIP() << "pkexec is installed here, so the copies would ask for a password";
    const QString marker = root(QStringLiteral("shared/ran"));
    QDir().mkpath(QFileInfo(marker).path());
    openToEveryone(tree.root());
    openToEveryone(QFileInfo(marker).path());
    for (const int number : {179, 180}) {
        const QString result = runUnprivileged(settingsScripts() + QLatin1Char('/') + QString::number(number),
                                               {QStringLiteral("touch ") + shellPath(marker)});
        EXPECT_FALSE(result.trimmed().isEmpty()) << number;
        EXPECT_FALSE(QFileInfo::exists(marker)) << number;
    }
    // The same user may write there: the refusal, not the folder, kept the command from running.
    runUnprivileged(settingsScripts() + QStringLiteral("/178"), {QStringLiteral("touch ") + shellPath(marker)});
    EXPECT_TRUE(QFileInfo::exists(marker));
}

// The way through pkexec, with stand-ins first on PATH: an `id` that answers a user other than
// root (so the scripts ask for rights whoever runs the test), and a pkexec that grants them by
// running its command as the caller or refuses. The rights granted are the caller's own, so the
// owner command gives the icon to the caller: root on CI, as a real password copy does.
TEST_F(CopyScripts, PasswordCopiesThroughPkexecGrantedOrRefused)
{
    QTemporaryDir tools;
    const QString log = tools.filePath(QStringLiteral("pkexec.log"));
    writeScript(tools.filePath(QStringLiteral("id")), "echo 1000\n");
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", tools.path().toUtf8() + ':' + oldPath);
    const QVariantList list = commands({QStringLiteral("ditto "), QStringLiteral("chmod 664 "),
                                        QStringLiteral("chown %1 ").arg(getuid())});

    for (const int number : {179, 180}) {
        writeScript(tools.filePath(QStringLiteral("pkexec")), "echo granted >> '" + log.toUtf8() + "'\nexec \"$@\"\n");
        QFile::remove(destination);
        QFile::remove(log);
        EXPECT_EQ(run(number, list), QString()) << number;
        EXPECT_EQ(testsupport::readFile(log), QByteArray("granted\n")) << number;
        EXPECT_EQ(testsupport::readFile(destination), QByteArray("red seventeen")) << number;
        EXPECT_EQ(modeOf(destination), mode_t(0664)) << number;
        EXPECT_EQ(QFileInfo(destination).ownerId(), getuid()) << number;

        writeScript(tools.filePath(QStringLiteral("pkexec")), "echo refused >> '" + log.toUtf8() + "'\nexit 126\n");
        QFile::remove(destination);
        QFile::remove(log);
        EXPECT_FALSE(run(number, list).trimmed().isEmpty()) << number;
        EXPECT_EQ(testsupport::readFile(log), QByteArray("refused\n")) << number;
        EXPECT_FALSE(QFileInfo::exists(destination)) << number;
    }
    qputenv("PATH", oldPath);
    expectNothingRan();
}

// A target in iCal's bundle that is a link to a file elsewhere: the copy replaces the link by the
// icon, and neither the copy nor the mode, group and owner commands reach the file it names.
TEST_F(CopyScripts, ALinkedTargetIsReplacedAndTheFileItNamesIsLeftAlone)
{
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("private"));
    const QStringList all = {QStringLiteral("ditto "), QStringLiteral("chmod 664 "), QStringLiteral("chgrp 80 "),
                             QStringLiteral("chown 0 ")};
    const QStringList linkOnly = all.mid(1);
    auto linkTheTarget = [&] {
        testsupport::writeFile(outside, "not an icon");
        ::chmod(QFile::encodeName(outside).constData(), 0600);
        QFile::remove(destination);
        QFile::link(outside, destination);
    };
    auto expectOutsideUntouched = [&](int number) {
        EXPECT_EQ(testsupport::readFile(outside), QByteArray("not an icon")) << number;
        EXPECT_EQ(modeOf(outside), mode_t(0600)) << number;
        EXPECT_EQ(QFileInfo(outside).groupId(), getgid()) << number;
        EXPECT_EQ(QFileInfo(outside).ownerId(), getuid()) << number;
    };
    QDir().mkpath(QFileInfo(destination).path());
    for (const int number : {181, 178, 180, 179}) {
        if ((number == 180 || number == 179) && !testsupport::runningAsRoot())
            continue;
        const QStringList prefixes = number >= 179 ? all : all.mid(0, 3);
        linkTheTarget();
        run(number, commands(prefixes));
        EXPECT_FALSE(QFileInfo(destination).isSymLink()) << number;
        EXPECT_EQ(testsupport::readFile(destination), QByteArray("red seventeen")) << number;
        expectOutsideUntouched(number);

        // Without the copy before them the commands meet the link itself.
        linkTheTarget();
        run(number, commands(number >= 179 ? linkOnly : linkOnly.mid(0, 2)));
        EXPECT_TRUE(QFileInfo(destination).isSymLink()) << number;
        expectOutsideUntouched(number);
    }
}

// The password path as a user who is granted the rights (a stand-in pkexec that runs the commands
// with a clean PATH, as pkexec does): the bundle's copy tools still come first, so a link whose
// file the user owns is replaced, not written through.
TEST_F(CopyScripts, ThePasswordPathNeverWritesThroughALinkEither)
{
    QTemporaryDir tools;
    writeScript(tools.filePath(QStringLiteral("pkexec")), "exec env PATH=/usr/sbin:/usr/bin:/sbin:/bin \"$@\"\n");
    openToEveryone(tools.path());
    QTemporaryDir elsewhere;
    openToEveryone(elsewhere.path());
    const QString outside = elsewhere.filePath(QStringLiteral("private"));
    testsupport::writeFile(outside, "not an icon");
    QDir().mkpath(QFileInfo(destination).path());
    QFile::link(outside, destination);
    testsupport::openToEveryone(tree.root());
    if (testsupport::runningAsRoot()) {
        // The user the script runs as (see runUnprivileged) owns both.
        const passwd *nobody = getpwnam("nobody");
        ASSERT_NE(nobody, nullptr);
        for (const QString &path : {outside, destination})
            ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    ::chmod(QFile::encodeName(outside).constData(), 0600);

    int exitCode = -1;
    QStringList arguments = {QStringLiteral("PATH=") + tools.path() + QStringLiteral(":/usr/bin:/bin"),
                             settingsScripts() + QStringLiteral("/180")};
    for (const QVariant &command : commands({QStringLiteral("ditto "), QStringLiteral("chmod 664 ")}))
        arguments << command.toString();
    const QString result = runUnprivileged(QStringLiteral("/usr/bin/env"), arguments, &exitCode);
    EXPECT_EQ(result, QString());
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(QFileInfo(destination).isSymLink());
    EXPECT_EQ(testsupport::readFile(destination), QByteArray("red seventeen"));
    EXPECT_EQ(modeOf(destination), mode_t(0664));
    EXPECT_EQ(testsupport::readFile(outside), QByteArray("not an icon"));
    EXPECT_EQ(modeOf(outside), mode_t(0600));
}

// A copy with administrator rights reads the icon with the rights of the user who asked for it
// (pkexec names them in PKEXEC_UID; here a stand-in pkexec that runs the commands as root for an
// account made for the test, looked up as any ordinary user is): the icon replaced by a link to a
// file only root may read, an icon in a folder only root may enter, and, in a folder everyone may
// read, a file only root or root's group may read, each fails the copy before the list's chmod 664
// could publish it, and iCal keeps its icon. An icon that user may read, by its mode or by the
// user's group, is copied, in every build of the copy tools.
TEST_F(CopyScripts, APasswordCopyPublishesNothingTheAskerCouldNotRead)
{
    if (!testsupport::runningAsRoot())
        GTEST_SKIP() << "needs root to grant the rights and to own the private files";
    const testsupport::ThrowawayAccount asker(QStringLiteral("tnvreader"));
    ASSERT_TRUE(asker.made()) << "useradd could not make an account for the user who asks";
    QTemporaryDir tools;
    writeScript(tools.filePath(QStringLiteral("id")), "echo 1000\n");
    writeScript(tools.filePath(QStringLiteral("pkexec")), "PKEXEC_UID=" + QByteArray::number(asker.uid()) + " exec \"$@\"\n");
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", tools.path().toUtf8() + ':' + oldPath);

    QTemporaryDir rootsOnly;
    const QString secret = rootsOnly.filePath(QStringLiteral("red 17.icns"));
    testsupport::writeFile(secret, "root's secret");
    ::chmod(QFile::encodeName(secret).constData(), 0644);
    ::chmod(QFile::encodeName(rootsOnly.path()).constData(), 0700);
    testsupport::openToEveryone(tree.root());
    testsupport::openToEveryone(QFileInfo(source).path());
    const QString linkedFolder = root(QStringLiteral("linked icons"));
    ASSERT_TRUE(QFile::link(rootsOnly.path(), linkedFolder));
    const QString linkedIcon = QFileInfo(source).path() + QStringLiteral("/linked.icns");
    ASSERT_TRUE(QFile::link(secret, linkedIcon));
    // Root's files in a folder of root's that everyone may read.
    const QString openFolder = root(QStringLiteral("root's icons"));
    const auto rootsFile = [&](const char *name, mode_t mode, gid_t group, const QByteArray &bytes) {
        const QString path = openFolder + QLatin1Char('/') + QLatin1String(name);
        testsupport::writeFile(path, bytes);
        ::chown(QFile::encodeName(path).constData(), 0, group);
        ::chmod(QFile::encodeName(path).constData(), mode);
        return path;
    };
    const QString rootOnly = rootsFile("root only.icns", 0600, 0, "root's secret");
    const QString rootsGroupOnly = rootsFile("root's group only.icns", 0640, 0, "root's group's secret");
    const QString usersGroup = rootsFile("the user's group.icns", 0640, asker.gid(), "the user's group's icon");
    ::chmod(QFile::encodeName(openFolder).constData(), 0755);

    const struct {
        const char *what;
        QString icon;
        QByteArray copied; // empty: refused
    } cases[] = {
        {"a link to root's file", linkedIcon, {}},
        {"an icon in root's folder", linkedFolder + QStringLiteral("/red 17.icns"), {}},
        {"root's own file in a folder everyone may read", rootOnly, {}},
        {"a file only root's group may read", rootsGroupOnly, {}},
        {"a file the user's group may read", usersGroup, "the user's group's icon"},
        {"an icon the user may read", source, "red seventeen"},
    };
    for (const auto &c : cases) {
        testsupport::writeFile(destination, "iCal's icon");
        const QString result = run(180, {QStringLiteral("ditto ") + shellPath(c.icon) + QLatin1Char(' ') + shellPath(destination),
                                         QStringLiteral("chmod 664 ") + shellPath(destination)});
        EXPECT_EQ(result.isEmpty(), !c.copied.isEmpty()) << c.what << ": " << result.toStdString();
        const QByteArray expected = c.copied.isEmpty() ? QByteArray("iCal's icon") : c.copied;
        EXPECT_EQ(testsupport::readFile(destination), expected) << c.what;
    }
    qputenv("PATH", oldPath);
    expectNothingRan();
}

// The daily copy's nine commands start nine programs, one each, and the copy script is the only
// other: no copy tool is a shell script or starts a further program.
TEST_F(CopyScripts, EachCommandIsOneProgram)
{
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
        GTEST_SKIP() << "needs strace to see which programs the copy starts";
    QTemporaryDir traces;
    const QString log = traces.filePath(QStringLiteral("execs"));
    QStringList arguments = {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), log,
                             QStringLiteral("-e"), QStringLiteral("trace=execve"), settingsScripts() + QStringLiteral("/181")};
    const QString group = QString::number(getgid());
    for (const QString &prefix : {QStringLiteral("ditto "), QStringLiteral("chmod 664 "), QStringLiteral("chgrp ") + group + QLatin1Char(' ')})
        for (int i = 0; i < 3; ++i)
            arguments << commands({prefix}).first().toString();
    const testsupport::ProcessResult result =
        testsupport::runProcess(QStringLiteral("strace"), arguments, QProcessEnvironment::systemEnvironment());
    ASSERT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_EQ(testsupport::readFile(destination), QByteArray("red seventeen"));

    QStringList programs;
    for (const QString &line : QString::fromUtf8(testsupport::readFile(log)).split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String("execve(\"")) && line.endsWith(QLatin1String(" = 0")))
            programs << line.section(QLatin1Char('"'), 1, 1).section(QLatin1Char('/'), -1);
    }
    EXPECT_EQ(programs, (QStringList{"181", "ditto", "ditto", "ditto", "chmod", "chmod", "chmod", "chgrp", "chgrp", "chgrp"}));
}
