#pragma once

#include "platform/gui/window.h"

#include <QList>
#include <QPoint>

// The fixed layout of wPrefs104: its 60 controls as rows of data, in the order they are made.
// A panel's rows give each control where it stands while its panel is shown (panel at the top
// left); the window makes them where the panel starts, out of view, with platform::placedAt.
namespace wprefs104controls {

// Where the panels stand when the window is made: below the 600-pixel content area.
inline constexpr QPoint aboutPanelStart{0, 613};
inline constexpr QPoint settingsPanelStart{622, 613};

// Window level: versionsocket, PushButton1, PushButton3, TopToolBar1, rAbout, rSettings.
QList<platform::ControlSpec> windowHead();
// The About panel's controls (container rAbout).
QList<platform::ControlSpec> aboutPanel();
// The Settings panel from tOpenTarnivelAtMidnight up to StaticText17.
QList<platform::ControlSpec> settingsPanelHead();
// The rest of the Settings panel: Placard2 with the six closed-style radios, cSetDate, pDatePopup.
QList<platform::ControlSpec> settingsPanelTail();
// Window level, made last: Separator3.
QList<platform::ControlSpec> windowTail();

} // namespace wprefs104controls
