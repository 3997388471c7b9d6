#include "app/app.h"
#include "prefstore/xmlpreferences.h"
#include "shell/menu.h"

int main(int argc, char **argv)
{
    platform::Application::prepareEnvironment();
    int exitCode = 0;
    {
        App app(argc, argv);
        app._ApplicationAddMenuHandlers();
        exitCode = app.run();
    }
    // Module state goes last: the menu bar, then the preference store's file and dictionary.
    Menu::Menu::releaseInstance();
    XMLPreferences::Release();
    return exitCode;
}
