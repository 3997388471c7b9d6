/*
 * Checks HttpClient against a LoopbackServer on 127.0.0.1. Each test sets how the server treats a
 * connection, calls get, and runs the event loop until the fixture's spies have recorded a
 * pageReceived or an error signal. A page's arguments come in the order url, status, headers,
 * body, and an error's first argument is its numeric code. The tests also hold the client to a few
 * rules: one request is in flight at a time, close and a new get end that request without a
 * signal, and its time and size limits end a request with codes of their own.
 */
#include "loopbackserver.h"
#include "platform/core/httpclient.h"
#include "support/qtmessages.h"
#include "support/qtprinters.h"

#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace updatetest;
using platform::HttpClient;

// Members are built in declaration order, so the client exists before the two spies connect to its
// signals.
class HttpClientTest : public ::testing::Test {
protected:
    LoopbackServer server;
    HttpClient client;
    QSignalSpy pages{&client, &HttpClient::pageReceived};
    QSignalSpy errors{&client, &HttpClient::error};

    // True once either spy has recorded a signal. It is false only if waitUntil's patient bound
    // runs out first.
    bool waitForOutcome() { return waitUntil([this] { return !pages.isEmpty() || !errors.isEmpty(); }); }
};

TEST_F(HttpClientTest, DeliversStatusHeadersAndBodyOfAReply)
{
    // Giving the length keeps the bytes after the embedded NUL, which a C-string constructor would
    // cut off, so the body shows the client passes raw bytes through unchanged.
    const QByteArray body("binary \0 bytes\xff and text", 25);
    server.answer(httpReply(200, body, "X-Served-By: loopback\r\n"));
    client.get(server.url(QStringLiteral("/updates/Tarnivel.xml")));
    // The request is pending as soon as get returns, before the event loop has run.
    EXPECT_TRUE(client.isBusy());

    ASSERT_TRUE(waitForOutcome());
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(pages[0][0].toString(), server.url(QStringLiteral("/updates/Tarnivel.xml")));
    EXPECT_EQ(pages[0][1].toInt(), 200);
    // Headers arrive as name/value pairs of byte arrays, so an extra header from the server can be
    // looked up as a pair.
    const auto headers = pages[0][2].value<platform::HttpHeaders>();
    EXPECT_TRUE(headers.contains(qMakePair(QByteArray("X-Served-By"), QByteArray("loopback"))));
    EXPECT_EQ(pages[0][3].toByteArray(), body);
    EXPECT_FALSE(client.isBusy());

    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(server.requests()[0].startsWith("GET /updates/Tarnivel.xml HTTP/1.1\r\n"));
}

TEST_F(HttpClientTest, ErrorStatusesAndRedirectsArePagesNotErrors)
{
    // Both redirects name a Location the client would have to connect to if it followed them.
    const struct { int status; QByteArray extra; } cases[] = {
        {404, {}}, {500, {}}, {301, "Location: http://127.0.0.1:1/elsewhere\r\n"}, {302, "Location: /moved\r\n"},
    };
    for (const auto &c : cases) {
        pages.clear();
        errors.clear();
        server.answer(httpReply(c.status, "page " + QByteArray::number(c.status), c.extra));
        client.get(server.url(QStringLiteral("/x")));
        ASSERT_TRUE(waitForOutcome()) << c.status;
        ASSERT_EQ(pages.size(), 1) << c.status;
        EXPECT_EQ(pages[0][1].toInt(), c.status);
        EXPECT_EQ(pages[0][3].toByteArray(), "page " + QByteArray::number(c.status));
    }
    // Four cases made four connections, one each, so neither Location was visited.
    EXPECT_EQ(server.connections(), 4); // no redirect was followed
}

TEST_F(HttpClientTest, MapsConnectionFailuresToTheirCodes)
{
    // Nothing listens on this port, so the connection is refused, and the test expects that to
    // surface as code 101.
    client.get(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort()));
    ASSERT_TRUE(waitForOutcome());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0][0].toInt(), 101);

    errors.clear();
    // The server closes without writing a byte, so the client sees the peer close the connection.
    server.respondWith([](QTcpSocket *socket) { socket->close(); });
    client.get(server.url(QStringLiteral("/")));
    ASSERT_TRUE(waitForOutcome());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0][0].toInt(), HttpClient::ConnectionClosedByPeer);

    // Cut off half way through the body: the reply is not whole, so it is the same failure.
    errors.clear();
    server.respondWith([](QTcpSocket *socket) {
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nonly a little");
        socket->disconnectFromHost();
    });
    client.get(server.url(QStringLiteral("/")));
    ASSERT_TRUE(waitForOutcome());
    EXPECT_TRUE(pages.isEmpty());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0][0].toInt(), HttpClient::ConnectionClosedByPeer);
}

