/*
 * Runs MacPADVersionCheckSocket against a LoopbackServer and checks three things: the result code
 * it emits through Finished, the update windows it opens, and the URLs opened through RecordingUi.
 * The fixture points the bundle's host at the server and sets the running version, and
 * showOffersOf ties the socket's offers to versionwindow. check() starts one check, waits for the
 * first Finished, then keeps running events briefly so a second emission would be caught. The
 * tests expect these codes: 0 when the offer is not newer, 1 for an empty address, 2 for a network
 * failure, 3 when the reply is not a version file, 4 when it has no version, and 5 when the offer
 * is newer. TearDown closes every visible update window, so each test starts with none.
 */
#include "loopbackserver.h"
#include "platform/gui/window.h"
#include "shell/macpadversionchecksocket.h"
#include "shell/versionwindow.h"
#include "support/overrides.h"
#include "support/peakmemory.h"
#include "support/qtprinters.h"
#include "support/recordingui.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>


using namespace updatetest;

namespace {

// Counts only visible windows, so one that was closed but not yet deleted is left out.
QList<versionwindow *> openUpdateWindows()
{
    QList<versionwindow *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<versionwindow *>(widget); window && window->isVisible())
            windows << window;
    return windows;
}

// Assumes the label exists; the offer sentence reads "Tarnivel v<version> is now available to
// download.".
QString offerText(versionwindow *window)
{
    return window->findChild<QLabel *>(QStringLiteral("StaticText1"))->text();
}

} // namespace

// One settings window's checking object against a server of the test's own, its offers shown in
// the update window as the settings windows show them; the running version is 1.9.3 unless a
// test says otherwise.
class VersionCheck : public ::testing::Test {
protected:
    // Connects this socket's offers to the update window before any check runs, as the settings
    // windows do.
    VersionCheck() { versionwindow::showOffersOf(&socket); }

    void TearDown() override
    {
        // Closing the windows and then running pending events lets their deferred deletions happen
        // before the next test.
        for (versionwindow *window : openUpdateWindows())
            window->close();
        spin(0);
    }

    // Keeps the server's host and replaces only the running version that the socket compares
    // against.
    void useRunningVersion(const QString &version) { bundleValues.set(server.host(), version); }

    // Checks once, manually, and returns the one result code (-1 when none came).
    int check(bool startupCheck = false)
    {
        // Without clearing, finished[0] could be an earlier check's result.
        finished.clear();
        socket.CheckVersion(MacPADVersionCheckSocket::updateUrl(), startupCheck);
        // -1 means no Finished arrived within waitUntil's patience.
        if (!waitUntil([this] { return !finished.isEmpty(); }))
            return -1;
        // The extra 150 ms gives a duplicate emission time to arrive, so the size check below can
        // catch it.
        spin(150); // raised once only
        EXPECT_EQ(finished.size(), 1);
        // The first argument of the first emission is the qint32 result code.
        return finished[0][0].toInt();
    }

    int checkAnswering(int status, const QByteArray &body)
    {
        server.answer(status, body);
        return check();
    }

    LoopbackServer server;
    testsupport::BundleValuesOverride bundleValues{server.host(), QStringLiteral("1.9.3")};
    testsupport::RecordingUi ui;
    MacPADVersionCheckSocket socket;
    QSignalSpy finished{&socket, &MacPADVersionCheckSocket::Finished};
};

TEST_F(VersionCheck, GetsTheVersionFileFromTheMakersHost)
{
    // The update address is on the server because the fixture made the server's host the bundle's
    // host.
    EXPECT_EQ(MacPADVersionCheckSocket::updateUrl(), server.url(QStringLiteral("/updates/Tarnivel.xml")));
    // An offer equal to the running version 1.9.3 is not newer, so the code is 0.
    EXPECT_EQ(checkAnswering(200, versionFile("1.9.3")), 0);
    ASSERT_EQ(server.requests().size(), 1);
    // Exactly one request arrives, and it is a plain HTTP/1.1 GET of the version file's path.
    EXPECT_TRUE(server.requests()[0].startsWith("GET /updates/Tarnivel.xml HTTP/1.1\r\n"));
}

