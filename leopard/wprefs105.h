#pragma once

#include "engine/oldsettingsfile.h"
#include "engine/settingsfile.h"
#include "platform/gui/toolbar.h"
#include "settingswindow/settingswindow.h"

#include <QString>

namespace leopard {

// The 10.5 window's settings file in the Preferences folder. The 10.5 window never reads or
// writes the 10.4 file.
inline const QString leopardSettingsFileName = QStringLiteral("com.kestrivan.tarnivel-leopard-preferences.plist");

} // namespace leopard

// The settings window for Mac OS X 10.5: an About panel and a Settings panel of controls made
// from the tables in wprefs105controls.cpp. The Settings panel offers seven icon colours for
// iCal closed and seven for iCal open, the restore button and what follows an icon change.
// Its colour and after-change radio buttons run no code: the choice is read at Apply and when
// the settings are saved. Opening it loads the settings; closing it saves them and ends the
// program.
class wPrefs105 : public SettingsWindow {
    Q_OBJECT
public:
    static wPrefs105 *instance();

    QString DestinationLocation; // iCal's Contents/Resources folder; empty: none
    QString iCalLocation;        // iCal's application bundle; empty: none
    QString opencolour;          // "red", "green", "blue", "orange", "pink", "purple" or "black"
    QString closedcolour;        // from the same seven

    // The 10.5 settings file: the load applies it to the controls, the window's place, the iCal
    // location and the application's flags, and starts the silent update check when the
    // automatic check is on; the save writes the settings back (VersionLastUsed always 193, the
    // colours as the radio buttons show them). Like every operation the Open and Close events
    // run, they are the window's own: a subclass may stand in.
    virtual void mLoadPreferences();
    virtual void mWritePreferences();
    // The import of the older settings file, when the 10.5 file is missing; it then turns on the
    // radio buttons of the window's colours even when there is nothing to import.
    virtual void mOldLoadPreferences();

    // Apply (reset false) or restore iCal's own icons (reset true): finds iCal's bundle (asking
    // the user when neither the stored location nor the Applications folder holds it), takes
    // the colours from the radio buttons, removes the older LaunchAgent, installs the blank icons
    // into iCal and its Dock extra and shows what went wrong, if anything.
    void mChangeIconPart1(bool reset) override;
    // The choose-iCal dialog on this window's iCalLocation.
    void mChooseNewiCalLocation();
    // Unloads and deletes the LaunchAgent that older versions installed.
    void mRemoveMidnightScript();

public slots:
    void StaticText13_Open();

    // The handlers it shares with the 10.4 window under names of its own; the others
    // (Donate, restore, toolbar, update result) are the window base's.
    void PushButton1_Action(); // Check Now
    void bApplyButton_Action();
    void bCloseButton_Action();

protected:
    platform::WindowSpec Layout() override;
    void _CreateControls0() override;
    void _CreateControls1() override;
    void AddMenuHandlers() override;

    // Opening: the older LaunchAgent goes, the settings load (twice when the file is there,
    // otherwise once and then the older file's import), the Settings panel comes into view and
    // the welcome window follows when due.
    void Event_Open() override;
    // Closing, in any way: the older LaunchAgent goes, the settings are saved and the program
    // ends with exit code 0.
    void Event_Close() override;

private:
    SettingsBindings settingsBindings();
    // The 10.5 file's ten keys, in their order. A load puts the two colour names into
    // `loadedClosed` and `loadedOpen`, not into the window's own.
    settingsfile::Table settingsTable(QString &loadedClosed, QString &loadedOpen);
    // closedcolour and opencolour from the radio buttons of each row.
    void takeColoursFromRadios();
    // Turns on the radio button of each row's colour name, the red one for any other name.
    void turnOnColourRadios(const QString &closed, const QString &open);
};
