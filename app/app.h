#pragma once

#include "platform/gui/application.h"
#include "shell/appflags.h"

// The settings application. Its three flags (AppFlags) are shared by the settings windows, the
// welcome window and the permissions window, which reach them through appFlags().
class App : public platform::Application, public AppFlags {
    Q_OBJECT
public:
    App(int &argc, char **argv);
    ~App() override;

    // The running application object (the framework owns it).
    static App *instance();

    void Event_Open() override;
    bool _HelpHowToDonate_Action();
    bool _HelpSubmitAQuestion_Action();
    bool _HelpKestriVanOnline_Action();

    // The start-up steps that follow making the object: the menu bar, then the Help handlers.
    void _ApplicationAddMenuHandlers();

    // What a later start of the program asks: the running copy's windows come forward as they
    // stand, the one in front (a message box, the welcome window) still in front of the others.
    void bringToFront();
};
