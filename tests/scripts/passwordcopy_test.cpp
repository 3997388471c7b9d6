// The copy commands with administrator rights: root running them for another user, as pkexec
// starts them for a password copy (PKEXEC_UID names the user who asked). Such a copy gives no one
// more than they had: nothing it makes holds a set-user-ID or set-group-ID bit, and no symbolic
// link on a path it acts on that another user may have put there takes root's rights elsewhere;
// the system's own links, root's, are followed as before.
#include "scriptsupport.h"
#include "support/mactree.h"
#include "support/process.h"
#include "support/throwawayaccount.h"

#include "platform/core/scriptrunner.h"
#include "platform/core/shellpath.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using namespace scripttest;
using platform::shellPath;
using testsupport::ProcessResult;
using testsupport::modeOf;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

QByteArray bytesOf(const QString &path) { return QFile::encodeName(path); }

void setOwner(const QString &path, uid_t user, gid_t group) { ::lchown(bytesOf(path).constData(), user, group); }
void setMode(const QString &path, mode_t mode) { ::chmod(bytesOf(path).constData(), mode); }

// What a file or folder is, as far as a copy could change it.
struct Look {
    QByteArray bytes;
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    QStringList entries;
    bool operator==(const Look &) const = default;
};

Look lookAt(const QString &path)
{
    struct stat info {};
    ::lstat(bytesOf(path).constData(), &info);
    Look look{{}, mode_t(info.st_mode & 07777), info.st_uid, info.st_gid, {}};
    if (S_ISDIR(info.st_mode))
        look.entries = QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    else
        look.bytes = readFile(path);
    return look;
}

// A folder everyone may reach, holding the icons of the user who asks ("icons", theirs) and iCal's
// bundle ("iCal.app", root's). The user is an account made for the test: the copy looks them up
// as it would look up a person.
class PasswordCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testsupport::runningAsRoot())
            GTEST_SKIP() << "needs root to copy with administrator rights for another user";
        asker.emplace(QStringLiteral("tnvasker"));
        ASSERT_TRUE(asker->made()) << "useradd could not make an account for the user who asks";
        setMode(folder.path(), 0755);
        QDir().mkpath(icons());
        QDir().mkpath(resources());
        writeFile(newIcon(), newBytes);
        setMode(newIcon(), 0644);
        setOwner(newIcon(), asker->uid(), asker->gid());
        setOwner(icons(), asker->uid(), asker->gid());
        for (const QString &path : {icons(), bundle(), contents(), resources()})
            setMode(path, 0755);
    }
    QString path(const QString &relative) const { return folder.filePath(relative); }
    QString icons() const { return path(QStringLiteral("icons")); }
    QString newIcon() const { return icons() + QStringLiteral("/red 17.icns"); }
    QString bundle() const { return path(QStringLiteral("iCal.app")); }
    QString contents() const { return bundle() + QStringLiteral("/Contents"); }
    QString resources() const { return contents() + QStringLiteral("/Resources"); }
    QString target(const QString &name = QStringLiteral("App.icns")) const { return resources() + QLatin1Char('/') + name; }
    QString askerId() const { return QString::number(asker->uid()); }

    // A copy tool run as root, for the user who asked or (forAsker false) for root itself.
    ProcessResult runTool(const QString &name, const QStringList &arguments, bool forAsker = true) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (forAsker)
            environment.insert(QStringLiteral("PKEXEC_UID"), askerId());
        else
            environment.remove(QStringLiteral("PKEXEC_UID"));
        return testsupport::runProcess(settingsScripts() + QStringLiteral("/bin/") + name, arguments, environment);
    }

    std::optional<testsupport::ThrowawayAccount> asker;
    QTemporaryDir folder;
    const QByteArray newBytes = "the asker's icon";
};

} // namespace

