// The 10.5 window's settings file and the import of the older one, on a real window offscreen
// in a temporary home; silent update checks are counted as requests to a loopback server.
#include "leopardfixture.h"
#include "leopard/wprefs105.h"
#include "platform/core/bundle.h"
#include "prefstore/xmlpreferences.h"
#include "shell/appflags.h"
#include "shell/macpadversionchecksocket.h"
#include "shell/startwin.h"
#include "shell/wpermissionswindow.h"
#include "support/appledouble.h"
#include "support/mactree.h"
#include "support/plistdocument.h"
#include "support/qtprinters.h"
#include "support/recordingui.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QString fileName = u"com.kestrivan.tarnivel-leopard-preferences.plist"_s;
const QString tigerFileName = u"com.kestrivan.tarnivel-tiger-preferences.plist"_s;
const QStringList colours{u"red"_s, u"green"_s, u"blue"_s, u"orange"_s, u"pink"_s, u"purple"_s, u"black"_s};

// The window as made, without its Open event, which is not what most of these tests are about.
class MadeWindow : public wPrefs105 {
protected:
    void Event_Open() override {}
};

using Entries = testsupport::PlistEntries;
using testsupport::plistBoolean;
using testsupport::plistDocument;

QString text(const QString &value) { return testsupport::plistString(value); }
QString integer(int value) { return testsupport::plistInteger(value); }

class LeopardSettingsFileTest : public LeopardWindowFixture {
protected:
    void SetUp() override
    {
        LeopardWindowFixture::SetUp();
        installAppFlags(&flags);
        remake();
    }
    void TearDown() override
    {
        delete window;
        installAppFlags(nullptr);
        LeopardWindowFixture::TearDown();
    }

    void remake()
    {
        delete window;
        window = platform::Window::make<MadeWindow>();
        checks.emplace(window->versionSocket());
        window->move(30, 200);
    }
    // The update checks the window has started since it was made.
    int checksStarted() const { return checks->requests(); }
    QString settingsPath() const { return tree.preferencesFolder() + u'/' + fileName; }
    void writeSettings(const Entries &entries) const { testsupport::writeFile(settingsPath(), plistDocument(entries)); }
    // The radio buttons that are on, of both colour rows and the after-change group.
    QStringList radiosOn() const
    {
        QStringList on;
        for (const QString &row : {u"closed"_s, u"open"_s}) {
            for (const QString &colour : colours) {
                if (window->value(row + colour + u"checkbox"_s))
                    on << row + colour;
            }
        }
        for (const QString &radio : {u"cDoNotLoadiCalOrRefreshDock"_s, u"cRefreshTheDock"_s}) {
            if (window->value(radio))
                on << radio;
        }
        return on;
    }
    QVariant saved(const QString &key) const
    {
        XMLPreferences::InitPrefFile(fileName);
        if (key == u"VersionLastUsed"_s || key.startsWith(u"Self"_s))
            return XMLPreferences::GetPrefInteger(key, -1);
        if (key == u"pHidePermissionsWindow"_s)
            return XMLPreferences::GetPrefBoolean(key, false);
        return XMLPreferences::GetPrefString(key, u"<missing>"_s);
    }
    AppFlags flags;
    MadeWindow *window = nullptr;
    std::optional<updatetest::RequestCounter> checks;
};

