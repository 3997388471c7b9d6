/*
 * Tests the XMLPreferences free functions against a temporary home tree, with dialog messages
 * captured by a recording UI instead of being shown. Each test binds a settings file under
 * Library/Preferences with InitPrefFile, reads and sets typed values in memory, and saves them
 * with WritePrefFile. Results are checked in three places: the values the getters return, the
 * exact list of messages the UI recorded, and the file on disk, reloaded through
 * XMLDictionary::LoadXML or read as raw bytes. The cases cover calls made before initialisation,
 * values of the wrong kind, files that are malformed or unreadable, and saves that fail part way,
 * where the earlier file must stay as it was.
 */
#include "prefstore/containers.h"
#include "prefstore/xmldictionary.h"
#include "prefstore/xmlpreferences.h"

#include "support/mactree.h"
#include "support/mountnamespace.h"
#include "support/qtprinters.h"
#include "support/recordingui.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace XMLPreferences;

namespace {

// The exact text recorded for any getter, setter or write made while no file is bound; tests
// compare whole message lists, so the wording must match character for character.
const QString NotInitializedMessage = QStringLiteral(
    "Error Creating Preferences File!!!\n\nYou must call InitPrefFile() to initialize the preferences first!");
const QString SaveFailedMessage = QStringLiteral("An error occurred whilst saving to the settings file.");

// Message for a key whose stored value is of another kind than the call asks for; the key is
// appended verbatim, e.g. "...Key: Day".
QString wrongTypeMessage(const QString &key)
{
    return QStringLiteral("Preferences Error!\n\nThis Key does not match the assigned Type!\nKey: ") + key;
}

QString readFailedMessage(const QString &name)
{
    return QStringLiteral("An error occurred when reading or creating the settings file '") + name + QLatin1Char('\'');
}

// Wraps entries in the XML declaration and a plist root, so plist("<key>a</key><true/>") gives a
// well-formed one-key document; several tests edit the result with replace or mid to break one
// rule at a time.
QByteArray plist(const QByteArray &dictContents)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>" + dictContents
           + "</dict>\n</plist>\n";
}

class XMLPreferencesTest : public ::testing::Test {
protected:
    // Release in both SetUp and TearDown clears the global binding, so each test starts unbound
    // even if the one before it stopped midway.
    void SetUp() override { Release(); }
    void TearDown() override { Release(); }

    QString settingsPath(const QString &name = QStringLiteral("Test Settings")) const
    {
        // The settings file carries the bare name, with no extension, inside the tree's home
        // Library/Preferences folder.
        return tree.homePath(QStringLiteral("Library/Preferences/") + name);
    }
    void writeSettings(const QByteArray &contents, const QString &name = QStringLiteral("Test Settings")) const
    {
        testsupport::writeFile(settingsPath(name), contents);
    }
    // What a fresh load of the file on disk holds.
    prefstore::DictionaryRef fileContents(const QString &name = QStringLiteral("Test Settings")) const
    {
        // Loads into a new dictionary rather than through the preference functions, so the check
        // sees what reached the disk and not the in-memory copy.
        const auto dictionary = prefstore::Dictionary::create();
        EXPECT_TRUE(XMLDictionary::LoadXML(dictionary, prefstore::FileReference{settingsPath(name)}));
        return dictionary;
    }

    testsupport::MacTree tree;
    testsupport::RecordingUi ui;
};

} // namespace

TEST_F(XMLPreferencesTest, EveryCallBeforeInitPrefFileShowsTheNotInitializedMessage)
{
    EXPECT_EQ(GetPrefString("Colour", "Red"), QStringLiteral("Red"));
    EXPECT_EQ(GetPrefInteger("Hour", 6), 6);
    EXPECT_TRUE(GetPrefBoolean("Auto", true));
    SetPrefString("Colour", "Blue");
    WritePrefFile();

    // Five calls give five identical messages: the getters still return their defaults, and
    // nothing is created in the folder.
    EXPECT_EQ(ui.messages, QStringList(5, NotInitializedMessage));
    EXPECT_TRUE(QDir(tree.homePath("Library/Preferences")).isEmpty());
}

