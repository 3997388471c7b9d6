/*
 * Creates a system account named from the prefix and this process's id through useradd when
 * running as root, reads its uid and gid from the account database, and deletes it with userdel on
 * destruction.
 */
#include "throwawayaccount.h"

#include "process.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

namespace testsupport {

namespace {

// Root's PATH need not hold the system folders (`su` without a login shell leaves the caller's).
QString accountTool(const QString &name)
{
    // A tool found on PATH wins; the sbin folders are searched only when PATH lacks it.
    const QString onPath = QStandardPaths::findExecutable(name);
    if (!onPath.isEmpty())
        return onPath;
    return QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
}

} // namespace

ThrowawayAccount::ThrowawayAccount(const QString &prefix)
    : m_name(prefix + QString::number(QCoreApplication::applicationPid()))
{
    // Without root nothing is made, and the destructor then removes nothing.
    if (!runningAsRoot())
        return;
    const ProcessResult made = runProcess(accountTool(QStringLiteral("useradd")),
                                          {QStringLiteral("--system"), QStringLiteral("--no-create-home"),
                                           QStringLiteral("--shell"), QStringLiteral("/usr/sbin/nologin"), m_name},
                                          QProcessEnvironment::systemEnvironment());
    // m_added alone governs removal, so an account useradd made is deleted even when the lookup
    // after it fails.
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
        runProcess(accountTool(QStringLiteral("userdel")), {m_name}, QProcessEnvironment::systemEnvironment());
}

} // namespace testsupport
