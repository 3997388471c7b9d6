#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A mount namespace of a test's own, in which it may mount file systems (a small tmpfs, a folder
// bound read-only) that nobody else sees: root makes one directly, any other user through a user
// namespace of their own, where the system allows it, in which they are root.
namespace testsupport {

// The command prefix that runs a program in a mount namespace of its own (with `--user
// --map-root-user` where the tests are not root); empty when none can be made here.
QStringList ownMountNamespacePrefix();

// For a test that mounts: the current test runs again, alone, in a mount namespace of its own,
// where insideOwnMountNamespace() is true. A test body starts with
//     if (!insideOwnMountNamespace()) return expectPassedInOwnMountNamespace();
// and is skipped where no namespace can be made.
bool insideOwnMountNamespace();
void expectPassedInOwnMountNamespace();

// A small tmpfs mounted over a folder while the object lives, inside a mount namespace of the
// test's own. Unmounted when it goes, so that the folder's own files can be removed after it.
class SmallFileSystem {
public:
    SmallFileSystem(const QString &folder, const char *size);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    bool mounted() const { return m_mounted; }
    // Why it could not be mounted.
    QString problem() const { return m_problem; }
    // Takes all its room, to the last byte, with a file at this name.
    bool fill(const QString &path) const;

private:
    QByteArray m_folder;
    bool m_mounted = false;
    QString m_problem;
};

} // namespace testsupport
