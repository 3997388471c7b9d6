// The 10.4 window's settings file, the import of the older file, and what the window keeps
// outside itself: the daily crontab job, the login item and the older LaunchAgent.
#include "wprefs104.h"

#include "engine/icallocation.h"
#include "engine/iconfolder.h"
#include "engine/launchagent.h"
#include "engine/tigersettingsfile.h"
#include "platform/core/bundle.h"
#include "platform/core/folders.h"
#include "platform/core/textnumber.h"
#include "shell/appflags.h"
#include "shell/macpadversionchecksocket.h"
#include "tiger/crontab.h"
#include "tiger/loginitems.h"

#include <QComboBox>
#include <QLineEdit>

using namespace Qt::StringLiterals;
using settingsfile::Kind;

namespace {
// Handed to the shared rows as the window's version number.
constexpr qint32 versionMarker = 191;
// The older file's text for a checked box. Any other text, the empty one included, leaves the
// daily box unchecked.
const QString on = u"True"_s;
} // namespace

// Tests override this, and switcherExecutable, thechangershellpath and theshellpath all start from
// it.
QByteArray wPrefs104::runningExecutable() const { return platform::nativeExecutablePath(); }

// Reverses loadOrRefresh. Any text other than the two names, an empty or unknown one included,
// selects cRefreshTheDock.
void wPrefs104::applyLoadOrRefresh(const QString &text)
{
    if (text == u"DoNothing"_s)
        setValue(u"cDoNotLoadiCalOrRefreshDock"_s, true);
    else if (text == u"LaunchiCal"_s)
        setValue(u"cKeepiCalOpenCheckbox"_s, true);
    else
        setValue(u"cRefreshTheDock"_s, true);
}

// Checked in a fixed order, so if both were on, DoNothing wins over LaunchiCal. With neither on,
// the result is RefreshDock.
QString wPrefs104::loadOrRefresh() const
{
    if (value(u"cDoNotLoadiCalOrRefreshDock"_s))
        return u"DoNothing"_s;
    if (value(u"cKeepiCalOpenCheckbox"_s))
        return u"LaunchiCal"_s;
    return u"RefreshDock"_s;
}

// The text is the pop-up row as saved by the SetDate getter. An empty text means no fixed day.
void wPrefs104::applyFixedDay(const QString &indexText)
{
    if (indexText.isEmpty()) {
        setValue(u"cSetDate"_s, false);
        return;
    }
    setValue(u"cSetDate"_s, true);
    // Only a hand-edited file holds a row the pop-up lacks; the row ticking chose stays then.
    QComboBox *days = popupMenu(u"pDatePopup"_s);
    // A negative or too-large number fails the range check below and leaves the pop-up's row as it
    // was.
    const qint32 row = platform::leadingInteger(indexText);
    if (row >= 0 && row < days->count())
        days->setCurrentIndex(row);
}

// The two lambdas route the after-change choice through applyLoadOrRefresh and loadOrRefresh, so
// the shared rows never touch those radio buttons by name.
SettingsWindow::SettingsBindings wPrefs104::settingsBindings()
{
    return {versionMarker,
            closedcolour,
            opencolour,
            iCalLocation,
            [this](const QString &text) { applyLoadOrRefresh(text); },
            [this] { return loadOrRefresh(); },
            [](qint32 edge) { return edge > 0; }};
}

// Each row pairs a key, its kind and its default with a setter that puts a loaded value on the
// control and a getter that reads it back for saving. The lambdas capture this and the control's
// name, so the table may be used only while the window exists.
settingsfile::Table wPrefs104::settingsTable(QString &loadedClosed, QString &loadedOpen)
{
    const auto checkBoxRow = [this](const QString &key, const QString &name, bool defaultValue) {
        return settingsfile::Setting{key, Kind::Boolean, defaultValue,
                                     [this, name](const QVariant &v) { setValue(name, v.toBool()); },
                                     [this, name] { return QVariant(value(name)); }};
    };
    const auto textFieldRow = [this](const QString &key, const QString &name) {
        return settingsfile::Setting{key, Kind::Text, u"00"_s,
                                     [this, name](const QVariant &v) { textField(name)->setText(v.toString()); },
                                     [this, name] { return QVariant(textField(name)->text()); }};
    };
    return sharedSettingsRows(settingsBindings(), loadedClosed, loadedOpen)
        + settingsfile::Table{
            checkBoxRow(u"OpenTarnivelAtSetTime"_s, u"cOpenTarnivelAtSetTime"_s, false),
            textFieldRow(u"HoursField"_s, u"eHoursField"_s),
            textFieldRow(u"MinutesField"_s, u"eMinutesField"_s),
            {u"SetDate"_s, Kind::Text, QString(), [this](const QVariant &v) { applyFixedDay(v.toString()); },
             [this] {
                 // The box on with row 3 chosen gives "3"; the box off gives "", which
                 // applyFixedDay reads back as off.
                 return QVariant(value(u"cSetDate"_s) ? QString::number(popupMenu(u"pDatePopup"_s)->currentIndex())
                                                      : QString());
             }},
        };
}

