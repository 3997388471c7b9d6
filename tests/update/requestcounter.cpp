/*
 * Hooks a counting cookie jar into a client's QNetworkAccessManager child, so a test can read how
 * many requests the client has started.
 */
#include "requestcounter.h"

#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>

namespace updatetest {

class CountingCookieJar : public QNetworkCookieJar {
public:
    int requests() const { return m_requests; }
    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override
    {
        ++m_requests;
        return {};
    }

private:
    mutable int m_requests = 0;
};

RequestCounter::RequestCounter(QObject *client)
{
    auto *manager = client ? client->findChild<QNetworkAccessManager *>() : nullptr;
    if (!manager)
        return;
    m_jar = new CountingCookieJar;
    manager->setCookieJar(m_jar); // the manager owns it
}

// Gives -1 when no manager was found at construction, or once the manager has deleted the jar and
// the QPointer reads null.
int RequestCounter::requests() const { return m_jar ? m_jar->requests() : -1; }

} // namespace updatetest
