/*
 * Implements the handlers both settings windows share, finding each control by name in the owning
 * window. The About and Settings panels are swapped by moving them, and the toolbar items and the
 * menu are tied to those moves. The version socket is driven by two checks: the manual one, whose
 * result versionsocket_Finished reports, and the silent automatic one. The two row tables map
 * settings-file keys and older-file resource numbers onto window state. Their lambdas hold
 * references to the SettingsBindings strings and to the loaded colour strings, so a table must not
 * outlive those strings.
 */
#include "settingswindow.h"

#include "engine/icallocation.h"
#include "engine/iconcache.h"
#include "engine/iconfolder.h"
#include "platform/core/bundle.h"
#include "platform/core/textnumber.h"
#include "platform/core/ui.h"
#include "shell/appflags.h"
#include "shell/macpadversionchecksocket.h"
#include "shell/startwin.h"
#include "shell/toptoolbar.h"
#include "shell/welcome.h"
#include "shell/wpermissionswindow.h"

#include <QHash>
#include <QLabel>
#include <QTimer>

namespace {
// These names must match the panel controls of each concrete window; moveControl and
// controlPosition look them up by them.
const QString aboutPanel = QStringLiteral("rAbout");
const QString settingsPanel = QStringLiteral("rSettings");
} // namespace

void SettingsWindow::showAboutPanel()
{
    moveControl(aboutPanel, 0, 0);
    // Only the top changes for the hidden panel, so its Left survives each swap.
    moveControl(settingsPanel, controlPosition(settingsPanel).x(), HiddenPanelTop);
}

void SettingsWindow::showSettingsPanel()
{
    // Moving About away before bringing Settings to 0,0 gives the order the header promises for
    // this direction.
    moveControl(aboutPanel, controlPosition(aboutPanel).x(), HiddenPanelTop);
    moveControl(settingsPanel, 0, 0);
}

void SettingsWindow::showAboutPanelAndItsItem()
{
    showAboutPanel();
    // topToolBar gives null when the window has no "TopToolBar1" of that type; the panel still
    // moves, only the push is skipped.
    if (TopToolBar *toolbar = topToolBar())
        toolbar->About->setPushed(true);
}

void SettingsWindow::showSettingsPanelAndItsItem()
{
    showSettingsPanel();
    if (TopToolBar *toolbar = topToolBar())
        toolbar->Settings->setPushed(true);
}

void SettingsWindow::mDeleteIconCache() { tiger::mDeleteIconCache(); }

QString SettingsWindow::iconFolder() const
{
    return tiger::iconFolderOfSettingsExecutable(platform::executablePath());
}

tiger::InstallHooks SettingsWindow::passwordCopyHooks() const
{
    return tiger::settingsWindowHooks(
        tiger::EngineScripts::wrappers(), [] { return appFlags().pHidePermissionsWindow; },
        [] { wPermissionsWindow::instance()->showModal(); });
}

void SettingsWindow::setVersionLabel(const QString &labelName)
{
    if (QLabel *label = staticText(labelName))
        label->setText(QStringLiteral("v") + platform::shortVersionString());
}

TopToolBar *SettingsWindow::topToolBar() const
{
    // The dynamic_cast turns an object of another type under this name into null, which is why
    // every caller checks the pointer.
    return dynamic_cast<TopToolBar *>(object(QStringLiteral("TopToolBar1")));
}

MacPADVersionCheckSocket *SettingsWindow::versionSocket() const
{
    return controlAs<MacPADVersionCheckSocket>(QStringLiteral("versionsocket"));
}

void SettingsWindow::AddMenuHandlers()
{
    bindMenuHandlers({QStringLiteral("fileclosewindow"), QStringLiteral("helpabouttarnivel"),
                      QStringLiteral("FilePreferences"), QStringLiteral("HelpCheckForUpdates")});
}

void SettingsWindow::bindMenuHandlers(const QStringList &itemNames)
{
    // The table is rebuilt on each call, and each lambda captures this. For a name not in it,
    // QHash::value gives a default-constructed handler, and that is what gets bound.
    const QHash<QString, platform::MenuHandler> handlerOf = {
        {QStringLiteral("fileclosewindow"), [this] { return _fileclosewindow_Action(); }},
        {QStringLiteral("helpabouttarnivel"), [this] { return _helpabouttarnivel_Action(); }},
        {QStringLiteral("FilePreferences"), [this] { return _FilePreferences_Action(); }},
        {QStringLiteral("HelpCheckForUpdates"), [this] { return _HelpCheckForUpdates_Action(); }},
    };
    for (const QString &name : itemNames)
        menuHandlers().bind(name, handlerOf.value(name));
}

