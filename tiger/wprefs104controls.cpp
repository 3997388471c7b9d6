/*
 * Describes the settings window's controls as data for the window to build. Each function returns
 * its rows in the order the controls are created. A row names the control's kind, its parent
 * (.container), its frame, text, picture, starting value, tab order and flags, and lists (event
 * name, handler slot name) pairs that hook its events to wPrefs104's slots. Rows inside a
 * container number their tabs from 0 again, and .container must match the .name of a row made
 * earlier. The two Settings lists share one tab sequence: the tail goes on from 24, where the head
 * stops at 23.
 */
#include "wprefs104controls.h"

#include "platform/core/bundle.h"
#include "shell/macpadversionchecksocket.h"
#include "shell/namedpictures.h"
#include "shell/toptoolbar.h"
#include "shell/versionwindow.h"
#include "settingswindow/settingswindow.h"

namespace wprefs104controls {

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// Used as both fill and border of the two panel rectangles, so with borderWidth 0 no edge line
// shows around a panel.
const QColor panelColour(0xF0, 0xF0, 0xF0);

// The description on the About panel: paragraphs apart by an empty line, lines ended by CR.
QString descriptionText()
{
    // The four paragraphs are joined with two CRs, which gives "para\r\rpara…" with one empty line
    // between paragraphs and none after the last.
    return QStringList{
               u"Tarnivel is a donationware utility for setting Apple's iCal icon to show the current date "
               u"in a choice of colours, whether iCal is open or closed."_s,
               u"To set iCal's icons, simply choose your preferred color from the 'Settings' tab and press apply."_s,
               u"Your updated iCal icon will not be visible until iCal is opened, your system is restarted, "
               u"or the dock is refreshed. This refresh can be performed immediately by checking the relevant "
               u"option before pressing apply."_s,
               u"To restore iCal's icon to the default icon, click on the restore button, which can be found "
               u"under the 'Settings' tab. Remember to also uncheck any options to open iCal at login or daily, "
               u"before pressing close."_s,
           }
        .join(u"\r\r"_s);
}

// The tip and the maker's addresses, one line each.
QString tipAndContactText()
{
    // The single-space entry is a line that looks blank between the tip and the maker's name; the
    // name, mail and home page then take one CR-ended line each.
    return QStringList{
               u"Top Tip: To ensure that Tarnivel's icon is correctly set at all times, select the 'Update the "
               u"iCal icon at login' and 'Update the iCal icon daily' options from the Settings area."_s,
               u" "_s,
               u"Kestrivan"_s,
               contactMail(),
               homePageUrl(),
           }
        .join(u"\r"_s);
}

} // namespace

// The window-level controls, made before either panel, so the rAbout and rSettings rectangles
// exist when the panel rows name them as containers.
QList<ControlSpec> windowHead()
{
    // versionsocket has no frame or text. Its row exists only to create the object and hook its
    // Finished event to versionsocket_Finished.
    return {
        {.kind = ControlKind::Object, .name = u"versionsocket"_s,
         .events = {{u"Finished"_s, u"versionsocket_Finished"_s}},
         .create = [](Window *window) -> QObject * {
             // The object the window keeps under this row's name is whatever
             // versionwindow::showOffersOf returns for the new socket, which is given the window.
             return versionwindow::showOffersOf(new MacPADVersionCheckSocket(window));
         }},
        {.kind = ControlKind::PushButton, .name = u"PushButton1"_s, .frame = {312, 566, 80, 20},
         .text = u"Close"_s, .tab = 1, .flags = DefaultButton,
         .events = {{u"Action"_s, u"PushButton1_Action"_s}}},
        {.kind = ControlKind::PushButton, .name = u"PushButton3"_s, .frame = {224, 566, 80, 20},
         .text = u"Apply"_s, .tab = 2,
         .events = {{u"Action"_s, u"PushButton3_Action"_s}}},
        // Stands above the content area, where the window's toolbar goes.
        {.kind = ControlKind::Toolbar, .name = u"TopToolBar1"_s, .frame = {0, -56, 616, 32}, .tab = 3,
         .events = {{u"Action"_s, u"TopToolBar1_Action"_s}},
         .create = [](Window *window) -> QObject * { return new TopToolBar(window); }},
        {.kind = ControlKind::Rectangle, .name = u"rAbout"_s,
         .frame = {aboutPanelStart.x(), aboutPanelStart.y(), 616, 560}, .tab = 4,
         .fill = panelColour, .border = panelColour, .borderWidth = 0},
        {.kind = ControlKind::Rectangle, .name = u"rSettings"_s,
         .frame = {settingsPanelStart.x(), settingsPanelStart.y(), 616, 560}, .tab = 5,
         .fill = panelColour, .border = panelColour, .borderWidth = 0},
    };
}

