/*
 * Copies /bin/sleep under each requested name into a temporary folder opened to every user, starts
 * the copy for 600 seconds, directly or through setpriv as another user, and waits until /proc
 * shows the process under that name. Started processes are kept in the order they started, so
 * process(index) and stop(index) reach them, and the destructor kills and reaps any still there.
 */
#include "namedprocesses.h"

#include "process.h"

#include <QFile>
#include <QFileInfo>

namespace testsupport {

NamedProcesses::NamedProcesses() { openToEveryone(m_folder.path()); }

NamedProcesses::~NamedProcesses()
{
    for (auto &process : m_processes) {
        process->kill();
        process->waitForFinished(5000);
    }
}

qint64 NamedProcesses::start(const QString &name, int userId)
{
    const QString program = m_folder.filePath(name);
    // An existing copy is reused, so one name can be started more than once.
    if (!QFileInfo::exists(program))
        QFile::copy(QStringLiteral("/bin/sleep"), program);
    auto process = std::make_unique<QProcess>();
    if (userId < 0) {
        process->start(program, {QStringLiteral("600")});
    } else {
        const QString id = QString::number(userId);
        process->start(QStringLiteral("setpriv"),
                       {QStringLiteral("--reuid=") + id, QStringLiteral("--regid=") + id,
                        QStringLiteral("--clear-groups"), program, QStringLiteral("600")});
    }
    if (!process->waitForStarted(patientMs))
        return 0;
    const qint64 pid = process->processId();
    m_processes.push_back(std::move(process));
    // setpriv execs the program in place; wait until the process carries its new name.
    const QString comm = QStringLiteral("/proc/%1/comm").arg(pid);
    pollUntil([&] {
        QFile file(comm);
        // The kernel keeps at most 15 characters of a name in comm, so "a-very-long-process" is
        // matched as "a-very-long-pro".
        return file.open(QIODevice::ReadOnly) && file.readAll().trimmed() == name.left(15).toUtf8();
    });
    return pid;
}

void NamedProcesses::stop(int index)
{
    QProcess &stopped = process(index);
    stopped.kill();
    stopped.waitForFinished(patientMs);
}

} // namespace testsupport