TEST_F(VersionCheck, RepliesThatAreNoUsableVersionFile)
{
    const QByteArray newer = versionFile("2.0", "http://127.0.0.1/page.html");
    // A 404 gives 3 whatever its body holds, and so does any body without "<?xml". After the
    // declaration, a missing ">productVersion<" element text, or no <string> after it, gives 4.
    // The last row gives 4 because a key placed before the declaration is never searched.
    const struct { const char *what; int status; QByteArray body; int code; } cases[] = {
        {"404 with a valid file", 404, newer, 3},
        {"404 with an empty body", 404, {}, 3},
        {"no <?xml", 200, "<html><body>moved</body></html>", 3},
        {"redirect page", 302, "<html>>productVersion<<string>2.0</string></html>", 3},
        {"empty body", 200, {}, 3},
        {"no productVersion key", 200, "<?xml version=\"1.0\"?><plist><dict><key>version</key><string>2.0</string></dict></plist>", 4},
        {"key name not a whole element text", 200, "<?xml version=\"1.0\"?><key>productVersions</key><string>2.0</string>", 4},
        {"no <string> after the key", 200, "<?xml version=\"1.0\"?><string>2.0</string><key>productVersion</key><real>2.0</real>", 4},
        {"productVersion only before <?xml", 200, "<key>productVersion</key><string>2.0</string><?xml version=\"1.0\"?>", 4},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(checkAnswering(c.status, c.body), c.code) << c.what;
        // No case here opens an update window.
        EXPECT_TRUE(openUpdateWindows().isEmpty()) << c.what;
    }
}

TEST_F(VersionCheck, AnyStatusButNotFoundIsParsed)
{
    // Only 404 is refused. A 500 carrying 2.0 is still read as newer (5), and one carrying 1.9 is
    // read as older (0).
    EXPECT_EQ(checkAnswering(500, versionFile("2.0")), 5);
    EXPECT_EQ(checkAnswering(500, versionFile("1.9")), 0);
    EXPECT_EQ(checkAnswering(403, versionFile("1.9.3")), 0);
}

TEST_F(VersionCheck, BytesBeforeTheDeclarationAreSkipped)
{
    // The earlier key and value are not read: the search starts at "<?xml".
    const QByteArray body = "garbage >productVersion<<string>9.9</string> \x01\x02" + versionFile("1.0");
    // The 1.0 after the declaration decides (0), although the 9.9 before it would have been newer.
    EXPECT_EQ(checkAnswering(200, body), 0);
}

TEST_F(VersionCheck, VersionsCompareAsTextsNotNumbers)
{
    // Versions compare as text. "1.10" sorts before "1.9" because '1' < '9', giving 0. "1.9.1" is
    // longer with the same start, so it sorts after "1.9", giving 5. A trailing space or letter
    // also sorts after, and lowercase "a" sorts after uppercase "Z". Equal or empty offers give 0.
    const struct { const char *offered; const char *running; int code; } cases[] = {
        {"1.9.3", "1.9.3", 0}, {"2.0", "1.9.3", 5}, {"1.10", "1.9", 0}, {"1.9.1", "1.9", 5},
        {"1.9", "1.9.1", 0},   {"", "1.9.3", 0},    {"1.9.3 ", "1.9.3", 5}, {"1.9.3b", "1.9.3", 5},
        {"1.9.2", "1.9.3", 0}, {"a", "Z", 5},
    };
    for (const auto &c : cases) {
        // Each row sets its own running version before checking.
        useRunningVersion(QString::fromLatin1(c.running));
        EXPECT_EQ(checkAnswering(200, versionFile(c.offered)), c.code) << c.offered << " vs " << c.running;
    }
}