// The About panel: a row of icon previews at the top, the title, version and description, the tip
// and contact block, Donate, and the update-check controls along the bottom at y 506.
QList<ControlSpec> aboutPanel()
{
    // Must equal the name of the rAbout rectangle in windowHead, or these rows have no container.
    const QString panel = u"rAbout"_s;
    // Tabs run 0 to 10 in list order, which is not screen order: Check Now is tab 0 but stands at
    // the bottom right.
    return {
        {.kind = ControlKind::PushButton, .name = u"PushButton4"_s, .container = panel,
         .frame = {461, 506, 97, 20}, .text = u"Check Now"_s, .tab = 0,
         .events = {{u"Action"_s, u"PushButton4_Action"_s}}},
        {.kind = ControlKind::CheckBox, .name = u"cAutoversioncheck"_s, .container = panel,
         .frame = {182, 506, 271, 20}, .text = u"Check for new versions automatically"_s, .value = 1, .tab = 1},
        {.kind = ControlKind::StaticText, .name = u"registrationtext111"_s, .container = panel,
         .frame = {70, 337, 480, 127}, .text = tipAndContactText(), .tab = 2, .flags = Bold | MultiLine},
        {.kind = ControlKind::Canvas, .name = u"Canvas14"_s, .container = panel,
         .frame = {70, 44, 50, 50}, .picture = pictureSource(red17), .tab = 3},
        {.kind = ControlKind::StaticText, .name = u"StaticText15"_s, .container = panel,
         .frame = {132, 74, 300, 20}, .text = u"About Tarnivel"_s, .tab = 4, .flags = Bold},
        {.kind = ControlKind::StaticText, .name = u"registrationtext11"_s, .container = panel,
         .frame = {70, 101, 480, 280}, .text = descriptionText(), .tab = 5, .flags = MultiLine},
        {.kind = ControlKind::StaticText, .name = u"StaticText1"_s, .container = panel,
         .frame = {132, 49, 100, 20}, .text = u"v1.0.0"_s, .tab = 6, .flags = SmallFont,
         .events = {{u"Open"_s, u"StaticText1_Open"_s}}},
        {.kind = ControlKind::PushButton, .name = u"howtobutton1"_s, .container = panel,
         .frame = {70, 466, 100, 20}, .text = u"Donate..."_s, .tab = 7,
         .events = {{u"Action"_s, u"howtobutton1_Action"_s}}},
        {.kind = ControlKind::Canvas, .name = u"Canvas13"_s, .container = panel,
         .frame = {376, 44, 50, 50}, .picture = pictureSource(green17open), .tab = 8},
        {.kind = ControlKind::Canvas, .name = u"Canvas12"_s, .container = panel,
         .frame = {438, 44, 50, 50}, .picture = pictureSource(red17open), .tab = 9},
        {.kind = ControlKind::Canvas, .name = u"Canvas11"_s, .container = panel,
         .frame = {500, 44, 50, 50}, .picture = pictureSource(blue17open), .tab = 10},
    };
}

