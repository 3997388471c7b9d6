#include "platform/core/bundle.h"
#include "platform/core/folders.h"
#include "platform/core/terminationsignals.h"
#include "platform/gui/application.h"
#include "platform/gui/sessionend.h"
#include "prefstore/xmlpreferences.h"
#include "scriptwrappers/scriptwrappers.h"
#include "switcher/app.h"
#include "switcher/menu.h"

#include <cstdio>

namespace {
// Cron mails whatever a job writes, so only the switcher's own messages (through platform::ui())
// may reach standard error; Qt's diagnostics, such as its notice that cron sets no runtime folder,
// would otherwise mail the user every day. Critical and fatal messages still go out.
QtMessageHandler qtDefaultHandler = nullptr;
void keepQtDiagnosticsQuiet(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        qtDefaultHandler(type, context, message);
}
} // namespace

int main(int argc, char **argv)
{
    // A logout while the switcher runs (it may be a login item) lets it finish the icons it has
    // begun; the signal waits for the event loop, and a message it shows then counts as answered.
    platform::TerminationSignals::catchForWholeRun();
    // Before anything is read or written; cron mails the line, and the run ends as it always does.
    const QString name = QStringLiteral("Tarnivel Icon Switcher");
    if (!platform::homeFolderIsNameable()) {
        std::fputs(qPrintable(platform::unnameableHomeMessage(name)), stderr);
        return 0;
    }
    // Its icons are files of its own bundle: below a folder whose name cannot be held as text, it
    // would find none and tell the user to reinstall.
    if (!platform::executableIsNameable()) {
        std::fputs(qPrintable(platform::unnameableExecutableMessage(name)), stderr);
        return 0;
    }
    useScriptNumbers(switcherScriptNumbers);
    qtDefaultHandler = qInstallMessageHandler(keepQtDiagnosticsQuiet);
    platform::Application::prepareEnvironment();

    // The switcher reads no arguments: Qt gets the program's name alone, so not even Qt's own
    // options (-platform, -style, ...) can change a run.
    static char fallbackName[] = "Tarnivel Icon Switcher";
    char *qtArgv[] = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};
    int qtArgc = 1;

    int exitCode = 0;
    {
        App app(qtArgc, qtArgv);
        app._ApplicationAddMenuHandlers();
        const platform::SessionEnd sessionEnd;
        exitCode = app.run();
    }
    Menu::Menu::releaseInstance();
    XMLPreferences::Release();
    return exitCode;
}
