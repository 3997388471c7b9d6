/*
 * Runs the settings application object: the constructor sets the menu bar and passes itself to
 * installAppFlags, and the destructor passes null. Event_Open takes its start-up path from the
 * executable's path, the disk-image executable and the Gestalt system version. It then either
 * shows a message and quits, or shows one settings window. The three Help handlers are bound by
 * name in _ApplicationAddMenuHandlers; each opens a URL and returns false. bringToFront raises the
 * settings window and the other visible windows, then the modal widget.
 */
#include "app.h"

#include "app/settingswindows.h"
#include "app/startupchoice.h"
#include "platform/core/bundle.h"
#include "platform/core/gestalt.h"
#include "platform/core/ui.h"
#include "scriptwrappers/scriptwrappers.h"
#include "shell/menu.h"

#include <QWidget>

App::App(int &argc, char **argv)
    : platform::Application(argc, argv)
{
    setMenuBar(Menu::Menu::instance());
    installAppFlags(this);
}

App::~App() { installAppFlags(nullptr); }

// Null when the core application object is not an App, because qobject_cast checks the type.
App *App::instance() { return qobject_cast<App *>(QCoreApplication::instance()); }

void App::_ApplicationAddMenuHandlers()
{
    auto &handlers = platform::applicationMenuHandlers();
    handlers.bind(QStringLiteral("HelpHowToDonate"), [this] { return _HelpHowToDonate_Action(); });
    handlers.bind(QStringLiteral("HelpSubmitAQuestion"), [this] { return _HelpSubmitAQuestion_Action(); });
    handlers.bind(QStringLiteral("HelpKestriVanOnline"), [this] { return _HelpKestriVanOnline_Action(); });
}

void App::Event_Open()
{
    const auto choice = chooseStartup(platform::executablePath(), diskImageExecutable(),
                                      platform::gestaltSystemVersion());
    switch (choice) {
    case StartupChoice::RefuseDiskImage:
        platform::ui().messageBox(QStringLiteral("Please copy Tarnivel to your hard drive before opening the application."));
        quit(0);
        return;
    case StartupChoice::RefuseTooNew:
        platform::ui().messageBox(QStringLiteral("Tarnivel is not compatible with Mac OS X 10.6 and later. The application will now close."));
        quit(0);
        return;
    case StartupChoice::TigerWindow:
    case StartupChoice::LeopardWindow:
        // Both window cases share one call; the flag is true only for TigerWindow, so
        // LeopardWindow shows the 10.5 window.
        showSettingsWindow(choice == StartupChoice::TigerWindow);
        return;
    }
}

bool App::_HelpHowToDonate_Action()
{
    platform::ui().openUrl(platform::donationPageUrl());
    return false;
}

bool App::_HelpSubmitAQuestion_Action()
{
    platform::ui().openUrl(platform::contactMailUrl());
    return false;
}

bool App::_HelpKestriVanOnline_Action()
{
    platform::ui().openUrl(platform::homePageUrl());
    return false;
}

void App::bringToFront()
{
    // Without a display there is no front to come to.
    if (!hasDisplay())
        return;
    QWidget *front = activeModalWidget();
    QWidget *settings = shownSettingsWindow();
    if (settings) {
        if (settings->isMinimized())
            settings->showNormal();
        settings->raise();
    }
    for (QWidget *window : topLevelWidgets()) {
        if (window->isVisible() && window != settings && window != front)
            window->raise();
    }
    // The modal widget is raised after all the others so it ends in front of them, and activation
    // goes to it, or to the settings window when there is none.
    if (front)
        front->raise();
    if (QWidget *active = front ? front : settings)
        active->activateWindow();
    // Through the window manager as well, which may keep a window that raises itself behind.
    sBringSelfToFront();
}
