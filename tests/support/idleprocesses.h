#pragma once

#include <QList>

#include <sys/types.h>

namespace testsupport {

// Idle processes of the current user, for benchmarks of the walks over the process list. They end
// when the object goes.
class IdleProcesses {
public:
    explicit IdleProcesses(int count);
    ~IdleProcesses();
    IdleProcesses(const IdleProcesses &) = delete;
    IdleProcesses &operator=(const IdleProcesses &) = delete;

    int count() const { return int(m_pids.size()); }

private:
    QList<pid_t> m_pids;
};

} // namespace testsupport
