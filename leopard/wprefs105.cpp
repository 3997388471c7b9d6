#include "wprefs105.h"

#include "platform/gui/window.h"

wPrefs105 *wPrefs105::instance()
{
    static QPointer<wPrefs105> window;
    if (!window) {
        window = new wPrefs105;
        window->setWindowTitle(QStringLiteral("Tarnivel"));
        platform::announceShown(window, QStringLiteral("wPrefs105"));
    }
    return window;
}