// Controls and flags are set away from what a load with no file gives, so each default shows as a
// change: the version goes to 0 and the reminder off, while pHidePermissionsWindow keeps the true
// it had. The position stays at (30, 200), and the colour names and the `iCalLocation` are left
// empty.
TEST_F(LeopardSettingsFileTest, WithNoFileEveryKeyTakesItsDefaultAndEachLoadStartsOneSilentCheck)
{
    flags.pVersionLastUsed = 150;
    flags.pHidePermissionsWindow = true;
    window->iCalLocation = u"/Applications/iCal.app"_s;
    window->setValue(u"closedpinkcheckbox"_s, true);
    window->setValue(u"cDoNotLoadiCalOrRefreshDock"_s, true);
    window->setValue(u"cAutoversioncheck"_s, false);

    window->mLoadPreferences();

    EXPECT_EQ(flags.pVersionLastUsed, 0);
    EXPECT_FALSE(flags.pDoNotShowReminder);
    EXPECT_TRUE(flags.pHidePermissionsWindow); // its own value is the default
    EXPECT_TRUE(window->value(u"cAutoversioncheck"_s));
    EXPECT_EQ(window->pos(), QPoint(30, 200));
    EXPECT_EQ(radiosOn(), (QStringList{u"closedred"_s, u"openred"_s, u"cRefreshTheDock"_s}));
    EXPECT_TRUE(window->closedcolour.isEmpty()); // the load leaves the colour names alone
    EXPECT_TRUE(window->iCalLocation.isEmpty());
    EXPECT_TRUE(ui.messages.isEmpty());
    // The request reaches the loopback server asynchronously, so the test waits for it; the
    // counter has already counted the check when it started.
    ASSERT_TRUE(updatetest::waitUntil([this] { return !server.requests().isEmpty(); }));
    EXPECT_EQ(checksStarted(), 1);
    EXPECT_TRUE(server.requests().first().startsWith("GET /updates/Tarnivel.xml"));

    // A second load with the check still on starts a second check, so the count is per load and
    // not per window.
    window->mLoadPreferences();
    EXPECT_EQ(checksStarted(), 2);
    EXPECT_FALSE(QFile::exists(settingsPath())); // only the save creates it
}

// The window is moved to a top of 40 and the file gives no SelfTop, so the raise to 100 applies to
// the window's current top. With AutoVersionCheck false, no check starts at all.
TEST_F(LeopardSettingsFileTest, ALowTopIsRaisedTo100AndTheCheckOffStartsNone)
{
    window->move(30, 40);
    writeSettings({{u"AutoVersionCheck"_s, plistBoolean(false)}});
    window->mLoadPreferences();
    EXPECT_FALSE(window->value(u"cAutoversioncheck"_s));
    EXPECT_EQ(window->pos(), QPoint(30, 100));
    EXPECT_EQ(checksStarted(), 0);
}

// One row of the load table, run on a fresh window; `name` labels the row in each failure through
// SCOPED_TRACE.
struct LoadCase {
    const char *name;
    Entries entries;                             // empty: a file that is no property list
    std::function<void(MadeWindow *)> before;    // away from what the load should set
    QStringList radiosOn;                        // after the load
    std::function<void(MadeWindow *)> check;     // more after the load; may be empty
    QMap<QString, QVariant> savedNext;           // what the next save writes; empty: no save
    QStringList messageKeys = {};                // the keys the store names in its messages
};