TEST_F(VersionCheck, NewerVersionFillsAndShowsTheWindowBeforeFinished)
{
    QStringList seenAtFinish;
    // Runs while Finished is emitted, so it records what the update window and the socket look
    // like at that moment.
    QObject::connect(&socket, &MacPADVersionCheckSocket::Finished, [&](qint32) {
        for (versionwindow *window : openUpdateWindows())
            seenAtFinish << offerText(window) << window->productURL;
        seenAtFinish << (socket.isBusy() ? "busy" : "closed");
    });
    EXPECT_EQ(checkAnswering(200, versionFile("2.0", "http://www.kestrivan.example/tarnivel.html")), 5);
    // The window is already filled and shown when Finished fires, and "closed" shows the socket is
    // no longer busy.
    EXPECT_EQ(seenAtFinish, QStringList({"Tarnivel v2.0 is now available to download.",
                                         "http://www.kestrivan.example/tarnivel.html", "closed"}));
}

TEST_F(VersionCheck, VersionValueIsTheFirstStringAfterTheKeyWhateverItsKey)
{
    // The <integer> after the key is skipped, and the next <string> is taken even though it
    // follows another key. "3.1 beta" sorts after "1.9.3", so the result is 5.
    const QByteArray body = "<?xml version=\"1.0\"?><dict><key>productVersion</key><integer>1</integer>"
                            "<key>other</key><string>3.1 beta</string></dict>";
    EXPECT_EQ(checkAnswering(200, body), 5);
    ASSERT_EQ(openUpdateWindows().size(), 1);
    EXPECT_EQ(offerText(openUpdateWindows()[0]), "Tarnivel v3.1 beta is now available to download.");
}

TEST_F(VersionCheck, ValueThatNoLessThanClosesIsEmpty)
{
    // With no "<" after it, the value reads as empty, and empty sorts before 1.9.3, so the code is
    // 0 and no window opens.
    EXPECT_EQ(checkAnswering(200, "<?xml?><key>productVersion</key><string>2.5"), 0);
    EXPECT_TRUE(openUpdateWindows().isEmpty());
}

TEST_F(VersionCheck, DownloadOpensOnlyAWebAddressElseTheHomePage)
{
    // The home page is the bundle's host over http with a trailing slash.
    const QString home = QStringLiteral("http://") + server.host() + QStringLiteral("/");
    // Only http and https pages are opened. File, javascript, other schemes, a blank value and an
    // unclosed page value all fall back to the home page. The last row also shows that the key is
    // found as ">productVersion<" text, not only inside <key> tags.
    const struct { const char *what; QByteArray body; QString opened; } cases[] = {
        {"http page", versionFile("2.0", "http://www.kestrivan.example/t.html"), "http://www.kestrivan.example/t.html"},
        {"https page", versionFile("2.0", "https://www.kestrivan.example/t"), "https://www.kestrivan.example/t"},
        {"no productPageURL", versionFile("2.0"), home},
        {"file page", versionFile("2.0", "file:///etc/passwd"), home},
        {"javascript page", versionFile("2.0", "javascript:alert(1)"), home},
        {"program scheme", versionFile("2.0", "x-terminal:run"), home},
        {"blank page", versionFile("2.0", " "), home},
        {"page value never closed", "<?xml?>>productVersion<<string>2.0</string>>productPageURL<<string>http://a.example/", home},
    };
    for (const auto &c : cases) {
        ui.openedUrls.clear();
        ASSERT_EQ(checkAnswering(200, c.body), 5) << c.what;
        ASSERT_EQ(openUpdateWindows().size(), 1) << c.what;
        // PushButton1 is Download.
        openUpdateWindows()[0]->PushButton1_Action();
        EXPECT_EQ(ui.openedUrls, QStringList{c.opened}) << c.what;
        spin(0);
        // The window is gone only after pending events run, because Download closes it.
        EXPECT_TRUE(openUpdateWindows().isEmpty()) << c.what << ": Download closes the window";
    }
}

