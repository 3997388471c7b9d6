#pragma once

#include "platform/gui/application.h"

#include <QString>

// The icon switcher's application object. It shares only its name with the settings
// application's App: the switcher has no flags and no Help handlers. One run is one pass through
// Event_Open, which installs the icons for the day from the saved 10.4 settings and quits with
// exit code 0 on every path. It opens no window: message boxes (standard error when there is no
// display, as under cron) are the only way it tells the user anything.
class App : public platform::Application {
    Q_OBJECT
public:
    App(int &argc, char **argv);

    // The running switcher's application object.
    static App *instance();

    // File references are paths; the empty text is none.
    QString DestinationLocation; // iCal's Contents/Resources, once the run has found iCal's bundle
    QString iCalLocation;        // iCal's application bundle
    QString closedcolour;        // the closed style: "red", "green", "blue" or a "...blank" style
    QString opencolour;          // the open colour
    QString pHowToLaunch;        // the stored LoadOrRefresh: "LaunchiCal", "DoNothing" or anything else
    QString pSetDate;            // the stored SetDate: the fixed day's index "0".."30", empty for none

    // The whole run: the settings, iCal's bundle, the icons for the day, the copy, then quit(0).
    void Event_Open() override;
    // The 10.4 installation with the switcher's own scripts (173, 174, 175, 168): nothing shown or
    // sounded around the copy, no bring-to-front, the after-change action from pHowToLaunch.
    // Returns the message to show, empty on success.
    QString mChangeIcon(const QString &closedIcon, const QString &openIcon);
    void mDeleteIconCache();
    bool mCheckIfiCalIsRunning();
    // Reads ClosedColour, OpenColour, LoadOrRefresh, iCalLocation and SetDate of the Tiger settings
    // file through the preference store's reading half; never writes.
    void mLoadPreferences();
    // Reads "STR " 103, 104, 107, 109 and 114 of the old "Tarnivel Preferences" file's resource
    // fork, when that file exists; silently nothing when it or its fork cannot be opened.
    void mOldLoadPreferences();

    // The start-up step that binds menu handlers: the switcher binds none.
    void _ApplicationAddMenuHandlers();
};
