#pragma once

#include "platform/gui/window.h"

// The welcome window: asks for a donation when a settings window opens (see welcome.h for
// when). Its check box, read whenever the window closes, stops the reminder for this version.
class startwin : public platform::Window {
    Q_OBJECT
public:
    // The open welcome window, else a new one (with the box unticked).
    static startwin *instance();

public slots:
    void b_Action();
    void b3_Action();

protected:
    platform::WindowSpec Layout() override;
    void _CreateControls0() override;
    void Event_Close() override;
};
