#include "settingswindow.h"

#include "platform/core/bundle.h"
#include "platform/core/ui.h"
#include "shell/appflags.h"
#include "shell/macpadversionchecksocket.h"
#include "shell/startwin.h"
#include "shell/toptoolbar.h"
#include "shell/welcome.h"
#include "shell/wpermissionswindow.h"
#include "tiger/engine/iconcache.h"
#include "tiger/engine/iconfolder.h"

#include <QLabel>
#include <QTimer>

namespace {
const QString aboutPanel = QStringLiteral("rAbout");
const QString settingsPanel = QStringLiteral("rSettings");
} // namespace

void SettingsWindow::showAboutPanel()
{
    moveControl(aboutPanel, 0, 0);
    moveControl(settingsPanel, controlPosition(settingsPanel).x(), HiddenPanelTop);
}

void SettingsWindow::showSettingsPanel()
{
    moveControl(aboutPanel, controlPosition(aboutPanel).x(), HiddenPanelTop);
    moveControl(settingsPanel, 0, 0);
}

void SettingsWindow::mDeleteIconCache() { tiger::mDeleteIconCache(); }

QString SettingsWindow::iconFolder() const
{
    return tiger::iconFolderOfSettingsExecutable(platform::executablePath());
}

tiger::InstallHooks SettingsWindow::passwordCopyHooks() const
{
    return tiger::settingsWindowHooks(
        tiger::EngineScripts::wrappers(), [] { return appFlags().pHidePermissionsWindow; },
        [] { wPermissionsWindow::instance()->showModal(); });
}

void SettingsWindow::setVersionLabel(const QString &labelName)
{
    if (QLabel *label = staticText(labelName))
        label->setText(QStringLiteral("v") + platform::shortVersionString());
}

TopToolBar *SettingsWindow::topToolBar() const
{
    return dynamic_cast<TopToolBar *>(object(QStringLiteral("TopToolBar1")));
}

MacPADVersionCheckSocket *SettingsWindow::versionSocket() const
{
    return controlAs<MacPADVersionCheckSocket>(QStringLiteral("versionsocket"));
}

void SettingsWindow::AddMenuHandlers()
{
    platform::MenuHandlers &handlers = menuHandlers();
    handlers.bind(QStringLiteral("fileclosewindow"), [this] { return _fileclosewindow_Action(); });
    handlers.bind(QStringLiteral("helpabouttarnivel"), [this] { return _helpabouttarnivel_Action(); });
    handlers.bind(QStringLiteral("FilePreferences"), [this] { return _FilePreferences_Action(); });
    handlers.bind(QStringLiteral("HelpCheckForUpdates"), [this] { return _HelpCheckForUpdates_Action(); });
}

bool SettingsWindow::_fileclosewindow_Action()
{
    close();
    return false;
}

bool SettingsWindow::_helpabouttarnivel_Action()
{
    show();
    raise();
    showAboutPanel();
    if (TopToolBar *toolbar = topToolBar())
        toolbar->About->setPushed(true);
    return false;
}

bool SettingsWindow::_FilePreferences_Action()
{
    show();
    raise();
    showSettingsPanel();
    if (TopToolBar *toolbar = topToolBar())
        toolbar->Settings->setPushed(true);
    return false;
}

bool SettingsWindow::_HelpCheckForUpdates_Action()
{
    checkForUpdatesNow();
    return false;
}

void SettingsWindow::checkForUpdatesNow()
{
    if (MacPADVersionCheckSocket *socket = versionSocket())
        socket->CheckVersion(MacPADVersionCheckSocket::updateUrl(), false);
}

void SettingsWindow::bResetToDefaultsButton_Action() { mChangeIconPart1(true); }

void SettingsWindow::howtobutton1_Action() { platform::ui().openUrl(platform::donationPageUrl()); }

// The items' pushed state is the toolbar's own business; only the panels move here.
void SettingsWindow::TopToolBar1_Action(platform::ToolButton *item)
{
    if (!item)
        return;
    if (item->name() == QLatin1String("About"))
        showAboutPanel();
    else if (item->name() == QLatin1String("Settings"))
        showSettingsPanel();
}

void SettingsWindow::versionsocket_Finished(qint32 code)
{
    const MacPADVersionCheckSocket *socket = versionSocket();
    if (!socket || socket->pStartupCheck)
        return;
    switch (code) {
    case MacPADVersionCheckSocket::NoUrl:
    case MacPADVersionCheckSocket::NetworkFailure:
    case MacPADVersionCheckSocket::NotAVersionFile:
    case MacPADVersionCheckSocket::NoVersion:
        platform::ui().beep();
        platform::ui().messageBox(QStringLiteral("An error occurred, version checking was not possible."));
        break;
    case MacPADVersionCheckSocket::UpToDate:
        platform::ui().messageBox(QStringLiteral("The current version of Tarnivel is v") + platform::shortVersionString()
                                  + QLatin1Char('\r') + QStringLiteral("No updates are available at present."));
        break;
    default:
        // A newer version is on show in the update window already.
        break;
    }
}

void SettingsWindow::showWelcomeWindowIfDue()
{
    if (!welcomeWindowDue())
        return;
    QTimer::singleShot(0, this, [] {
        startwin *welcome = startwin::instance();
        welcome->show();
        welcome->raise();
        welcome->activateWindow();
    });
}
