// Runs one routine of the icon engine and prints what it did, one event a line, for tests that must
// run it as another user:
//   engine_probe delete-icon-cache
//   engine_probe check-ical-running <scripts folder>
//   engine_probe change-icon <closed> <open> <iCal bundle> <destination> <LoadOrRefresh text>
//                            <permissions window hidden: 0|1> <scripts folder>
// The scripts are the settings application's numbers in that folder; the permissions window is a
// stand-in that prints its name.
#include "platform/core/scriptrunner.h"
#include "platform/core/ui.h"
#include "scriptwrappers/scriptwrappers.h"
#include "tiger/engine/icalrunning.h"
#include "tiger/engine/iconcache.h"
#include "tiger/engine/iconinstall.h"

#include <QCoreApplication>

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

tiger::EngineScripts scriptsIn(const QString &folder)
{
    const ScriptNumbers &n = settingsAppScriptNumbers;
    auto run = [folder](const char *role, int number, const QVariantList &values) {
        print(QStringLiteral("script: ") + QLatin1String(role));
        return platform::runNumberedScript(folder, number, values);
    };
    auto texts = [](const QStringList &list) {
        QVariantList values;
        for (const QString &text : list)
            values << text;
        return values;
    };
    tiger::EngineScripts s;
    s.copyWithoutNeedingPassword = [=](const QStringList &c) { run("copyWithoutNeedingPassword", n.copyWithoutNeedingPassword, texts(c)); };
    s.copyAndAskForPassword = [=](const QStringList &c) { return run("copyAndAskForPassword", n.copyAndAskForPassword, texts(c)); };
    s.launchDontHideiCal = [=] { run("launchDontHideiCal", n.launchDontHideiCal, {}); };
    s.quitTheDock = [=] { run("quitTheDock", n.quitTheDock, {}); };
    s.bringSelfToFront = [=] { run("bringSelfToFront", n.bringSelfToFront, {}); };
    s.returnNumberOfProcesses = [=] { return run("returnNumberOfProcesses", n.returnNumberOfProcesses, {}); };
    s.returnNameOfProcess = [=](int i) { return run("returnNameOfProcess", n.returnNameOfProcess, {QVariant(i)}); };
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
    if (args.value(0) == QLatin1String("change-icon") && args.size() == 8) {
        const tiger::EngineScripts scripts = scriptsIn(args[7]);
        const bool hidden = args[6] == QLatin1String("1");
        const tiger::InstallHooks hooks = tiger::settingsWindowHooks(
            scripts, [hidden] { return hidden; }, [] { print(QStringLiteral("permissions window")); });
        const QString result = tiger::mChangeIcon(args[1], args[2], {args[3], args[4]},
                                                  tiger::afterChangeFromText(args[5]), hooks, scripts);
        print(QStringLiteral("result: ") + result);
        return 0;
    }
    print(QStringLiteral("usage: engine_probe delete-icon-cache | change-icon ..."));
    return 2;
}
