#include "httpclient.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace platform {

int httpErrorCode(int qtNetworkError)
{
    switch (QNetworkReply::NetworkError(qtNetworkError)) {
    case QNetworkReply::NoError:
        return 0;
    case QNetworkReply::ConnectionRefusedError:
        return 101;
    case QNetworkReply::RemoteHostClosedError:
        return HttpClient::ConnectionClosedByPeer;
    case QNetworkReply::HostNotFoundError:
        return 103;
    case QNetworkReply::TimeoutError:
        return 104;
    case QNetworkReply::OperationCanceledError:
        return 105;
    case QNetworkReply::SslHandshakeFailedError:
        return 106;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
        return 107;
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
        return 108;
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
        return 109;
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
        return 110;
    default:
        return 100;
    }
}

namespace {
// Errors of the connection itself: whatever status line came before, the reply is not whole.
bool isConnectionError(QNetworkReply::NetworkError error)
{
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}
} // namespace

HttpClient::HttpClient(QObject *parent)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
    , m_deadline(new QTimer(this))
{
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, [this] { fail(ReplyTooSlow); });
}

HttpClient::~HttpClient() { endReply(); }

void HttpClient::get(const QString &url)
{
    endReply();
    QNetworkRequest request{QUrl(url)};
    // A redirect is a reply like any other: the caller sees its status and body.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = m_manager->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { replyFinished(reply); });
    // The body is taken in as it comes, in steps of a bounded read buffer: Qt reads the
    // connection on a thread of its own and would otherwise hold whatever the server sends.
    reply->setReadBufferSize(ReadStep);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        checkReplySize(reply, reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        if (reply != m_reply)
            return;
        m_body += reply->readAll();
        checkReplySize(reply, m_body.size());
    });
    if (m_timeLimit > 0)
        m_deadline->start(m_timeLimit);
}

void HttpClient::checkReplySize(QNetworkReply *reply, qint64 received)
{
    if (reply == m_reply && m_maximumReplySize > 0 && received > m_maximumReplySize)
        fail(ReplyTooLarge);
}

void HttpClient::fail(int code)
{
    if (!m_reply)
        return;
    endReply();
    emit error(code);
}

void HttpClient::close()
{
    endReply();
    m_manager->clearConnectionCache();
}

void HttpClient::endReply()
{
    m_deadline->stop();
    m_body.clear();
    if (!m_reply)
        return;
    QNetworkReply *reply = std::exchange(m_reply, nullptr);
    disconnect(reply, nullptr, this, nullptr);
    // Deleting the reply ends its request and its connection. abort() would give the reply an
    // error of its own, and Qt may already have given it or sent it another (a refused
    // connection, say): a reply with two errors makes Qt warn on standard error. Later, not at
    // once: the reply may be the sender of the signal being handled right now.
    reply->deleteLater();
}

void HttpClient::replyFinished(QNetworkReply *reply)
{
    if (reply != m_reply)
        return;
    m_reply = nullptr;
    m_deadline->stop();
    reply->deleteLater();
    QByteArray body = std::exchange(m_body, {}) + reply->readAll();

    const QNetworkReply::NetworkError failure = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (isConnectionError(failure) || !status.isValid()) {
        emit error(failure == QNetworkReply::NoError ? 100 : httpErrorCode(failure));
        return;
    }
    if (m_maximumReplySize > 0 && body.size() > m_maximumReplySize) {
        emit error(ReplyTooLarge);
        return;
    }
    HttpHeaders headers;
    for (const auto &pair : reply->rawHeaderPairs())
        headers.append({pair.first, pair.second});
    emit pageReceived(reply->url().toString(), status.toInt(), headers, body);
}

} // namespace platform
