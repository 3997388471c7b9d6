// The 10.4 window's settings file and the import of the older one, on a real window offscreen
// in a temporary home; silent update checks are counted as requests to a loopback server.
#include "windowsurroundings.h"
#include "../update/requestcounter.h"
#include "platform/core/bundle.h"
#include "prefstore/xmlpreferences.h"
#include "shell/appflags.h"
#include "shell/macpadversionchecksocket.h"
#include "support/appledouble.h"
#include "support/mactree.h"
#include "support/overrides.h"
#include "support/plistdocument.h"
#include "support/qtprinters.h"
#include "support/recordingui.h"
#include "tiger/wprefs104.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QSignalBlocker>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString fileName = u"com.kestrivan.tarnivel-tiger-preferences.plist"_s;

// The window as made, without its Open event, which is not what these tests are about.
class MadeWindow : public wPrefs104 {
protected:
    // Emptied so that making a window runs no Open event. Each test then calls mLoadPreferences or
    // mOldLoadPreferences itself, after setting flags, position or controls to values the load
    // must either reset or keep.
    void Event_Open() override {}
};

// Six closed radios, then three open ones. radiosOn reports them in this order, so an expected
// list must also put closed before open.
const QStringList colourRadios{u"closedredcheckbox"_s,        u"closedgreencheckbox"_s,      u"closedbluecheckbox"_s,
                               u"closedredblankcheckbox"_s,   u"closedgreenblankcheckbox"_s, u"closedblueblankcheckbox"_s,
                               u"openredcheckbox"_s,          u"opengreencheckbox"_s,        u"openbluecheckbox"_s};

using testsupport::plistDocument;

using testsupport::plistString;

// Members are built in declaration order: the temporary tree, the recording UI and the
// surroundings, with its loopback server and flags. SetUp makes the first window only after all of
// them exist.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override { remake(); }
    void TearDown() override { delete window; }

    QString settingsPath() const { return tree.preferencesFolder() + u'/' + fileName; }
    void writeSettings(const QList<std::pair<QString, QString>> &entries) const
    {
        // Each entry's second element is a raw plist value fragment, such as
        // "<integer>20</integer>", "<true/>" or plistString(...). It is written as it stands, so a
        // test can store a value of the wrong kind on purpose.
        testsupport::writeFile(settingsPath(), testsupport::plistDocument(entries));
    }
    QString field(const QString &name) const { return window->textField(name)->text(); }
    // Sets a time field as a hand-edited file would, without the typing checks.
    void putField(const QString &name, const QString &value)
    {
        // The blocker stops the field's signals for this scope, so the text lands without the
        // handlers that run on typing. That is how texts like "123" or "" reach mWritePreferences
        // untouched.
        const QSignalBlocker quiet(window->textField(name));
        window->textField(name)->setText(value);
    }
    QStringList radiosOn() const
    {
        // Collects the names of the radios whose value is on, keeping the order of colourRadios.
        QStringList on;
        for (const QString &radio : colourRadios) {
            if (window->value(radio))
                on << radio;
        }
        return on;
    }
    QString savedText(const QString &key) const
    {
        // The file is initialised again before every read, so the value comes from what is now on
        // disk. "<missing>" stands out from any saved text, including the empty one.
        XMLPreferences::InitPrefFile(fileName);
        return XMLPreferences::GetPrefString(key, u"<missing>"_s);
    }
    void remake()
    {
        // Replaces the window, then points a new counter at the new window's version socket, so
        // checksStarted counts only checks that this window started.
        delete window;
        window = platform::Window::make<MadeWindow>();
        checks.emplace(window->versionSocket());
    }
    // The update checks the window has started since it was made.
    int checksStarted() const { return checks->requests(); }

    testsupport::MacTree tree;
    testsupport::RecordingUi ui;
    WindowSurroundings surroundings;
    updatetest::LoopbackServer &server = surroundings.server;
    AppFlags &flags = surroundings.flags;
    MadeWindow *window = nullptr;
    std::optional<updatetest::RequestCounter> checks;
};

