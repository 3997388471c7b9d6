#include "scriptsupport.h"

#include "platform/core/scriptrunner.h"
#include "support/xserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace scripttest {

QString settingsScripts() { return QStringLiteral(TARNIVEL_APP_DIR "/Contents/Resources/Scripts"); }

QString switcherScripts()
{
    return QStringLiteral(TARNIVEL_APP_DIR "/Contents/Resources/Tarnivel Icon Switcher.app/Contents/Resources/Scripts");
}

QString run(int number, const QVariantList &values)
{
    return platform::runNumberedScript(settingsScripts(), number, values);
}


// Process ids are unique among the running tests, so ids made from them are too.
int privateUserId(int offset) { return 200000 + int(getpid()) * 4 + offset % 4; }

QString runAs(const QString &user, const QString &group, const QString &program,
              const QStringList &arguments, int *exitCode)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral("setpriv"),
                  QStringList{QStringLiteral("--reuid=") + user, QStringLiteral("--regid=") + group,
                              QStringLiteral("--clear-groups"), program}
                      + arguments);
    process.waitForFinished(testsupport::patientMs);
    if (exitCode)
        *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput());
}

void openToEveryone(const QString &path)
{
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                    | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                    | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

void writeScript(const QString &path, const QByteArray &body)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write("#!/bin/sh\n" + body);
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                        | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                        | QFileDevice::ExeOther);
}

} // namespace scripttest
