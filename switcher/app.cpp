/*
 * Runs the icon switcher's single pass. It sets defaults, reads the saved settings into the App's
 * fields, finds iCal's bundle, picks a closed and an open icon for the day from the switcher's own
 * folder, and hands both to the engine's installer. The fields are the only state shared between
 * the loaders and Event_Open, so the loaders run before anything reads them.
 */
#include "app.h"

#include "engine/icallocation.h"
#include "engine/icalrunning.h"
#include "engine/iconcache.h"
#include "engine/iconchoice.h"
#include "engine/iconfolder.h"
#include "engine/iconinstall.h"
#include "engine/oldsettingsfile.h"
#include "engine/settingsfile.h"
#include "engine/tigersettingsfile.h"
#include "platform/core/bundle.h"
#include "platform/core/folders.h"
#include "platform/core/ui.h"
#include "switcher/menu.h"

#include <QDate>
#include <QFileInfo>

App::App(int &argc, char **argv)
    : platform::Application(argc, argv)
{
    setMenuBar(Menu::Menu::instance());
}

App *App::instance() { return qobject_cast<App *>(QCoreApplication::instance()); }

void App::_ApplicationAddMenuHandlers() {}

void App::Event_Open()
{
    QDate date = QDate::currentDate();
    // Defaults come first, so a settings file without a key, or no file at all, leaves these
    // values in place.
    iCalLocation = tiger::defaultiCalLocation();
    closedcolour = QStringLiteral("red");
    opencolour = QStringLiteral("red");

    const QString tigerPreferences = platform::child(platform::preferencesFolder(), tiger::tigerSettingsFileName);
    mLoadPreferences();
    if (QFileInfo::exists(tigerPreferences))
        mLoadPreferences();
    else
        mOldLoadPreferences();

    // The lambda only reports to the user that no valid iCal was found.
    tiger::resolveiCalLocation(iCalLocation, DestinationLocation, [] {
        platform::ui().messageBox(
            QStringLiteral("A valid version of iCal was not selected. The icon could not be updated."));
    });

    // An empty SetDate keeps the real date; otherwise its index text picks a fixed day that
    // replaces today's.
    if (!pSetDate.isEmpty())
        date = tiger::withFixedDay(date, tiger::fixedDayFromIndexText(pSetDate));

    const QString iconFolder = tiger::iconFolderOfSwitcherExecutable(platform::executablePath());
    const tiger::IconPair icons = tiger::chooseIcons(iconFolder, closedcolour, opencolour, date);

    // An empty message means the copy succeeded and nothing is shown; either way the run ends with
    // exit code 0.
    const QString message = mChangeIcon(icons.closedIcon, icons.openIcon);
    if (!message.isEmpty())
        platform::ui().messageBox(message);
    quit(0);
}

QString App::mChangeIcon(const QString &closedIcon, const QString &openIcon)
{
    // The default InstallHooks keep the copy silent; pHowToLaunch is turned into the action that
    // follows the change.
    return tiger::mChangeIcon(closedIcon, openIcon, {iCalLocation, DestinationLocation},
                              tiger::afterChangeFromText(pHowToLaunch), tiger::InstallHooks{});
}

void App::mDeleteIconCache() { tiger::mDeleteIconCache(); }

bool App::mCheckIfiCalIsRunning() { return tiger::mCheckIfiCalIsRunning(); }

void App::mLoadPreferences()
{
    using settingsfile::Kind;
    // ClosedColour, OpenColour and LoadOrRefresh fall back to the defaults given here;
    // iCalLocation is stored as a URL path and turned into a file path.
    settingsfile::load(tiger::tigerSettingsFileName,
                       {settingsfile::boundText(QStringLiteral("ClosedColour"), closedcolour, QStringLiteral("red")),
                        settingsfile::boundText(QStringLiteral("OpenColour"), opencolour, QStringLiteral("red")),
                        settingsfile::boundText(QStringLiteral("LoadOrRefresh"), pHowToLaunch,
                                                QStringLiteral("RefreshDock")),
                        {QStringLiteral("iCalLocation"), Kind::Text, QString(),
                         [this](const QVariant &v) { iCalLocation = tiger::fileOfUrlPath(v.toString()); }, {}},
                        {QStringLiteral("SetDate"), Kind::Text, QString(),
                         [this](const QVariant &v) {
                             // An empty SetDate leaves pSetDate as it was rather than clearing it.
                             if (!v.toString().isEmpty())
                                 pSetDate = v.toString();
                         },
                         {}}});
}

void App::mOldLoadPreferences()
{
    // The numbers are STR resource IDs of the old file: empty colours become "red", while
    // LoadOrRefresh and SetDate are taken as they are, empty included.
    oldsettingsfile::import({
        {103, [this](const QString &text) { closedcolour = text.isEmpty() ? QStringLiteral("red") : text; }},
        {104, [this](const QString &text) { opencolour = text.isEmpty() ? QStringLiteral("red") : text; }},
        {107, [this](const QString &text) { pHowToLaunch = text; }},
        {109, [this](const QString &text) {
             if (!text.isEmpty())
                 iCalLocation = tiger::fileOfUrlPath(text);
         }},
        {114, [this](const QString &text) { pSetDate = text; }},
    });
}