TEST_F(SettingsFileTest, WithNoFileEveryKeyTakesItsDefaultAndOneSilentCheckStarts)
{
    // These flags and the position start at values other than the defaults, so the test can tell
    // which ones the load resets (VersionLastUsed goes to 0) and which it leaves alone.
    flags.pVersionLastUsed = 150;
    flags.pHidePermissionsWindow = true;
    window->move(30, 200);
    window->iCalLocation = u"/Applications/iCal.app"_s;

    // No settings file exists in the fresh temporary home, so every key falls back to its default.
    window->mLoadPreferences();

    EXPECT_EQ(flags.pVersionLastUsed, 0);
    EXPECT_FALSE(flags.pDoNotShowReminder);
    EXPECT_TRUE(flags.pHidePermissionsWindow); // its own value is the default
    EXPECT_TRUE(window->value(u"cAutoversioncheck"_s));
    EXPECT_EQ(window->pos(), QPoint(30, 200));
    EXPECT_TRUE(window->value(u"cRefreshTheDock"_s));
    // With no colour keys, the defaults turn on the red radio in each group and nothing else.
    EXPECT_EQ(radiosOn(), (QStringList{u"closedredcheckbox"_s, u"openredcheckbox"_s}));
    EXPECT_TRUE(window->closedcolour.isEmpty()); // the load leaves the colour names alone
    EXPECT_TRUE(window->iCalLocation.isEmpty());
    EXPECT_FALSE(window->value(u"cOpenTarnivelAtSetTime"_s));
    EXPECT_FALSE(window->textField(u"eHoursField"_s)->isEnabled());
    EXPECT_EQ(field(u"eHoursField"_s), u"00"_s);
    EXPECT_EQ(field(u"eMinutesField"_s), u"00"_s);
    EXPECT_FALSE(window->value(u"cSetDate"_s));
    EXPECT_TRUE(ui.messages.isEmpty());

    // The silent check runs asynchronously, so the test waits until the loopback server has seen a
    // request. Only then does it require exactly one.
    ASSERT_TRUE(updatetest::waitUntil([this] { return !server.requests().isEmpty(); }));
    EXPECT_EQ(checksStarted(), 1);
    EXPECT_TRUE(server.requests().first().startsWith("GET /updates/Tarnivel.xml"));
    EXPECT_FALSE(QFile::exists(settingsPath())); // only the save creates it
}

TEST_F(SettingsFileTest, WithTheCheckOffNoneStartsAndATopAbove100Stays)
{
    // SelfTop 20 lies under 100. The window ends at a top of 100, while x keeps its earlier 30
    // because there is no SelfLeft key.
    writeSettings({{u"AutoVersionCheck"_s, u"<false/>"_s}, {u"SelfTop"_s, u"<integer>20</integer>"_s}});
    window->move(30, 200);
    window->mLoadPreferences();
    EXPECT_FALSE(window->value(u"cAutoversioncheck"_s));
    EXPECT_EQ(window->pos(), QPoint(30, 100));
    EXPECT_EQ(checksStarted(), 0);
}

// An empty entries list makes the loop write a truncated document instead of a plist. before runs
// after the file is written and before the load. check receives the window and the recorded UI.
struct LoadCase {
    const char *name;
    QList<std::pair<QString, QString>> entries;
    std::function<void(MadeWindow *)> before;
    std::function<void(MadeWindow *, const testsupport::RecordingUi &)> check;
};

