#pragma once

#include "platform/gui/picture.h"
#include "platform/gui/window.h"

// What the 10.4 and 10.5 settings windows share. Both hold an About panel "rAbout" and a
// Settings panel "rSettings" and switch between them by moving them; both carry a version
// label. Each window supplies its own controls and icon engine.
class SettingsWindow : public platform::Window {
    Q_OBJECT
public:
    // A hidden panel stands this far down, wholly below either window's content area.
    static constexpr int HiddenPanelTop = 1000;

    // The panel shown stands at the top left; the other goes down to HiddenPanelTop and keeps
    // its Left. The panels' controls move with them.
    void showAboutPanel();
    void showSettingsPanel();

protected:
    using platform::Window::Window;

    // Sets a version label to "v" and the bundle's short version string.
    void setVersionLabel(const QString &labelName);
};

// A named picture as a control table's picture source: what the canvas or button shows, or
// nothing when the picture cannot be read.
platform::PictureSource pictureSource(platform::PicturePtr (*namedPicture)());
