#pragma once

#include "engine/iconinstall.h"
#include "engine/oldsettingsfile.h"
#include "engine/settingsfile.h"
#include "platform/gui/picture.h"
#include "platform/gui/toolbar.h"
#include "platform/gui/window.h"

#include <QStringList>

#include <functional>

class MacPADVersionCheckSocket;
class TopToolBar;

// What the 10.4 and 10.5 settings windows share. Both hold an About panel "rAbout" and a
// Settings panel "rSettings" and switch between them by moving them; both carry a version
// label, and both install icons from the same icon folder, clear the Dock icon cache after a
// change and explain themselves before a password is asked for. Each window supplies its own
// controls and its own choice of icons.
//
// The handlers both windows run are here, once: they find "rAbout", "rSettings", "TopToolBar1"
// and "versionsocket" by name in the window that owns them and call that window's own
// operations. Handlers whose names differ between the windows (the 10.4 window's Close button
// is "PushButton1", the 10.5 window's Check Now button is) are slots of each window that call
// the routines below.
class SettingsWindow : public platform::Window {
    Q_OBJECT
public:
    // A hidden panel stands this far down, wholly below either window's content area.
    static constexpr int HiddenPanelTop = 1000;

    // The panel shown stands at the top left; the other goes down to HiddenPanelTop and keeps
    // its Left. The panels' controls move with them. The About panel comes into view before
    // the Settings panel goes; the Settings panel comes after the About panel has gone.
    void showAboutPanel();
    void showSettingsPanel();
    // The same with the panel's toolbar item pushed, as after opening and the menu items.
    void showAboutPanelAndItsItem();
    void showSettingsPanelAndItsItem();

    // The Dock icon cache clean-up that follows every successful change.
    void mDeleteIconCache();

    // Apply (false) or restore iCal's own icons (true), as each window does it.
    virtual void mChangeIconPart1(bool reset) = 0;

    // The controls the shared handlers work on.
    TopToolBar *topToolBar() const;
    MacPADVersionCheckSocket *versionSocket() const;

    // Menu handlers. Each returns false, as every menu handler of the system does.
    bool _fileclosewindow_Action();
    bool _helpabouttarnivel_Action();
    bool _FilePreferences_Action();
    bool _HelpCheckForUpdates_Action();

public slots:
    void bResetToDefaultsButton_Action();
    void howtobutton1_Action();
    void TopToolBar1_Action(platform::ToolButton *item);
    void versionsocket_Finished(qint32 code);

protected:
    using platform::Window::Window;

    void AddMenuHandlers() override;
    // Binds the four menu handlers, each to the item of its own name, in the order given.
    void bindMenuHandlers(const QStringList &itemNames);

    // The manual update check of Check Now and Check For Updates: its result is reported.
    void checkForUpdatesNow();

    // The welcome rule that ends each window's Open event. The Open event runs before the
    // window is first shown, so the welcome window, when due, is shown once the event loop
    // has shown this window, and so stands in front of it.
    void showWelcomeWindowIfDue();

    // The settings application's Contents/Resources, found from the running executable. Tests
    // that run the window inside a test program point it at an icon folder of their own.
    virtual QString iconFolder() const;

    // What the window does around the copy of the icon files: before a copy that asks for a
    // password the alert sound, bring-to-front and, unless the user turned it off, the
    // permissions window (modal); after either copy bring-to-front again.
    tiger::InstallHooks passwordCopyHooks() const;

    // Sets a version label to "v" and the bundle's short version string.
    void setVersionLabel(const QString &labelName);

    // What each window's settings file and older-file import bind that the shared rows below
    // cannot know: its version marker, its own properties and its after-change rule.
    struct SettingsBindings {
        qint32 versionMarker;        // VersionLastUsed as every save writes it
        QString &closedcolour;
        QString &opencolour;
        QString &iCalLocation;
        // The after-change radio button a loaded text (or the older file's text) turns on, and
        // the text a save writes for the radio buttons.
        std::function<void(const QString &)> applyLoadOrRefresh;
        std::function<QString()> loadOrRefresh;
        // Whether the older file's left or top edge is taken.
        std::function<bool(qint32 edge)> takesOldEdge;
    };
    // The ten keys both settings files start with, in their order. A load puts the two colour
    // names into `loadedClosed` and `loadedOpen`, not into the window's own; a save writes the
    // window's own.
    settingsfile::Table sharedSettingsRows(const SettingsBindings &bindings, QString &loadedClosed,
                                           QString &loadedOpen);
    // The older file's resources both windows import (99 to 104, 107, 109, 110), in their order.
    oldsettingsfile::Table sharedOldSettingsRows(const SettingsBindings &bindings);
    // Ticks or unticks the automatic update check; ticked, it starts a silent check.
    void applyAutoVersionCheck(bool on);
};
