#include "wprefs104.h"

#include "platform/gui/window.h"

wPrefs104 *wPrefs104::instance()
{
    static QPointer<wPrefs104> window;
    if (!window) {
        window = new wPrefs104;
        window->setWindowTitle(QStringLiteral("Tarnivel"));
        platform::announceShown(window, QStringLiteral("wPrefs104"));
    }
    return window;
}
