#include "app.h"

#include "platform/core/bundle.h"
#include "platform/core/resourcefork.h"
#include "platform/core/specialfolders.h"
#include "platform/core/ui.h"
#include "prefstore/xmlpreferences.h"
#include "switcher/menu.h"
#include "tiger/engine/icallocation.h"
#include "tiger/engine/icalrunning.h"
#include "tiger/engine/iconcache.h"
#include "tiger/engine/iconchoice.h"
#include "tiger/engine/iconfolder.h"
#include "tiger/engine/iconinstall.h"

#include <QDate>
#include <QFileInfo>

using namespace XMLPreferences;

namespace {
const QString tigerPreferencesFileName = QStringLiteral("com.kestrivan.tarnivel-tiger-preferences.plist");
const QString oldPreferencesFileName = QStringLiteral("Tarnivel Preferences");
} // namespace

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
    iCalLocation = tiger::defaultiCalLocation();
    closedcolour = QStringLiteral("red");
    opencolour = QStringLiteral("red");

    const QString tigerPreferences = platform::child(platform::preferencesFolder(), tigerPreferencesFileName);
    mLoadPreferences();
    if (QFileInfo::exists(tigerPreferences))
        mLoadPreferences();
    else
        mOldLoadPreferences();

    tiger::resolveiCalLocation(iCalLocation, DestinationLocation, [] {
        platform::ui().messageBox(
            QStringLiteral("A valid version of iCal was not selected. The icon could not be updated."));
    });

    if (!pSetDate.isEmpty())
        date = tiger::withFixedDay(date, tiger::fixedDayFromIndexText(pSetDate));

    const QString iconFolder = tiger::iconFolderOfSwitcherExecutable(platform::executablePath());
    const tiger::IconPair icons = tiger::chooseIcons(iconFolder, closedcolour, opencolour, date);

    const QString message = mChangeIcon(icons.closedIcon, icons.openIcon);
    if (!message.isEmpty())
        platform::ui().messageBox(message);
    quit(0);
}

QString App::mChangeIcon(const QString &closedIcon, const QString &openIcon)
{
    return tiger::mChangeIcon(closedIcon, openIcon, {iCalLocation, DestinationLocation},
                              tiger::afterChangeFromText(pHowToLaunch), tiger::InstallHooks{});
}

void App::mDeleteIconCache() { tiger::mDeleteIconCache(); }

bool App::mCheckIfiCalIsRunning() { return tiger::mCheckIfiCalIsRunning(); }

void App::mLoadPreferences()
{
    InitPrefFile(tigerPreferencesFileName);
    closedcolour = GetPrefString(QStringLiteral("ClosedColour"), QStringLiteral("red"));
    opencolour = GetPrefString(QStringLiteral("OpenColour"), QStringLiteral("red"));
    pHowToLaunch = GetPrefString(QStringLiteral("LoadOrRefresh"), QStringLiteral("RefreshDock"));
    iCalLocation = tiger::fileOfUrlPath(GetPrefString(QStringLiteral("iCalLocation"), QString()));
    const QString setDate = GetPrefString(QStringLiteral("SetDate"), QString());
    if (!setDate.isEmpty())
        pSetDate = setDate;
}

void App::mOldLoadPreferences()
{
    const QString oldPreferences = platform::child(platform::preferencesFolder(), oldPreferencesFileName);
    if (!QFileInfo::exists(oldPreferences))
        return;
    const auto fork = platform::ResourceFork::open(oldPreferences);
    if (!fork)
        return;

    closedcolour = fork->stringResource(103);
    opencolour = fork->stringResource(104);
    if (closedcolour.isEmpty())
        closedcolour = QStringLiteral("red");
    if (opencolour.isEmpty())
        opencolour = QStringLiteral("red");
    pHowToLaunch = fork->stringResource(107);
    if (const QString location = fork->stringResource(109); !location.isEmpty())
        iCalLocation = tiger::fileOfUrlPath(location);
    pSetDate = fork->stringResource(114);
}