// The first part of the Settings panel: the restore button, the closed- and open-style previews,
// the open-style radio row, the after-change group and the daily-schedule row.
QList<ControlSpec> settingsPanelHead()
{
    // Must equal the name of the rSettings rectangle in windowHead.
    const QString panel = u"rSettings"_s;
    // The placard that holds the three open-style radio buttons. It spans x 401 to 567 (401 +
    // 166), the width of the three previews above it.
    const QString openRow = u"Placard1"_s;
    // The group box that holds the three after-change radio buttons and their notes. afterChange()
    // and loadOrRefresh read those buttons.
    const QString afterChange = u"GroupBox1"_s;
    // Each radio button stands 15 pixels right of the preview it chooses, which centres a 20-pixel
    // button under a 50-pixel canvas: Canvas3 at x 401 gives openredcheckbox at 416. On screen the
    // open row reads red, green, blue, although its list and tab order is green, red, blue. In the
    // group, each note stands 22 pixels below its radio and 22 to the right (47 → 69).
    // cRefreshTheDock is the one radio on at start, and applyLoadOrRefresh also falls back to it.
    // The two time fields hold at most two digits, so values up to 99 pass the mask;
    // checkTimeRange and tidyTimeFields keep them to hours and minutes. tOpenTarnivelAtMidnight's
    // text is replaced by updateDailyOptionAvailability when the daily option cannot be offered.
    return {
        {.kind = ControlKind::StaticText, .name = u"tOpenTarnivelAtMidnight"_s, .container = panel,
         .frame = {68, 531, 518, 20},
         .text = u"The icon will not update if your computer is turned off or in Sleep mode at the scheduled time."_s,
         .tab = 0, .flags = SmallFont | MultiLine},
        {.kind = ControlKind::BevelButton, .name = u"bResetToDefaultsButton"_s, .container = panel,
         .frame = {515, 9, 52, 50}, .picture = pictureSource(icaloriginal), .tab = 1, .flags = NoFocus,
         .events = {{u"Action"_s, u"bResetToDefaultsButton_Action"_s}}},
        {.kind = ControlKind::StaticText, .name = u"StaticText2"_s, .container = panel,
         .frame = {31, 9, 478, 50}, .text = u"Click the button on the right to restore iCal to the default icon"_s,
         .tab = 2},
        {.kind = ControlKind::Separator, .name = u"Separator1"_s, .container = panel,
         .frame = {31, 170, 536, 1}, .tab = 3},
        {.kind = ControlKind::Separator, .name = u"Separator2"_s, .container = panel,
         .frame = {31, 71, 536, 1}, .tab = 4},
        {.kind = ControlKind::Canvas, .name = u"Canvas1"_s, .container = panel,
         .frame = {285, 79, 50, 50}, .picture = pictureSource(green17), .tab = 5},
        {.kind = ControlKind::Canvas, .name = u"Canvas2"_s, .container = panel,
         .frame = {343, 79, 50, 50}, .picture = pictureSource(blue17), .tab = 6},
        {.kind = ControlKind::Canvas, .name = u"Canvas3"_s, .container = panel,
         .frame = {401, 179, 50, 50}, .picture = pictureSource(red17open), .tab = 7},
        {.kind = ControlKind::Canvas, .name = u"Canvas4"_s, .container = panel,
         .frame = {459, 179, 50, 50}, .picture = pictureSource(green17open), .tab = 8},
        {.kind = ControlKind::Canvas, .name = u"Canvas5"_s, .container = panel,
         .frame = {517, 179, 50, 50}, .picture = pictureSource(blue17open), .tab = 9},
        {.kind = ControlKind::Placard, .name = openRow, .container = panel,
         .frame = {401, 233, 166, 25}, .tab = 10},
        {.kind = ControlKind::RadioButton, .name = u"opengreencheckbox"_s, .container = openRow,
         .frame = {474, 235, 20, 20}, .tab = 0,
         .events = {{u"Action"_s, u"opengreencheckbox_Action"_s}}},
        {.kind = ControlKind::RadioButton, .name = u"openredcheckbox"_s, .container = openRow,
         .frame = {416, 235, 20, 20}, .tab = 1,
         .events = {{u"Action"_s, u"openredcheckbox_Action"_s}}},
        {.kind = ControlKind::RadioButton, .name = u"openbluecheckbox"_s, .container = openRow,
         .frame = {532, 235, 20, 20}, .tab = 2,
         .events = {{u"Action"_s, u"openbluecheckbox_Action"_s}}},
        {.kind = ControlKind::CheckBox, .name = u"cAddToLoginItems"_s, .container = panel,
         .frame = {47, 476, 230, 20}, .text = u"Update the iCal icon at login"_s, .value = 1, .tab = 11},
        {.kind = ControlKind::GroupBox, .name = afterChange, .container = panel,
         .frame = {31, 275, 536, 160}, .tab = 12},
        {.kind = ControlKind::RadioButton, .name = u"cDoNotLoadiCalOrRefreshDock"_s, .container = afterChange,
         .frame = {47, 384, 351, 20}, .text = u"Do not open iCal or refresh the dock"_s, .tab = 0},
        {.kind = ControlKind::RadioButton, .name = u"cRefreshTheDock"_s, .container = afterChange,
         .frame = {47, 288, 351, 20}, .text = u"Refresh the dock when updating the icon"_s, .value = 1, .tab = 1},
        {.kind = ControlKind::StaticText, .name = u"StaticText3"_s, .container = afterChange,
         .frame = {69, 406, 470, 20},
         .text = u"The dock icon will not update until iCal is launched, or your system is restarted."_s,
         .tab = 2, .flags = SmallFont},
        {.kind = ControlKind::StaticText, .name = u"StaticText4"_s, .container = afterChange,
         .frame = {69, 358, 470, 20},
         .text = u"If required, and if not already open, iCal will launch, updating the icon."_s,
         .tab = 3, .flags = SmallFont},
        {.kind = ControlKind::RadioButton, .name = u"cKeepiCalOpenCheckbox"_s, .container = afterChange,
         .frame = {47, 336, 351, 20}, .text = u"Launch iCal when updating the icon"_s, .tab = 4},
        {.kind = ControlKind::StaticText, .name = u"StaticText5"_s, .container = afterChange,
         .frame = {69, 310, 490, 20},
         .text = u"If required, the dock and related processes will quickly restart, updating the dock icon."_s,
         .tab = 5, .flags = SmallFont},
        {.kind = ControlKind::Canvas, .name = u"Canvas6"_s, .container = panel,
         .frame = {401, 79, 50, 50}, .picture = pictureSource(blankred), .tab = 13},
        {.kind = ControlKind::Canvas, .name = u"Canvas7"_s, .container = panel,
         .frame = {459, 79, 50, 50}, .picture = pictureSource(blankgreen), .tab = 14},
        {.kind = ControlKind::Canvas, .name = u"Canvas15"_s, .container = panel,
         .frame = {517, 79, 50, 50}, .picture = pictureSource(blankblue), .tab = 15},
        {.kind = ControlKind::Canvas, .name = u"Canvas16"_s, .container = panel,
         .frame = {227, 79, 50, 50}, .picture = pictureSource(red17), .tab = 16},
        {.kind = ControlKind::StaticText, .name = u"StaticText6"_s, .container = panel,
         .frame = {31, 191, 359, 50}, .text = u"Choose the icon style to be shown when iCal is open."_s,
         .tab = 17, .flags = MultiLine},
        {.kind = ControlKind::StaticText, .name = u"StaticText7"_s, .container = panel,
         .frame = {31, 84, 188, 50}, .text = u"Choose the icon style to be shown when iCal is closed."_s,
         .tab = 18, .flags = MultiLine},
        {.kind = ControlKind::CheckBox, .name = u"cOpenTarnivelAtSetTime"_s, .container = panel,
         .frame = {47, 508, 207, 20}, .text = u"Update the iCal icon daily at"_s, .value = 1, .tab = 19,
         .events = {{u"Action"_s, u"cOpenTarnivelAtSetTime_Action"_s}}},
        {.kind = ControlKind::TextField, .name = u"eHoursField"_s, .container = panel,
         .frame = {250, 507, 30, 22}, .text = u"00"_s, .tab = 20, .maxLength = 2, .digitsOnly = u"##"_s,
         .events = {{u"LostFocus"_s, u"eHoursField_LostFocus"_s}, {u"TextChange"_s, u"eHoursField_TextChange"_s}}},
        {.kind = ControlKind::TextField, .name = u"eMinutesField"_s, .container = panel,
         .frame = {289, 507, 30, 22}, .text = u"00"_s, .tab = 21, .maxLength = 2, .digitsOnly = u"##"_s,
         .events = {{u"LostFocus"_s, u"eMinutesField_LostFocus"_s}, {u"TextChange"_s, u"eMinutesField_TextChange"_s}}},
        {.kind = ControlKind::StaticText, .name = u"StaticText8"_s, .container = panel,
         .frame = {327, 510, 52, 20}, .text = u"(HH:MM)"_s, .tab = 22, .flags = SmallFont},
        {.kind = ControlKind::StaticText, .name = u"StaticText17"_s, .container = panel,
         .frame = {281, 506, 10, 25}, .text = u":"_s, .tab = 23},
    };
}

