// Renders both settings windows with their Settings panel and with their About panel to
// <folder>/tiger-settings.png, <folder>/tiger-about.png, <folder>/leopard-settings.png and
// <folder>/leopard-about.png (default folder: docs).
//
// Both windows are shown after their Open events, on a home folder, system tree, autostart folder
// and crontab of the tool's own: the default settings, the Settings panel in view. The 10.4
// window finds an iCal of the tool's own that its user may write, so its daily option is offered.
// Nothing of this machine (crontab, login items, settings files) is read or changed.
#include "leopard/wprefs105.h"
#include "platform/core/bundle.h"
#include "shell/macpadversionchecksocket.h"
#include "shell/toptoolbar.h"
#include "tiger/wprefs104.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// A crontab that holds nothing and keeps nothing: the 10.4 window's Open event asks for the
// crontab to take an older version's job line out of it.
const char emptyCrontab[] = "#!/bin/sh\n"
                            "if [ \"$1\" = -l ]; then echo \"no crontab for $(id -un)\" >&2; exit 1; fi\n";

bool writeFile(const QString &path, const QByteArray &contents, QFile::Permissions permissions = {})
{
    QFile file(path);
    if (!QDir().mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly) || file.write(contents) < 0)
        return false;
    file.close();
    return !permissions || file.setPermissions(permissions);
}

// The surroundings the Open events look at, all in `folder`: the home folder (its autostart
// folder and the caches and data that Qt and fontconfig keep too), the runtime folder Qt looks
// for as it starts (without one it would make <temp>/runtime-<user> and leave it there), the
// system tree with an iCal, and the crontab first on PATH.
bool makeSurroundings(const QString &folder)
{
    const QString home = folder + QStringLiteral("/home");
    const QString root = folder + QStringLiteral("/root");
    const QString bin = folder + QStringLiteral("/bin");
    const QString runtime = folder + QStringLiteral("/run");
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/.cache")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toLocal8Bit());
    qputenv("XDG_STATE_HOME", (home + QStringLiteral("/.local/state")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    qputenv("TARNIVEL_SYSTEM_ROOT", root.toLocal8Bit());
    qputenv("PATH", bin.toLocal8Bit() + ':' + qgetenv("PATH"));
    bool ok = QDir().mkpath(home + QStringLiteral("/Library/Preferences")) && QDir().mkpath(runtime)
              && QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
              && writeFile(bin + QStringLiteral("/crontab"), emptyCrontab,
                           QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const char *icon : {"App.icns", "App-empty.icns", "iCal-Empty.icns"}) {
        ok = ok && writeFile(root + QStringLiteral("/Applications/iCal.app/Contents/Resources/") + QLatin1String(icon),
                             QByteArrayLiteral("placeholder"));
    }
    return ok;
}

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
    // Nothing below may look at this machine's home folder, system tree, login items or crontab,
    // and nothing is left behind but the pictures: the surroundings are a temporary folder beside
    // the tool in its build folder, removed at the end.
    QTemporaryDir surroundings(QStringLiteral(TARNIVEL_SCREENSHOT_WORK_DIR "/surroundings-XXXXXX"));
    if (!surroundings.isValid() || !makeSurroundings(surroundings.path())) {
        std::fprintf(stderr, "cannot make the windows' surroundings in %s\n", qPrintable(surroundings.path()));
        return 1;
    }

    QApplication app(argc, argv);
    platform::setContentsFolderOverride(QStringLiteral(TARNIVEL_APP_DIR "/Contents"));
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs");
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
        return 1;
    }

    // The Open events' silent update check would ask the maker's real host: it asks a port on
    // this machine that nobody listens on instead.
    MacPADVersionCheckSocket::setBundleValues(QStringLiteral("127.0.0.1:1"), platform::shortVersionString());
    bool ok = render<wPrefs104>(folder + QStringLiteral("/tiger"));
    ok = render<wPrefs105>(folder + QStringLiteral("/leopard")) && ok;
    return ok ? 0 : 1;
}
