// The 10.5 window's settings file and the import of the older file: the rows both settings
// windows share, with this window's marker, colours and after-change rule.
#include "wprefs105.h"

#include "leopard/engine/iconchoice105.h"

using namespace Qt::StringLiterals;

namespace {
constexpr qint32 versionMarker = 193;
const QString doNothing = u"DoNothing"_s;
} // namespace

// Only "DoNothing" and "RefreshDock": the 10.5 window never launches iCal, so a stored
// "LaunchiCal" refreshes the Dock and is written back so.
SettingsWindow::SettingsBindings wPrefs105::settingsBindings()
{
    return {versionMarker,
            closedcolour,
            opencolour,
            iCalLocation,
            [this](const QString &text) {
                setValue(text == doNothing ? u"cDoNotLoadiCalOrRefreshDock"_s : u"cRefreshTheDock"_s, true);
            },
            [this] { return value(u"cDoNotLoadiCalOrRefreshDock"_s) ? doNothing : u"RefreshDock"_s; },
            [](qint32 edge) { return edge != 0; }};
}

settingsfile::Table wPrefs105::settingsTable(QString &loadedClosed, QString &loadedOpen)
{
    return sharedSettingsRows(settingsBindings(), loadedClosed, loadedOpen);
}

void wPrefs105::mLoadPreferences()
{
    QString closed;
    QString open;
    settingsfile::load(leopard::leopardSettingsFileName, settingsTable(closed, open));
    turnOnColourRadios(closed, open);
}

void wPrefs105::mWritePreferences()
{
    QString unusedClosed;
    QString unusedOpen;
    settingsfile::save(leopard::leopardSettingsFileName, settingsTable(unusedClosed, unusedOpen),
                       [this] { takeColoursFromRadios(); });
}

void wPrefs105::mOldLoadPreferences()
{
    oldsettingsfile::import(sharedOldSettingsRows(settingsBindings()));
    turnOnColourRadios(closedcolour, opencolour);
}

void wPrefs105::turnOnColourRadios(const QString &closed, const QString &open)
{
    const auto radioOf = [](leopard::ColourRow row, const QString &colour) {
        const QString known = leopard::colourNames().contains(colour) ? colour : leopard::colourNames().first();
        return leopard::colourRadioName(row, known);
    };
    setValue(radioOf(leopard::ColourRow::Closed, closed), true);
    setValue(radioOf(leopard::ColourRow::Open, open), true);
}