// The closed-style radio row and the fixed-day controls, made after the head so that Placard2 goes
// on in the same tab sequence.
QList<ControlSpec> settingsPanelTail()
{
    // The same container name as in settingsPanelHead.
    const QString panel = u"rSettings"_s;
    // The placard for the six closed-style radio buttons. It spans x 227 to 567 (227 + 340), under
    // Canvas16 through Canvas15.
    const QString closedRow = u"Placard2"_s;
    // As in the open row, each radio stands at its preview's x plus 15 (Canvas16 at 227 gives
    // closedredcheckbox at 242). The on-screen order is red, green, blue, then the three blank
    // styles, while the tab order starts with green. pDatePopup starts disabled and this table
    // gives it no rows; applyFixedDay picks a row only when count() shows it exists.
    return {
        {.kind = ControlKind::Placard, .name = closedRow, .container = panel,
         .frame = {227, 133, 340, 25}, .tab = 24},
        {.kind = ControlKind::RadioButton, .name = u"closedgreencheckbox"_s, .container = closedRow,
         .frame = {300, 135, 20, 20}, .tab = 0,
         .events = {{u"Action"_s, u"closedgreencheckbox_Action"_s}}},
        {.kind = ControlKind::RadioButton, .name = u"closedbluecheckbox"_s, .container = closedRow,
         .frame = {358, 135, 20, 20}, .tab = 1,
         .events = {{u"Action"_s, u"closedbluecheckbox_Action"_s}}},
        {.kind = ControlKind::RadioButton, .name = u"closedredblankcheckbox"_s, .container = closedRow,
         .frame = {416, 135, 20, 20}, .tab = 2,
         .events = {{u"Action"_s, u"closedredblankcheckbox_Action"_s}}},
        {.kind = ControlKind::RadioButton, .name = u"closedgreenblankcheckbox"_s, .container = closedRow,
         .frame = {474, 135, 20, 20}, .tab = 3,
         .events = {{u"Action"_s, u"closedgreenblankcheckbox_Action"_s}}},
        {.kind = ControlKind::RadioButton, .name = u"closedredcheckbox"_s, .container = closedRow,
         .frame = {242, 135, 20, 20}, .tab = 4,
         .events = {{u"Action"_s, u"closedredcheckbox_Action"_s}}},
        {.kind = ControlKind::RadioButton, .name = u"closedblueblankcheckbox"_s, .container = closedRow,
         .frame = {532, 135, 20, 20}, .tab = 5,
         .events = {{u"Action"_s, u"closedblueblankcheckbox_Action"_s}}},
        {.kind = ControlKind::CheckBox, .name = u"cSetDate"_s, .container = panel,
         .frame = {47, 444, 319, 20}, .text = u"When closed, keep the iCal icon on a set date:"_s, .tab = 25,
         .events = {{u"Action"_s, u"cSetDate_Action"_s}}},
        {.kind = ControlKind::PopupMenu, .name = u"pDatePopup"_s, .container = panel,
         .frame = {372, 443, 75, 20}, .value = 0, .tab = 26, .flags = Disabled,
         .events = {{u"Open"_s, u"pDatePopup_Open"_s}, {u"Change"_s, u"pDatePopup_Change"_s}}},
    };
}

// The one window-level control made after both panels.
QList<ControlSpec> windowTail()
{
    // Stands at y 553, 13 pixels above the Close and Apply buttons at 566, and is 620 wide, a
    // little wider than the 616-pixel panels.
    return {
        {.kind = ControlKind::Separator, .name = u"Separator3"_s, .frame = {0, 553, 620, 1}, .tab = 3},
    };
}

} // namespace wprefs104controls
