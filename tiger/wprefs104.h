#pragma once

#include "platform/gui/toolbar.h"
#include "settingswindow/settingswindow.h"

#include <QDate>
#include <QString>

class QLineEdit;

// The settings window for Mac OS X 10.4: an About panel and a Settings panel of controls made
// from the tables in wprefs104controls.cpp. Its handlers keep the dependent controls in step
// (the time fields follow the daily option, the fixed day excludes the login and daily options)
// and note in selectionschanged that the user changed a colour or the fixed day. Apply and
// restore install a pair of icon files into iCal's bundle; nothing is saved or scheduled then.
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

    // Apply (reset false) or restore iCal's own icons (reset true): finds iCal's bundle (asking
    // the user when neither the stored location nor the Applications folder holds it), tidies the
    // daily schedule's time fields, takes the colours from the radio buttons once the user has
    // changed a choice, picks the icons for today or the fixed day, installs them and shows what
    // went wrong, if anything.
    void mChangeIconPart1(bool reset);
    // The choose-iCal dialog; sets iCalLocation to a picked "iCal.app", asks again after any
    // other pick, leaves it as it was on Cancel.
    void mChooseNewiCalLocation();
    // Installs the pair into iCal's bundle, then acts as the after-change radio buttons say.
    // Returns the message to show, empty when there is none (a refused password is none).
    QString mChangeIcon(const QString &closedIcon, const QString &openIcon);
    bool mCheckIfiCalIsRunning();

public slots:
    void PushButton3_Action();
    void bResetToDefaultsButton_Action();

    // Not built yet: the rest of the window's behaviour (update result, buttons, toolbar). Bound
    // by the tables so that the window is complete; they do nothing for now.
    void versionsocket_Finished(qint32 code);
    void PushButton1_Action();
    void TopToolBar1_Action(platform::ToolButton *item);
    void PushButton4_Action();
    void howtobutton1_Action();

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

    // The date the icons follow; tests fix it.
    virtual QDate today() const;

private:
    // The action after a successful change, from the after-change radio buttons.
    tiger::AfterChange afterChange() const;

    // An empty text, or one whose number is below 0 or above upperBound, becomes "00" and
    // the alert sounds.
    static void checkTimeRange(QLineEdit *field, int upperBound);
};
