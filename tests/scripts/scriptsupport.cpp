/*
 * Helpers for the script tests: they find the Scripts folders inside the built application, run a
 * numbered settings script through the platform's script runner, and start other programs and
 * return their standard output. Those programs can run as another user through setpriv, or
 * unprivileged. The remaining helpers prepare files for such runs: a folder opened to every user,
 * and an executable shell script.
 */
#include "scriptsupport.h"

#include "platform/core/scriptrunner.h"
#include "support/process.h"
#include "support/xserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace scripttest {

// The path is joined at compile time from the TARNIVEL_APP_DIR macro and the literal, so it always
// points into the build's own bundle.
QString settingsScripts() { return QStringLiteral(TARNIVEL_APP_DIR "/Contents/Resources/Scripts"); }

QString switcherScripts()
{
    return QStringLiteral(TARNIVEL_APP_DIR "/Contents/Resources/Tarnivel Icon Switcher.app/Contents/Resources/Scripts");
}

QString run(int number, const QVariantList &values)
{
    // Always the settings application's folder; the values go through unchanged to the script
    // runner.
    return platform::runNumberedScript(settingsScripts(), number, values);
}


// Process ids are unique among the running tests, so ids made from them are too.
int privateUserId(int offset) { return 200000 + int(getpid()) * 4 + offset % 4; }

namespace {
// Only standard output comes back: ForwardedErrorChannel sends the child's standard error to this
// test's own, where it shows in the log.
QString runForwardingErrors(const QString &program, const QStringList &arguments, int *exitCode)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    process.waitForFinished(testsupport::patientMs);
    // The exit code is optional; a null pointer skips it.
    if (exitCode)
        *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput());
}
} // namespace

// For example, runAs("nobody", "nogroup", "id", {"-u"}) runs "setpriv --reuid=nobody
// --regid=nogroup --clear-groups id -u", dropping the supplementary groups too.
QString runAs(const QString &user, const QString &group, const QString &program,
              const QStringList &arguments, int *exitCode)
{
    return runForwardingErrors(QStringLiteral("setpriv"),
                               QStringList{QStringLiteral("--reuid=") + user, QStringLiteral("--regid=") + group,
                                           QStringLiteral("--clear-groups"), program}
                                   + arguments,
                               exitCode);
}

QString runUnprivileged(const QString &program, const QStringList &arguments, int *exitCode)
{
    // As root, the program drops to nobody; any other user already lacks administrator rights, so
    // the program runs directly.
    if (testsupport::runningAsRoot())
        return runAs(QStringLiteral("nobody"), QStringLiteral("nogroup"), program, arguments, exitCode);
    return runForwardingErrors(program, arguments, exitCode);
}

void openToEveryone(const QString &path)
{
    // Read, write and execute for owner, group and others alike.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                    | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                    | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

void writeScript(const QString &path, const QByteArray &body)
{
    // The parent folders are made first so that opening the file can succeed.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write("#!/bin/sh\n" + body);
    file.close();
    // Mode 0755 is set after closing, so owner, group and others may all run the script.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                        | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                        | QFileDevice::ExeOther);
}

} // namespace scripttest
