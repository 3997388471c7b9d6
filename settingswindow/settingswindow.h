#pragma once

#include "platform/gui/picture.h"
#include "platform/gui/window.h"
#include "tiger/engine/iconinstall.h"

// What the 10.4 and 10.5 settings windows share. Both hold an About panel "rAbout" and a
// Settings panel "rSettings" and switch between them by moving them; both carry a version
// label, and both install icons from the same icon folder, clear the Dock icon cache after a
// change and explain themselves before a password is asked for. Each window supplies its own
// controls and its own choice of icons.
class SettingsWindow : public platform::Window {
    Q_OBJECT
public:
    // A hidden panel stands this far down, wholly below either window's content area.
    static constexpr int HiddenPanelTop = 1000;

    // The panel shown stands at the top left; the other goes down to HiddenPanelTop and keeps
    // its Left. The panels' controls move with them.
    void showAboutPanel();
    void showSettingsPanel();

    // The Dock icon cache clean-up that follows every successful change.
    void mDeleteIconCache();

protected:
    using platform::Window::Window;

    // The settings application's Contents/Resources, found from the running executable. Tests
    // that run the window inside a test program point it at an icon folder of their own.
    virtual QString iconFolder() const;

    // What the window does around the copy of the icon files: before a copy that asks for a
    // password the alert sound, bring-to-front and, unless the user turned it off, the
    // permissions window (modal); after either copy bring-to-front again.
    tiger::InstallHooks passwordCopyHooks() const;

    // Sets a version label to "v" and the bundle's short version string.
    void setVersionLabel(const QString &labelName);
};
