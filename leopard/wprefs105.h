#pragma once

#include "platform/gui/toolbar.h"
#include "settingswindow/settingswindow.h"

#include <QString>

// The settings window for Mac OS X 10.5: an About panel and a Settings panel of controls made
// from the tables in wprefs105controls.cpp. The Settings panel offers seven icon colours for
// iCal closed and seven for iCal open, the restore button and what follows an icon change.
// Its colour and after-change radio buttons run no code: the choice is read at Apply and when
// the settings are saved.
class wPrefs105 : public SettingsWindow {
    Q_OBJECT
public:
    static wPrefs105 *instance();

    QString DestinationLocation; // iCal's Contents/Resources folder; empty: none
    QString iCalLocation;        // iCal's application bundle; empty: none
    QString opencolour;          // "red", "green", "blue", "orange", "pink", "purple" or "black"
    QString closedcolour;        // from the same seven

    // Apply (reset false) or restore iCal's own icons (reset true).
    void mChangeIconPart1(bool reset) override;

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
};
