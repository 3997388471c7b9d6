#include "wprefs105.h"

#include "leopard/wprefs105controls.h"

using namespace Qt::StringLiterals;

wPrefs105 *wPrefs105::instance()
{
    static QPointer<wPrefs105> window;
    return implicitInstance(window);
}

platform::WindowSpec wPrefs105::Layout()
{
    return {.title = u"Tarnivel"_s,
            .width = 674,
            .height = 591,
            .placement = 2,
            .frame = 0,
            .resizable = false,
            .closeBox = true,
            .minimizeBox = true,
            .zoomBox = false,
            .visible = true,
            .menuBarVisible = true,
            .backColor = QColor(0xE5, 0xE5, 0xE5)};
}

void wPrefs105::_CreateControls0()
{
    using namespace wprefs105controls;
    addControls(platform::placedAt(aboutPanel(), aboutPanelStart));
    addControls(windowButtons());
    addControls(platform::placedAt(settingsPanelHead(), settingsPanelStart));
}

void wPrefs105::_CreateControls1()
{
    using namespace wprefs105controls;
    addControls(platform::placedAt(settingsPanelTail(), settingsPanelStart));
    addControls(windowTail());
}

void wPrefs105::StaticText13_Open() { setVersionLabel(u"StaticText13"_s); }

void wPrefs105::PushButton1_Action() { checkForUpdatesNow(); }
void wPrefs105::bApplyButton_Action() { mChangeIconPart1(false); }
void wPrefs105::bCloseButton_Action() { close(); }

// Installs nothing until the window runs its icon engine.
void wPrefs105::mChangeIconPart1(bool) {}