TEST_F(LeopardSettingsFileTest, LoadsEachKeyIntoItsPlaceAndTheNextSaveWritesWhatTheWindowShows)
{
    // Puts each radio group off its default, so a load that falls back to a default shows a
    // visible change.
    const auto elsewhere = [](MadeWindow *w) {
        w->setValue(u"closedpurplecheckbox"_s, true);
        w->setValue(u"openbluecheckbox"_s, true);
        w->setValue(u"cDoNotLoadiCalOrRefreshDock"_s, true);
    };
    // Red in both rows and the dock refresh: the radios a load turns on for any key it cannot use.
    const QStringList defaults{u"closedred"_s, u"openred"_s, u"cRefreshTheDock"_s};
    // Rows traced: SelfLeft -50 is kept, and SelfTop 20 is raised to 100 and saved as 100. "teal"
    // and "Green" (case counts) and the blank style "greenblank" all fall back to red. LaunchiCal
    // is saved as RefreshDock. A file URL with a trailing slash and %20 loads as the path "/Other
    // Apps/iCal.app" and saves back without the slash. VersionLastUsed 150 loads but saves as 193.
    const QList<LoadCase> cases = {
        {"SelfTop 20 and SelfLeft -50", {{u"SelfTop"_s, integer(20)}, {u"SelfLeft"_s, integer(-50)}}, elsewhere,
         defaults, [](MadeWindow *w) { EXPECT_EQ(w->pos(), QPoint(-50, 100)); },
         {{u"SelfLeft"_s, -50}, {u"SelfTop"_s, 100}}},
        {"the seven colours' last", {{u"ClosedColour"_s, text(u"black"_s)}, {u"OpenColour"_s, text(u"pink"_s)}},
         elsewhere, {u"closedblack"_s, u"openpink"_s, u"cRefreshTheDock"_s}, {},
         {{u"ClosedColour"_s, u"black"_s}, {u"OpenColour"_s, u"pink"_s}}},
        {"a colour none of the seven", {{u"ClosedColour"_s, text(u"teal"_s)}, {u"OpenColour"_s, text(u"Green"_s)}},
         elsewhere, defaults, {}, {{u"ClosedColour"_s, u"red"_s}, {u"OpenColour"_s, u"red"_s}}},
        {"a 10.4 blank style", {{u"ClosedColour"_s, text(u"greenblank"_s)}}, elsewhere, defaults, {},
         {{u"ClosedColour"_s, u"red"_s}}},
        {"LaunchiCal", {{u"LoadOrRefresh"_s, text(u"LaunchiCal"_s)}}, elsewhere, defaults, {},
         {{u"LoadOrRefresh"_s, u"RefreshDock"_s}}},
        {"DoNothing", {{u"LoadOrRefresh"_s, text(u"DoNothing"_s)}}, {},
         {u"closedred"_s, u"openred"_s, u"cDoNotLoadiCalOrRefreshDock"_s}, {},
         {{u"LoadOrRefresh"_s, u"DoNothing"_s}}},
        {"flags and the iCal location",
         {{u"VersionLastUsed"_s, integer(150)}, {u"DoNotShowReminder"_s, plistBoolean(true)},
          {u"pHidePermissionsWindow"_s, plistBoolean(true)}, {u"iCalLocation"_s, text(u"file:///Other%20Apps/iCal.app/"_s)}},
         {}, defaults,
         [](MadeWindow *w) {
             // The flags are read through appFlags(), which SetUp pointed at the fixture's
             // `flags`.
             EXPECT_EQ(appFlags().pVersionLastUsed, 150);
             EXPECT_TRUE(appFlags().pDoNotShowReminder);
             EXPECT_TRUE(appFlags().pHidePermissionsWindow);
             EXPECT_EQ(w->iCalLocation, u"/Other Apps/iCal.app"_s);
         },
         {{u"iCalLocation"_s, u"file:///Other%20Apps/iCal.app"_s}, {u"VersionLastUsed"_s, 193},
          {u"pHidePermissionsWindow"_s, true}}},
        // Hand-edited files: the preference store says which key is wrong, the default applies.
        {"wrong kinds under the keys",
         {{u"ClosedColour"_s, integer(3)}, {u"AutoVersionCheck"_s, text(u"True"_s)}, {u"SelfTop"_s, text(u"300"_s)},
          {u"LoadOrRefresh"_s, plistBoolean(true)}},
         elsewhere, defaults, [](MadeWindow *w) { EXPECT_EQ(w->pos(), QPoint(30, 200)); }, {},
         {u"AutoVersionCheck"_s, u"SelfTop"_s, u"ClosedColour"_s, u"LoadOrRefresh"_s}},
        {"not a property list", {}, elsewhere, defaults, {}, {{u"ClosedColour"_s, u"red"_s}}},
    };
    // Each row remakes the window and clears the flags and messages, so nothing carries over from
    // the row before; the settings file is overwritten each time.
    for (const LoadCase &c : cases) {
        SCOPED_TRACE(c.name);
        remake();
        flags = {};
        ui.messages.clear();
        // An empty entry list stands for a document cut off inside a key, written as raw bytes.
        if (c.entries.isEmpty())
            testsupport::writeFile(settingsPath(), "<plist><dict><key>broken");
        else
            writeSettings(c.entries);
        if (c.before)
            c.before(window);
        window->mLoadPreferences();
        EXPECT_EQ(radiosOn(), c.radiosOn);
        if (c.check)
            c.check(window);

        // A broken document must give exactly one message, whatever it says. Otherwise the
        // messages must match messageKeys in count and order, and that order is the order the
        // store reads the keys (AutoVersionCheck before SelfTop before ClosedColour), not the
        // order of the file.
        if (c.entries.isEmpty()) {
            EXPECT_EQ(ui.messages.size(), 1) << ui.messages.join(u'|').toStdString();
        } else {
            ASSERT_EQ(ui.messages.size(), c.messageKeys.size()) << ui.messages.join(u'|').toStdString();
            for (qsizetype i = 0; i < c.messageKeys.size(); ++i)
                EXPECT_TRUE(ui.messages[i].endsWith(u"Key: "_s + c.messageKeys[i])) << ui.messages[i].toStdString();
        }
        // Rows with no savedNext stop after the load, so the wrong-kinds row checks only the load.
        if (c.savedNext.isEmpty())
            continue;
        // The save rebinds nothing here; saved() rebinds the store to the file for each key it
        // reads back.
        window->mWritePreferences();
        for (auto it = c.savedNext.cbegin(); it != c.savedNext.cend(); ++it)
            EXPECT_EQ(saved(it.key()), it.value()) << it.key().toStdString();
    }
}

