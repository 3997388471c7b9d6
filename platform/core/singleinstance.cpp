#include "singleinstance.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

namespace platform {

namespace {
// How long a later start tries to reach the running copy, which listens a moment after it took
// the lock.
constexpr int reachWithinMs = 5000;
} // namespace

SingleInstance::SingleInstance(const QString &name, QObject *parent)
    : QObject(parent), m_name(name)
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::claim()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return true;
    const QString base = folder + QLatin1Char('/') + m_name;
    m_lock = std::make_unique<QLockFile>(base + QStringLiteral(".lock"));
    // Only a lock whose program is gone is stale, however long the running copy has been open.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        listen(base + QStringLiteral(".socket"));
        return true;
    }
    if (m_lock->error() != QLockFile::LockFailedError)
        return true;
    askToComeForward(base + QStringLiteral(".socket"));
    return false;
}

void SingleInstance::listen(const QString &serverPath)
{
    // Holding the lock, no running copy listens there: a socket file left is a killed copy's.
    QLocalServer::removeServer(serverPath);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *caller = m_server->nextPendingConnection()) {
            caller->close();
            caller->deleteLater();
            emit anotherStartAsked();
        }
    });
    m_server->listen(serverPath);
}

void SingleInstance::askToComeForward(const QString &serverPath)
{
    QLocalSocket socket;
    const QDeadlineTimer deadline(reachWithinMs);
    do {
        socket.connectToServer(serverPath);
        if (socket.waitForConnected(500)) {
            socket.disconnectFromServer();
            return;
        }
        QThread::msleep(50);
    } while (!deadline.hasExpired());
}

} // namespace platform
