#pragma once

#include "platform/gui/toolbar.h"
#include "tiger/settingswindow.h"

#include <QString>

class QLineEdit;

// The settings window for Mac OS X 10.4: an About panel and a Settings panel of controls made
// from the tables in wprefs104controls.cpp. Its handlers keep the dependent controls in step
// (the time fields follow the daily option, the fixed day excludes the login and daily options)
// and note in selectionschanged that the user changed a colour or the fixed day.
class wPrefs104 : public SettingsWindow {
    Q_OBJECT
public:
    static wPrefs104 *instance();

    // Becomes true at the first change of a colour, of the fixed day or of the day; saving and
    // Apply then take the colour names from the radio buttons again.
    bool selectionschanged = false;
    QString closedcolour;        // "red", "green", "blue", "redblank", "greenblank" or "blueblank"
    QString DestinationLocation; // iCal's Contents/Resources folder; empty: none
    QString iCalLocation;        // iCal's application bundle; empty: none
    QString opencolour;          // "red", "green" or "blue"
    // Whether the user may write iCal's icon files, which makes the daily option available.
    bool pCrontabavailable = false;

public slots:
    // Not built yet: the window's behaviour (update result, buttons, toolbar). Bound by the
    // tables so that the window is complete; they do nothing for now.
    void versionsocket_Finished(qint32 code);
    void PushButton1_Action();
    void PushButton3_Action();
    void TopToolBar1_Action(platform::ToolButton *item);
    void PushButton4_Action();
    void howtobutton1_Action();
    void bResetToDefaultsButton_Action();

    void StaticText1_Open();

    void opengreencheckbox_Action();
    void openredcheckbox_Action();
    void openbluecheckbox_Action();
    void cOpenTarnivelAtSetTime_Action();
    void eHoursField_LostFocus();
    void eHoursField_TextChange();
    void eMinutesField_LostFocus();
    void eMinutesField_TextChange();
    void closedgreencheckbox_Action();
    void closedbluecheckbox_Action();
    void closedredblankcheckbox_Action();
    void closedgreenblankcheckbox_Action();
    void closedredcheckbox_Action();
    void closedblueblankcheckbox_Action();
    void cSetDate_Action();
    void pDatePopup_Open();
    void pDatePopup_Change();

protected:
    platform::WindowSpec Layout() override;
    void _CreateControls0() override;
    void _CreateControls1() override;

private:
    // An empty text, or one whose number is below 0 or above upperBound, becomes "00" and
    // the alert sounds.
    static void checkTimeRange(QLineEdit *field, int upperBound);
};
