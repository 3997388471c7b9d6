/*
 * Starts and serves the settings application: the constructor makes the shared menu bar the app's
 * own and points appFlags() at this App, main then binds three Help items by name, and Event_Open
 * either quits or shows a settings window. Each Help action opens a fixed page through the
 * platform UI.
 */
#include "app.h"

#include "platform/core/bundle.h"
#include "platform/core/gestalt.h"
#include "platform/core/shellpath.h"
#include "platform/core/specialfolders.h"
#include "platform/core/ui.h"
#include "shell/menu.h"
#include "shell/settingswindows.h"

#include <QDir>
#include <QFileInfo>

App::App(int &argc, char **argv)
    : platform::Application(argc, argv)
{
    setMenuBar(Menu::Menu::instance());
    installAppFlags(this);
}

// Points appFlags() back at the process-wide set once this App is gone.
App::~App() { installAppFlags(nullptr); }

App *App::instance() { return qobject_cast<App *>(QCoreApplication::instance()); }

void App::_ApplicationAddMenuHandlers()
{
    auto &handlers = platform::applicationMenuHandlers();
    // Names must equal the Help items' names in Menu::Untitled2.
    handlers.bind(QStringLiteral("HelpHowToDonate"), [this] { return _HelpHowToDonate_Action(); });
    handlers.bind(QStringLiteral("HelpSubmitAQuestion"), [this] { return _HelpSubmitAQuestion_Action(); });
    handlers.bind(QStringLiteral("HelpKestriVanOnline"), [this] { return _HelpKestriVanOnline_Action(); });
}

namespace {
// The executable on the distribution disk image. The running executable's path comes with its
// symbolic links resolved, so the system root is resolved the same way before the comparison.
QString diskImageExecutable()
{
    const QString relative = QStringLiteral("Volumes/Tarnivel/Tarnivel.app/Contents/MacOS/Tarnivel");
    const QString root = QFileInfo(platform::systemRoot()).canonicalFilePath();
    if (root.isEmpty())
        return platform::underSystemRoot(relative);
    return QDir::cleanPath(root + QLatin1Char('/') + relative);
}
} // namespace

void App::Event_Open()
{
    // Both paths pass through shellPath so they compare in one form; running from the disk image
    // itself quits after the message.
    if (platform::shellPath(platform::executablePath()) == platform::shellPath(diskImageExecutable())) {
        platform::ui().messageBox(QStringLiteral("Please copy Tarnivel to your hard drive before opening the application."));
        quit(0);
        return;
    }

    // An unknown version skips this check; 0x1060 or above ends the run.
    if (const auto version = platform::gestaltSystemVersion(); version && *version >= 0x1060) {
        platform::ui().messageBox(QStringLiteral("Tarnivel is not compatible with Mac OS X 10.6 and later. The application will now close."));
        quit(0);
        return;
    }

    const auto version = platform::gestaltSystemVersion();
    // True only when a version is known and below 0x1050.
    showSettingsWindow(version && *version < 0x1050);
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
