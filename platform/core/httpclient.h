#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

namespace platform {

// The reply's header lines as they came, name and value.
using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// An asynchronous HTTP client on Qt Network: get() returns at once; later, on the same event
// loop, either pageReceived (any reply with an HTTP status, 404 and 500 included, and 3xx ones,
// whose redirects are not followed) or error (no usable reply) is emitted, at most once per
// request. close() ends the request in flight and drops open connections; nothing is emitted
// for an ended request.
//
// Error codes (never 0):
//   100  any other failure (an unknown network error, a reply that is not HTTP)
//   101  connection refused
//   102  connection closed by the peer before a whole reply arrived (also: with no reply at all)
//   103  host name not found
//   104  timed out
//   105  request cancelled by the network stack
//   106  TLS handshake failed
//   107  network unavailable (temporary failure, session failure, background request refused)
//   108  redirect refused (too many, or insecure)
//   109  proxy failure
//   110  address or protocol not supported (for example an URL without http or https)
class HttpClient : public QObject {
    Q_OBJECT
public:
    static constexpr int ConnectionClosedByPeer = 102;

    explicit HttpClient(QObject *parent = nullptr);
    ~HttpClient() override;

    // Starts a GET of the address; a request still in flight is ended first.
    void get(const QString &url);
    // Ends the request in flight, if any, and the connections kept open for later requests.
    void close();
    bool isBusy() const { return m_reply != nullptr; }

signals:
    void pageReceived(const QString &url, int httpStatus, const platform::HttpHeaders &headers,
                      const QByteArray &body);
    void error(int code);

private:
    void replyFinished(QNetworkReply *reply);
    void endReply();

    QNetworkAccessManager *m_manager;
    QNetworkReply *m_reply = nullptr;
};

// The client's code for a Qt network error (see the table above); 0 for NoError.
int httpErrorCode(int qtNetworkError);

} // namespace platform
