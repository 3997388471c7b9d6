#include "wprefs105.h"

wPrefs105 *wPrefs105::instance()
{
    static QPointer<wPrefs105> window;
    return implicitInstance(window);
}

platform::WindowSpec wPrefs105::Layout()
{
    return {.title = QStringLiteral("Tarnivel"), .width = 616, .height = 600, .placement = 2};
}
