/*
 * Describes every control of the 10.5 preferences window as ControlSpec rows, in five lists that
 * the window makes in turn: the About panel, the window-level buttons and toolbar, the Settings
 * panel in two parts, and a closing separator. Each panel list starts with its Rectangle. Every
 * other row of that list names the rectangle as its container, either directly or through a group
 * box or placard inside it. Each event entry pairs an event name with the name of the handler that
 * runs for it. Settings code looks controls up by name, so colourChoices must name the radio
 * buttons exactly as the Settings rows do.
 */
#include "wprefs105controls.h"

#include "platform/core/bundle.h"
#include "shell/macpadversionchecksocket.h"
#include "shell/namedpictures.h"
#include "shell/toptoolbar.h"
#include "shell/versionwindow.h"

#include <QUrl>

namespace wprefs105controls {

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// Background of both panel rectangles, which differ only in border colour.
const QColor panelColour(0xE5, 0xE5, 0xE5);
// Every preview canvas is 50 by 50. On the About panel the canvases at x 444, 506 and 568 stand 62
// apart, leaving a 12-pixel gap between them.
const QSize previewSize(50, 50);
// Size of each colour-row radio. Within a row the radios stand 58 pixels apart, from x 251 to 599,
// the same step the Settings canvases take from x 352 on.
const QSize radioSize(20, 20);

// The description on the About panel: paragraphs apart by an empty line, lines ended by CR.
QString descriptionText()
{
    return QStringList{
               u"Tarnivel is a donationware utility for setting Apple's iCal icon to show the current date "
               u"in a choice of colours, whether iCal is open or closed."_s,
               u"Althought OS X 10.5 will now update the dock icon's date automatically, Tarnivel can still "
               u"be used to customize the color."_s,
               u"Your updated iCal icon will not be visible until your system is restarted, or the dock is "
               u"refreshed, so choose your preferred option from the Settings pane."_s,
               u"For more utilites from Kestrivan, visit "_s + QUrl(homePageUrl()).host()
                   + u". If you have any queries, use the contact details below."_s,
               u"To restore iCal's icon to the default icon, click on the restore button which can be found "
               u"in the top right corner under the 'Settings' tab."_s,
           }
        .join(u"\r\r"_s);
}

// The maker's addresses, one line each.
QString contactText() { return QStringList{u"Kestrivan"_s, contactMail(), homePageUrl()}.join(u"\r"_s); }

// Builds a preview canvas at a panel position with the fixed preview size. The picture is given as
// a function that makes it, wrapped by pictureSource, and tab is the canvas's place among its
// panel's controls.
ControlSpec canvas(const QString &name, const QString &panel, QPoint at, PicturePtr (*picture)(), int tab)
{
    return {.kind = ControlKind::Canvas, .name = name, .container = panel, .frame = {at, previewSize},
            .picture = pictureSource(picture), .tab = tab};
}

// The colour rows' radio buttons have no caption and run no code when clicked.
ControlSpec colourRadio(const QString &name, const QString &row, QPoint at, int tab, bool on = false)
{
    // Passing on sets value 1. In each row only the red radio is passed true, so exactly one radio
    // per row starts on.
    return {.kind = ControlKind::RadioButton, .name = name, .container = row, .frame = {at, radioSize},
            .value = on ? 1 : 0, .tab = tab};
}

} // namespace