TEST_F(HttpClientTest, ErrorCodeTableIsNonZeroAndKeeps102ForThePeerClosing)
{
    EXPECT_EQ(platform::httpErrorCode(QNetworkReply::NoError), 0);
    EXPECT_EQ(platform::httpErrorCode(QNetworkReply::RemoteHostClosedError), 102);
    // Each of these failures must map to a code other than 0, which stands for no error, and other
    // than 102, which is kept for the peer closing.
    for (int error : {QNetworkReply::ConnectionRefusedError, QNetworkReply::HostNotFoundError,
                      QNetworkReply::TimeoutError, QNetworkReply::OperationCanceledError,
                      QNetworkReply::SslHandshakeFailedError, QNetworkReply::TemporaryNetworkFailureError,
                      QNetworkReply::TooManyRedirectsError, QNetworkReply::ProxyNotFoundError,
                      QNetworkReply::ProtocolUnknownError, QNetworkReply::ProtocolFailure,
                      QNetworkReply::UnknownNetworkError}) {
        const int code = platform::httpErrorCode(error);
        EXPECT_NE(code, 0) << error;
        EXPECT_NE(code, 102) << error;
    }
}

TEST_F(HttpClientTest, CloseEndsTheRequestInFlightWithoutASignal)
{
    QTcpSocket *held = nullptr;
    // The socket is held and never written to, so the request stays in flight until the client
    // ends it.
    server.respondWith([&held](QTcpSocket *socket) { held = socket; }); // never answers
    client.get(server.url(QStringLiteral("/")));
    ASSERT_TRUE(waitUntil([&] { return held != nullptr; }));

    client.close();
    EXPECT_FALSE(client.isBusy());
    // After close, the server's end of the connection must drop as well.
    EXPECT_TRUE(waitUntil([&] { return held->state() == QAbstractSocket::UnconnectedState; }));
    // Gives a late page or error time to arrive, so that none arriving means something.
    spin(100);
    EXPECT_TRUE(pages.isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(HttpClientTest, ANewGetEndsTheOneInFlight)
{
    int seen = 0;
    server.respondWith([&seen](QTcpSocket *socket) {
        if (++seen == 2) { // only the second request is answered
            socket->write(httpReply(200, "second"));
            socket->disconnectFromHost();
        }
    });
    client.get(server.url(QStringLiteral("/first")));
    // Waits until the first request's head has reached the server, so the second get ends a
    // request that is really in flight.
    ASSERT_TRUE(waitUntil([&] { return seen == 1; }));
    client.get(server.url(QStringLiteral("/second")));

    ASSERT_TRUE(waitForOutcome());
    // Time for a late signal from the first request to show up among the recorded ones.
    spin(100);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0][3].toByteArray(), "second");
    EXPECT_TRUE(errors.isEmpty());
}

// A new request ends the one in flight while Qt is ending it itself: Qt has given it an error of
// its own (its connection was refused) and not yet finished it, as when a settings window's second
// silent check at start ends the first. Qt has nothing to say about it on standard error.
TEST_F(HttpClientTest, EndingARequestThatQtIsEndingLeavesQtWithNothingToSay)
{
    const QString refused = QStringLiteral("http://127.0.0.1:%1/").arg(closedPort());
    const testsupport::QtMessages messages;
    client.get(refused);
    // The client's only QNetworkReply child at this point is the first request's reply.
    auto *first = client.findChild<QNetworkReply *>();
    ASSERT_NE(first, nullptr);
    bool firstFailed = false;
    // With the client as context, this handler runs a new get while Qt is still delivering the
    // first reply's error.
    QObject::connect(first, &QNetworkReply::errorOccurred, &client, [&] {
        firstFailed = true;
        client.get(refused);
    });
    ASSERT_TRUE(waitForOutcome());
    EXPECT_TRUE(firstFailed);
    ASSERT_EQ(errors.size(), 1); // the second request's; the first ended without a word
    EXPECT_EQ(errors[0][0].toInt(), 101);
    spin(100);
    EXPECT_EQ(messages.lines(), QStringList());
}

// The limits are the client's own: each ends the request with its code, once.
TEST_F(HttpClientTest, LimitsEndARequestWithTheirCodes)
{
    server.respondWith([](QTcpSocket *socket) {
        // Content-Length promises 100 bytes but only 60 are sent, so the reply never completes and
        // the 200 ms time limit has to end it.
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n" + QByteArray(60, 'x')); // then stalls
    });
    client.setTimeLimit(200);
    client.get(server.url(QStringLiteral("/")));
    ASSERT_TRUE(waitForOutcome());
    EXPECT_EQ(errors[0][0].toInt(), HttpClient::ReplyTooSlow);

    errors.clear();
    client.setTimeLimit(0);
    // The same stalled reply declares 100 bytes and has sent 60, both over 50, so it ends on size
    // instead.
    client.setMaximumReplySize(50);
    client.get(server.url(QStringLiteral("/")));
    ASSERT_TRUE(waitForOutcome());
    EXPECT_EQ(errors[0][0].toInt(), HttpClient::ReplyTooLarge);
    EXPECT_FALSE(client.isBusy());
    // Longer than the 200 ms limit used earlier, so a second error from a leftover timer would be
    // counted.
    spin(300);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(pages.isEmpty());

    errors.clear();
    client.setMaximumReplySize(100);
    // A 100-byte body with a 100-byte limit must still arrive as a page, so the limit is
    // inclusive.
    server.answer(200, QByteArray(100, 'y')); // exactly the limit
    client.get(server.url(QStringLiteral("/")));
    ASSERT_TRUE(waitForOutcome());
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0][3].toByteArray().size(), 100);
}
