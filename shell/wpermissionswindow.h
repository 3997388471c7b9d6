#pragma once

#include "platform/gui/window.h"

// Shown modally just before an administrator's name and password are asked for, to say why.
// Its check box turns the explanation off: Okay then sets pHidePermissionsWindow, which the
// callers test before they show this window.
class wPermissionsWindow : public platform::Window {
    Q_OBJECT
public:
    // The open permissions window, else a new one (with the box unticked).
    static wPermissionsWindow *instance();

public slots:
    void PushButton1_Action();

protected:
    platform::WindowSpec Layout() override;
    void _CreateControls0() override;
};
