// Renders both settings windows with their Settings panel and with their About panel to
// <folder>/tiger-settings.png, <folder>/tiger-about.png, <folder>/leopard-settings.png and
// <folder>/leopard-about.png (default folder: docs).
//
// Each window is shown as it is made, with the colour choices the default settings turn on;
// its Open event does not run, so nothing of this machine (crontab, login items, settings
// files) is read or changed.
#include "leopard/wprefs105.h"
#include "platform/core/bundle.h"
#include "shell/toptoolbar.h"
#include "tiger/wprefs104.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

namespace {

class TigerScreenshotWindow : public wPrefs104 {
protected:
    void Event_Open() override
    {
        setValue(QStringLiteral("closedredcheckbox"), true);
        setValue(QStringLiteral("openredcheckbox"), true);
    }
};

// The 10.5 window is made with its default colour choices on; its Open event would read this
// machine's settings.
class LeopardScreenshotWindow : public wPrefs105 {
protected:
    void Event_Open() override {}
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

// Writes <prefix>-settings.png and <prefix>-about.png.
template<class W>
bool render(const QString &prefix)
{
    auto *window = platform::Window::make<W>();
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
    bool ok = save(window, prefix + QStringLiteral("-settings.png"));
    window->showAboutPanel();
    push(toolbar ? toolbar->About : nullptr);
    ok = save(window, prefix + QStringLiteral("-about.png")) && ok;
    delete window;
    return ok;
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

    bool ok = render<TigerScreenshotWindow>(folder + QStringLiteral("/tiger"));
    ok = render<LeopardScreenshotWindow>(folder + QStringLiteral("/leopard")) && ok;
    return ok ? 0 : 1;
}
