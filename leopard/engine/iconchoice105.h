#pragma once

#include "engine/enginescripts.h"
#include "engine/iconchoice.h"
#include "engine/iconinstall.h"

#include <QString>
#include <QStringList>

#include <functional>

// Which icons the 10.5 window installs, and the whole of one Apply or restore. On 10.5 iCal draws
// the date itself, so there are only blank icons: no day, no fixed day, no schedule.
namespace leopard {

// The seven colours, in the order the window's rows show them; "red" comes first and is also the
// colour of a row in which no other is chosen.
const QStringList &colourNames();

// The two colour rows; the radio button of a colour is the row's prefix + colour + "checkbox"
// ("closedpinkcheckbox", "openblackcheckbox").
enum class ColourRow { Closed, Open };
QString colourRadioName(ColourRow row, const QString &colour);

// A row's colour from its radio buttons: the first of green, blue, orange, pink, purple and black
// that is on; "red" when none of them is (the red radio button itself is never read, so a row
// with no button on at all is red too).
QString colourOfRow(ColourRow row, const std::function<bool(const QString &radioName)> &radioIsOn);

// Apply: the icon folder's colour + "blank.icns" for each row (named whether or not they exist).
tiger::IconPair chooseIcons105(const QString &iconFolder, const QString &closedColour, const QString &openColour);
// Restore: the icon folder's "OriginalBlank.icns" for both.
tiger::IconPair restoreIcons105(const QString &iconFolder);

// What the window hands over for one Apply or restore.
struct ChangeRequest {
    bool reset = false; // true: restore iCal's own icons
    QString closedColour = QStringLiteral("red");
    QString openColour = QStringLiteral("red");
    bool doNotLoadiCalOrRefreshDock = false; // "Do not open iCal or refresh the dock"
    QString iconFolder;                      // the settings application's Contents/Resources
};

// The window's own routines that one change runs.
struct WindowRoutines {
    // The choose-iCal dialog on the window's iCalLocation (tiger::chooseNewiCalLocation).
    std::function<void()> mChooseNewiCalLocation;
    // The removal of an older version's LaunchAgent, run on every Apply and restore.
    std::function<void()> mRemoveMidnightScript;
};

// mChangeIconPart1: resolves iCal (tiger::resolveiCalLocation on the window's two properties,
// asking through mChooseNewiCalLocation only when neither the stored location nor the
// Applications folder holds iCal), runs mRemoveMidnightScript, picks the blank icons (or the
// restore icons) and installs them with mChangeIcon. Returns the message the window shows; empty
// when there is none.
QString mChangeIconPart1(const ChangeRequest &request, QString &iCalLocation, QString &destinationLocation,
                         const WindowRoutines &routines, const tiger::InstallHooks &hooks,
                         const tiger::EngineScripts &scripts = tiger::EngineScripts::wrappers());

} // namespace leopard
