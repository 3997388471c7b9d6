#include "application.h"

#include "platform/core/ui.h"
#include "platform/gui/widgetui.h"

#include <QMetaObject>

namespace platform {

namespace {
WidgetUi *widgetUi = nullptr;
}

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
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

bool Application::hasDisplay()
{
    const QString platform = QGuiApplication::platformName();
    if (!platform.isEmpty())
        return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void Application::prepareEnvironment()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

Application *Application::instance() { return qobject_cast<Application *>(QCoreApplication::instance()); }

} // namespace platform
