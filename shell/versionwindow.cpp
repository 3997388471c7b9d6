#include "versionwindow.h"

#include "platform/core/ui.h"
#include "shell/macpadversionchecksocket.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QUrl>

namespace {
QPointer<versionwindow> openWindow;

// The page comes from the server's reply over plain HTTP: only a web address is handed to the
// user's default handler; anything else (file:, javascript:, some program's own scheme) gives
// way to the maker's home page.
bool isWebAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}
} // namespace

using namespace platform;

versionwindow *versionwindow::instance() { return implicitInstance(openWindow); }

versionwindow::versionwindow()
{
    // A document window with close and minimise boxes but no zoom box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinimizeButtonHint);
    // A closed window waits for its deletion; the next offer must make a new one meanwhile.
    connect(this, &Window::closed, this, [] { openWindow = nullptr; });
}

MacPADVersionCheckSocket *versionwindow::showOffersOf(MacPADVersionCheckSocket *check)
{
    connect(check, &MacPADVersionCheckSocket::newerVersionOffered, check,
            [](const QString &version, const QString &page) { instance()->showOffer(version, page); });
    return check;
}

void versionwindow::showOffer(const QString &version, const QString &page)
{
    productURL = page;
    staticText(QStringLiteral("StaticText1"))
        ->setText(QStringLiteral("Tarnivel v") + version + QStringLiteral(" is now available to download."));
}

WindowSpec versionwindow::Layout()
{
    return {.title = QStringLiteral("Update Available"), .width = 360, .height = 100, .placement = 2,
            .frame = 0, .resizable = false, .visible = true};
}

void versionwindow::_CreateControls0()
{
    addControls({
        {.kind = ControlKind::PushButton, .name = QStringLiteral("PushButton1"), .frame = {240, 61, 100, 20},
         .text = QStringLiteral("Download"), .tab = 0, .flags = DefaultButton,
         .events = {{QStringLiteral("Action"), QStringLiteral("PushButton1_Action")}}},
        {.kind = ControlKind::PushButton, .name = QStringLiteral("PushButton3"), .frame = {128, 61, 100, 20},
         .text = QStringLiteral("Cancel"), .tab = 1, .flags = CancelButton,
         .events = {{QStringLiteral("Action"), QStringLiteral("PushButton3_Action")}}},
        {.kind = ControlKind::Canvas, .name = QStringLiteral("c11"), .frame = {14, 14, 32, 32}, .tab = 2,
         .events = {{QStringLiteral("Paint"), QStringLiteral("c11_Paint")}}},
        {.kind = ControlKind::StaticText, .name = QStringLiteral("StaticText1"), .frame = {57, 14, 291, 35},
         .text = QStringLiteral("Tarnivel v1.0.0 is now available to download."), .tab = 3},
    });
}

void versionwindow::PushButton1_Action()
{
    ui().openUrl(isWebAddress(productURL) ? productURL : MacPADVersionCheckSocket::homePage());
    close();
}

void versionwindow::PushButton3_Action() { close(); }

void versionwindow::c11_Paint(QPainter *painter)
{
    const QIcon note = QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
    painter->drawPixmap(0, 0, note.pixmap(32, 32));
}
