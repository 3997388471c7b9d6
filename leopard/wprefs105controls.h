#pragma once

#include "platform/gui/window.h"

#include <QList>
#include <QPoint>
#include <QString>

// The fixed layout of wPrefs105: its 59 controls as rows of data, in the order they are made.
// A panel's rows, the panel itself first, give each control where it stands while its panel is
// shown (panel at the top left); the window makes them where the panel starts, out of view,
// with platform::placedAt.
namespace wprefs105controls {

// Where the panels stand when the window is made: the About panel below the 591-pixel content
// area, the Settings panel right of the 674-pixel one.
inline constexpr QPoint aboutPanelStart{0, 615};
inline constexpr QPoint settingsPanelStart{688, 76};

// rAbout and its controls.
QList<platform::ControlSpec> aboutPanel();
// Window level, between the panels: versionsocket, bApplyButton, bCloseButton, TopToolBar1.
QList<platform::ControlSpec> windowButtons();
// rSettings and its controls from bResetToDefaultsButton up to Canvas25.
QList<platform::ControlSpec> settingsPanelHead();
// The rest of the Settings panel: Placard2 with the seven open-colour radio buttons.
QList<platform::ControlSpec> settingsPanelTail();
// Window level, made last: Separator3.
QList<platform::ControlSpec> windowTail();

// The seven icon colours, each with its radio button in the closed row (Placard1) and in the
// open row (Placard2), in the order the rows show them from left to right.
struct ColourChoice {
    QString colour;
    QString closedRadio;
    QString openRadio;
};
const QList<ColourChoice> &colourChoices();

} // namespace wprefs105controls
