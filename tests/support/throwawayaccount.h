#pragma once

#include <QString>

#include <sys/types.h>

namespace testsupport {

// A local account made for one test (useradd: a system account, no home, no login shell) and
// removed with it (userdel, its own group too). Unlike `nobody`, whom some of the account
// database's modules answer apart, it is looked up as any ordinary user is. Making one needs root:
// made() is false for anyone else, and when useradd failed.
class ThrowawayAccount {
public:
    // The name is `prefix` and this test program's process id, so that tests running beside each
    // other make accounts of their own.
    explicit ThrowawayAccount(const QString &prefix);
    ~ThrowawayAccount();
    ThrowawayAccount(const ThrowawayAccount &) = delete;
    ThrowawayAccount &operator=(const ThrowawayAccount &) = delete;

    bool made() const { return m_made; }
    QString name() const { return m_name; }
    uid_t uid() const { return m_uid; }
    gid_t gid() const { return m_gid; }

private:
    QString m_name;
    bool m_added = false;
    bool m_made = false;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
};

} // namespace testsupport
