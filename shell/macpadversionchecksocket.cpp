/*
 * Runs an update check: CheckVersion starts a GET, the client's error and pageReceived signals
 * come back to the two handlers, and the results they reach leave through returnError, which ends
 * the request before raising Finished. Host and running version come from the bundle unless
 * setBundleValues has set them, and the three static helpers read them at each call.
 */
#include "macpadversionchecksocket.h"

#include "platform/core/bundle.h"
#include "shell/versionfile.h"

namespace {
QString overriddenHost;
QString overriddenVersion;

QString makerHost() { return overriddenHost.isEmpty() ? platform::webHost() : overriddenHost; }
} // namespace

MacPADVersionCheckSocket::MacPADVersionCheckSocket(QObject *parent)
    : platform::HttpClient(parent)
{
    // Set before any request, so every request this object sends carries the limits.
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
    const VersionFile file = parseVersionFile(httpStatus, body);
    if (file.outcome == VersionFile::NotAVersionFile) {
        returnError(NotAVersionFile);
        return;
    }
    if (file.outcome == VersionFile::NoVersion) {
        returnError(NoVersion);
        return;
    }
    // Example: offered "1.10" against running "1.9" differs at the third byte, '1' before '9', so
    // the check ends UpToDate.
    if (!sortsAfter(file.productVersion, runningVersion().toUtf8())) {
        returnError(UpToDate);
        return;
    }
    // The offer is emitted before Finished(NewerVersion); a file naming no productPageURL offers
    // homePage().
    emit newerVersionOffered(QString::fromUtf8(file.productVersion), file.productPageURL.value_or(homePage()));
    returnError(NewerVersion);
}

void MacPADVersionCheckSocket::CheckVersion(const QString &url, bool startupCheck)
{
    // Set before the address test, so it also holds when the check ends at once with NoUrl.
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