// The save takes the colours from whichever radio is on in each row, not from `closedcolour`. It
// also writes that colour back into `closedcolour`: the field is set to green, yet blue is saved
// and the field ends as blue.
TEST_F(LeopardSettingsFileTest, EverySaveWrites193AndTheColoursOfTheRadioButtonsThen)
{
    writeSettings({{u"VersionLastUsed"_s, integer(150)}, {u"ClosedColour"_s, text(u"blue"_s)}});
    window->mLoadPreferences();
    window->closedcolour = u"green"_s; // what Apply last took; the save reads the buttons again
    window->mWritePreferences();
    EXPECT_EQ(saved(u"VersionLastUsed"_s), 193);
    EXPECT_EQ(saved(u"ClosedColour"_s), u"blue"_s);
    EXPECT_EQ(window->closedcolour, u"blue"_s);

    // Each pass turns on one colour in the closed row and the next colour in the open row,
    // wrapping at the end. For black, index 6, the open row gets colours[(6 + 1) % 7], which is
    // red.
    for (const QString &colour : colours) {
        window->setValue(u"closed"_s + colour + u"checkbox"_s, true);
        window->setValue(u"open"_s + colours[(colours.indexOf(colour) + 1) % colours.size()] + u"checkbox"_s, true);
        window->mWritePreferences();
        EXPECT_EQ(saved(u"ClosedColour"_s), colour);
        EXPECT_EQ(saved(u"OpenColour"_s), colours[(colours.indexOf(colour) + 1) % colours.size()]);
    }
    // A save writes the position as it stands: the left of -40 and a top of 120 are stored
    // unchanged, since the raise to 100 happens only on load.
    window->move(-40, 120);
    window->mWritePreferences();
    XMLPreferences::InitPrefFile(fileName);
    EXPECT_EQ(XMLPreferences::GetPrefInteger(u"SelfLeft"_s, 0), -40);
    EXPECT_EQ(XMLPreferences::GetPrefInteger(u"SelfTop"_s, 0), 120);
    // Saving the 10.5 settings does not create the older window's file.
    EXPECT_FALSE(QFile::exists(tree.preferencesFolder() + u'/' + tigerFileName));
}