// List order is the order controls are made, and it need not follow tab order: Canvas22 comes last
// yet takes tab 0. Frames are relative to the panel's top left.
QList<ControlSpec> aboutPanel()
{
    // One name serves both as the rectangle's own name and as the container of every other row, so
    // a rename needs changing only here.
    const QString panel = u"rAbout"_s;
    // The panel rectangle has no container, so it stands at window level. The two
    // registration-named texts hold the contact lines and the CR-separated description, and
    // Canvas22 shows the plain red picture where the other three canvases show open ones.
    return {
        {.kind = ControlKind::Rectangle, .name = panel, .frame = {0, 0, 674, 531}, .tab = 0,
         .fill = panelColour, .border = QColor(0x00, 0x00, 0x00), .borderWidth = 0},
        {.kind = ControlKind::StaticText, .name = u"registrationtext111"_s, .container = panel,
         .frame = {56, 334, 495, 64}, .text = contactText(), .tab = 3, .flags = Bold | MultiLine},
        {.kind = ControlKind::StaticText, .name = u"StaticText12"_s, .container = panel,
         .frame = {118, 66, 300, 20}, .text = u"About Tarnivel"_s, .tab = 4, .flags = Bold},
        {.kind = ControlKind::StaticText, .name = u"StaticText13"_s, .container = panel,
         .frame = {118, 41, 100, 20}, .text = u"v1.0.0"_s, .tab = 5, .flags = SmallFont,
         .events = {{u"Open"_s, u"StaticText13_Open"_s}}},
        {.kind = ControlKind::StaticText, .name = u"registrationtext11"_s, .container = panel,
         .frame = {56, 98, 562, 280}, .text = descriptionText(), .tab = 6, .flags = MultiLine},
        {.kind = ControlKind::PushButton, .name = u"howtobutton1"_s, .container = panel,
         .frame = {56, 403, 100, 20}, .text = u"Donate..."_s, .tab = 7,
         .events = {{u"Action"_s, u"howtobutton1_Action"_s}}},
        canvas(u"Canvas13"_s, panel, {444, 36}, green17open, 8),
        canvas(u"Canvas12"_s, panel, {506, 36}, red17open, 9),
        canvas(u"Canvas23"_s, panel, {568, 36}, blue17open, 10),
        {.kind = ControlKind::PushButton, .name = u"PushButton1"_s, .container = panel,
         .frame = {521, 469, 97, 20}, .text = u"Check Now"_s, .tab = 11,
         .events = {{u"Action"_s, u"PushButton1_Action"_s}}},
        {.kind = ControlKind::CheckBox, .name = u"cAutoversioncheck"_s, .container = panel,
         .frame = {238, 469, 271, 20}, .text = u"Check for new versions automatically"_s, .value = 1, .tab = 12},
        canvas(u"Canvas22"_s, panel, {56, 36}, red17, 0),
    };
}

// Window-level rows with no container and frames in window coordinates: a version checker with no
// frame, the Apply and Close buttons, and the toolbar.
QList<ControlSpec> windowButtons()
{
    // The versionsocket row has no frame or tab. Its create function makes the object for the row,
    // and its Finished event goes to versionsocket_Finished.
    return {
        {.kind = ControlKind::Object, .name = u"versionsocket"_s,
         .events = {{u"Finished"_s, u"versionsocket_Finished"_s}},
         .create = [](Window *window) -> QObject * {
             // The socket is made with the window, and whatever showOffersOf returns is the object
             // that the row stands for.
             return versionwindow::showOffersOf(new MacPADVersionCheckSocket(window));
         }},
        {.kind = ControlKind::PushButton, .name = u"bApplyButton"_s, .frame = {253, 551, 80, 20},
         .text = u"Apply"_s, .tab = 2, .events = {{u"Action"_s, u"bApplyButton_Action"_s}}},
        {.kind = ControlKind::PushButton, .name = u"bCloseButton"_s, .frame = {345, 551, 80, 20},
         .text = u"Close"_s, .tab = 3, .flags = DefaultButton, .events = {{u"Action"_s, u"bCloseButton_Action"_s}}},
        // Stands above the content area, where the window's toolbar goes.
        {.kind = ControlKind::Toolbar, .name = u"TopToolBar1"_s, .frame = {0, -56, 674, 32}, .tab = 4,
         .events = {{u"Action"_s, u"TopToolBar1_Action"_s}},
         .create = [](Window *window) -> QObject * { return new TopToolBar(window); }},
    };
}

