// Waits on a message in a real X server and, while it waits, finds its connection to the display
// broken through Xlib before Qt's own check does, as at a logout when the X server ends during
// Qt's handling of the display's events: Xlib's flush at its end is the first to fail.
//   lostdisplay_probe          (DISPLAY names the server)
// Prints "went on" once the message's wait has returned; the program then ends as a lost display
// ends it.
#include "platform/gui/application.h"
#include "platform/gui/sessionend.h"
#include "platform/gui/widgetui.h"

#include <QThread>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

#include <cstdio>

#include <X11/Xlib.h>
#include <sys/socket.h>
#include <xcb/xcb.h>

int main(int argc, char **argv)
{
    platform::Application::prepareEnvironment();
    platform::Application app(argc, argv);
    auto *x11 = app.nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display())
        return 2;
    const platform::SessionEnd sessionEnd;

    QTimer::singleShot(0, [x11] {
        // Once the message shows; all of it inside one event, so that Qt's event loop does not
        // look at the connection in between.
        QTimer::singleShot(500, [x11] {
            // Xlib finds the loss only when it must ask xcb for the connection's socket: a
            // request of Qt's own (through xcb) since Xlib's last one takes the socket back from
            // it, as Qt's handling of events does. Whether it is Xlib's now depends on what Qt
            // and its plugins did before, so make sure it is not.
            xcb_no_operation(x11->connection());
            xcb_flush(x11->connection());
            ::shutdown(ConnectionNumber(x11->display()), SHUT_RDWR);
            // Xcb's reader thread marks the connection broken as it reads its end.
            for (int tries = 0; tries < 100 && !xcb_connection_has_error(x11->connection()); ++tries)
                QThread::msleep(20);
            XFlush(x11->display());
        });
        platform::WidgetUi().messageBox(QStringLiteral("The probe's message"));
        std::puts("went on");
        std::fflush(stdout);
    });
    return app.exec();
}