// A file written by python3's plistlib loads, saves and reads back there: the window's ten keys
// of their kinds and values, and keys of plistlib's own kept with theirs.
TEST_F(LeopardSettingsFileTest, AFileOfPythonsPlistlibRoundTrips)
{
    // The script opens the path itself, so the preferences folder has to exist first.
    QDir().mkpath(tree.preferencesFolder());
    // In write mode the script dumps the window's ten keys plus two keys of its own: Unrelated, a
    // nested dict holding a float, bytes and a list, and Flag. In read mode it checks that each of
    // the ten keys has its Python type and that both foreign keys come back equal. It also checks
    // that no key was added or lost and that both colours are among the seven. It then prints
    // "ok", or the bad names, followed by the values.
    const QString script = uR"(
import plistlib, sys
path = sys.argv[2]
other = {'nested': {'ratio': 2.5, 'blob': b'\x00\x01\xfe', 'list': [1, 'two', False]}, 'when': 7}
if sys.argv[1] == 'write':
    with open(path, 'wb') as f:
        plistlib.dump({'VersionLastUsed': 150, 'DoNotShowReminder': True, 'AutoVersionCheck': False,
                       'SelfLeft': 40, 'SelfTop': 300, 'ClosedColour': 'orange', 'OpenColour': 'nope',
                       'LoadOrRefresh': 'LaunchiCal', 'iCalLocation': '', 'pHidePermissionsWindow': True,
                       'Unrelated': other, 'Flag': False}, f)
    sys.exit(0)
with open(path, 'rb') as f:
    d = plistlib.load(f)
kinds = {'VersionLastUsed': int, 'DoNotShowReminder': bool, 'AutoVersionCheck': bool, 'SelfLeft': int,
         'SelfTop': int, 'ClosedColour': str, 'OpenColour': str, 'LoadOrRefresh': str, 'iCalLocation': str,
         'pHidePermissionsWindow': bool}
bad = [k for k, t in kinds.items() if type(d.get(k)) is not t]
bad += ['Unrelated'] if d.get('Unrelated') != other or d.get('Flag') is not False else []
bad += ['extra'] if set(d) != set(kinds) | {'Unrelated', 'Flag'} else []
colours = {'red', 'green', 'blue', 'orange', 'pink', 'purple', 'black'}
bad += ['colour'] if not {d['ClosedColour'], d['OpenColour']} <= colours else []
print(' '.join(bad) or 'ok', d['VersionLastUsed'], d['SelfLeft'], d['SelfTop'], d['ClosedColour'],
      d['OpenColour'], d['LoadOrRefresh'], d['DoNotShowReminder'], d['AutoVersionCheck'])
)"_s;
    // Runs python3 with the mode as sys.argv[1] and the settings path as sys.argv[2]. Standard
    // error is joined to the output, so a Python traceback shows in the failed expectation.
    const auto python = [&](const QString &mode) {
        QProcess process;
        process.start(u"python3"_s, {u"-c"_s, script, mode, settingsPath()});
        process.waitForFinished();
        return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError()).trimmed();
    };
    // An empty result means the write mode printed nothing and raised nothing.
    ASSERT_EQ(python(u"write"_s), QString());
    window->mLoadPreferences();
    // A file of plistlib's, nested data and an empty `iCalLocation` string included, loads without
    // any message from the store.
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u'|').toStdString();
    EXPECT_EQ(window->pos(), QPoint(40, 300));
    window->mWritePreferences();
    // After the save: the version is 193 and the position 40, 300 is kept. Orange is kept while
    // "nope" becomes red, and LaunchiCal becomes RefreshDock. Both booleans come back as booleans,
    // and "ok" means every key kept its kind.
    EXPECT_EQ(python(u"read"_s), u"ok 193 40 300 orange red RefreshDock True False"_s);
}

// The older file, imported after the load of a missing 10.5 file as the Open event does it.
struct ImportCase {
    // Labels the case in SCOPED_TRACE.
    const char *name;
    // The strings the older file holds, by their 16-bit id, as writeOldPreferences takes them.
    QMap<qint16, QByteArray> strings;
    // The window, where the import left it, and the update checks started before and after it.
    std::function<void(MadeWindow *, QPoint placed, int checksBefore, int checksAfter)> check;
};

