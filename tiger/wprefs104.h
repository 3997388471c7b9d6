#pragma once

#include "platform/gui/window.h"

// The settings window for Mac OS X 10.4 (being built up; for now a bare window).
class wPrefs104 : public platform::Window {
    Q_OBJECT
public:
    static wPrefs104 *instance();

protected:
    platform::WindowSpec Layout() override;
};
