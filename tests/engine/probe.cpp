// Runs one routine of the icon engine and prints what it did, one event a line, for tests that must
// run it as another user:
//   engine_probe delete-icon-cache
//   engine_probe check-ical-running <scripts folder>
//   engine_probe change-icon <closed> <open> <iCal bundle> <destination> <LoadOrRefresh text>
//                            <permissions window hidden: 0|1> <scripts folder>
//   engine_probe change-icon-105 <closed> <open> <iCal bundle> <destination>
//                                <do not refresh the dock: 0|1> <permissions window hidden: 0|1>
//                                <scripts folder>
// The scripts folder is a bundle's Contents/Resources/Scripts, run through the settings
// application's script wrappers; the permissions window is a stand-in that prints its name.
#include "engine/icalrunning.h"
#include "engine/iconcache.h"
#include "engine/iconinstall.h"
#include "leopard/engine/iconinstall105.h"
#include "platform/core/bundle.h"
#include "platform/core/ui.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>


namespace {
void print(const QString &line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

class PrintingUi : public platform::Ui {
public:
    void messageBox(const QString &text) override { print(QStringLiteral("message: ") + text); }
    void beep() override { print(QStringLiteral("beep")); }
    void openUrl(const QString &url) override { print(QStringLiteral("open: ") + url); }
    QString chooseFile(const platform::OpenFileDialogOptions &) override { return {}; }
};

// The program's own script wrappers (the settings application's numbers) on the scripts of a
// bundle folder, <contents>/Resources/Scripts; each call is printed before it runs.
tiger::EngineScripts scriptsIn(const QString &folder)
{
    platform::setContentsFolderOverride(QDir::cleanPath(folder + QStringLiteral("/../..")));
    const tiger::EngineScripts w = tiger::EngineScripts::wrappers();
    auto announce = [](const char *role) { print(QStringLiteral("script: ") + QLatin1String(role)); };
    tiger::EngineScripts s;
    s.copyWithoutNeedingPassword = [=](const QStringList &c) { announce("copyWithoutNeedingPassword"); w.copyWithoutNeedingPassword(c); };
    s.copyAndAskForPassword = [=](const QStringList &c) { announce("copyAndAskForPassword"); return w.copyAndAskForPassword(c); };
    s.copyWithoutNeedingPasswordRestore = [=](const QStringList &c) {
        announce("copyWithoutNeedingPasswordRestore");
        return w.copyWithoutNeedingPasswordRestore(c);
    };
    s.copyAndAskForPasswordRestore = [=](const QStringList &c) {
        announce("copyAndAskForPasswordRestore");
        return w.copyAndAskForPasswordRestore(c);
    };
    s.launchDontHideiCal = [=] { announce("launchDontHideiCal"); w.launchDontHideiCal(); };
    s.quitTheDock = [=] { announce("quitTheDock"); w.quitTheDock(); };
    s.bringSelfToFront = [=] { announce("bringSelfToFront"); w.bringSelfToFront(); };
    s.returnNumberOfProcesses = [=] { announce("returnNumberOfProcesses"); return w.returnNumberOfProcesses(); };
    s.returnNameOfProcess = [=](int i) { announce("returnNameOfProcess"); return w.returnNameOfProcess(i); };
    return s;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    PrintingUi ui;
    platform::Ui::install(&ui);
    const QStringList args = app.arguments().mid(1);

    if (args.value(0) == QLatin1String("delete-icon-cache")) {
        tiger::mDeleteIconCache();
        print(QStringLiteral("done"));
        return 0;
    }
    if (args.value(0) == QLatin1String("check-ical-running") && args.size() == 2) {
        const bool running = tiger::mCheckIfiCalIsRunning(scriptsIn(args[1]));
        print(QStringLiteral("iCal running: ") + (running ? QStringLiteral("yes") : QStringLiteral("no")));
        return 0;
    }
    const bool change104 = args.value(0) == QLatin1String("change-icon");
    const bool change105 = args.value(0) == QLatin1String("change-icon-105");
    if ((change104 || change105) && args.size() == 8) {
        const tiger::EngineScripts scripts = scriptsIn(args[7]);
        const bool hidden = args[6] == QLatin1String("1");
        const tiger::InstallHooks hooks = tiger::settingsWindowHooks(
            scripts, [hidden] { return hidden; }, [] { print(QStringLiteral("permissions window")); });
        const QString result = change104
            ? tiger::mChangeIcon(args[1], args[2], {args[3], args[4]}, tiger::afterChangeFromText(args[5]), hooks,
                                 scripts)
            : leopard::mChangeIcon(args[1], args[2], {args[3], args[4]}, args[5] == QLatin1String("1"), hooks,
                                   scripts);
        print(QStringLiteral("result: ") + result);
        return 0;
    }
    print(QStringLiteral("usage: engine_probe delete-icon-cache | change-icon ... | change-icon-105 ..."));
    return 2;
}