bool SettingsWindow::_fileclosewindow_Action()
{
    close();
    return false;
}

bool SettingsWindow::_helpabouttarnivel_Action()
{
    // Show and raise come before the panel switch, so the menu item brings a hidden or background
    // window forward already on the right panel.
    show();
    platform::raiseWindow(this);
    showAboutPanelAndItsItem();
    return false;
}

bool SettingsWindow::_FilePreferences_Action()
{
    show();
    platform::raiseWindow(this);
    showSettingsPanelAndItsItem();
    return false;
}

bool SettingsWindow::_HelpCheckForUpdates_Action()
{
    checkForUpdatesNow();
    return false;
}

void SettingsWindow::checkForUpdatesNow()
{
    // The false here, against true in applyAutoVersionCheck, separates the reported manual check
    // from the silent one.
    if (MacPADVersionCheckSocket *socket = versionSocket())
        socket->CheckVersion(MacPADVersionCheckSocket::updateUrl(), false);
}

// Reset to Defaults is the window's own icon change run with reset true, restoring iCal's own
// icons.
void SettingsWindow::bResetToDefaultsButton_Action() { mChangeIconPart1(true); }

void SettingsWindow::howtobutton1_Action() { platform::ui().openUrl(platform::donationPageUrl()); }

// The items' pushed state is the toolbar's own business; only the panels move here.
void SettingsWindow::TopToolBar1_Action(platform::ToolButton *item)
{
    if (!item)
        return;
    // Names are compared exactly; any other item leaves both panels where they are.
    if (item->name() == QLatin1String("About"))
        showAboutPanel();
    else if (item->name() == QLatin1String("Settings"))
        showSettingsPanel();
}

void SettingsWindow::versionsocket_Finished(qint32 code)
{
    const MacPADVersionCheckSocket *socket = versionSocket();
    // A check started at startup reports nothing here, and without the socket there is no result
    // to read.
    if (!socket || socket->pStartupCheck)
        return;
    switch (code) {
    // Every failure code gets the same beep and message.
    case MacPADVersionCheckSocket::NoUrl:
    case MacPADVersionCheckSocket::NetworkFailure:
    case MacPADVersionCheckSocket::NotAVersionFile:
    case MacPADVersionCheckSocket::NoVersion:
        platform::ui().beep();
        platform::ui().messageBox(QStringLiteral("An error occurred, version checking was not possible."));
        break;
    case MacPADVersionCheckSocket::UpToDate:
        // An up-to-date result names the running short version, then a carriage return before the
        // second line.
        platform::ui().messageBox(QStringLiteral("The current version of Tarnivel is v") + platform::shortVersionString()
                                  + QLatin1Char('\r') + QStringLiteral("No updates are available at present."));
        break;
    default:
        // A newer version is on show in the update window already.
        break;
    }
}

void SettingsWindow::showWelcomeWindowIfDue()
{
    if (!welcomeWindowDue())
        return;
    // A zero-delay single shot runs only once the event loop is back, after this window's first
    // show, so the welcome window lands in front.
    QTimer::singleShot(0, this, [this] {
        // A session that ended meanwhile closed this window: nothing is left to welcome to.
        if (isClosing())
            return;
        startwin *welcome = startwin::instance();
        welcome->show();
        platform::raiseWindow(welcome);
        welcome->activateWindow();
    });
}

namespace {
// Lowest top edge a loaded position may give: a stored top of 40 places the window at 100, a top
// of 300 stays 300.
constexpr int lowestTop = 100;
const QString trueText = QStringLiteral("True");
} // namespace

void SettingsWindow::applyAutoVersionCheck(bool on)
{
    setValue(QStringLiteral("cAutoversioncheck"), on);
    // The check starts from the checkbox as read back after setting it, not from the argument.
    if (value(QStringLiteral("cAutoversioncheck"))) {
        if (MacPADVersionCheckSocket *socket = versionSocket())
            socket->CheckVersion(MacPADVersionCheckSocket::updateUrl(), true);
    }
}

