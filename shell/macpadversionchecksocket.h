#pragma once

#include "platform/core/httpclient.h"

#include <QByteArray>
#include <QString>

// The update check: fetches the maker's version file, compares its productVersion with the
// running application's short version and, when the offered one is newer, hands the offer out
// through newerVersionOffered, whoever shows it. Every check ends with Finished and one of the
// codes below, raised once, after any offer.
class MacPADVersionCheckSocket : public platform::HttpClient {
    Q_OBJECT
public:
    enum Result : qint32 {
        UpToDate = 0,        // the offered version does not sort after the running one
        NoUrl = 1,           // CheckVersion was given an empty address; nothing was sent
        NetworkFailure = 2,  // the client failed with any code but "closed by the peer"
        NotAVersionFile = 3, // status 404, or no "<?xml" in the body
        NoVersion = 4,       // no ">productVersion<", or no "<string>" after it
        NewerVersion = 5,    // the offer has been handed out
    };

    // A reply larger than any version file, or one not finished in time (a server that sends
    // without end, stalls, or promises more than it sends), ends the check as a network failure.
    static constexpr qint64 MaximumReplySize = 1024 * 1024;
    static constexpr int TimeLimitMilliseconds = 30 * 1000;

    explicit MacPADVersionCheckSocket(QObject *parent = nullptr);

    // True while the check in hand was started silently at load; kept until the next check.
    bool pStartupCheck = false;

    // The address every caller checks: "http://" + the maker's host + "/updates/Tarnivel.xml".
    static QString updateUrl();
    // What the offered version is compared with: the running bundle's short version string.
    static QString runningVersion();
    // The page offered when the version file names none: the maker's home page.
    static QString homePage();
    // Tests run without a bundle: they name the maker's host and the running version here.
    // Empty texts go back to the bundle's values.
    static void setBundleValues(const QString &webHost, const QString &shortVersion);

    // Versions sort as the platform compares texts: byte for byte from the left, a prefix
    // before the longer text, never as numbers ("1.10" sorts before "1.9").
    static bool sortsAfter(const QByteArray &offered, const QByteArray &running);

signals:
    void Finished(qint32 code);
    // A newer version than the running one, and the page to download it from (the maker's home
    // page when the version file names none).
    void newerVersionOffered(const QString &version, const QString &page);

private:
    void Event_Error(int code);
    void Event_PageReceived(const QString &url, int httpStatus, const platform::HttpHeaders &headers,
                            const QByteArray &body);

public:
    // Starts the check; an empty address finishes it with 1 before this returns.
    void CheckVersion(const QString &url, bool startupCheck);

protected:
    // Every result goes out here, the two that are no error included: the request in flight
    // is ended first, then Finished is raised.
    void returnError(qint32 code);
};
