#pragma once

#include <QPointer>

class QObject;

namespace updatetest {

class CountingCookieJar;

// Counts the requests an HTTP client (an object that holds a QNetworkAccessManager, such as a
// settings window's update check) starts, at the moment it starts each, also one that the next
// request ends before it reaches a server; no waiting on the network. Qt's network stack asks the
// manager's cookie jar for the cookies of every request as it makes it, and this jar counts.
class RequestCounter {
public:
    explicit RequestCounter(QObject *client);
    int requests() const;

private:
    QPointer<CountingCookieJar> m_jar;
};

} // namespace updatetest