settingsfile::Table SettingsWindow::sharedSettingsRows(const SettingsBindings &b, QString &loadedClosed,
                                                       QString &loadedOpen)
{
    using settingsfile::Kind;
    // These references let the row lambdas write the window's own strings at load time and read
    // them at save time.
    AppFlags &flags = appFlags();
    const qint32 marker = b.versionMarker;
    QString &closedcolour = b.closedcolour;
    QString &opencolour = b.opencolour;
    QString &iCalLocation = b.iCalLocation;
    // Each row holds the key, its kind, its default, the load action and the save value.
    // VersionLastUsed loads into the flags but always saves the window's marker. The two colours
    // load into loadedClosed and loadedOpen but save the window's own strings. iCalLocation is
    // stored as a URL path and held as a file.
    return {
        {QStringLiteral("VersionLastUsed"), Kind::Integer, 0,
         [&flags](const QVariant &v) { flags.pVersionLastUsed = v.toInt(); }, [marker] { return QVariant(marker); }},
        settingsfile::boundFlag(QStringLiteral("DoNotShowReminder"), flags.pDoNotShowReminder, false),
        {QStringLiteral("AutoVersionCheck"), Kind::Boolean, true,
         [this](const QVariant &v) { applyAutoVersionCheck(v.toBool()); },
         [this] { return QVariant(value(QStringLiteral("cAutoversioncheck"))); }},
        {QStringLiteral("SelfLeft"), Kind::Integer, {}, [this](const QVariant &v) { move(v.toInt(), y()); },
         [this] { return QVariant(x()); }},
        {QStringLiteral("SelfTop"), Kind::Integer, {},
         [this](const QVariant &v) { move(x(), qMax(v.toInt(), lowestTop)); }, [this] { return QVariant(y()); }},
        {QStringLiteral("ClosedColour"), Kind::Text, QStringLiteral("red"),
         [&loadedClosed](const QVariant &v) { loadedClosed = v.toString(); },
         [&closedcolour] { return QVariant(closedcolour); }},
        {QStringLiteral("OpenColour"), Kind::Text, QStringLiteral("red"),
         [&loadedOpen](const QVariant &v) { loadedOpen = v.toString(); }, [&opencolour] { return QVariant(opencolour); }},
        {QStringLiteral("LoadOrRefresh"), Kind::Text, QStringLiteral("RefreshDock"),
         [apply = b.applyLoadOrRefresh](const QVariant &v) { apply(v.toString()); },
         [written = b.loadOrRefresh] { return QVariant(written()); }},
        {QStringLiteral("iCalLocation"), Kind::Text, QString(),
         [&iCalLocation](const QVariant &v) { iCalLocation = tiger::fileOfUrlPath(v.toString()); },
         [&iCalLocation] { return QVariant(tiger::urlPathOfFile(iCalLocation)); }},
        settingsfile::boundFlag(QStringLiteral("pHidePermissionsWindow"), flags.pHidePermissionsWindow, {}),
    };
}

oldsettingsfile::Table SettingsWindow::sharedOldSettingsRows(const SettingsBindings &b)
{
    AppFlags &flags = appFlags();
    QString &closedcolour = b.closedcolour;
    QString &opencolour = b.opencolour;
    QString &iCalLocation = b.iCalLocation;
    // The leading integer of the text, for example 250, is placed only when the window's
    // takesOldEdge accepts it; otherwise the window keeps its position.
    const auto edge = [takes = b.takesOldEdge](const QString &text, const std::function<void(qint32)> &place) {
        const qint32 number = platform::leadingInteger(text);
        if (takes(number))
            place(number);
    };
    // The keys are the older file's resource numbers. Resources 100 and 110 count as true only for
    // the exact text "True".
    return {
        {99, [&flags](const QString &text) { flags.pVersionLastUsed = platform::leadingInteger(text); }},
        {100, [this](const QString &text) { applyAutoVersionCheck(text == trueText); }},
        {101, [this, edge](const QString &text) { edge(text, [this](qint32 left) { move(left, y()); }); }},
        {102, [this, edge](const QString &text) {
             // The same lowestTop clamp as the SelfTop row applies to the older file's top.
             edge(text, [this](qint32 top) { move(x(), qMax(top, lowestTop)); });
         }},
        {103, [&closedcolour](const QString &text) { closedcolour = text.isEmpty() ? QStringLiteral("red") : text; }},
        {104, [&opencolour](const QString &text) { opencolour = text.isEmpty() ? QStringLiteral("red") : text; }},
        {107, [apply = b.applyLoadOrRefresh](const QString &text) { apply(text); }},
        {109, [&iCalLocation](const QString &text) {
             // An empty resource keeps the current iCal location instead of clearing it.
             if (!text.isEmpty())
                 iCalLocation = tiger::fileOfUrlPath(text);
         }},
        {110, [&flags](const QString &text) {
             // This resource can only turn the flag on; any other text leaves its current value.
             if (text == trueText)
                 flags.pHidePermissionsWindow = true;
         }},
    };
}
