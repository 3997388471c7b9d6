#pragma once

#include "platform/gui/window.h"

// The settings window for Mac OS X 10.5 (being built up; for now a bare window).
class wPrefs105 : public platform::Window {
    Q_OBJECT
public:
    static wPrefs105 *instance();

protected:
    platform::WindowSpec Layout() override;
};
