/*
 * Finds once which unshare command can make a mount namespace here, reruns the current test under
 * it with a marking variable set, and mounts a size-limited tmpfs over a folder for as long as a
 * SmallFileSystem lives. The rerun child sees the variable, so insideOwnMountNamespace() is true
 * there and the test body goes on to mount, while the outer run only reports the child's result.
 */
#include "mountnamespace.h"

#include "process.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/mount.h>

#include <cerrno>
#include <cstring>

namespace testsupport {

namespace {
constexpr char ownNamespaceVariable[] = "TARNIVEL_TEST_IN_OWN_MOUNT_NAMESPACE";
} // namespace

QStringList ownMountNamespacePrefix()
{
    // Tried once per process, as the static keeps the answer: plain unshare works only for root,
    // and the second candidate adds a user namespace in which the caller is mapped to root; the
    // first whose trial run of /bin/true exits 0 wins.
    static const QStringList prefix = firstWorkingPrefix({
        {QStringLiteral("unshare"), QStringLiteral("--mount")},
        {QStringLiteral("unshare"), QStringLiteral("--user"), QStringLiteral("--map-root-user"), QStringLiteral("--mount")},
    });
    return prefix;
}

bool insideOwnMountNamespace() { return qEnvironmentVariableIsSet(ownNamespaceVariable); }

void expectPassedInOwnMountNamespace()
{
    const QStringList prefix = ownMountNamespacePrefix();
    if (prefix.isEmpty())
        GTEST_SKIP() << "no mount namespace can be made here, neither as root nor in a user namespace";
    expectPassedAgainUnder(prefix, ownNamespaceVariable);
}

SmallFileSystem::SmallFileSystem(const QString &folder, const char *size)
    : m_folder(QFile::encodeName(folder))
{
    const QByteArray options = QByteArray("size=") + size;
    // The size text is passed on as the tmpfs option, so "1M" gives "size=1M"; the first argument
    // is only the mount's source label, which tmpfs does not read.
    m_mounted = ::mount("tarnivel-test", m_folder.constData(), "tmpfs", 0, options.constData()) == 0;
    if (!m_mounted)
        m_problem = QStringLiteral("mount -t tmpfs over %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
}

SmallFileSystem::~SmallFileSystem()
{
    if (m_mounted)
        ::umount2(m_folder.constData(), MNT_DETACH);
}

bool SmallFileSystem::fill(const QString &path) const
{
    QFile filler(path);
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(512, 'x');
    // Unbuffered, each write goes straight to the file system; the loop ends at the first write
    // that takes fewer than 512 bytes or fails, which is when the room runs out, and true means
    // only that the file could be opened.
    while (filler.write(block) == block.size()) {
    }
    return true;
}

} // namespace testsupport
