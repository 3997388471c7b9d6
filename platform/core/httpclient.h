#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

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
//   111  reply larger than the client's size limit
//   112  reply not finished within the client's time limit
//
// Without limits set, a reply may be of any size and take any time; a client that talks to
// servers it does not control sets both.
class HttpClient : public QObject {
    Q_OBJECT
public:
    static constexpr int ConnectionClosedByPeer = 102;
    static constexpr int ReplyTooLarge = 111;
    static constexpr int ReplyTooSlow = 112;

    explicit HttpClient(QObject *parent = nullptr);
    ~HttpClient() override;

    // The largest body accepted, in bytes (0: no limit). A longer reply, or one whose announced
    // length is longer, is ended at once with ReplyTooLarge.
    void setMaximumReplySize(qint64 bytes) { m_maximumReplySize = bytes; }
    qint64 maximumReplySize() const { return m_maximumReplySize; }
    // The time from get() to the whole reply, in milliseconds (0: no limit), however the
    // bytes trickle in. It applies to the requests started after it is set.
    void setTimeLimit(int milliseconds) { m_timeLimit = milliseconds; }
    int timeLimit() const { return m_timeLimit; }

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
    void checkReplySize(QNetworkReply *reply, qint64 received);
    void fail(int code);
    void endReply();

    QNetworkAccessManager *m_manager;
    QNetworkReply *m_reply = nullptr;
    static constexpr qint64 ReadStep = 64 * 1024;

    QTimer *m_deadline;
    QByteArray m_body; // of the reply in flight, as far as it came
    qint64 m_maximumReplySize = 0;
    int m_timeLimit = 0;
};

// The client's code for a Qt network error (see the table above); 0 for NoError.
int httpErrorCode(int qtNetworkError);

} // namespace platform
