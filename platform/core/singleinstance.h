#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

namespace platform {

// One running copy of a program per user, as the Mac keeps one copy of an application: the first
// start holds a lock and listens on a local socket, both named for the program in the user's
// runtime folder; a later start finds the lock held, says so through the socket and ends. The lock
// of a copy that was killed is stale and does not count.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString &name, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when no other copy runs: this one holds the lock from now on and hears later starts.
    // False when another copy runs, which has been asked to come forward. Without a runtime folder,
    // or when the lock cannot be taken for another reason, the program runs: true.
    bool claim();

signals:
    // A later start of the program asked this copy to come forward.
    void anotherStartAsked();

private:
    void listen(const QString &serverPath);
    static void askToComeForward(const QString &serverPath);

    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};

} // namespace platform