TEST_F(SettingsFileTest, LoadsEachKeyIntoItsPlace)
{
    const auto noSetUp = [](MadeWindow *) {};
    // Each case names a key or a pair of keys and the one place the load should put it. The cases
    // after the first comment below hold values that a hand-edited file could contain.
    const QList<LoadCase> cases = {
        {"SelfTop 20 and SelfLeft -50",
         {{u"SelfTop"_s, u"<integer>20</integer>"_s}, {u"SelfLeft"_s, u"<integer>-50</integer>"_s}}, noSetUp,
         [](MadeWindow *w, auto &) { EXPECT_EQ(w->pos(), QPoint(-50, 100)); }},
        {"LaunchiCal", {{u"LoadOrRefresh"_s, plistString(u"LaunchiCal"_s)}}, noSetUp,
         [](MadeWindow *w, auto &) { EXPECT_TRUE(w->value(u"cKeepiCalOpenCheckbox"_s)); }},
        {"DoNothing", {{u"LoadOrRefresh"_s, plistString(u"DoNothing"_s)}}, noSetUp,
         [](MadeWindow *w, auto &) { EXPECT_TRUE(w->value(u"cDoNotLoadiCalOrRefreshDock"_s)); }},
        {"an unknown after-change text", {{u"LoadOrRefresh"_s, plistString(u"launchical"_s)}},
         [](MadeWindow *w) { w->setValue(u"cKeepiCalOpenCheckbox"_s, true); },
         [](MadeWindow *w, auto &) { EXPECT_TRUE(w->value(u"cRefreshTheDock"_s)); }},
        {"ClosedColour greenblank", {{u"ClosedColour"_s, plistString(u"greenblank"_s)}}, noSetUp,
         [](MadeWindow *w, auto &) {
             EXPECT_TRUE(w->value(u"closedgreenblankcheckbox"_s));
             EXPECT_TRUE(w->closedcolour.isEmpty());
         }},
        {"OpenColour greenblank", {{u"OpenColour"_s, plistString(u"greenblank"_s)}},
         [](MadeWindow *w) { w->setValue(u"opengreencheckbox"_s, true); },
         [](MadeWindow *w, auto &) {
             // "greenblank" is not a name for an open colour. The open radio that was set before
             // the load stays on, and the closed group keeps its default red.
             EXPECT_TRUE(w->value(u"opengreencheckbox"_s)); // as it was: nothing turned on
             EXPECT_TRUE(w->value(u"closedredcheckbox"_s));
         }},
        {"SetDate 3", {{u"SetDate"_s, plistString(u"3"_s)}}, noSetUp,
         [](MadeWindow *w, auto &) {
             EXPECT_TRUE(w->value(u"cSetDate"_s));
             // The stored SetDate is an index into the popup, whose texts start at "1". So "3"
             // selects the item "4".
             EXPECT_EQ(w->popupMenu(u"pDatePopup"_s)->currentText(), u"4"_s);
             // The handlers ran as for a click: the fixed day excludes the login and daily options.
             EXPECT_TRUE(w->popupMenu(u"pDatePopup"_s)->isEnabled());
             EXPECT_FALSE(w->control(u"cAddToLoginItems"_s)->isEnabled());
             EXPECT_TRUE(w->selectionschanged);
         }},
        {"the daily option with its time", {{u"OpenTarnivelAtSetTime"_s, u"<true/>"_s},
                                            {u"HoursField"_s, plistString(u"7"_s)},
                                            {u"MinutesField"_s, plistString(u"30"_s)}},
         [](MadeWindow *w) { w->setValue(u"cOpenTarnivelAtSetTime"_s, false); },
         [](MadeWindow *w, auto &) {
             EXPECT_TRUE(w->textField(u"eHoursField"_s)->isEnabled());
             // Stored times are not tidied on load: "7" stays "7" and is not padded to "07".
             EXPECT_EQ(w->textField(u"eHoursField"_s)->text(), u"7"_s); // as stored
             EXPECT_EQ(w->textField(u"eMinutesField"_s)->text(), u"30"_s);
         }},
        {"flags and the iCal location",
         {{u"VersionLastUsed"_s, u"<integer>150</integer>"_s}, {u"DoNotShowReminder"_s, u"<true/>"_s},
          {u"pHidePermissionsWindow"_s, u"<true/>"_s},
          {u"iCalLocation"_s, plistString(u"file:///Other%20Apps/iCal.app/"_s)}},
         noSetUp,
         [](MadeWindow *w, auto &) {
             EXPECT_EQ(appFlags().pVersionLastUsed, 150);
             EXPECT_TRUE(appFlags().pDoNotShowReminder);
             EXPECT_TRUE(appFlags().pHidePermissionsWindow);
             EXPECT_EQ(w->iCalLocation, u"/Other Apps/iCal.app"_s);
         }},
        // Hand-edited files.
        {"SetDate 99", {{u"SetDate"_s, plistString(u"99"_s)}}, noSetUp,
         [](MadeWindow *w, auto &) {
             EXPECT_TRUE(w->value(u"cSetDate"_s));
             // Both 99 and -1 fall outside the popup's items, and the selection stays at index 0.
             EXPECT_EQ(w->popupMenu(u"pDatePopup"_s)->currentIndex(), 0);
         }},
        {"SetDate -1", {{u"SetDate"_s, plistString(u"-1"_s)}}, noSetUp,
         [](MadeWindow *w, auto &) { EXPECT_EQ(w->popupMenu(u"pDatePopup"_s)->currentIndex(), 0); }},
        {"an integer where a text belongs", {{u"HoursField"_s, u"<integer>5</integer>"_s}}, noSetUp,
         [](MadeWindow *w, const testsupport::RecordingUi &ui) {
             EXPECT_EQ(w->textField(u"eHoursField"_s)->text(), u"00"_s);
             // A value of the wrong kind shows one message naming the key, and the field keeps its
             // default "00".
             ASSERT_EQ(ui.messages.size(), 1);
             EXPECT_TRUE(ui.messages.first().contains(u"Key: HoursField"_s));
         }},
        // Stored texts stand whole, however long: the save's tidying and the job line judge them.
        {"a command in the hours", {{u"HoursField"_s, plistString(u"1; touch pwned"_s)}}, noSetUp,
         [](MadeWindow *w, auto &) { EXPECT_EQ(w->textField(u"eHoursField"_s)->text(), u"1; touch pwned"_s); }},
        {"times of three digits", {{u"HoursField"_s, plistString(u"123"_s)}, {u"MinutesField"_s, plistString(u"075"_s)}},
         noSetUp,
         [](MadeWindow *w, auto &) {
             EXPECT_EQ(w->textField(u"eHoursField"_s)->text(), u"123"_s);
             EXPECT_EQ(w->textField(u"eMinutesField"_s)->text(), u"075"_s);
         }},
        {"not a property list", {}, [](MadeWindow *) {}, [](MadeWindow *w, const testsupport::RecordingUi &ui) {
             // A document that cannot be parsed shows a single message and leaves the defaults,
             // including the dock-refresh option.
             EXPECT_EQ(ui.messages.size(), 1);
             EXPECT_TRUE(w->value(u"cRefreshTheDock"_s));
         }},
    };
    // Each case gets a fresh window, a cleared message list and the start position (30, 200). This
    // way no earlier case's controls or messages leak into the next one.
    for (const LoadCase &c : cases) {
        SCOPED_TRACE(c.name);
        delete window;
        window = platform::Window::make<MadeWindow>();
        ui.messages.clear();
        window->move(30, 200);
        // An empty entries list writes a truncated document, which is what the "not a property
        // list" case needs.
        if (c.entries.isEmpty())
            testsupport::writeFile(settingsPath(), "<plist><dict><key>broken");
        else
            writeSettings(c.entries);
        c.before(window);
        window->mLoadPreferences();
        c.check(window, ui);
    }
}