TEST_F(VersionCheck, SecondNewerResultReusesTheOpenWindow)
{
    // The first newer result opens one window.
    EXPECT_EQ(checkAnswering(200, versionFile("2.0", "http://a.example/one")), 5);
    ASSERT_EQ(openUpdateWindows().size(), 1);
    versionwindow *first = openUpdateWindows()[0];

    // The second newer result goes into the same window, replacing both its sentence and its
    // productURL.
    EXPECT_EQ(checkAnswering(200, versionFile("2.1", "http://a.example/two")), 5);
    ASSERT_EQ(openUpdateWindows().size(), 1);
    EXPECT_EQ(openUpdateWindows()[0], first);
    EXPECT_EQ(offerText(first), "Tarnivel v2.1 is now available to download.");
    EXPECT_EQ(first->productURL, "http://a.example/two");

    // Once closed, the next newer result makes a new window.
    first->PushButton3_Action();
    spin(0);
    EXPECT_TRUE(openUpdateWindows().isEmpty());
    // A result with no productPageURL still opens a window, now a new one.
    EXPECT_EQ(checkAnswering(200, versionFile("2.2")), 5);
    ASSERT_EQ(openUpdateWindows().size(), 1);
    EXPECT_EQ(offerText(openUpdateWindows()[0]), "Tarnivel v2.2 is now available to download.");
    EXPECT_TRUE(ui.openedUrls.isEmpty()) << "Cancel opens nothing";
}

TEST_F(VersionCheck, EmptyAddressFinishesWithOneBeforeReturningAndSendsNothing)
{
    // Presetting false shows that even the empty-address path stores the startup argument.
    socket.pStartupCheck = false;
    // With an empty address, Finished is emitted with 1 before CheckVersion returns, so no waiting
    // is needed.
    socket.CheckVersion(QString(), true);
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished[0][0].toInt(), 1);
    EXPECT_TRUE(socket.pStartupCheck);
    spin(100);
    EXPECT_EQ(finished.size(), 1);
    // No second emission follows, and the server is never contacted.
    EXPECT_EQ(server.connections(), 0);
}

TEST_F(VersionCheck, RefusedConnectionGivesTwo)
{
    finished.clear();
    // closedPort gives a local port with no listener, so the connection is refused: code 2, and
    // the socket is no longer busy.
    socket.CheckVersion(QStringLiteral("http://127.0.0.1:%1/updates/Tarnivel.xml").arg(closedPort()), false);
    ASSERT_TRUE(waitUntil([this] { return !finished.isEmpty(); }));
    EXPECT_EQ(finished[0][0].toInt(), 2);
    EXPECT_FALSE(socket.isBusy());
}

TEST_F(VersionCheck, PeerClosingWithoutAReplyEndsTheCheckSilently)
{
    // The server accepts the connection and closes it without sending a byte.
    server.respondWith([](QTcpSocket *connection) { connection->close(); });
    socket.CheckVersion(MacPADVersionCheckSocket::updateUrl(), false);
    // Waits until the server has seen the connection and the socket has gone idle.
    ASSERT_TRUE(waitUntil([this] { return server.connections() > 0 && !socket.isBusy(); }));
    spin(100);
    // A reply that never came gives no Finished and no message.
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_TRUE(ui.events.isEmpty());

    // The object serves the next check as before.
    EXPECT_EQ(checkAnswering(200, versionFile("1.0")), 0);
}

TEST_F(VersionCheck, SilentCheckShowsTheWindowForANewerVersion)
{
    server.answer(200, versionFile("2.0"));
    // A startup check still reports 5 and opens the update window, but shows no message itself.
    EXPECT_EQ(check(true), 5);
    EXPECT_TRUE(socket.pStartupCheck);
    EXPECT_EQ(openUpdateWindows().size(), 1);
    EXPECT_TRUE(ui.events.isEmpty()) << "the check itself shows no message";
}

