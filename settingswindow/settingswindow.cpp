#include "settingswindow.h"

#include "platform/core/bundle.h"
#include "shell/appflags.h"
#include "shell/wpermissionswindow.h"
#include "tiger/engine/iconcache.h"
#include "tiger/engine/iconfolder.h"

#include <QLabel>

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
