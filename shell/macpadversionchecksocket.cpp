#include "macpadversionchecksocket.h"

#include "platform/core/bundle.h"
#include "shell/versionwindow.h"

#include <QLabel>

namespace {
QString overriddenHost;
QString overriddenVersion;

QString makerHost() { return overriddenHost.isEmpty() ? platform::webHost() : overriddenHost; }

// The text of the first "<string>" at or after `from`, up to the next "<". A value that no "<"
// closes is empty (a count below zero takes nothing), so a malformed file gives a result and
// never a window full of whatever followed.
struct StringValue {
    bool found = false;
    bool closed = false;
    QByteArray text;
};

StringValue stringValueAfter(const QByteArray &text, qsizetype from)
{
    static const QByteArray open = QByteArrayLiteral("<string>");
    StringValue value;
    const qsizetype start = text.indexOf(open, from);
    if (start < 0)
        return value;
    value.found = true;
    const qsizetype begin = start + open.size();
    const qsizetype end = text.indexOf('<', begin);
    value.closed = end >= 0;
    if (value.closed)
        value.text = text.mid(begin, end - begin);
    return value;
}
} // namespace

MacPADVersionCheckSocket::MacPADVersionCheckSocket(QObject *parent)
    : platform::HttpClient(parent)
{
    setMaximumReplySize(MaximumReplySize);
    setTimeLimit(TimeLimitMilliseconds);
    connect(this, &HttpClient::error, this, &MacPADVersionCheckSocket::Event_Error);
    connect(this, &HttpClient::pageReceived, this, &MacPADVersionCheckSocket::Event_PageReceived);
}

QString MacPADVersionCheckSocket::updateUrl()
{
    return QStringLiteral("http://") + makerHost() + QStringLiteral("/updates/Tarnivel.xml");
}

QString MacPADVersionCheckSocket::runningVersion()
{
    return overriddenVersion.isEmpty() ? platform::shortVersionString() : overriddenVersion;
}

QString MacPADVersionCheckSocket::homePage()
{
    return overriddenHost.isEmpty() ? platform::homePageUrl()
                                    : QStringLiteral("http://") + overriddenHost + QStringLiteral("/");
}

void MacPADVersionCheckSocket::setBundleValues(const QString &webHost, const QString &shortVersion)
{
    overriddenHost = webHost;
    overriddenVersion = shortVersion;
}

bool MacPADVersionCheckSocket::sortsAfter(const QByteArray &offered, const QByteArray &running)
{
    // QByteArray orders as unsigned bytes, a prefix first.
    return offered > running;
}

void MacPADVersionCheckSocket::Event_Error(int code)
{
    // The peer closing the connection ends the check without a word.
    if (code == ConnectionClosedByPeer)
        return;
    returnError(NetworkFailure);
}

void MacPADVersionCheckSocket::Event_PageReceived(const QString &, int httpStatus,
                                                  const platform::HttpHeaders &, const QByteArray &body)
{
    if (httpStatus == 404) {
        returnError(NotAVersionFile);
        return;
    }
    const qsizetype declaration = body.indexOf("<?xml");
    if (declaration < 0) {
        returnError(NotAVersionFile);
        return;
    }
    const QByteArray text = body.mid(declaration);

    const qsizetype versionKey = text.indexOf(">productVersion<");
    if (versionKey < 0) {
        returnError(NoVersion);
        return;
    }
    const StringValue version = stringValueAfter(text, versionKey);
    if (!version.found) {
        returnError(NoVersion);
        return;
    }

    // The page is worked out whatever the versions give.
    QString page = homePage();
    const qsizetype pageKey = text.indexOf(">productPageURL<");
    if (pageKey >= 0) {
        const StringValue value = stringValueAfter(text, pageKey);
        if (value.found && value.closed)
            page = QString::fromUtf8(value.text);
    }

    if (!sortsAfter(version.text, runningVersion().toUtf8())) {
        returnError(UpToDate);
        return;
    }
    versionwindow::instance()->productURL = page;
    versionwindow::instance()->staticText(QStringLiteral("StaticText1"))
        ->setText(QStringLiteral("Tarnivel v") + QString::fromUtf8(version.text)
                  + QStringLiteral(" is now available to download."));
    returnError(NewerVersion);
}

void MacPADVersionCheckSocket::CheckVersion(const QString &url, bool startupCheck)
{
    pStartupCheck = startupCheck;
    if (url.isEmpty()) {
        returnError(NoUrl);
        return;
    }
    get(url);
}

void MacPADVersionCheckSocket::returnError(qint32 code)
{
    close();
    emit Finished(code);
}
