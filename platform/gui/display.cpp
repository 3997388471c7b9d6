/*
 * Asks xcb whether the X11 connection that Qt holds has failed.
 */
#include "display.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

namespace platform {

bool displayConnectionLost()
{
    // With no application, or on any platform but X11, there is nothing to ask, so the answer is
    // false.
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 && x11->connection() && xcb_connection_has_error(x11->connection()) != 0;
}

} // namespace platform
