#include "app/app.h"
#include "platform/core/folders.h"
#include "platform/core/singleinstance.h"
#include "platform/core/terminationsignals.h"
#include "platform/gui/sessionend.h"
#include "prefstore/xmlpreferences.h"
#include "shell/menu.h"

#include <cstdio>

int main(int argc, char **argv)
{
    // From the first instant, a session that ends the program (a signal) lets it finish what it
    // has begun and close its window; until the event loop runs, the signal waits for it.
    platform::TerminationSignals::catchForWholeRun();
    // Before anything is read or written: every folder of the user's is named from the home.
    if (!platform::homeFolderIsNameable()) {
        std::fputs(qPrintable(platform::unnameableHomeMessage(QStringLiteral("Tarnivel"))), stderr);
        return 1;
    }
    platform::Application::prepareEnvironment();
    int exitCode = 0;
    {
        App app(argc, argv);
        // One copy runs at a time: a later start brings the running one forward and ends without
        // an Open or Close of its own, which would take the login item away from under the first.
        platform::SingleInstance runningCopy(QStringLiteral("Tarnivel"));
        if (!platform::Application::requireDisplay()) {
            exitCode = 1;
        } else if (runningCopy.claim()) {
            QObject::connect(&runningCopy, &platform::SingleInstance::anotherStartAsked, &app, &App::bringToFront);
            app._ApplicationAddMenuHandlers();
            // A session that ends (a signal, the session manager, a lost display, the window
            // destroyed) closes the settings window first, as Quit does.
            const platform::SessionEnd sessionEnd;
            exitCode = app.run();
        }
    }
    // Module state goes last: the menu bar, then the preference store's file and dictionary.
    Menu::Menu::releaseInstance();
    XMLPreferences::Release();
    return exitCode;
}
