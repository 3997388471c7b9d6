#include "throwawayaccount.h"

#include "process.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

#include <pwd.h>
#include <unistd.h>

namespace testsupport {

ThrowawayAccount::ThrowawayAccount(const QString &prefix)
    : m_name(prefix + QString::number(QCoreApplication::applicationPid()))
{
    if (!runningAsRoot())
        return;
    const ProcessResult made = runProcess(QStringLiteral("useradd"),
                                          {QStringLiteral("--system"), QStringLiteral("--no-create-home"),
                                           QStringLiteral("--shell"), QStringLiteral("/usr/sbin/nologin"), m_name},
                                          QProcessEnvironment::systemEnvironment());
    m_added = made.exitCode == 0;
    const passwd *entry = m_added ? ::getpwnam(m_name.toUtf8().constData()) : nullptr;
    if (!entry)
        return;
    m_made = true;
    m_uid = entry->pw_uid;
    m_gid = entry->pw_gid;
}

ThrowawayAccount::~ThrowawayAccount()
{
    if (m_added)
        runProcess(QStringLiteral("userdel"), {m_name}, QProcessEnvironment::systemEnvironment());
}

} // namespace testsupport