// A set-user-ID or set-group-ID program copied with administrator rights would be root's and run
// with root's rights whatever it holds (the asker's file, or one that anyone who may write into
// the icons' folder put there): ditto itself drops both bits, with no chmod after it, whether the
// copy takes a new name or replaces an icon, and even from a program of root's. Root copying for
// itself keeps a bit only where the copy has the source's owner or group, as cp does.
TEST_F(PasswordCopy, NoCopyHasASetIdBitThatWouldGiveMore)
{
    const struct {
        const char *what;
        mode_t mode;
        bool rootsProgram; // else the asker's
        bool overAnIcon;   // else a new name
        bool forAsker;     // else root for itself
        mode_t expected;
    } cases[] = {
        {"set-user-ID, onto a new name", 04755, false, false, true, 0755},
        {"set-group-ID, onto a new name", 02755, false, false, true, 0755},
        {"set-user-ID, over an icon", 04755, false, true, true, 0755},
        {"both, over an icon", 06755, false, true, true, 0755},
        {"root's program, for the asker", 06755, true, false, true, 0755},
        {"the asker's program, root for itself", 06755, false, false, false, 0755},
        {"root's program, root for itself", 06755, true, false, false, 06755},
    };
    int number = 0;
    for (const auto &c : cases) {
        const QString program = icons() + QStringLiteral("/program %1").arg(++number);
        const QString copy = target(QStringLiteral("App %1.icns").arg(number));
        writeFile(program, "#!/bin/sh\n");
        if (c.rootsProgram)
            setOwner(program, 0, 0);
        else
            setOwner(program, asker->uid(), asker->gid());
        setMode(program, c.mode);
        if (c.overAnIcon) {
            writeFile(copy, "iCal's icon");
            setMode(copy, 0644);
        }
        const ProcessResult result = runTool(QStringLiteral("ditto"), {program, copy}, c.forAsker);
        EXPECT_EQ(result.exitCode, 0) << c.what << ": " << result.standardError.toStdString();
        EXPECT_EQ(readFile(copy), QByteArray("#!/bin/sh\n")) << c.what;
        EXPECT_EQ(modeOf(copy), c.expected) << c.what;
        EXPECT_EQ(QFileInfo(copy).ownerId(), 0u) << c.what;
    }
}

