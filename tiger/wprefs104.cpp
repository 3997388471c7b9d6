#include "wprefs104.h"

wPrefs104 *wPrefs104::instance()
{
    static QPointer<wPrefs104> window;
    return implicitInstance(window);
}

platform::WindowSpec wPrefs104::Layout()
{
    return {.title = QStringLiteral("Tarnivel"), .width = 616, .height = 600, .placement = 2};
}