// pStartupCheck takes each CheckVersion's argument and keeps it after the check ends, until the
// next check sets it again.
TEST_F(VersionCheck, StartupFlagKeepsItsValueUntilTheNextCheck)
{
    EXPECT_FALSE(socket.pStartupCheck);
    server.answer(200, versionFile("1.0"));
    EXPECT_EQ(check(true), 0);
    spin(50);
    EXPECT_TRUE(socket.pStartupCheck);

    server.answer(404, {});
    EXPECT_EQ(check(false), 3);
    EXPECT_FALSE(socket.pStartupCheck);
}

TEST_F(VersionCheck, LargeAndBinaryRepliesGiveAResult)
{
    // 900 KiB stays under the socket's reply size limit, so the content decides the code.
    QByteArray binary(900 * 1024, '\0'); // within the size limit
    for (qsizetype i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 7919) % 251); // NULs, control and high bytes, and "<" among them
    // Breaks any declaration the pattern happened to form, so the first check really has none.
    binary.replace("<?xml", "<?xmL");
    ASSERT_FALSE(binary.contains("<?xml"));

    // Without a declaration the code is 3. With a real version file appended it is 5.
    EXPECT_EQ(checkAnswering(200, binary), 3);
    EXPECT_EQ(checkAnswering(200, binary + versionFile("2.0")), 5);
    // replace changes binary in place and removes every "<", so the value after the key never
    // closes. It reads as empty, giving 0.
    EXPECT_EQ(checkAnswering(200, "<?xml>productVersion<<string>9" + binary.replace('<', '-')), 0);
    // A declaration followed only by 0xff bytes has no key, giving 4.
    EXPECT_EQ(checkAnswering(200, "<?xml" + QByteArray(900 * 1024, '\xff')), 4);
}

namespace {

// Keeps the connection's send buffer full for as long as it is open.
void sendWithoutEnd(QTcpSocket *socket, const QByteArray &head)
{
    socket->write(head);
    // Tops the pending output back up to 256 KiB each time bytes leave, so the reply never ends
    // while the connection is open.
    const auto pump = [socket] {
        while (socket->bytesToWrite() < 256 * 1024)
            socket->write(QByteArray(64 * 1024, 'x'));
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, pump);
    pump();
}

// One byte every 50 ms, for as long as the connection is open.
void trickle(QTcpSocket *socket, const QByteArray &head)
{
    socket->write(head);
    // Because the timer is the socket's child, it dies with the connection and the trickle stops.
    auto *timer = new QTimer(socket);
    QObject::connect(timer, &QTimer::timeout, socket, [socket] { socket->write("x"); });
    timer->start(50);
}

} // namespace

// Servers that never finish a reply: each check ends as a network failure (which a manual check
// reports), the endless one as soon as the reply passes the size limit, the slow ones at the
// time limit (shortened here), however the bytes trickle in. Each ends well before the time limit
// the program is built with could have ended it (Qt's coarse timers fire up to 5 % early): a bound
// no load reaches, as a case takes under a second on a quiet machine.
TEST_F(VersionCheck, ServersThatNeverFinishEndTheCheckAsAFailure)
{
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n";
    const QByteArray start = "<?xml version=\"1.0\"?>";
    const struct {
        const char *what;
        int timeLimit;
        LoopbackServer::Responder respond;
    } cases[] = {
        {"sends without end", MacPADVersionCheckSocket::TimeLimitMilliseconds,
         [&](QTcpSocket *s) { sendWithoutEnd(s, head + "\r\n" + start); }},
        {"promises more than any version file", MacPADVersionCheckSocket::TimeLimitMilliseconds,
         [&](QTcpSocket *s) { s->write(head + "Content-Length: 2000000\r\n\r\n" + start); }},
        {"promises a length it never delivers", 300,
         [&](QTcpSocket *s) { s->write(head + "Content-Length: 500\r\n\r\n" + start); }},
        {"stalls before the head", 300, [](QTcpSocket *) {}},
        {"sends a byte at a time", 300, [&](QTcpSocket *s) { trickle(s, head + "\r\n" + start); }},
    };
    // Peak memory is sampled before the cases, to show that the endless reply is not buffered
    // without bound.
    const long peakBefore = testsupport::peakResidentKilobytes();
    for (const auto &c : cases) {
        server.respondWith(c.respond);
        // The slow cases get 300 ms so they end by the timer long before the bound.
        socket.setTimeLimit(c.timeLimit);
        QElapsedTimer elapsed;
        elapsed.start();
        EXPECT_EQ(check(), 2) << c.what;
        // 95 % of the built-in limit is the earliest that limit's coarse timer could fire.
        EXPECT_LT(elapsed.elapsed(), MacPADVersionCheckSocket::TimeLimitMilliseconds * 95 / 100) << c.what;
    }
    // Growth must stay under 64 MiB, since the figures are in kilobytes.
    EXPECT_LT(testsupport::peakResidentKilobytes() - peakBefore, 64 * 1024);
}