TEST_F(SettingsFileTest, SavesTheTimeFieldsTidiedAndShowsThemSo)
{
    struct Case {
        QString hours, minutes, savedHours, savedMinutes;
    };
    // Traced through the save: "7" and "5" are padded to "07" and "05". Hours of 24 or more,
    // minutes of 60 or more, and empty texts all become "00". 23:59 stays as it is.
    const QList<Case> cases = {{u"7"_s, u"5"_s, u"07"_s, u"05"_s},
                               {u"24"_s, u""_s, u"00"_s, u"00"_s},
                               {u""_s, u"60"_s, u"00"_s, u"00"_s},
                               {u"23"_s, u"59"_s, u"23"_s, u"59"_s},
                               // Not "12" and "07": the whole text is out of range.
                               {u"123"_s, u"075"_s, u"00"_s, u"00"_s}};
    for (const Case &c : cases) {
        SCOPED_TRACE((c.hours + u':' + c.minutes).toStdString());
        putField(u"eHoursField"_s, c.hours);
        putField(u"eMinutesField"_s, c.minutes);
        // After the save, the tidied texts appear both in the file and in the fields themselves,
        // as the last two checks show.
        window->mWritePreferences();
        EXPECT_EQ(savedText(u"HoursField"_s), c.savedHours);
        EXPECT_EQ(savedText(u"MinutesField"_s), c.savedMinutes);
        EXPECT_EQ(field(u"eHoursField"_s), c.savedHours);
        EXPECT_EQ(field(u"eMinutesField"_s), c.savedMinutes);
    }
}

