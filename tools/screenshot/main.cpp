// Renders the 10.4 settings window with its Settings panel and with its About panel to
// <folder>/tiger-settings.png and <folder>/tiger-about.png (default folder: docs).
//
// The window is shown as it is made, with the colour choices the default settings turn on;
// its Open event does not run, so nothing of this machine (crontab, login items, settings
// files) is read or changed.
#include "platform/core/bundle.h"
#include "shell/toptoolbar.h"
#include "tiger/wprefs104.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

namespace {

class ScreenshotWindow : public wPrefs104 {
protected:
    void Event_Open() override
    {
        setValue(QStringLiteral("closedredcheckbox"), true);
        setValue(QStringLiteral("openredcheckbox"), true);
    }
};

bool save(QWidget *window, const QString &path)
{
    if (!window->grab().save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Nothing below should look at the home folder or the system tree; make sure it cannot.
    QTemporaryDir home;
    QTemporaryDir root;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("TARNIVEL_SYSTEM_ROOT", root.path().toLocal8Bit());

    QApplication app(argc, argv);
    platform::setContentsFolderOverride(QStringLiteral(TARNIVEL_APP_DIR "/Contents"));
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs");
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
        return 1;
    }

    auto *window = platform::Window::make<ScreenshotWindow>();
    auto *toolbar = dynamic_cast<TopToolBar *>(window->toolbar());
    // The toolbar item of the panel in view is pushed, as the window's Open event and its
    // About and Preferences menu items leave it.
    const auto push = [toolbar](platform::ToolButton *item) {
        if (!toolbar)
            return;
        toolbar->About->setPushed(item == toolbar->About);
        toolbar->Settings->setPushed(item == toolbar->Settings);
    };
    window->showSettingsPanel();
    push(toolbar ? toolbar->Settings : nullptr);
    bool ok = save(window, folder + QStringLiteral("/tiger-settings.png"));
    window->showAboutPanel();
    push(toolbar ? toolbar->About : nullptr);
    ok = save(window, folder + QStringLiteral("/tiger-about.png")) && ok;
    delete window;
    return ok ? 0 : 1;
}
