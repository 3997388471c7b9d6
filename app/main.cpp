#include "app/app.h"
#include "prefstore/xmlpreferences.h"
#include "shell/menu.h"

int main(int argc, char **argv)
{
    platform::Application::prepareEnvironment();
    int exitCode = 0;
    {
        App app(argc, argv);
        if (platform::Application::requireDisplay()) {
            app._ApplicationAddMenuHandlers();
            exitCode = app.run();
        } else {
            exitCode = 1;
        }
    }
    // Module state goes last: the menu bar, then the preference store's file and dictionary.
    Menu::Menu::releaseInstance();
    XMLPreferences::Release();
    return exitCode;
}