// Rows traced: only the exact "True" under 100 turns the auto check on, and only then does one
// more check start. "192abc" under 99 gives version 192. A left of 0 keeps the left of 30, and
// tops of 50 or -30 are raised to 100. Empty strings change nothing. An empty 103 leaves red,
// while "redblank" under 104 is kept as text with the red radio on. Under 110, only "True" sets
// the flag.
TEST_F(LeopardSettingsFileTest, ImportsTheOlderFileOverTheDefaults)
{
    const QList<ImportCase> cases = {
        {"100 True", {{100, "True"}}, [](MadeWindow *w, QPoint, int before, int after) {
             EXPECT_TRUE(w->value(u"cAutoversioncheck"_s));
             EXPECT_EQ(after, before + 1);
         }},
        {"100 other", {{100, "true"}}, [](MadeWindow *w, QPoint, int before, int after) {
             EXPECT_FALSE(w->value(u"cAutoversioncheck"_s));
             EXPECT_EQ(after, before);
         }},
        {"101 -20, 102 50, 99 with a tail", {{101, "-20"}, {102, "50"}, {99, "192abc"}},
         [](MadeWindow *, QPoint placed, int, int) {
             EXPECT_EQ(placed, QPoint(-20, 100));
             EXPECT_EQ(appFlags().pVersionLastUsed, 192);
         }},
        {"101 0, 102 -30", {{101, "0"}, {102, "-30"}}, [](MadeWindow *, QPoint placed, int, int) {
             EXPECT_EQ(placed, QPoint(30, 100));
         }},
        {"101 and 102 empty", {{101, ""}, {102, ""}}, [](MadeWindow *, QPoint placed, int, int) {
             EXPECT_EQ(placed, QPoint(30, 200));
             EXPECT_EQ(appFlags().pVersionLastUsed, 0);
         }},
        {"103 empty, 104 blue", {{103, ""}, {104, "blue"}}, [](MadeWindow *w, QPoint, int, int) {
             EXPECT_EQ(w->closedcolour, u"red"_s);
             EXPECT_EQ(w->opencolour, u"blue"_s);
             EXPECT_TRUE(w->value(u"closedredcheckbox"_s));
             EXPECT_TRUE(w->value(u"openbluecheckbox"_s));
         }},
        {"103 purple, 104 a 10.4 style", {{103, "purple"}, {104, "redblank"}}, [](MadeWindow *w, QPoint, int, int) {
             EXPECT_EQ(w->closedcolour, u"purple"_s);
             EXPECT_TRUE(w->value(u"closedpurplecheckbox"_s));
             EXPECT_EQ(w->opencolour, u"redblank"_s);
             EXPECT_TRUE(w->value(u"openredcheckbox"_s));
         }},
        {"107 LaunchiCal", {{107, "LaunchiCal"}}, [](MadeWindow *w, QPoint, int, int) {
             EXPECT_TRUE(w->value(u"cRefreshTheDock"_s));
         }},
        {"107 DoNothing", {{107, "DoNothing"}}, [](MadeWindow *w, QPoint, int, int) {
             EXPECT_TRUE(w->value(u"cDoNotLoadiCalOrRefreshDock"_s));
         }},
        {"109 and 110", {{109, "file:///Apps/iCal.app/"}, {110, "True"}}, [](MadeWindow *w, QPoint, int, int) {
             EXPECT_EQ(w->iCalLocation, u"/Apps/iCal.app"_s);
             EXPECT_TRUE(appFlags().pHidePermissionsWindow);
         }},
        {"110 other keeps the flag", {{110, "yes"}}, [](MadeWindow *, QPoint, int, int) {
             EXPECT_FALSE(appFlags().pHidePermissionsWindow);
         }},
    };
    for (const ImportCase &c : cases) {
        SCOPED_TRACE(c.name);
        remake();
        flags = {};
        window->setValue(u"cDoNotLoadiCalOrRefreshDock"_s, c.strings.value(107) == "LaunchiCal");
        window->mLoadPreferences();
        // The load of the missing 10.5 file has already started its own check while the auto check
        // is on, so the import's effect is measured from this count.
        const int before = checksStarted();

        // Writes the older file with this case's strings and returns its path, whose data fork is
        // read at the end.
        const QString old = testsupport::writeOldPreferences(tree.preferencesFolder(), c.strings);
        const QString appleDouble = tree.preferencesFolder() + u"/._Tarnivel Preferences"_s;
        // The AppleDouble companion's bytes are kept, to show the import leaves that file exactly
        // as it was.
        const QByteArray bytes = testsupport::readFile(appleDouble);
        window->mOldLoadPreferences();
        const QPoint placed = window->pos();
        c.check(window, placed, before, checksStarted());
        EXPECT_EQ(testsupport::readFile(appleDouble), bytes);
        // The import writes nothing into the older file's data fork, which stays empty.
        EXPECT_EQ(testsupport::readFile(old), QByteArray());
        EXPECT_TRUE(ui.messages.isEmpty());
    }
}

// Each variant of an unreadable AppleDouble holds strings (blue under 103, -70 under 101) that
// must not show after the import. A null variant writes no file at all, covering a missing older
// file.
TEST_F(LeopardSettingsFileTest, AMissingOrDamagedOlderFileImportsNothingButShowsTheColours)
{
    const QByteArray fork = testsupport::resourceForkWithStrings({{103, "blue"}, {101, "-70"}});
    for (const QByteArray &appleDouble : testsupport::unreadableAppleDoubles(fork)) {
        remake();
        // The companion is removed each pass, so a variant cannot be read from the one written
        // before it.
        QFile::remove(tree.preferencesFolder() + u"/._Tarnivel Preferences"_s);
        if (!appleDouble.isNull())
            testsupport::writeFileWithResourceFork(tree.preferencesFolder() + u"/Tarnivel Preferences"_s, appleDouble);
        // The closed row is set to pink and `opencolour` to green before the import. Afterwards
        // the closed row shows red for the still-empty `closedcolour`, and the open row shows
        // green from the field, so the radios follow the two fields even when nothing was read.
        window->setValue(u"closedpinkcheckbox"_s, true);
        window->opencolour = u"green"_s;
        window->mOldLoadPreferences();
        EXPECT_TRUE(window->closedcolour.isEmpty());
        EXPECT_EQ(radiosOn(), (QStringList{u"closedred"_s, u"opengreen"_s, u"cRefreshTheDock"_s}));
        EXPECT_EQ(window->pos(), QPoint(30, 200));
        EXPECT_TRUE(ui.messages.isEmpty());
    }
}