void wPrefs104::mLoadPreferences()
{
    QString closed;
    QString open;
    // The whole table, shared rows included, is applied before the colour radios are turned on.
    settingsfile::load(tiger::tigerSettingsFileName, settingsTable(closed, open));
    turnOnColourRadios(closed, open);
}

void wPrefs104::mWritePreferences()
{
    QString unusedClosed;
    QString unusedOpen;
    // The out-parameters are never read here. The step handed to save tidies the time fields and
    // takes the changed colours from the radios.
    settingsfile::save(tiger::tigerSettingsFileName, settingsTable(unusedClosed, unusedOpen), [this] {
        tidyTimeFields();
        takeChangedColours();
    });
}

oldsettingsfile::Table wPrefs104::oldSettingsTable()
{
    // Empty hour or minute texts leave the field's text as it was. The fixed-day text goes through
    // applyFixedDay, so an empty one turns the fixed day off.
    return sharedOldSettingsRows(settingsBindings())
        + oldsettingsfile::Table{
            {111, [this](const QString &text) { setValue(u"cOpenTarnivelAtSetTime"_s, text == on); }},
            {112, [this](const QString &text) {
                 if (!text.isEmpty())
                     textField(u"eHoursField"_s)->setText(text);
             }},
            {113, [this](const QString &text) {
                 if (!text.isEmpty())
                     textField(u"eMinutesField"_s)->setText(text);
             }},
            {114, [this](const QString &text) { applyFixedDay(text); }},
        };
}

void wPrefs104::mOldLoadPreferences()
{
    oldsettingsfile::import(oldSettingsTable());
    // The radios follow whatever the fields hold after the import, which are the window's own
    // names when the file gave none.
    turnOnColourRadios(closedcolour, opencolour);
}

// Run by the closing window, the one instance there is, on its own fields.
void wPrefs104::mAddNewCrontab()
{
    // Reads the same fields and switcher path as mRemoveFromCron, so the line added is the one the
    // removal was told to expect.
    crontab::addJobLine(textField(u"eHoursField"_s)->text(), textField(u"eMinutesField"_s)->text(),
                        switcherExecutable());
}

// When closing adds the job line right after, a crontab that already is what both steps would
// make of it stays untouched.
void wPrefs104::mRemoveFromCron()
{
    // Stays empty when no job will be added, and then every program line is removed.
    std::optional<QByteArray> followingJobLine;
    if (dailyJobWanted())
        followingJobLine = crontab::checkedJobLine(textField(u"eHoursField"_s)->text(),
                                                   textField(u"eMinutesField"_s)->text(), switcherExecutable());
    crontab::removeProgramLines(followingJobLine);
}

bool wPrefs104::dailyJobWanted() const
{
    // Checked but disabled counts as unwanted. updateDailyOptionAvailability disables the box when
    // iCal's icons cannot be written, and turns it on again only while the fixed day is off.
    return value(u"cOpenTarnivelAtSetTime"_s) && control(u"cOpenTarnivelAtSetTime"_s)->isEnabled();
}

QByteArray wPrefs104::switcherExecutable() const
{
    // Derived from runningExecutable, so a test that moves the executable moves the switcher with
    // it.
    return tiger::switcherExecutableOfSettingsExecutable(runningExecutable());
}

// Older versions' job lines carry the same marker.
void wPrefs104::mRemoveOldv17VersionFromCron() { crontab::removeProgramLines(); }

void wPrefs104::mAddToLoginItems() { loginitems::addUnlessPresent(thechangershellpath()); }

void wPrefs104::mRemoveFromLoginItems() { loginitems::removeProgramItems(); }

// The real path, so a folder name with blanks, any other character or bytes that are no text
// reaches the script intact.
QByteArray wPrefs104::thechangershellpath() { return tiger::switcherBundleOfSettingsExecutable(runningExecutable()); }

QByteArray wPrefs104::theshellpath()
{
    // Two steps up from the executable: "/Applications/A.app/Contents/MacOS/A" gives
    // "/Applications/A.app/Contents".
    const QByteArray contents = platform::nativeParent(platform::nativeParent(runningExecutable()));
    // One step further up, here "/Applications/A.app", the bundle itself.
    return platform::nativeParent(contents);
}

void wPrefs104::mRemoveMidnightScript() { launchagent::mRemoveMidnightScript(); }