TEST_F(XMLPreferencesTest, EmptyNameChangesNothingAndShowsNothing)
{
    InitPrefFile("Test Settings");
    SetPrefInteger("Hour", 7);
    // The empty name is ignored outright: the earlier binding and its unsaved value 7 both remain.
    InitPrefFile("");
    EXPECT_EQ(GetPrefInteger("Hour", 0), 7);
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(XMLPreferencesTest, NameWithoutAFileReferenceShowsTheWhilstMessageAndKeepsTheBinding)
{
    InitPrefFile("Test Settings");
    SetPrefString("Colour", "Green");
    InitPrefFile("sub/name");
    // A file where the Preferences folder should be leaves no name a reference either.
    QDir(tree.homePath("Library/Preferences")).removeRecursively();
    // With a plain file standing in for the folder, the second InitPrefFile fails the same way the
    // slash in "sub/name" does.
    testsupport::writeFile(tree.homePath("Library/Preferences"), "not a folder");
    InitPrefFile("Other Settings");

    EXPECT_EQ(ui.messages,
              (QStringList{QStringLiteral("An error occurred whilst reading or creating the settings file 'sub/name'"),
                           QStringLiteral("An error occurred whilst reading or creating the settings file 'Other Settings'")}));
    // Neither failed InitPrefFile replaced the binding, so the unsaved "Green" set before them is
    // still readable.
    EXPECT_EQ(GetPrefString("Colour", ""), QStringLiteral("Green"));
}

TEST_F(XMLPreferencesTest, NewFileStartsEmptyAndComesIntoBeingAtTheFirstWrite)
{
    InitPrefFile("Test Settings");
    EXPECT_EQ(GetPrefString("Colour", "Red"), QStringLiteral("Red"));
    EXPECT_EQ(GetPrefInteger("Hour", 6), 6);
    EXPECT_FALSE(GetPrefBoolean("Auto", false));
    // Reading alone never creates the file.
    EXPECT_FALSE(QFile::exists(settingsPath()));

    SetPrefString("Colour", "Blue");
    SetPrefInteger("Hour", -3);
    SetPrefBoolean("Auto", true);
    WritePrefFile();

    EXPECT_TRUE(ui.messages.isEmpty());
    // The one file and nothing beside it: no temporary file, no sidecar for Mac codes.
    EXPECT_EQ(QDir(tree.homePath("Library/Preferences")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Test Settings"});
    const auto saved = fileContents();
    // Exactly the three keys that were set, each stored with its own kind.
    ASSERT_EQ(saved->count(), 3);
    EXPECT_EQ(saved->value("Colour"), prefstore::TaggedValue::text("Blue"));
    EXPECT_EQ(saved->value("Hour"), prefstore::TaggedValue::integer(-3));
    EXPECT_EQ(saved->value("Auto"), prefstore::TaggedValue::boolean(true));

    // Binding again reloads from disk, which completes the round trip.
    InitPrefFile("Test Settings");
    EXPECT_EQ(GetPrefString("Colour", ""), QStringLiteral("Blue"));
    EXPECT_EQ(GetPrefInteger("Hour", 0), -3);
    EXPECT_TRUE(GetPrefBoolean("Auto", false));
}

TEST_F(XMLPreferencesTest, MissingPreferencesFolderIsMadeAtTheFirstWrite)
{
    QDir(tree.homePath("Library/Preferences")).removeRecursively();
    InitPrefFile("Test Settings");
    SetPrefInteger("Hour", 1);
    WritePrefFile();
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(fileContents()->value("Hour"), prefstore::TaggedValue::integer(1));
}

TEST_F(XMLPreferencesTest, ValueOfAnotherKindShowsTheKindMessageAndIsKept)
{
    writeSettings(plist("<key>Day</key><integer>14</integer><key>Colour</key><string>Red</string>"
                        "<key>Ratio</key><real>1.0</real>"));
    InitPrefFile("Test Settings");

    EXPECT_EQ(GetPrefString("Day", "00"), QStringLiteral("00"));
    SetPrefBoolean("Colour", true);
    EXPECT_EQ(GetPrefInteger("Ratio", 5), 5); // a double is not an integer
    // One message per mismatch: the getters return their defaults and SetPrefBoolean leaves the
    // stored string in place.
    EXPECT_EQ(ui.messages, (QStringList{wrongTypeMessage("Day"), wrongTypeMessage("Colour"), wrongTypeMessage("Ratio")}));

    // The refused set is not saved: after the write, Colour still holds "Red" and Day holds 14.
    WritePrefFile();
    const auto saved = fileContents();
    EXPECT_EQ(saved->value("Colour"), prefstore::TaggedValue::text("Red"));
    EXPECT_EQ(saved->value("Day"), prefstore::TaggedValue::integer(14));
}

TEST_F(XMLPreferencesTest, NullValueMatchesNoGetter)
{
    writeSettings(plist("<key>Gone</key><null/>"));
    InitPrefFile("Test Settings");
    EXPECT_EQ(GetPrefString("Gone", "d"), QStringLiteral("d"));
    EXPECT_EQ(GetPrefInteger("Gone", 9), 9);
    EXPECT_TRUE(GetPrefBoolean("Gone", true));
    EXPECT_EQ(ui.messages, QStringList(3, wrongTypeMessage("Gone")));
}

TEST_F(XMLPreferencesTest, AbsentKeyGivesTheDefaultSilently)
{
    writeSettings(plist("<key>Other</key><true/>"));
    InitPrefFile("Test Settings");
    EXPECT_EQ(GetPrefString("Absent", "d"), QStringLiteral("d"));
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(XMLPreferencesTest, InitPrefFileDropsValuesNotYetWritten)
{
    InitPrefFile("Test Settings");
    SetPrefInteger("k", 5);
    // Binding the same file again reloads it, so the value set but never written is lost.
    InitPrefFile("Test Settings");
    EXPECT_EQ(GetPrefInteger("k", 0), 0);
}

TEST_F(XMLPreferencesTest, SaveKeepsKeysItDoesNotSet)
{
    writeSettings(plist("<key>Untouched</key><string>old</string><key>Hour</key><integer>1</integer>"
                        "<key>Nested</key><dict><key>x</key><real>.5</real></dict>"));
    InitPrefFile("Test Settings");
    SetPrefInteger("Hour", 2);
    WritePrefFile();

    const auto saved = fileContents();
    EXPECT_EQ(saved->value("Untouched"), prefstore::TaggedValue::text("old"));
    EXPECT_EQ(saved->value("Hour"), prefstore::TaggedValue::integer(2));
    // A nested dictionary and a real, which no getter here reads, still pass through a save
    // unchanged.
    EXPECT_EQ(saved->value("Nested").toDictionary()->value("x"), prefstore::TaggedValue::real(0.5));
}

TEST_F(XMLPreferencesTest, FileThatIsNotWellFormedGivesDefaultsAndIsRewrittenAtTheNextSave)
{
    // The dict and plist are never closed, so the load fails with one message and the in-memory
    // dictionary starts empty.
    writeSettings("<plist><dict><key>Hour</key><integer>3</integer>");
    InitPrefFile("Test Settings");
    EXPECT_EQ(ui.messages, QStringList{readFailedMessage("Test Settings")});
    EXPECT_EQ(GetPrefInteger("Hour", 8), 8);

    SetPrefString("Colour", "Blue");
    WritePrefFile();
    const auto saved = fileContents();
    // The save replaces the broken file wholesale: only the newly set key remains, and Hour is not
    // recovered.
    EXPECT_EQ(saved->count(), 1);
    EXPECT_EQ(saved->value("Colour"), prefstore::TaggedValue::text("Blue"));
}

TEST_F(XMLPreferencesTest, BadFilesAreReportedAndLeftAsTheyWere)
{
    // Bytes from i * 37 + 11 wrapped to char, so the buffer is neither text nor XML.
    QByteArray binary(2048, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char(i * 37 + 11);
    QByteArray deep;
    // 100000 levels of nested dict, each with a key; the test expects this to be reported as a
    // failed load like the other cases.
    for (int i = 0; i < 100000; ++i)
        deep += "<dict><key>k</key>";
    deep = "<plist>" + deep + QByteArray("</dict>").repeated(100000) + "</plist>";
    // A document cut off inside a string, plain text, the binary buffer, the deep nesting, and a
    // plist whose version attribute is "2".
    const QByteArray cases[] = {
        plist("<key>a</key><string>cut here").left(60), "just some text", binary, deep,
        plist("<key>a</key><true/>").replace("version=\"1.0\"", "version=\"2\""),
    };
    for (const QByteArray &contents : cases) {
        writeSettings(contents);
        ui.messages.clear();
        InitPrefFile("Test Settings");
        EXPECT_EQ(ui.messages, QStringList{readFailedMessage("Test Settings")}) << contents.left(40).toHex().constData();
        EXPECT_TRUE(GetPrefBoolean("a", true));
        // A failed load leaves the file byte for byte as it was; nothing is rewritten until a
        // write.
        EXPECT_EQ(testsupport::readFile(settingsPath()), contents);
    }
}

// pugixml alone reads each of these; XML refuses them all.
TEST_F(XMLPreferencesTest, DocumentsThatAreNotWellFormedXmlAreAFailedLoad)
{
    const QByteArray entry = "<key>a</key><false/>";
    // The entity-declaration case drops the first 39 bytes, the declaration line and its newline,
    // so the DOCTYPE can lead the document.
    const struct { const char *what; QByteArray contents; } cases[] = {
        {"element after the root", plist(entry) + "<plist><dict/></plist>\n"},
        {"text before the declaration", "text " + plist(entry)},
        {"undefined entity", plist(entry + "<key>b</key><string>&nbsp;</string>")},
        {"bare ampersand", plist(entry + "<key>b</key><string>this & that</string>")},
        {"attribute given twice", plist(entry).replace("<plist version=\"1.0\"", "<plist version=\"1.0\" version=\"1.0\"")},
        {"< inside an attribute", plist(entry).replace("<dict>", "<dict a=\"<\">")},
        {"entity declaration", "<!DOCTYPE plist [<!ENTITY e \"x\">]>" + plist(entry).mid(39)},
        {"undefined entity with the property-list DTD",
         XMLDictionary::ExportXMLString(prefstore::Dictionary::create()).replace("<dict>", "<dict>&undefined;")},
    };
    // The unedited document loads, so each failure below comes from its single edit.
    ASSERT_TRUE(XMLDictionary::LoadXML(prefstore::Dictionary::create(), plist(entry)));
    for (const auto &c : cases) {
        writeSettings(c.contents);
        ui.messages.clear();
        InitPrefFile("Test Settings");
        EXPECT_EQ(ui.messages, QStringList{readFailedMessage("Test Settings")}) << c.what;
        // The entry holds false, so true here shows that none of it was loaded.
        EXPECT_TRUE(GetPrefBoolean("a", true)) << c.what;
    }
}

TEST_F(XMLPreferencesTest, SettingsPathThatIsNoRegularFileIsAFailedLoadNotAHang)
{
    ASSERT_EQ(mkfifo(settingsPath().toLocal8Bit().constData(), 0600), 0); // reading would wait forever
    InitPrefFile("Test Settings");
    EXPECT_EQ(ui.messages, QStringList{readFailedMessage("Test Settings")});
}

namespace {

// Saves under a file-size limit below their size: the writes fail as on a full disk (and for
// root too). A small save fails only at the final flush, a large one already while writing.
void writeWithFileSizeLimit(rlim_t bytes)
{
    // Only the soft limit changes; oldLimit is kept to restore it afterwards.
    rlimit oldLimit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    rlimit smallLimit = oldLimit;
    smallLimit.rlim_cur = bytes;
    // Going past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process; with it
    // ignored, the write call fails with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &smallLimit), 0);
    WritePrefFile();
    // Limit and handler are restored in reverse order once the write has returned.
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);
}

} // namespace

// The file is replaced only once the new text is complete on disk.
TEST_F(XMLPreferencesTest, FailedWriteLeavesTheEarlierFileIntact)
{
    struct Case {
        int keys;
        rlim_t limit;
    };
    // Two sizes: 3 keys under a 200-byte limit and 2000 keys under 4096 bytes, the small and the
    // large save of the helper's comment.
    for (const Case &c : {Case{3, 200}, Case{2000, 4096}}) {
        const QByteArray earlier = plist("<key>Colour</key><string>Red</string>");
        writeSettings(earlier);
        ui.messages.clear();
        InitPrefFile("Test Settings");
        for (int i = 0; i < c.keys; ++i)
            SetPrefString(QStringLiteral("Key %1").arg(i), QStringLiteral("a value long enough to matter"));
        // Confirms each case really overflows: an empty export plus about 40 bytes per key already
        // exceeds the limit.
        ASSERT_GT(XMLDictionary::ExportXMLString(prefstore::Dictionary::create()).size() + c.keys * 40, qsizetype(c.limit));

        writeWithFileSizeLimit(c.limit);
        EXPECT_EQ(ui.messages, QStringList{SaveFailedMessage}) << c.keys;
        EXPECT_EQ(testsupport::readFile(settingsPath()), earlier) << c.keys;
        // No temporary file from the failed save is left beside the settings file.
        EXPECT_EQ(QDir(tree.homePath("Library/Preferences")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"Test Settings"});

        // The values stayed in memory, so the next save writes them.
        WritePrefFile();
        // Still one message: the second save, made without a limit, records nothing more.
        EXPECT_EQ(ui.messages.size(), 1);
        // The keys that were set plus the Colour loaded from the earlier file.
        EXPECT_EQ(fileContents()->count(), c.keys + 1);
    }
}

// A real full file system: a small tmpfs over the Preferences folder, filled to the last byte, in
// a mount namespace of the test's own.
TEST_F(XMLPreferencesTest, FullFileSystemLeavesTheEarlierFileIntact)
{
    // Mounting needs a mount namespace of the test's own; outside one, the test hands off to
    // expectPassedInOwnMountNamespace and returns.
    if (!testsupport::insideOwnMountNamespace())
        return testsupport::expectPassedInOwnMountNamespace();
    const QString folder = tree.homePath("Library/Preferences");
    const QByteArray earlier = plist("<key>Colour</key><string>Red</string>");
    const testsupport::SmallFileSystem small(folder, "64k");
    ASSERT_TRUE(small.mounted()) << small.problem().toStdString();
    testsupport::writeFile(folder + "/Test Settings", earlier);
    // The filler takes the rest of the 64k, leaving no room for the new text.
    ASSERT_TRUE(small.fill(folder + "/filler"));

    InitPrefFile("Test Settings");
    SetPrefString("Colour", "Blue");
    WritePrefFile();
    EXPECT_EQ(ui.messages, QStringList{SaveFailedMessage});
    EXPECT_EQ(testsupport::readFile(folder + "/Test Settings"), earlier);
    // Only the two files are there, so the failed save left nothing behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), (QStringList{"Test Settings", "filler"}));
}

TEST_F(XMLPreferencesTest, FileThatCannotBeReplacedShowsTheSaveMessage)
{
    InitPrefFile("Test Settings");
    SetPrefString("Colour", "Blue");
    // A non-empty folder at the file's path, so the step that puts the new file in place cannot
    // complete.
    QDir().mkpath(settingsPath() + "/in the way"); // a folder where the file should go
    WritePrefFile();
    EXPECT_EQ(ui.messages, QStringList{SaveFailedMessage});

    // Once the folder is gone, the same in-memory value saves normally.
    QDir(settingsPath()).removeRecursively();
    WritePrefFile();
    EXPECT_EQ(fileContents()->value("Colour"), prefstore::TaggedValue::text("Blue"));
}

TEST_F(XMLPreferencesTest, ReleaseUnbinds)
{
    InitPrefFile("Test Settings");
    // Release returns the module to the unbound state: the getter records the not-initialized
    // message and returns its default.
    Release();
    EXPECT_EQ(GetPrefInteger("Hour", 3), 3);
    EXPECT_EQ(ui.messages, QStringList{NotInitializedMessage});
}