// First part of the Settings panel, with two preview rows. The closed-state canvases sit at y 118
// beside StaticText16, with their radio row Placard1 at y 180. The open-state canvases sit at y
// 241 beside StaticText3, and their radio row Placard2 follows in settingsPanelTail.
QList<ControlSpec> settingsPanelHead()
{
    // The rows below use this name as their container, and settingsPanelTail repeats it as a
    // literal, so the two must stay equal.
    const QString panel = u"rSettings"_s;
    // Group box holding the two after-change radio buttons and their small explanatory texts. Tabs
    // inside it count again from 0.
    const QString afterChange = u"GroupBox1"_s;
    // Placard holding the seven closed-colour radios. Their tabs 0 to 6 do not follow their
    // left-to-right order.
    const QString closedRow = u"Placard1"_s;
    // In GroupBox1, cRefreshTheDock starts on and the do-nothing radio starts off. The settings
    // bindings read only cDoNotLoadiCalOrRefreshDock, so any other state is stored as RefreshDock.
    return {
        {.kind = ControlKind::Rectangle, .name = panel, .frame = {0, 0, 674, 531}, .tab = 5,
         .fill = panelColour, .border = QColor(0xC8, 0xC8, 0xC8), .borderWidth = 0},
        {.kind = ControlKind::BevelButton, .name = u"bResetToDefaultsButton"_s, .container = panel,
         .frame = {468, 48, 52, 50}, .picture = pictureSource(icaloriginal), .tab = 0, .flags = NoFocus,
         .events = {{u"Action"_s, u"bResetToDefaultsButton_Action"_s}}},
        {.kind = ControlKind::StaticText, .name = u"StaticText1"_s, .container = panel,
         .frame = {40, 48, 416, 50}, .text = u"Click the button on the right to restore iCal to the default icon"_s,
         .tab = 1},
        {.kind = ControlKind::Separator, .name = u"Separator1"_s, .container = panel,
         .frame = {40, 225, 594, 1}, .tab = 2},
        {.kind = ControlKind::Separator, .name = u"Separator2"_s, .container = panel,
         .frame = {40, 110, 594, 1}, .tab = 3},
        canvas(u"Canvas1"_s, panel, {234, 241}, red17open, 4),
        canvas(u"Canvas2"_s, panel, {294, 241}, green17open, 5),
        canvas(u"Canvas3"_s, panel, {352, 241}, blue17open, 6),
        {.kind = ControlKind::GroupBox, .name = afterChange, .container = panel,
         .frame = {40, 354, 594, 128}, .tab = 7},
        {.kind = ControlKind::RadioButton, .name = u"cDoNotLoadiCalOrRefreshDock"_s, .container = afterChange,
         .frame = {56, 423, 351, 20}, .text = u"Do not open iCal or refresh the dock"_s, .value = 0, .tab = 0},
        {.kind = ControlKind::RadioButton, .name = u"cRefreshTheDock"_s, .container = afterChange,
         .frame = {56, 367, 351, 20}, .text = u"Refresh the dock when updating the icon"_s, .value = 1, .tab = 1},
        {.kind = ControlKind::StaticText, .name = u"StaticText2"_s, .container = afterChange,
         .frame = {78, 445, 470, 20},
         .text = u"The dock icon will not update until the dock or your system is restarted."_s,
         .tab = 2, .flags = SmallFont},
        {.kind = ControlKind::StaticText, .name = u"StaticText15"_s, .container = afterChange,
         .frame = {78, 389, 490, 20},
         .text = u"If required, the dock and related processes will quickly restart, updating the dock icon."_s,
         .tab = 3, .flags = SmallFont},
        canvas(u"Canvas4"_s, panel, {234, 118}, red17open, 8),
        canvas(u"Canvas5"_s, panel, {294, 118}, green17open, 9),
        canvas(u"Canvas6"_s, panel, {352, 118}, blue17open, 10),
        {.kind = ControlKind::StaticText, .name = u"StaticText3"_s, .container = panel,
         .frame = {40, 254, 182, 50}, .text = u"Choose the icon style to be shown when iCal is open."_s,
         .tab = 11, .flags = MultiLine},
        {.kind = ControlKind::StaticText, .name = u"StaticText16"_s, .container = panel,
         .frame = {40, 123, 175, 50}, .text = u"Choose the icon style to be shown when iCal is closed."_s,
         .tab = 12, .flags = MultiLine},
        {.kind = ControlKind::Placard, .name = closedRow, .container = panel,
         .frame = {234, 180, 400, 25}, .tab = 13},
        colourRadio(u"closedgreencheckbox"_s, closedRow, {309, 182}, 0),
        colourRadio(u"closedbluecheckbox"_s, closedRow, {367, 182}, 1),
        colourRadio(u"closedorangecheckbox"_s, closedRow, {425, 182}, 2),
        colourRadio(u"closedpinkcheckbox"_s, closedRow, {483, 182}, 3),
        colourRadio(u"closedpurplecheckbox"_s, closedRow, {541, 182}, 4),
        colourRadio(u"closedredcheckbox"_s, closedRow, {251, 182}, 5, true),
        colourRadio(u"closedblackcheckbox"_s, closedRow, {599, 182}, 6),
        canvas(u"Canvas14"_s, panel, {410, 118}, orange17, 14),
        canvas(u"Canvas15"_s, panel, {468, 118}, pink17, 15),
        canvas(u"Canvas24"_s, panel, {526, 118}, purple17, 16),
        canvas(u"Canvas16"_s, panel, {468, 241}, pink17, 17),
        canvas(u"Canvas17"_s, panel, {526, 241}, purple17, 18),
        canvas(u"Canvas18"_s, panel, {410, 241}, orange17, 19),
        canvas(u"Canvas19"_s, panel, {584, 118}, black17open, 20),
        canvas(u"Canvas25"_s, panel, {584, 241}, black17open, 21),
    };
}

