#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace testsupport {

// Copies of /bin/sleep under chosen names (a process's name is its executable's), in a folder
// anyone may run them from; optionally started as another user. Ends them all when it goes.
class NamedProcesses {
public:
    NamedProcesses();
    ~NamedProcesses();
    // Starts one and waits until /proc shows it under its name; returns its process id (0 when it
    // did not start).
    qint64 start(const QString &name, int userId = -1);
    QProcess &process(int index) { return *m_processes[size_t(index)]; }
    // Ends one and reaps it, so that it is gone from /proc.
    void stop(int index);

private:
    QTemporaryDir m_folder;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

} // namespace testsupport