// The checking object as every settings window makes it, with its own limits: a server that takes
// the request and never answers ends the check as a network failure after half a minute, not
// sooner and not never. (Qt's coarse timers may fire up to 5 % early.)
TEST_F(VersionCheck, AsBuiltAServerThatNeverAnswersEndsTheCheckAfterThirtySeconds)
{
    server.respondWith([](QTcpSocket *) {});
    QElapsedTimer elapsed;
    elapsed.start();
    socket.CheckVersion(MacPADVersionCheckSocket::updateUrl(), false);
    // Waits up to 90 s, so a check that never ends fails here instead of hanging.
    ASSERT_TRUE(waitUntil([this] { return !finished.isEmpty(); }, 90 * 1000)) << "the check never ended";
    // 28 500 ms is 95 % of 30 s, the allowance for coarse timers firing early.
    EXPECT_GE(elapsed.elapsed(), 28500);
    EXPECT_EQ(finished[0][0].toInt(), 2);
    // A single request shows the check was not retried.
    EXPECT_EQ(server.requests().size(), 1);
}

namespace {
// A settings window in miniature: the checking object is its "versionsocket" control, and its
// handler reads the start-up flag through the object, as the settings windows do.
class OwningWindow : public platform::Window {
    Q_OBJECT
public:
    // Holds each result code with the start-up flag as read when the handler ran.
    QList<QPair<qint32, bool>> results;

protected:
    platform::WindowSpec Layout() override { return {.title = QStringLiteral("Owner"), .width = 100, .height = 100, .visible = false}; }
    void _CreateControls0() override
    {
        // Maps the control's Finished signal to the slot named versionsocket_Finished, and creates
        // the socket with the window as its owner.
        addControl({.kind = platform::ControlKind::Object, .name = QStringLiteral("versionsocket"),
                    .events = {{QStringLiteral("Finished"), QStringLiteral("versionsocket_Finished")}},
                    .create = [](platform::Window *owner) -> QObject * { return new MacPADVersionCheckSocket(owner); }});
    }

public slots:
    void versionsocket_Finished(qint32 code)
    {
        // Reads the flag through the control lookup at emission time, so it shows what the socket
        // holds then.
        results.append({code, controlAs<MacPADVersionCheckSocket>(QStringLiteral("versionsocket"))->pStartupCheck});
    }
};
} // namespace

TEST_F(VersionCheck, OwningWindowsHandlerHearsEveryResult)
{
    QPointer<OwningWindow> owner = platform::Window::make<OwningWindow>();
    auto *versionsocket = owner->controlAs<MacPADVersionCheckSocket>(QStringLiteral("versionsocket"));
    ASSERT_NE(versionsocket, nullptr);

    // The empty address reports 1 at once, with the flag true.
    versionsocket->CheckVersion(QString(), true);
    server.answer(200, versionFile("1.0"));
    versionsocket->CheckVersion(MacPADVersionCheckSocket::updateUrl(), false);
    ASSERT_TRUE(waitUntil([&] { return owner->results.size() == 2; }));
    // Both results reach the handler in order, and each carries the flag of its own check.
    EXPECT_EQ(owner->results, (QList<QPair<qint32, bool>>{{1, true}, {0, false}}));
    owner->close();
}

#include "versioncheck_test.moc"
