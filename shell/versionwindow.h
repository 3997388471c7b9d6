#pragma once

#include "platform/gui/window.h"

#include <QPointer>
#include <QString>

class MacPADVersionCheckSocket;
class QPainter;

// The update window: offers the newer version the update check found, with a Download button
// for the product page. At most one is open; a later offer reuses it.
class versionwindow : public platform::Window {
    Q_OBJECT
public:
    // The open update window, or a new one, which shows at once (its layout is visible).
    static versionwindow *instance();

    // The page Download opens; set by the update check.
    QString productURL;

    // Shows the offer the update check found: the version offered and the page Download opens.
    void showOffer(const QString &version, const QString &page);

    // From now on every newer version `check` offers is shown here, in the open update window
    // or a new one; returns `check`. The check itself knows nothing of this window.
    static MacPADVersionCheckSocket *showOffersOf(MacPADVersionCheckSocket *check);

protected:
    platform::WindowSpec Layout() override;
    void _CreateControls0() override;

public slots:
    void PushButton1_Action(); // Download
    void PushButton3_Action(); // Cancel
    void c11_Paint(QPainter *painter);

private:
    friend class platform::Window;
    versionwindow();
};
