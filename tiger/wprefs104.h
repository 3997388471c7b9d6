#pragma once

#include "engine/oldsettingsfile.h"
#include "engine/settingsfile.h"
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
    void mChangeIconPart1(bool reset) override;
    // The choose-iCal dialog; sets iCalLocation to a picked "iCal.app", asks again after any
    // other pick, leaves it as it was on Cancel.
    void mChooseNewiCalLocation();
    // Installs the pair into iCal's bundle, then acts as the after-change radio buttons say.
    // Returns the message to show, empty when there is none (a refused password is none).
    QString mChangeIcon(const QString &closedIcon, const QString &openIcon);
    bool mCheckIfiCalIsRunning();

    // The 10.4 settings file: the load applies it to the controls, the window's place, the iCal
    // location and the application's flags, and starts the silent update check when the
    // automatic check is on; the save writes the settings back (VersionLastUsed always 191).
    void mLoadPreferences();
    void mWritePreferences();
    // The import of the older settings file, when the 10.4 file is missing; it then turns on the
    // radio buttons of the window's colours even when there is nothing to import.
    void mOldLoadPreferences();

    // The daily job line of the icon switcher in the user's crontab, at the time the hours and
    // minutes fields show; the removals take every line of the program out.
    void mAddNewCrontab();
    void mRemoveFromCron();
    void mRemoveOldv17VersionFromCron();
    // The icon switcher as a login item.
    void mAddToLoginItems();
    void mRemoveFromLoginItems();
    // The plain paths of the switcher's bundle (the login item) and of this program's bundle, in
    // their file names' own bytes; empty when the program cannot tell where it runs from.
    QByteArray thechangershellpath();
    QByteArray theshellpath();
    // Unloads and deletes the LaunchAgent that older versions installed.
    void mRemoveMidnightScript();

public slots:
    void PushButton1_Action(); // Close
    void PushButton3_Action(); // Apply
    void PushButton4_Action(); // Check Now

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

    // Opening: the older LaunchAgent and every login item of the program go, an older
    // version's job line goes, the settings are loaded (the older file imported when the 10.4
    // file is missing), the login box shows whether a login item was there, the Settings
    // panel comes into view, iCal is found and the daily option offered only to a user who may
    // write iCal's icons; the welcome window last, when due.
    void Event_Open() override;
    // Closing, however it is done: the daily job and the login item as the boxes say, the
    // settings saved, and the program ends with exit code 0.
    void Event_Close() override;

    // The date the icons follow; tests fix it.
    virtual QDate today() const;
    // The running settings application's executable, in its file name's own bytes, which the
    // switcher's paths start from; tests place it in bundles of their own.
    virtual QByteArray runningExecutable() const;

private:
    // Whether closing adds the daily job line: its box checked and enabled.
    bool dailyJobWanted() const;
    // The icon switcher's executable inside this program's bundle, which the job line starts.
    QByteArray switcherExecutable() const;

    // Sets pCrontabavailable from whether the user may write iCal's icons; without that right
    // the daily option is off and disabled, and its note says why.
    void updateDailyOptionAvailability();

    // The action after a successful change, from the after-change radio buttons.
    tiger::AfterChange afterChange() const;

    // An empty text, or one whose number is below 0 or above upperBound, becomes "00" and
    // the alert sounds.
    static void checkTimeRange(QLineEdit *field, int upperBound);

    // What the shared rows of the settings file and the import bind on this window.
    SettingsBindings settingsBindings();
    // The 10.4 settings file's keys, in their order. A load puts the two colour names into
    // `loadedClosed` and `loadedOpen`, not into the window's own.
    settingsfile::Table settingsTable(QString &loadedClosed, QString &loadedOpen);
    // The older file's resources that the window imports, in their order.
    oldsettingsfile::Table oldSettingsTable();
    void applyLoadOrRefresh(const QString &text);
    void applyFixedDay(const QString &indexText);
    QString loadOrRefresh() const;
    // The hours and minutes fields tidied to "00".."23" and "00".."59".
    void tidyTimeFields();
    // Once the user changed a choice, closedcolour and opencolour from the first radio button
    // on in each row; otherwise (or with none on) they stay.
    void takeChangedColours();
    // Turns on the radio button of each row's colour name; a name the row lacks turns none on.
    void turnOnColourRadios(const QString &closed, const QString &open);
};
