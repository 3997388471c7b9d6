#pragma once

#include "support/xserver.h" // testsupport::patientMs

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <functional>

class QTcpSocket;

namespace updatetest {

// A raw HTTP server on 127.0.0.1 (a port of its own) for one test: it reads each request's
// head and then does what the test says with the connection: answer bytes, close at once, or
// nothing at all.
class LoopbackServer : public QObject {
    Q_OBJECT
public:
    using Responder = std::function<void(QTcpSocket *)>;

    LoopbackServer();

    quint16 port() const { return m_server.serverPort(); }
    QString host() const; // "127.0.0.1:<port>"
    QString url(const QString &path) const { return QStringLiteral("http://") + host() + path; }

    // Every request is answered with these bytes, then the connection is closed.
    void answer(const QByteArray &rawReply);
    // Every request gets a complete reply with that status line and body.
    void answer(int status, const QByteArray &body);
    void respondWith(Responder responder) { m_responder = std::move(responder); }

    int connections() const { return m_connections; }
    const QList<QByteArray> &requests() const { return m_requests; } // each request's head

private:
    void accept();

    QTcpServer m_server;
    Responder m_responder;
    int m_connections = 0;
    QList<QByteArray> m_requests;
};

// A complete HTTP/1.1 reply: status line, Content-Length, and the body.
QByteArray httpReply(int status, const QByteArray &body, const QByteArray &extraHeaders = {});

// A version file as the maker publishes it; an empty page leaves productPageURL out.
QByteArray versionFile(const QByteArray &version, const QByteArray &page = {});

// Runs the event loop until the condition holds or the time is up; returns the condition. The
// time is only the bound of a wait that failed: on a loaded machine a loopback reply may take a
// while.
bool waitUntil(const std::function<bool()> &condition, int milliseconds = testsupport::patientMs);
// Runs the event loop for a while (to show that something does not happen).
void spin(int milliseconds);

// A port on 127.0.0.1 that nothing listens on.
quint16 closedPort();

} // namespace updatetest