// Where the settings file should be stands something else: a folder, or a FIFO that reading
// would wait on forever. The store says so; the defaults apply; nothing hangs.
TEST_F(LeopardSettingsFileTest, ASettingsPathThatIsAFolderOrAFifoGivesTheStoresMessageAndTheDefaults)
{
    // The same steps run once with a folder and once with a FIFO at the settings path.
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "FIFO" : "folder");
        remake();
        ui.messages.clear();
        // Either kind left by the pass before is removed, so mkfifo or mkpath starts from nothing
        // at that path.
        QDir(settingsPath()).removeRecursively();
        QFile::remove(settingsPath());
        QDir().mkpath(tree.preferencesFolder());
        if (fifo)
            ASSERT_EQ(mkfifo(settingsPath().toLocal8Bit().constData(), 0600), 0);
        else
            ASSERT_TRUE(QDir().mkpath(settingsPath()));
        window->setValue(u"closedpinkcheckbox"_s, true);

        // A load from a folder or a FIFO returns rather than waiting. It gives one message from
        // the store and turns on the default radios over the pink set just before.
        window->mLoadPreferences();
        EXPECT_EQ(ui.messages.size(), 1) << ui.messages.join(u'|').toStdString();
        EXPECT_EQ(radiosOn(), (QStringList{u"closedred"_s, u"openred"_s, u"cRefreshTheDock"_s}));

        // A folder stays and the save says it failed; a FIFO is replaced by the settings written
        // beside it, or the save says it failed.
        ui.messages.clear();
        window->mWritePreferences();
        // Only the FIFO can turn into a regular file, once the save replaces it; the folder never
        // does, so a file here must come from the FIFO pass.
        if (QFileInfo(settingsPath()).isFile()) {
            EXPECT_TRUE(fifo);
            EXPECT_EQ(saved(u"VersionLastUsed"_s), 193);
        } else {
            // The save binds the store to the file anew, which cannot be read either.
            EXPECT_EQ(ui.messages.size(), 2);
            EXPECT_EQ(ui.messages.last(), u"An error occurred whilst saving to the settings file."_s);
        }
    }
}

// The permissions window's "Do note show this message in future", ticked before a password
// request: the closing window saves it, and the next run's window has it from its file.
TEST_F(LeopardSettingsFileTest, ThePermissionsChoiceOutlivesTheRun)
{
    delete window;
    window = nullptr;
    auto *first = platform::Window::make<wPrefs105>();
    ASSERT_FALSE(flags.pHidePermissionsWindow);
    // The zero-delay timer runs once showModal has entered its loop: it ticks the box and clicks
    // PushButton1, which ends the modal run.
    QTimer::singleShot(0, [] {
        wPermissionsWindow *permissions = wPermissionsWindow::instance();
        permissions->setValue(u"cDoNotShowCheckbox"_s, true);
        permissions->pushButton(u"PushButton1"_s)->click();
    });
    wPermissionsWindow::instance()->showModal();
    ASSERT_TRUE(flags.pHidePermissionsWindow);
    // Closing the first window is what writes the flag, read back from the store just after.
    first->close();
    delete first;
    XMLPreferences::InitPrefFile(fileName);
    EXPECT_TRUE(XMLPreferences::GetPrefBoolean(u"pHidePermissionsWindow"_s, false));

    // The flags are cleared, so the true seen next can come only from the new window's Open event
    // reading the file.
    flags = {};
    auto *next = platform::Window::make<wPrefs105>();
    EXPECT_TRUE(flags.pHidePermissionsWindow);
    delete next;
    startwin::instance()->close();
}

} // namespace