TEST_F(SettingsFileTest, SavesTheFixedDayTheLocationAndTheMarker)
{
    writeSettings({{u"VersionLastUsed"_s, u"<integer>150</integer>"_s}, {u"SetDate"_s, plistString(u"3"_s)}});
    window->mLoadPreferences();
    window->mWritePreferences();
    EXPECT_EQ(savedText(u"SetDate"_s), u"3"_s);
    XMLPreferences::InitPrefFile(fileName);
    // The file held 150, but the save writes 191. The marker comes from the save itself, not from
    // the loaded value.
    EXPECT_EQ(XMLPreferences::GetPrefInteger(u"VersionLastUsed"_s, 0), 191);

    window->setValue(u"cSetDate"_s, false);
    window->iCalLocation.clear();
    window->mWritePreferences();
    // With the fixed-day checkbox off, SetDate is saved as empty text. An empty location is also
    // saved as empty text rather than being left out.
    EXPECT_EQ(savedText(u"SetDate"_s), QString());
    EXPECT_EQ(savedText(u"iCalLocation"_s), QString());

    window->iCalLocation = tree.makeICal();
    window->mWritePreferences();
    // A plain path is saved as a file URL with a trailing slash, which is the form the load
    // decodes back.
    EXPECT_EQ(savedText(u"iCalLocation"_s), u"file://"_s + tree.root() + u"/Applications/iCal.app/"_s);
}

TEST_F(SettingsFileTest, SavesTheColoursFromTheRadioButtonsOnlyOnceTheChoiceChanged)
{
    window->closedcolour = u"blue"_s;
    window->opencolour = u"blue"_s;
    window->setValue(u"closedgreenblankcheckbox"_s, true);
    window->setValue(u"opengreencheckbox"_s, true);
    // While selectionschanged is false, the save writes the colour name strings as they are and
    // ignores which radios are on.
    window->selectionschanged = false;
    window->mWritePreferences();
    EXPECT_EQ(savedText(u"ClosedColour"_s), u"blue"_s);
    EXPECT_EQ(savedText(u"OpenColour"_s), u"blue"_s);

    window->selectionschanged = true;
    window->mWritePreferences();
    // Once the choice has changed, the names come from the radios: the closed green-blank radio
    // gives "greenblank" and the open green radio gives "green". The window's own closedcolour is
    // updated to match.
    EXPECT_EQ(savedText(u"ClosedColour"_s), u"greenblank"_s);
    EXPECT_EQ(savedText(u"OpenColour"_s), u"green"_s);
    EXPECT_EQ(window->closedcolour, u"greenblank"_s);
}

// A file written by another program's property-list library loads, saves and reads back there
// with every key of the right kind and a key of its own untouched.
TEST_F(SettingsFileTest, AFileOfAnotherPlistWriterRoundTrips)
{
    // No settings file exists yet, so the folder may be missing. The folder is created so that
    // Python's open can write into it.
    QDir().mkpath(tree.preferencesFolder());
    // In write mode the script dumps every key the window uses, plus a nested "Unrelated" value
    // holding a float and bytes. In read mode it prints "ok", or the names of wrong keys, followed
    // by five values.
    const QString script = uR"(
import plistlib, sys
path = sys.argv[2]
other = {'nested': {'ratio': 2.5, 'blob': b'\x00\x01\xfe'}, 'when': 7}
if sys.argv[1] == 'write':
    with open(path, 'wb') as f:
        plistlib.dump({'VersionLastUsed': 150, 'DoNotShowReminder': True, 'AutoVersionCheck': False,
                       'SelfLeft': 40, 'SelfTop': 300, 'ClosedColour': 'blue', 'OpenColour': 'green',
                       'LoadOrRefresh': 'LaunchiCal', 'iCalLocation': '', 'pHidePermissionsWindow': True,
                       'OpenTarnivelAtSetTime': True, 'HoursField': '07', 'MinutesField': '30',
                       'SetDate': '', 'Unrelated': other}, f)
    sys.exit(0)
with open(path, 'rb') as f:
    d = plistlib.load(f)
kinds = {'VersionLastUsed': int, 'DoNotShowReminder': bool, 'AutoVersionCheck': bool, 'SelfLeft': int,
         'SelfTop': int, 'ClosedColour': str, 'OpenColour': str, 'LoadOrRefresh': str, 'iCalLocation': str,
         'pHidePermissionsWindow': bool, 'OpenTarnivelAtSetTime': bool, 'HoursField': str,
         'MinutesField': str, 'SetDate': str}
bad = [k for k, t in kinds.items() if type(d.get(k)) is not t]
bad += ['Unrelated'] if d.get('Unrelated') != other else []
bad += ['extra'] if set(d) != set(kinds) | {'Unrelated'} else []
print(' '.join(bad) or 'ok', d['VersionLastUsed'], d['SelfLeft'], d['SelfTop'], d['LoadOrRefresh'], d['HoursField'])
)"_s;
    const auto python = [&](const QString &mode) {
        QProcess process;
        process.start(u"python3"_s, {u"-c"_s, script, mode, settingsPath()});
        process.waitForFinished();
        // Standard error is appended to the output, so a Python traceback shows up in the compared
        // text instead of passing silently.
        return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError()).trimmed();
    };
    // A successful write prints nothing.
    ASSERT_EQ(python(u"write"_s), QString());
    window->mLoadPreferences();
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u'|').toStdString();
    EXPECT_EQ(window->pos(), QPoint(40, 300));
    EXPECT_TRUE(window->value(u"cKeepiCalOpenCheckbox"_s));
    window->mWritePreferences();
    // "ok" means every key has the right kind, "Unrelated" came back equal and there are no extra
    // keys. 191 is the save's own marker, and 40, 300, LaunchiCal and 07 come through unchanged.
    EXPECT_EQ(python(u"read"_s), u"ok 191 40 300 LaunchiCal 07"_s);
}

