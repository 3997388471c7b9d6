/*
 * Implements the test server and the waiting helpers. The constructor listens on a free loopback
 * port. accept adopts each connection and gathers its bytes until a blank line ends the request
 * head, then records the head and passes the socket to the responder the test set last. answer
 * wraps fixed bytes in such a responder, and waitUntil and spin run the event loop while tests
 * wait for signals.
 */
#include "loopbackserver.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <QEventLoop>
#include <QTimer>

namespace updatetest {

LoopbackServer::LoopbackServer()
{
    // Port 0 lets the system pick a free port. If listening fails, the test program is stopped.
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        qFatal("the test server cannot listen on 127.0.0.1");
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackServer::accept);
}

QString LoopbackServer::host() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }

void LoopbackServer::answer(const QByteArray &rawReply)
{
    respondWith([rawReply](QTcpSocket *socket) {
        socket->write(rawReply);
        socket->disconnectFromHost();
    });
}

void LoopbackServer::answer(int status, const QByteArray &body) { answer(httpReply(status, body)); }

void LoopbackServer::accept()
{
    // Drains every pending connection, since one newConnection signal can stand for several.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        ++m_connections;
        // Parented to the server, so the sockets are deleted along with it.
        socket->setParent(this);
        // Shared so that every readyRead call of this socket appends to the same buffer.
        auto head = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, head] {
            head->append(socket->readAll());
            if (!head->contains("\r\n\r\n"))
                return;
            m_requests.append(*head);
            head->clear();
            // With no responder set, the head is recorded and the connection is simply left open.
            if (m_responder)
                m_responder(socket);
        });
    }
}

QByteArray httpReply(int status, const QByteArray &body, const QByteArray &extraHeaders)
{
    // Content-Length tells the client where the body ends, for example 8 for "page 404", and
    // Connection: close keeps it from reusing the connection.
    return "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n"
         + "Content-Type: text/xml\r\n"
         + "Content-Length: " + QByteArray::number(body.size()) + "\r\n"
         + "Connection: close\r\n" + extraHeaders + "\r\n" + body;
}

QByteArray versionFile(const QByteArray &version, const QByteArray &page)
{
    QByteArray file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\">\n<dict>\n"
                      "\t<key>productVersion</key>\n\t<string>" + version + "</string>\n";
    if (!page.isEmpty())
        file += "\t<key>productPageURL</key>\n\t<string>" + page + "</string>\n";
    return file + "</dict>\n</plist>\n";
}

bool waitUntil(const std::function<bool()> &condition, int milliseconds)
{
    // A condition that already holds returns at once, without running a loop.
    if (condition())
        return true;
    // The loop sleeps until an event comes; the short timer looks at the condition between them.
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    poll.start(2);
    loop.exec();
    // Runs the deleteLater deletions posted during the wait before the condition is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return condition();
}

void spin(int milliseconds)
{
    waitUntil([] { return false; }, milliseconds);
}

quint16 closedPort()
{
    QTcpServer probe;
    // Port 0 yields a free port, and closing the probe leaves nothing listening on it.
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace updatetest