// A whole folder copied with administrator rights: neither the folder it makes nor anything in it
// keeps either bit, and a link in it is the asker's, as its text is (one of root's would be
// followed by later copies with those rights).
TEST_F(PasswordCopy, AFolderCopyHasNoSetIdBitsAndNoLinkOfRoots)
{
    const QString source = icons() + QStringLiteral("/set");
    writeFile(source + QStringLiteral("/program"), "#!/bin/sh\n");
    QDir().mkpath(source + QStringLiteral("/inner"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/etc"), source + QStringLiteral("/link")));
    setOwner(source + QStringLiteral("/link"), asker->uid(), asker->gid());
    for (const auto &[relative, mode] : {std::pair{"", 02775}, std::pair{"/program", 04755}, std::pair{"/inner", 06755}}) {
        setOwner(source + QLatin1String(relative), asker->uid(), asker->gid());
        setMode(source + QLatin1String(relative), mode_t(mode));
    }
    const QString copy = path(QStringLiteral("copy"));
    const ProcessResult result = runTool(QStringLiteral("ditto"), {source, copy});
    ASSERT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_EQ(modeOf(copy), mode_t(0775));
    EXPECT_EQ(modeOf(copy + QStringLiteral("/program")), mode_t(0755));
    EXPECT_EQ(modeOf(copy + QStringLiteral("/inner")), mode_t(0755));
    EXPECT_EQ(readFile(copy + QStringLiteral("/program")), QByteArray("#!/bin/sh\n"));
    EXPECT_EQ(QFileInfo(copy + QStringLiteral("/link")).symLinkTarget(), QStringLiteral("/etc"));
    EXPECT_EQ(lookAt(copy + QStringLiteral("/link")).owner, asker->uid());
}

// chmod gives no set-user-ID or set-group-ID mode with administrator rights, before anything
// changes (root for itself still may); chgrp and chown, which give the asker's program to root's
// group and to root, leave it without either bit.
TEST_F(PasswordCopy, ModeGroupAndOwnerCommandsGiveNoSetIdBits)
{
    const struct {
        const char *what;
        QStringList command;
        mode_t before;
        bool forAsker;
        bool succeeds;
        mode_t after;
    } cases[] = {
        {"chmod 4755", {"chmod", "4755"}, 0644, true, false, 0644},
        {"chmod 2775", {"chmod", "2775"}, 0644, true, false, 0644},
        {"chmod 6755", {"chmod", "6755"}, 0644, true, false, 0644},
        {"chmod 664", {"chmod", "664"}, 0644, true, true, 0664},
        {"chmod 4755, root for itself", {"chmod", "4755"}, 0644, false, true, 04755},
        {"chgrp 80", {"chgrp", "80"}, 06755, true, true, 0755},
        {"chown 0", {"chown", "0"}, 06755, true, true, 0755},
    };
    int number = 0;
    for (const auto &c : cases) {
        const QString file = target(QStringLiteral("program %1").arg(++number));
        writeFile(file, "#!/bin/sh\n");
        setOwner(file, asker->uid(), asker->gid());
        setMode(file, c.before);
        const ProcessResult result = runTool(c.command[0], {c.command[1], file}, c.forAsker);
        EXPECT_EQ(result.exitCode == 0, c.succeeds) << c.what << ": " << result.standardError.toStdString();
        EXPECT_EQ(modeOf(file), c.after) << c.what;
    }
}

// Where hard links to another's files may be made (fs.protected_hardlinks off), a user who may
// write into iCal's Resources could give one of root's files the icon's name between the copy and
// the commands after it. With administrator rights they leave a file with other names alone.
TEST_F(PasswordCopy, ModeGroupAndOwnerCommandsLeaveAFileWithOtherNamesAlone)
{
    const QString rootsFile = path(QStringLiteral("root's file"));
    writeFile(rootsFile, "root's secret");
    setOwner(rootsFile, 4242, 0);
    setMode(rootsFile, 0600);
    ASSERT_EQ(::link(bytesOf(rootsFile).constData(), bytesOf(target()).constData()), 0);
    const Look before = lookAt(rootsFile);
    for (const auto &[name, value] : {std::pair{"chmod", "664"}, std::pair{"chgrp", "80"}, std::pair{"chown", "0"}}) {
        const ProcessResult result = runTool(QLatin1String(name), {QLatin1String(value), target()});
        EXPECT_NE(result.exitCode, 0) << name;
        EXPECT_TRUE(result.standardError.contains(QLatin1String("other names"))) << name << ": " << result.standardError.toStdString();
    }
    EXPECT_EQ(lookAt(rootsFile), before);
}

// A member of the group that may write into iCal's Contents (the asker's group here, which another
// account shares) renames Resources away and puts a link to a folder of their choice in its place:
// here root's own folder, with root's private file under the icon's name. None of the four
// commands makes or changes anything there, whether a folder on the way must be made or not: each
// fails on the link. A link of the asker's is no better: only root's links are followed.
TEST_F(PasswordCopy, NoCommandFollowsALinkOnTheTargetsPathThatRootDoesNotOwn)
{
    setOwner(contents(), 0, asker->gid());
    setMode(contents(), 0775);
    writeFile(target(), "iCal's icon");
    const QString elsewhere = path(QStringLiteral("root's folder"));
    writeFile(elsewhere + QStringLiteral("/App.icns"), "root's secret");
    setOwner(elsewhere + QStringLiteral("/App.icns"), 4242, 0);
    setMode(elsewhere + QStringLiteral("/App.icns"), 0600);
    const Look folderBefore = lookAt(elsewhere);
    const Look fileBefore = lookAt(elsewhere + QStringLiteral("/App.icns"));

    const struct {
        const char *what;
        QStringList arguments;
    } commands[] = {
        {"ditto onto a new name", {QStringLiteral("ditto"), newIcon(), target(QStringLiteral("App-empty.icns"))}},
        {"ditto over the icon", {QStringLiteral("ditto"), newIcon(), target()}},
        {"ditto into a folder to make", {QStringLiteral("ditto"), newIcon(), target(QStringLiteral("made/App.icns"))}},
        {"chmod", {QStringLiteral("chmod"), QStringLiteral("664"), target()}},
        {"chgrp", {QStringLiteral("chgrp"), QStringLiteral("80"), target()}},
        {"chown", {QStringLiteral("chown"), QStringLiteral("0"), target()}},
    };
    const QString group = QStringLiteral("--groups=") + QString::number(asker->gid());
    const struct {
        const char *who;
        QStringList as;
    } swappers[] = {
        {"another account", {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"), group}},
        {"the asker", {QStringLiteral("--reuid=") + askerId(), QStringLiteral("--regid=") + QString::number(asker->gid()), group}},
    };
    for (const auto &swapper : swappers) {
        const ProcessResult swapped = testsupport::runProcess(
            QStringLiteral("setpriv"),
            swapper.as + QStringList{QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"),
                                     QStringLiteral("cd \"$1\" && mv Resources Resources.away && ln -s \"$2\" Resources"),
                                     QStringLiteral("sh"), contents(), elsewhere},
            QProcessEnvironment::systemEnvironment());
        ASSERT_EQ(swapped.exitCode, 0) << swapper.who << ": " << swapped.standardError.toStdString();
        for (const auto &command : commands) {
            const ProcessResult result = runTool(command.arguments.first(), command.arguments.mid(1));
            EXPECT_NE(result.exitCode, 0) << swapper.who << ", " << command.what;
            EXPECT_TRUE(result.standardError.contains(QLatin1String("not followed")))
                << swapper.who << ", " << command.what << ": " << result.standardError.toStdString();
        }
        EXPECT_EQ(lookAt(elsewhere), folderBefore) << swapper.who;
        EXPECT_EQ(lookAt(elsewhere + QStringLiteral("/App.icns")), fileBefore) << swapper.who;
        ASSERT_TRUE(QFile::remove(resources()));
        ASSERT_TRUE(QDir().rename(contents() + QStringLiteral("/Resources.away"), resources()));
    }
    EXPECT_EQ(readFile(target()), QByteArray("iCal's icon"));
}

// The source's path likewise: another account that may write where the icons are could put a link
// to a folder of the asker's there, and root, reading as the asker, would publish the asker's
// private file in iCal. Such a link is not followed; one the asker made, or root, is.
TEST_F(PasswordCopy, TheSourcesPathFollowsOnlyRootsAndTheAskersLinks)
{
    const QString askersFolder = path(QStringLiteral("asker's folder"));
    writeFile(askersFolder + QStringLiteral("/red 17.icns"), "the asker's own");
    setOwner(askersFolder, asker->uid(), asker->gid());
    setOwner(askersFolder + QStringLiteral("/red 17.icns"), asker->uid(), asker->gid());
    setMode(askersFolder, 0700);
    setMode(askersFolder + QStringLiteral("/red 17.icns"), 0600);
    const QString link = path(QStringLiteral("linked icons"));
    ASSERT_TRUE(QFile::link(askersFolder, link));

    const struct {
        const char *owner;
        uid_t user;
        bool copied;
    } cases[] = {{"another account", 4242, false}, {"the asker", asker->uid(), true}, {"root", 0, true}};
    for (const auto &c : cases) {
        writeFile(target(), "iCal's icon");
        setOwner(link, c.user, 0);
        const ProcessResult result =
            runTool(QStringLiteral("ditto"), {link + QStringLiteral("/red 17.icns"), target()});
        EXPECT_EQ(result.exitCode == 0, c.copied) << c.owner << ": " << result.standardError.toStdString();
        EXPECT_EQ(readFile(target()), c.copied ? QByteArray("the asker's own") : QByteArray("iCal's icon")) << c.owner;
    }
}

// Links that root owns are the system's own and are followed: iCal and the icons each reached
// through one still take the whole password copy list, through both password scripts of the
// settings application and the switcher's (a stand-in pkexec names the asker, as pkexec does).
TEST_F(PasswordCopy, LinksThatRootOwnsAreFollowed)
{
    const QString applications = path(QStringLiteral("Applications"));
    const QString iconsLink = path(QStringLiteral("Resources of Tarnivel"));
    ASSERT_TRUE(QFile::link(folder.path(), applications));
    ASSERT_TRUE(QFile::link(icons(), iconsLink));
    QTemporaryDir tools;
    writeScript(tools.filePath(QStringLiteral("id")), "echo 1000\n");
    writeScript(tools.filePath(QStringLiteral("pkexec")), "PKEXEC_UID=" + askerId().toUtf8() + " exec \"$@\"\n");
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", tools.path().toUtf8() + ':' + oldPath);

    const QString source = shellPath(iconsLink + QStringLiteral("/red 17.icns"));
    QStringList targets;
    for (const char *name : {"App.icns", "App-empty.icns", "iCal-Empty.icns"})
        targets << applications + QStringLiteral("/iCal.app/Contents/Resources/") + QLatin1String(name);
    QVariantList commands;
    for (const QString &each : targets)
        commands << QStringLiteral("ditto ") + source + QLatin1Char(' ') + shellPath(each);
    for (const char *prefix : {"chmod 664 ", "chgrp 80 ", "chown 0 "})
        for (const QString &each : targets)
            commands << QLatin1String(prefix) + shellPath(each);

    for (const auto &[scripts, number] : {std::pair{settingsScripts(), 180}, std::pair{settingsScripts(), 179},
                                          std::pair{switcherScripts(), 174}}) {
        for (const QString &each : targets)
            QFile::remove(each);
        EXPECT_EQ(platform::runNumberedScript(scripts, number, commands), QString()) << number;
        for (const QString &each : targets) {
            EXPECT_EQ(readFile(each), newBytes) << number << ' ' << each.toStdString();
            EXPECT_EQ(modeOf(each), mode_t(0664)) << number;
            EXPECT_EQ(QFileInfo(each).groupId(), 80u) << number;
            EXPECT_EQ(QFileInfo(each).ownerId(), 0u) << number;
        }
    }
    qputenv("PATH", oldPath);
}