// The older file, imported after the load of a missing 10.4 file as the Open event does it.
struct ImportCase {
    const char *name;
    // Entries of the older file, each keyed by its number and holding raw bytes. The check
    // receives the count of started checks from before and after the import.
    QMap<qint16, QByteArray> strings;
    std::function<void(MadeWindow *, int checksBefore, int checksAfter)> check;
};

TEST_F(SettingsFileTest, ImportsTheOlderFileOverTheDefaults)
{
    const QList<ImportCase> cases = {
        {"100 True", {{100, "True"}}, [](MadeWindow *w, int before, int after) {
             EXPECT_TRUE(w->value(u"cAutoversioncheck"_s));
             // Only the exact text "True" turns the check on. The import then starts one more
             // silent check, while "true" starts none.
             EXPECT_EQ(after, before + 1);
         }},
        {"100 other", {{100, "true"}}, [](MadeWindow *w, int before, int after) {
             EXPECT_FALSE(w->value(u"cAutoversioncheck"_s));
             EXPECT_EQ(after, before);
         }},
        {"edges 0 and 50", {{101, "0"}, {102, "50"}, {99, "17abc"}}, [](MadeWindow *w, int, int) {
             // 102 holds the top, and 50 is raised to 100. A left of 0 here, or -5 in the next
             // case, leaves x at 30. The value "17abc" in 99 is read from its leading digits as
             // 17.
             EXPECT_EQ(w->pos(), QPoint(30, 100));
             EXPECT_EQ(appFlags().pVersionLastUsed, 17);
         }},
        {"edges negative and 300", {{101, "-5"}, {102, "300"}}, [](MadeWindow *w, int, int) {
             EXPECT_EQ(w->pos(), QPoint(30, 300));
         }},
        {"103 empty, 104 blue", {{103, ""}, {104, "blue"}}, [](MadeWindow *w, int, int) {
             // An empty 103 gives the closed colour the name "red", and 104's "blue" both sets the
             // open name and turns on its radio.
             EXPECT_EQ(w->closedcolour, u"red"_s);
             EXPECT_EQ(w->opencolour, u"blue"_s);
             EXPECT_TRUE(w->value(u"closedredcheckbox"_s));
             EXPECT_TRUE(w->value(u"openbluecheckbox"_s));
         }},
        {"103 purple", {{103, "purple"}}, [](MadeWindow *w, int, int) {
             EXPECT_EQ(w->closedcolour, u"purple"_s);
             // An unknown closed name is stored as it is, but no radio matches it, so the radios
             // stay as the load set them.
             EXPECT_TRUE(w->value(u"closedredcheckbox"_s)); // as the load left it
         }},
        {"107 LaunchiCal", {{107, "LaunchiCal"}}, [](MadeWindow *w, int, int) {
             EXPECT_TRUE(w->value(u"cKeepiCalOpenCheckbox"_s));
         }},
        {"107 empty", {{107, ""}}, [](MadeWindow *w, int, int) { EXPECT_TRUE(w->value(u"cRefreshTheDock"_s)); }},
        {"109 and 110", {{109, "file:///Apps/iCal.app/"}, {110, "True"}}, [](MadeWindow *w, int, int) {
             EXPECT_EQ(w->iCalLocation, u"/Apps/iCal.app"_s);
             EXPECT_TRUE(appFlags().pHidePermissionsWindow);
         }},
        {"110 other keeps the flag", {{110, "yes"}}, [](MadeWindow *, int, int) {
             // flags were reset at the start of this case, and only "True" sets the flag, so "yes"
             // leaves it false.
             EXPECT_FALSE(appFlags().pHidePermissionsWindow);
         }},
        {"daily at 6 and the hours left", {{111, "True"}, {112, ""}, {113, "45"}}, [](MadeWindow *w, int, int) {
             EXPECT_TRUE(w->value(u"cOpenTarnivelAtSetTime"_s));
             // An empty 112 leaves the hours at "00", while 113's "45" fills the minutes.
             EXPECT_EQ(w->textField(u"eHoursField"_s)->text(), u"00"_s);
             EXPECT_EQ(w->textField(u"eMinutesField"_s)->text(), u"45"_s);
         }},
        {"114 holding 5", {{114, "5"}}, [](MadeWindow *w, int, int) {
             EXPECT_TRUE(w->value(u"cSetDate"_s));
             // 114 is read as a popup index, like SetDate, so "5" selects "6". A non-number
             // selects the first item, "1".
             EXPECT_EQ(w->popupMenu(u"pDatePopup"_s)->currentText(), u"6"_s);
         }},
        {"114 not a number", {{114, "x"}}, [](MadeWindow *w, int, int) {
             EXPECT_EQ(w->popupMenu(u"pDatePopup"_s)->currentText(), u"1"_s);
         }},
    };
    for (const ImportCase &c : cases) {
        SCOPED_TRACE(c.name);
        remake();
        // Flags are reset for every case, because the previous case's import may have changed
        // them.
        flags = {};
        window->move(30, 200);
        // As the Open event does, the load of the missing 10.4 file runs first. before is taken
        // after it, so the load's own silent check is not counted as part of the import.
        window->mLoadPreferences();
        const int before = checksStarted();

        // The old file is written together with its AppleDouble sidecar. The sidecar's bytes are
        // kept to show that the import only reads them.
        const QString old = testsupport::writeOldPreferences(tree.preferencesFolder(), c.strings);
        const QString appleDouble = tree.preferencesFolder() + u"/._Tarnivel Preferences"_s;
        const QByteArray bytes = testsupport::readFile(appleDouble);
        window->mOldLoadPreferences();
        c.check(window, before, checksStarted());
        EXPECT_EQ(testsupport::readFile(appleDouble), bytes);
        // After the import, the old file's data reads back empty.
        EXPECT_EQ(testsupport::readFile(old), QByteArray());
        EXPECT_TRUE(ui.messages.isEmpty());
    }
}

