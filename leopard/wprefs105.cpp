/*
 * Implements the 10.5 settings window: its layout, controls created in two passes, menu bindings,
 * the open and close sequences, and the Apply path. Apply reads the colour radios into
 * closedcolour and opencolour and bundles them with the checkbox and icon folder into a
 * ChangeRequest. It passes that to leopard::mChangeIconPart1 with this window's own routines and
 * shows any message returned.
 */
#include "wprefs105.h"

#include "engine/icallocation.h"
#include "engine/launchagent.h"
#include "leopard/engine/iconchoice105.h"
#include "leopard/wprefs105controls.h"
#include "platform/core/folders.h"
#include "platform/core/ui.h"
#include "platform/gui/application.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

wPrefs105 *wPrefs105::instance()
{
    // QPointer becomes null when the window is destroyed, so the static never dangles.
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
    // The settings panel's head and tail are both placed at settingsPanelStart, though they are
    // added in different passes.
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

void wPrefs105::AddMenuHandlers()
{
    bindMenuHandlers({u"fileclosewindow"_s, u"FilePreferences"_s, u"HelpCheckForUpdates"_s, u"helpabouttarnivel"_s});
}

void wPrefs105::Event_Open()
{
    // The agent is removed before anything the load starts, such as the silent update check.
    mRemoveMidnightScript();
    // A load never creates the file, so this is the file as it was before the window opened.
    const bool haveSettings
        = QFileInfo::exists(platform::child(platform::preferencesFolder(), leopard::leopardSettingsFileName));
    mLoadPreferences();
    if (haveSettings)
        mLoadPreferences();
    else
        mOldLoadPreferences();

    showSettingsPanelAndItsItem();
    showWelcomeWindowIfDue();
}

void wPrefs105::Event_Close()
{
    mRemoveMidnightScript();
    // The save comes before quit, while the window still holds the values it writes.
    mWritePreferences();
    // Without an application instance, the window closes but the program keeps running.
    if (platform::Application *application = platform::Application::instance())
        application->quit(0);
}

void wPrefs105::StaticText13_Open() { setVersionLabel(u"StaticText13"_s); }

void wPrefs105::PushButton1_Action() { checkForUpdatesNow(); }
// Apply passes reset false; the restore handler belongs to the window base.
void wPrefs105::bApplyButton_Action() { mChangeIconPart1(false); }
void wPrefs105::bCloseButton_Action() { close(); }

void wPrefs105::mChangeIconPart1(bool reset)
{
    // The radios are read first, so the request carries what the window shows now, and
    // closedcolour and opencolour keep it for the next save.
    takeColoursFromRadios();
    const leopard::ChangeRequest request{reset, closedcolour, opencolour,
                                         value(u"cDoNotLoadiCalOrRefreshDock"_s), iconFolder()};
    // iCalLocation and DestinationLocation go by reference, so the resolved locations stay on the
    // window for later Applies.
    const QString message = leopard::mChangeIconPart1(
        request, iCalLocation, DestinationLocation,
        {[this] { mChooseNewiCalLocation(); }, [this] { mRemoveMidnightScript(); }}, passwordCopyHooks());
    // An empty message means no guard refused; a copy that failed shows nothing.
    if (!message.isEmpty())
        platform::ui().messageBox(message);
}

void wPrefs105::mChooseNewiCalLocation() { tiger::chooseNewiCalLocation(iCalLocation); }

void wPrefs105::mRemoveMidnightScript() { launchagent::mRemoveMidnightScript(); }

void wPrefs105::takeColoursFromRadios()
{
    // A radio's value is taken as its on state.
    const auto isOn = [this](const QString &radio) { return value(radio); };
    closedcolour = leopard::colourOfRow(leopard::ColourRow::Closed, isOn);
    opencolour = leopard::colourOfRow(leopard::ColourRow::Open, isOn);
}
