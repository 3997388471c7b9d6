// The 10.4 window's Open and Close events: opening tidies what older versions left behind, loads
// the settings and shows what the user may change; closing brings the daily job and the login
// item in line with the check boxes, saves the settings and ends the program.
#include "wprefs104.h"

#include "engine/icallocation.h"
#include "engine/tigersettingsfile.h"
#include "platform/core/folders.h"
#include "platform/gui/application.h"
#include "scriptwrappers/scriptwrappers.h"
#include "tiger/loginitems.h"

#include <QFileInfo>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {
// Whoever may write this file of iCal's may install the icons without a password, and so may
// leave it to the daily job.
const QString crontabProbe = u"App-empty.icns"_s;
} // namespace

void wPrefs104::Event_Open()
{
    mRemoveMidnightScript();

    // Every login item of the program goes; closing adds the switcher again when the box is
    // still checked, so exactly one is left whatever older versions added.
    const bool hadLoginItem = loginitems::removeItemsHolding(loginitems::productWord);

    mRemoveOldv17VersionFromCron();

    mLoadPreferences();
    if (QFileInfo::exists(platform::preferencesFolder() + u'/' + tiger::tigerSettingsFileName))
        mLoadPreferences();
    else
        mOldLoadPreferences();

    // The box shows whether the program had a login item, whatever the settings say.
    setValue(u"cAddToLoginItems"_s,
             hadLoginItem || sGetListOfLoginItems().contains(loginitems::switcherName));

    showSettingsPanelAndItsItem();

    tiger::resolveiCalLocation(iCalLocation, DestinationLocation, [this] { mChooseNewiCalLocation(); });
    updateDailyOptionAvailability();

    showWelcomeWindowIfDue();
}

void wPrefs104::updateDailyOptionAvailability()
{
    // Without iCal (the user cancelled the search) nothing shows the icons may be written, and
    // the note says that iCal is missing rather than blame the user's rights.
    const bool iCalFound = !DestinationLocation.isEmpty();
    const bool writable = iCalFound && QFileInfo(DestinationLocation + u'/' + crontabProbe).isWritable();
    pCrontabavailable = writable;
    QWidget *daily = control(u"cOpenTarnivelAtSetTime"_s);
    if (writable) {
        // While the fixed day is on the daily job would change nothing.
        if (!value(u"cSetDate"_s))
            daily->setEnabled(true);
        return;
    }
    daily->setEnabled(false);
    setValue(u"cOpenTarnivelAtSetTime"_s, false);
    staticText(u"tOpenTarnivelAtMidnight"_s)
        ->setText(iCalFound ? u"This option is not available for non-admin users."_s
                            : u"This option is not available because iCal could not be found."_s);
}

void wPrefs104::Event_Close()
{
    mRemoveMidnightScript();

    mRemoveFromCron();
    if (dailyJobWanted())
        mAddNewCrontab();

    if (value(u"cAddToLoginItems"_s))
        mAddToLoginItems();
    else
        mRemoveFromLoginItems();

    mWritePreferences();

    // Closing the settings window ends the program.
    if (platform::Application *application = platform::Application::instance())
        application->quit(0);
}