TEST_F(SettingsFileTest, AMissingOrDamagedOlderFileImportsNothingButShowsTheColours)
{
    // The resource fork holds a closed colour of blue and the daily option turned on. Each
    // unreadable variant built from it must import neither.
    const QByteArray fork = testsupport::resourceForkWithStrings({{103, "blue"}, {111, "True"}});
    for (const QByteArray &appleDouble : testsupport::unreadableAppleDoubles(fork)) {
        delete window;
        window = platform::Window::make<MadeWindow>();
        // The sidecar is removed so that an earlier iteration's file cannot be read. A null
        // variant then leaves no older file at all.
        QFile::remove(tree.preferencesFolder() + u"/._Tarnivel Preferences"_s);
        if (!appleDouble.isNull())
            testsupport::writeFileWithResourceFork(tree.preferencesFolder() + u"/Tarnivel Preferences"_s, appleDouble);
        window->setValue(u"cOpenTarnivelAtSetTime"_s, false);
        window->opencolour = u"green"_s;
        window->mOldLoadPreferences();
        EXPECT_TRUE(window->closedcolour.isEmpty());
        // Nothing is imported, yet the radios follow the colour names: the empty closed name gives
        // red, and the open name "green" gives the green open radio.
        EXPECT_EQ(radiosOn(), (QStringList{u"closedredcheckbox"_s, u"opengreencheckbox"_s}));
        EXPECT_FALSE(window->value(u"cOpenTarnivelAtSetTime"_s));
        EXPECT_TRUE(ui.messages.isEmpty());
    }
}

} // namespace
