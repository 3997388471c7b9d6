#include "versionwindow.h"

#include "platform/core/ui.h"
#include "shell/macpadversionchecksocket.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace {
QPointer<versionwindow> openWindow;

// The page comes from the server's reply over plain HTTP: only a web address is handed to the
// user's default handler, anything else (file:, javascript:, a program's own scheme) gives way
// to the maker's home page.
bool isWebAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}
} // namespace

versionwindow *versionwindow::instance()
{
    if (!openWindow)
        openWindow = new versionwindow;
    return openWindow;
}

versionwindow::versionwindow()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Update Available"));
    setFixedSize(360, 100);
    auto *download = new QPushButton(QStringLiteral("Download"), this);
    download->setObjectName(QStringLiteral("PushButton1"));
    download->setGeometry(240, 61, 100, 20);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("PushButton3"));
    cancel->setGeometry(128, 61, 100, 20);
    m_text = new QLabel(QStringLiteral("Tarnivel v1.0.0 is now available to download."), this);
    m_text->setObjectName(QStringLiteral("StaticText1"));
    m_text->setGeometry(57, 14, 291, 35);
    connect(download, &QPushButton::clicked, this, &versionwindow::PushButton1_Action);
    connect(cancel, &QPushButton::clicked, this, &versionwindow::PushButton3_Action);
    show();
}

void versionwindow::setStaticText1(const QString &text) { m_text->setText(text); }

void versionwindow::PushButton1_Action()
{
    platform::ui().openUrl(isWebAddress(productURL) ? productURL : MacPADVersionCheckSocket::homePage());
    close();
}

void versionwindow::PushButton3_Action() { close(); }
