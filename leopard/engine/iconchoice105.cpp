/*
 * Turns the 10.5 window's radio choices into icon paths and runs one Apply or restore. colourOfRow
 * reads a row's colour, and chooseIcons105 or restoreIcons105 names the files. mChangeIconPart1
 * then resolves iCal, removes the old agent and hands the pair to the 10.5 mChangeIcon.
 */
#include "iconchoice105.h"

#include "engine/icallocation.h"
#include "leopard/engine/iconinstall105.h"
#include "platform/core/folders.h"

namespace leopard {

using platform::child;

const QStringList &colourNames()
{
    // A static local, so every caller gets the same list, built on first use. Index 0 must stay
    // red because colourOfRow returns it as the fallback.
    static const QStringList names = {QStringLiteral("red"),  QStringLiteral("green"),  QStringLiteral("blue"),
                                      QStringLiteral("orange"), QStringLiteral("pink"), QStringLiteral("purple"),
                                      QStringLiteral("black")};
    return names;
}

QString colourRadioName(ColourRow row, const QString &colour)
{
    return (row == ColourRow::Closed ? QStringLiteral("closed") : QStringLiteral("open")) + colour
        + QStringLiteral("checkbox");
}

QString colourOfRow(ColourRow row, const std::function<bool(const QString &radioName)> &radioIsOn)
{
    const QStringList &colours = colourNames();
    // Starts at 1 to skip red. With openpink and openblack both on, pink is returned because it
    // comes earlier in the list.
    for (qsizetype i = 1; i < colours.size(); ++i) {
        if (radioIsOn(colourRadioName(row, colours[i])))
            return colours[i];
    }
    return colours.first();
}

tiger::IconPair chooseIcons105(const QString &iconFolder, const QString &closedColour, const QString &openColour)
{
    return {child(iconFolder, tiger::blankIconName(closedColour)), child(iconFolder, tiger::blankIconName(openColour))};
}

tiger::IconPair restoreIcons105(const QString &iconFolder)
{
    const QString originalBlank = child(iconFolder, QStringLiteral("OriginalBlank.icns"));
    return {originalBlank, originalBlank};
}

QString mChangeIconPart1(const ChangeRequest &request, QString &iCalLocation, QString &destinationLocation,
                         const WindowRoutines &routines, const tiger::InstallHooks &hooks,
                         const tiger::EngineScripts &scripts)
{
    // Both strings are passed by reference, so whatever the resolution leaves in them stays in the
    // window's properties even when a guard later refuses.
    tiger::resolveiCalLocation(iCalLocation, destinationLocation, routines.mChooseNewiCalLocation);
    // When no removal routine is given, this step is skipped.
    if (routines.mRemoveMidnightScript)
        routines.mRemoveMidnightScript();

    const tiger::IconPair icons = request.reset
        ? restoreIcons105(request.iconFolder)
        : chooseIcons105(request.iconFolder, request.closedColour, request.openColour);
    // The target is built from the values the resolution left, after the icons were chosen.
    return mChangeIcon(icons.closedIcon, icons.openIcon, {iCalLocation, destinationLocation},
                       request.doNotLoadiCalOrRefreshDock, hooks, scripts);
}

} // namespace leopard
