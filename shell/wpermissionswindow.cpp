/*
 * Explains why an administrator's name and password are about to be asked for, and lets the user
 * turn that explanation off. The Okay button's Action event reaches PushButton1_Action through the
 * slot's name, which copies a ticked box into appFlags() and closes the window.
 */
#include "wpermissionswindow.h"

#include "shell/appflags.h"
#include "shell/namedpictures.h"

using namespace platform;

wPermissionsWindow *wPermissionsWindow::instance()
{
    // The QPointer clears itself when the window is destroyed, so after a close the next call is
    // not handed a dead window.
    static QPointer<wPermissionsWindow> window;
    return implicitInstance(window);
}

WindowSpec wPermissionsWindow::Layout()
{
    return {.title = QStringLiteral("Tarnivel"), .width = 300, .height = 234, .placement = 2, .frame = 1,
            .resizable = false, .closeBox = true, .minimizeBox = true, .zoomBox = false};
}

void wPermissionsWindow::_CreateControls0()
{
    // The canvas sits one pixel inside Rectangle1 (14 = 13+1, 48 = 50-2), so the rectangle's
    // 1-pixel border stays visible around the picture; tab order puts the check box (0) before
    // Okay (1).
    addControls({
        {.kind = ControlKind::Rectangle, .name = QStringLiteral("Rectangle1"), .frame = {13, 13, 50, 50},
         .fill = QColor(0xFF, 0xFF, 0xFF), .border = QColor(0x4D, 0x4D, 0x4D), .borderWidth = 1},
        {.kind = ControlKind::Canvas, .name = QStringLiteral("Canvas1"), .container = QStringLiteral("Rectangle1"),
         .frame = {14, 14, 48, 48}, .picture = pictureSource(green17)},
        {.kind = ControlKind::StaticText, .name = QStringLiteral("StaticText1"), .frame = {74, 13, 206, 68},
         .text = QStringLiteral("Tarnivel requires appropriate permissions to modify the iCal icon files."),
         .flags = Bold | MultiLine},
        {.kind = ControlKind::CheckBox, .name = QStringLiteral("cDoNotShowCheckbox"), .frame = {14, 152, 266, 20},
         .text = QStringLiteral("Do note show this message in future"), .value = 0, .tab = 0},
        {.kind = ControlKind::StaticText, .name = QStringLiteral("StaticText2"), .frame = {14, 69, 272, 89},
         .text = QStringLiteral("As you are not currently logged in as a user with sufficient permissions, you will "
                                "now be asked to enter an administrator username and password."),
         .flags = MultiLine},
        {.kind = ControlKind::Separator, .name = QStringLiteral("Separator1"), .frame = {14, 142, 272, 5}},
        {.kind = ControlKind::PushButton, .name = QStringLiteral("PushButton1"), .frame = {110, 194, 80, 20},
         .text = QStringLiteral("Okay"), .tab = 1, .flags = DefaultButton,
         .events = {{QStringLiteral("Action"), QStringLiteral("PushButton1_Action")}}},
        {.kind = ControlKind::Separator, .name = QStringLiteral("Separator2"), .frame = {14, 176, 272, 5}},
    });
}

void wPermissionsWindow::PushButton1_Action()
{
    // Only a ticked box changes the flag, and only to true: leaving it unticked never brings a
    // hidden window back.
    if (value(QStringLiteral("cDoNotShowCheckbox")))
        appFlags().pHidePermissionsWindow = true;
    close();
}
