/*
 * Builds the welcome window from a fixed layout and control list and handles its buttons and its
 * close. Donate opens the donation page then closes, Close only closes, and Event_Close records a
 * ticked reminder box in the shared flags.
 */
#include "startwin.h"

#include "platform/core/bundle.h"
#include "platform/core/ui.h"
#include "shell/appflags.h"
#include "shell/namedpictures.h"

using namespace platform;

startwin *startwin::instance()
{
    // The QPointer clears when the window is destroyed, so a later call gets a new one.
    static QPointer<startwin> window;
    return implicitInstance(window);
}

WindowSpec startwin::Layout()
{
    return {.title = QStringLiteral("Welcome to Tarnivel"), .width = 401, .height = 205, .placement = 2,
            .frame = 1, .resizable = false, .closeBox = true, .minimizeBox = false, .zoomBox = false};
}

void startwin::_CreateControls0()
{
    // Tab order runs Donate, Close, then the check box; the canvas takes its picture from icon32
    // in the named pictures, and the two carriage returns in the text leave an empty line.
    addControls({
        {.kind = ControlKind::StaticText, .name = QStringLiteral("s"), .frame = {58, 17, 333, 103},
         .text = QStringLiteral("Tarnivel is a donationware application for OS X. Please consider donating to help "
                                "towards development costs and ensure future support.\r\r"
                                "Thank you to those who have donated in the past."),
         .flags = MultiLine, .fontSize = 12},
        {.kind = ControlKind::PushButton, .name = QStringLiteral("b"), .frame = {94, 164, 100, 21},
         .text = QStringLiteral("Donate..."), .tab = 0,
         .events = {{QStringLiteral("Action"), QStringLiteral("b_Action")}}},
        {.kind = ControlKind::PushButton, .name = QStringLiteral("b3"), .frame = {206, 164, 100, 21},
         .text = QStringLiteral("Close"), .tab = 1, .flags = DefaultButton | CancelButton,
         .events = {{QStringLiteral("Action"), QStringLiteral("b3_Action")}}},
        {.kind = ControlKind::Canvas, .name = QStringLiteral("Canvas1"), .frame = {14, 14, 32, 32},
         .picture = pictureSource(icon32)},
        {.kind = ControlKind::Separator, .name = QStringLiteral("Separator1"), .frame = {0, 113, 401, 1}},
        {.kind = ControlKind::Separator, .name = QStringLiteral("Separator2"), .frame = {0, 151, 401, 1}},
        {.kind = ControlKind::CheckBox, .name = QStringLiteral("cDoNotShowReminder"), .frame = {52, 123, 329, 20},
         .text = QStringLiteral("Do not show reminder again for this version"), .value = 0, .tab = 2},
    });
}

void startwin::b_Action()
{
    ui().openUrl(donationPageUrl());
    close();
}

void startwin::b3_Action() { close(); }

void startwin::Event_Close()
{
    // Only sets the flag: an unticked box leaves an earlier true alone.
    if (value(QStringLiteral("cDoNotShowReminder")))
        appFlags().pDoNotShowReminder = true;
}
