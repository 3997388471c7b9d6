#include "application.h"

#include "platform/core/ui.h"
#include "platform/gui/widgetui.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <utility>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
WidgetUi *widgetUi = nullptr;

// Set when prepareEnvironment made offscreen the fallback of a named display.
bool offscreenIsFallback = false;

// Set when prepareEnvironment asked for Qt's own event loop: the setting is Qt's alone, and goes
// again before the programs this one starts could see it.
bool unsetNoGlib = false;

// Qt says in several lines of its own that it could not open a display before it tries the
// fallback; the program says what matters instead. Only while the platform is picked.
QtMessageHandler handlerBeforePlatform = nullptr;
void quietWhilePickingPlatform(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && QByteArray(context.category).startsWith("qt.qpa."))
        return;
    handlerBeforePlatform(type, context, message);
}

QString namedDisplay()
{
    const QString display = qEnvironmentVariable("DISPLAY");
    return display.isEmpty() ? qEnvironmentVariable("WAYLAND_DISPLAY") : display;
}

// Qt looks into the user's runtime folder as it starts. Where the session names none (cron, su,
// a bare environment), Qt says so on standard error and falls back to <temp>/runtime-<user>. The
// program names that same folder itself, made the user's own with mode 0700, so nothing changes
// but the line. A folder there that is not the user's own, or a link, is left for Qt to refuse.
void nameRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const uid_t user = ::geteuid();
    const passwd *account = ::getpwuid(user);
    if (!account)
        return;
    const QByteArray folder = QFile::encodeName(QDir::tempPath()) + "/runtime-" + account->pw_name;
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
        return;
    struct stat info {};
    if (::lstat(folder.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != user)
        return;
    if ((info.st_mode & 07777) != 0700 && ::chmod(folder.constData(), 0700) != 0)
        return;
    qputenv("XDG_RUNTIME_DIR", folder);
}
} // namespace

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    if (handlerBeforePlatform) {
        qInstallMessageHandler(handlerBeforePlatform);
        handlerBeforePlatform = nullptr;
    }
    if (unsetNoGlib) {
        qunsetenv("QT_NO_GLIB");
        unsetNoGlib = false;
    }
    setQuitOnLastWindowClosed(false);
    if (hasDisplay()) {
        widgetUi = new WidgetUi;
        Ui::install(widgetUi);
    }
}

Application::~Application()
{
    if (widgetUi) {
        Ui::install(nullptr);
        delete widgetUi;
        widgetUi = nullptr;
    }
    m_menuBar.reset();
}

int Application::run()
{
    QMetaObject::invokeMethod(this, [this] { Event_Open(); }, Qt::QueuedConnection);
    return exec();
}

void Application::quit(int exitCode) { QCoreApplication::exit(exitCode); }

void Application::afterCurrentEvent(std::function<void()> step)
{
    if (m_eventsHandled == 0) {
        step();
        return;
    }
    m_afterEvents = std::move(step);
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    // Other threads' events (the HTTP client's) do not count.
    if (QThread::currentThread() != thread())
        return QApplication::notify(receiver, event);
    struct Handling {
        int &count;
        explicit Handling(int &handled) : count(handled) { ++count; }
        ~Handling() { --count; }
    };
    bool handled = false;
    {
        const Handling handling(m_eventsHandled);
        handled = QApplication::notify(receiver, event);
    }
    if (m_eventsHandled == 0 && m_afterEvents)
        std::exchange(m_afterEvents, {})();
    return handled;
}

bool Application::hasDisplay()
{
    const QString platform = QGuiApplication::platformName();
    if (!platform.isEmpty())
        return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void Application::prepareEnvironment()
{
    nameRuntimeFolder();
    // A lost display unwinds the event loop it was found in (SessionEnd); with Qt's own loop the
    // frames that unwinding passes are Qt's, without GLib's C frames and their dispatch records.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) {
        qputenv("QT_NO_GLIB", "1");
        unsetNoGlib = true;
    }
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (!x11 && !wayland) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return;
    }
    // Qt tries the platforms of the list in turn; the one of the session first, as Qt would.
    QByteArrayList platforms;
    if (wayland && qgetenv("XDG_SESSION_TYPE") == "wayland")
        platforms << "wayland";
    if (x11)
        platforms << "xcb";
    if (wayland && !platforms.contains("wayland"))
        platforms << "wayland";
    platforms << "offscreen";
    qputenv("QT_QPA_PLATFORM", platforms.join(';'));
    offscreenIsFallback = true;
    handlerBeforePlatform = qInstallMessageHandler(quietWhilePickingPlatform);
}

bool Application::requireDisplay()
{
    if (!offscreenIsFallback || QGuiApplication::platformName() != QLatin1String("offscreen"))
        return true;
    const QString line = QCoreApplication::applicationName()
        + QStringLiteral(" needs a display, and the display \"%1\" could not be opened.\n").arg(namedDisplay());
    std::fputs(line.toLocal8Bit().constData(), stderr);
    return false;
}

Application *Application::instance() { return qobject_cast<Application *>(QCoreApplication::instance()); }

} // namespace platform