// Second part of the Settings panel: the open-colour radio row under the open-state canvases. It
// continues the panel's tabs at 22, after Canvas25's 21.
QList<ControlSpec> settingsPanelTail()
{
    // Plays the role Placard1 plays for the closed row, 123 pixels lower at y 303.
    const QString openRow = u"Placard2"_s;
    // Each colour's radio here keeps the x of its closed-row radio, so a colour's two radios line
    // up vertically. Only red starts on.
    return {
        {.kind = ControlKind::Placard, .name = openRow, .container = u"rSettings"_s,
         .frame = {234, 303, 400, 25}, .tab = 22},
        colourRadio(u"openbluecheckbox"_s, openRow, {367, 305}, 0),
        colourRadio(u"openorangecheckbox"_s, openRow, {425, 305}, 1),
        colourRadio(u"openpinkcheckbox"_s, openRow, {483, 305}, 2),
        colourRadio(u"openredcheckbox"_s, openRow, {251, 305}, 3, true),
        colourRadio(u"openpurplecheckbox"_s, openRow, {541, 305}, 4),
        colourRadio(u"openblackcheckbox"_s, openRow, {599, 305}, 5),
        colourRadio(u"opengreencheckbox"_s, openRow, {309, 305}, 6),
    };
}

// The last rows made: a 2-pixel separator at window level, spanning the full 674-pixel width at y
// 530.
QList<ControlSpec> windowTail()
{
    return {
        {.kind = ControlKind::Separator, .name = u"Separator3"_s, .frame = {0, 530, 674, 2}, .tab = 4},
    };
}

// The list is built once, on first call, and returned by reference, so callers may keep it. Its
// order, red to black, follows the radios' x positions from 251 to 599 in both rows.
const QList<ColourChoice> &colourChoices()
{
    // Every closedRadio and openRadio must equal, exactly, a name used in settingsPanelHead or
    // settingsPanelTail.
    static const QList<ColourChoice> choices{
        {u"red"_s, u"closedredcheckbox"_s, u"openredcheckbox"_s},
        {u"green"_s, u"closedgreencheckbox"_s, u"opengreencheckbox"_s},
        {u"blue"_s, u"closedbluecheckbox"_s, u"openbluecheckbox"_s},
        {u"orange"_s, u"closedorangecheckbox"_s, u"openorangecheckbox"_s},
        {u"pink"_s, u"closedpinkcheckbox"_s, u"openpinkcheckbox"_s},
        {u"purple"_s, u"closedpurplecheckbox"_s, u"openpurplecheckbox"_s},
        {u"black"_s, u"closedblackcheckbox"_s, u"openblackcheckbox"_s},
    };
    return choices;
}

} // namespace wprefs105controls
