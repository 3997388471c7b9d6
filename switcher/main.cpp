#include "platform/gui/application.h"
#include "shell/scriptwrappers.h"

const ScriptNumbers &scriptNumbers() { return switcherScriptNumbers; }

int main(int argc, char **argv)
{
    platform::Application::prepareEnvironment();
    platform::Application app(argc, argv);
    QMetaObject::invokeMethod(&app, [&app] { app.quit(0); }, Qt::QueuedConnection);
    return app.run();
}
