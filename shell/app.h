#pragma once

#include "platform/gui/application.h"

// The settings application. Its three flags are shared by the settings windows, the welcome
// window and the permissions window.
class App : public platform::Application {
    Q_OBJECT
public:
    App(int &argc, char **argv);

    // The running application object (the framework owns it).
    static App *instance();

    bool pHidePermissionsWindow = false;
    qint32 pVersionLastUsed = 0;
    bool pDoNotShowReminder = false;

    void Event_Open() override;
    bool _HelpHowToDonate_Action();
    bool _HelpSubmitAQuestion_Action();
    bool _HelpKestriVanOnline_Action();

    // The start-up steps that follow making the object: the menu bar, then the Help handlers.
    void _ApplicationAddMenuHandlers();
};
