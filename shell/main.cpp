/*
 * Builds the App, binds its Help handlers, runs it, then frees the menu bar.
 */
#include "shell/app.h"
#include "shell/menu.h"
#include "shell/scriptwrappers.h"

const ScriptNumbers &scriptNumbers() { return settingsAppScriptNumbers; }

int main(int argc, char **argv)
{
    platform::Application::prepareEnvironment();
    int exitCode = 0;
    {
        App app(argc, argv);
        app._ApplicationAddMenuHandlers();
        exitCode = app.run();
    }
    // Released only after the block has destroyed the App that used it as its menu bar.
    Menu::Menu::releaseInstance();
    return exitCode;
}
