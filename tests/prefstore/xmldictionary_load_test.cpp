/*
 * Exercises LoadXML from bytes, strings, files and parsed pugixml documents. It covers the
 * stray-character rule, the version check, refusal without a top dict, how a key pairs with the
 * next value element, how each element kind is read, merging into dictionaries already held,
 * declared encodings, and agreement between the text and parsed-document paths. plist wraps dict
 * contents in a declaration and a plist element whose version attribute can be changed or left
 * out. load returns null on refusal, so its result doubles as the success flag.
 */
#include "plistbuilders.h"

#include "prefstore/xmldictionary.h"
#include "prefstore/xmldictionary_p.h"

#include "support/mactree.h"
#include "support/qtprinters.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace plisttest;
using prefstore::Colour;
using prefstore::Dictionary;
using prefstore::DictionaryRef;
using prefstore::FileReference;

namespace {

QByteArray plist(const QByteArray &dictContents, const QByteArray &versionAttribute = " version=\"1.0\"")
{
    // Pass an empty versionAttribute to leave the attribute out altogether.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist" + versionAttribute + ">\n<dict>" + dictContents
           + "</dict>\n</plist>";
}

// Loads into a fresh dictionary; null when the load is refused.
DictionaryRef load(const QByteArray &text)
{
    const DictionaryRef dictionary = Dictionary::create();
    // The dictionary is only handed back when the load succeeds, so a partly filled one never
    // reaches a test.
    return XMLDictionary::LoadXML(dictionary, text) ? dictionary : nullptr;
}

} // namespace

TEST(LoadXML, StrayCharacterAfterThePlistIsDropped)
{
    const QByteArray document = plist("<key>a</key><integer>1</integer>");
    // A NUL, blank or newline after the end tag still loads, with the entry intact.
    for (const QByteArray &ending : {QByteArray(1, '\0'), QByteArray(" "), QByteArray("\n")}) {
        const DictionaryRef loaded = load(document + ending);
        ASSERT_TRUE(loaded) << ending.toHex().constData();
        EXPECT_EQ(loaded->value("a"), integer(1));
    }
    // Only one character goes: a stray "<" is dropped, and of two strays the first stays.
    ASSERT_TRUE(load(document + "<"));
    EXPECT_FALSE(load(document + "x<"));
    // Of two NULs only the last is removed, and the one left after the end tag makes the parse
    // fail.
    EXPECT_FALSE(load(document + QByteArray(2, '\0')));
    const DictionaryRef fromText = Dictionary::create();
    // The QString overload applies the same rule.
    EXPECT_TRUE(XMLDictionary::LoadXML(fromText, QString::fromUtf8(document + "<")));
}

TEST(LoadXML, StrayCharacterRuleRemovesAtMostTheLastCharacter)
{
    // A final NUL or letter after a "</plist>" is cut. A final newline or ">" stays, and text with
    // no "</plist>", or empty text, comes back unchanged.
    const struct { QByteArray text; QByteArray expected; } cases[] = {
        {QByteArray("</plist>\0\0", 10), QByteArray("</plist>\0", 9)},
        {"<p>x</plist>ab", "<p>x</plist>a"},
        {"</plist>\n", "</plist>\n"},
        {"</plist>>", "</plist>>"},
        {"<plist/> x", "<plist/> x"}, // no "</plist>": nothing is removed
        {"", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(XMLDictionary::withoutStrayCharacter(c.text), c.expected) << c.text.toHex().constData();
        // The QString form must give the same result for the same Latin-1 text.
        EXPECT_EQ(XMLDictionary::withoutStrayCharacter(QString::fromLatin1(c.text)), QString::fromLatin1(c.expected));
    }
}

TEST(LoadXML, AcceptsVersionsUpToOnePointZero)
{
    // The cases fit a check that the attribute's leading number is at most 1.0: "1.0.3" gives 1.0,
    // "beta" and "" give 0, and a missing attribute loads. "1.1" and "2" are refused.
    const struct { const char *attribute; bool loads; } cases[] = {
        {" version=\"1.0\"", true}, {" version=\"0.9\"", true}, {" version=\"1.0.3\"", true},
        {" version=\"\"", true}, {" version=\"beta\"", true}, {"", true},
        {" version=\"1.1\"", false}, {" version=\"2\"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(bool(load(plist("<key>a</key><true/>", c.attribute))), c.loads) << c.attribute;
}

TEST(LoadXML, RefusesDocumentsThatAreNotAPlistWithADict)
{
    // Refused: a plist with no dict, one with only whitespace, one whose first element is an array
    // although a dict follows, a root that is not plist, an unclosed document, non-XML and empty
    // text.
    const char *refused[] = {
        "<plist version=\"1.0\"/>",
        "<plist version=\"1.0\">\n  \t\n</plist>",
        "<plist version=\"1.0\"><array/><dict/></plist>",
        "<dict><key>a</key><true/></dict>",
        "<plist version=\"1.0\"><dict><key>a</key>",
        "not xml at all",
        "",
    };
    for (const char *text : refused)
        EXPECT_FALSE(load(text)) << text;

    // Comments and text before the dict are skipped.
    EXPECT_TRUE(load("<plist version=\"1.0\"><!-- note --> <dict/></plist>"));
}

TEST(LoadXML, RefusedDocumentLeavesTheDictionaryAsItWas)
{
    const DictionaryRef dictionary = dict({{"kept", integer(7)}});
    // The document alone would replace kept and add new, but its version 1.1 refuses it before
    // either change shows.
    EXPECT_FALSE(XMLDictionary::LoadXML(dictionary, plist("<key>kept</key><integer>1</integer><key>new</key><true/>",
                                                          " version=\"1.1\"")));
    EXPECT_EQ(describe(dictionary), describe(dict({{"kept", integer(7)}})));
}

TEST(LoadXML, PairsKeysWithTheValueElementThatFollows)
{
    // A key waits for the next element. A value element stores the pair. Any other element,
    // another key included, discards the waiting key. So in the first case neither A nor B gets
    // the integer, and a value with no key waiting is dropped.
    const struct { const char *what; QByteArray contents; DictionaryRef expected; } cases[] = {
        {"second key clears the first", "<key>A</key><key>B</key><integer>1</integer>", dict({})},
        {"unknown element uses up the key", "<key>A</key><foo/><key>B</key><string>x</string>", dict({{"B", text("x")}})},
        {"value without a key", "<integer>1</integer><key>C</key><true/>", dict({{"C", boolean(true)}})},
        {"text between elements changes nothing", "<key>A</key>\n  stray \n<integer>3</integer>", dict({{"A", integer(3)}})},
        {"keys inside an array are ignored", "<key>L</key><array><key>k</key><string>a</string><string>b</string></array>",
         dict({{"L", array({text("a"), text("b")})}})},
        {"later entry replaces an earlier one", "<key>A</key><integer>1</integer><key>A</key><string>two</string>",
         dict({{"A", text("two")}})},
        {"empty key is a key", "<key></key><integer>5</integer>", dict({{"", integer(5)}})},
    };
    for (const auto &c : cases) {
        const DictionaryRef loaded = load(plist(c.contents));
        ASSERT_TRUE(loaded) << c.what;
        EXPECT_EQ(describe(loaded), describe(c.expected)) << c.what;
    }
}

TEST(LoadXML, ReadsEveryElementOfTheFormat)
{
    // A file element holds its path as Base64 text.
    const QByteArray fileBase64 = QByteArray("/tmp/some file").toBase64();
    const DictionaryRef loaded = load(plist(
        "<key>int</key><integer>12abc</integer>"
        "<key>notint</key><integer>abc</integer>"
        "<key>fraction</key><integer>3.9</integer>"
        "<key>huge</key><integer>99999999999</integer>"
        "<key>real</key><real>2.5e1</real>"
        "<key>date</key><date>2026-12-14T09:30:00Z</date>"
        "<key>padded</key><string>  two blanks  </string>"
        "<key>blanks</key><string> \t </string>"
        "<key> spaced key </key><true/>"
        "<key>escaped</key><string>a &lt;&amp;&gt; b</string>"
        "<key>data</key><data>\n\tAAH/\n\t+w==\n</data>"
        "<key>null</key><null/>"
        "<key>file</key><file>" + fileBase64 + "</file>"
        "<key>relative</key><file>" + QByteArray("a/b").toBase64() + "</file>"
        "<key>color</key><color>FF8000</color>"
        "<key>nested</key><dict><key>x</key><false/></dict>"));
    ASSERT_TRUE(loaded);

    // Integers read their leading number: 12abc gives 12, abc gives 0, 3.9 drops its fraction and
    // 99999999999 clamps to the qint32 maximum.
    EXPECT_EQ(loaded->value("int"), integer(12));
    EXPECT_EQ(loaded->value("notint"), integer(0));
    EXPECT_EQ(loaded->value("fraction"), integer(3));
    EXPECT_EQ(loaded->value("huge"), integer(2147483647));
    EXPECT_EQ(loaded->value("real"), real(25));
    EXPECT_EQ(loaded->value("date").toDate(), QDateTime(QDate(2026, 12, 14), QTime(9, 30), Qt::UTC));
    // String values and keys keep their blanks and tabs exactly; only entities are decoded.
    EXPECT_EQ(loaded->value("padded"), text("  two blanks  "));
    EXPECT_EQ(loaded->value("blanks"), text(" \t "));
    EXPECT_EQ(loaded->value(" spaced key "), boolean(true));
    EXPECT_EQ(loaded->value("escaped"), text("a <&> b"));
    EXPECT_EQ(loaded->value("data").toByteBuffer(), QByteArray("\x00\x01\xff\xfb", 4));
    // null stores an entry whose value is None, rather than skipping the key.
    EXPECT_TRUE(loaded->hasKey("null"));
    EXPECT_EQ(loaded->value("null").kind(), TaggedValue::Kind::None);
    EXPECT_EQ(loaded->value("file"), TaggedValue::file(FileReference{"/tmp/some file"}));
    EXPECT_TRUE(loaded->hasKey("relative"));
    // A relative path is stored as None, while the key is still added.
    EXPECT_TRUE(loaded->value("relative").isNone());
    // color takes six hex digits as red, green and blue.
    EXPECT_EQ(loaded->value("color"), TaggedValue::colour(Colour{255, 128, 0}));
    EXPECT_EQ(describe(loaded->value("nested")), describe(nested({{"x", boolean(false)}})));
}

TEST(NodeContents, JoinsTextWithTheMarkupOfOtherChildren)
{
    // Contents are the element's text with entities decoded and the markup of child elements,
    // comments and CDATA sections written back in, delimiters included. An empty element gives "".
    const struct { const char *element; const char *contents; } cases[] = {
        {"<string/>", ""},
        {"<string>plain</string>", "plain"},
        {"<string>a<b>c</b><!--n-->d</string>", "a<b>c</b><!--n-->d"},
        {"<string><![CDATA[x<y]]></string>", "<![CDATA[x<y]]>"},
        {"<string>&lt;&#233;</string>", "<\xc3\xa9"},
    };
    for (const auto &c : cases) {
        pugi::xml_document document;
        // parse_ws_pcdata keeps whitespace-only text and parse_comments keeps comments, so both
        // can appear in the contents.
        ASSERT_TRUE(document.load_string(c.element, pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_comments));
        EXPECT_EQ(XMLDictionary::NodeContents(document.document_element()), QString::fromUtf8(c.contents)) << c.element;
    }
}

TEST(LoadXML, MergesADictIntoTheDictionaryAlreadyHeldUnderItsKey)
{
    const TaggedValue existingInner = nested({{"x", integer(1)}});
    const DictionaryRef dictionary = dict({{"A", existingInner}, {"Z", text("untouched")}, {"B", integer(1)}});

    // Z is absent from the document, and B is replaced by the new integer.
    ASSERT_TRUE(XMLDictionary::LoadXML(dictionary, plist("<key>A</key><dict><key>y</key><integer>2</integer></dict>"
                                                         "<key>B</key><integer>2</integer>")));
    EXPECT_EQ(dictionary->value("A"), existingInner); // the same object, filled in place
    EXPECT_EQ(describe(dictionary),
              describe(dict({{"A", nested({{"x", integer(1)}, {"y", integer(2)}})},
                             {"Z", text("untouched")}, {"B", integer(2)}})));
}

TEST(LoadXML, DecodesTheEncodingTheDocumentDeclares)
{
    // The single byte e9 is é only under the declared ISO-8859-1, which LoadXML honours.
    const DictionaryRef latin1 = load("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                                      "<plist><dict><key>k</key><string>caf\xe9</string></dict></plist>");
    ASSERT_TRUE(latin1);
    EXPECT_EQ(latin1->value("k"), text(QStringLiteral("café")));

    const QString utf16Text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>"
                                             "<plist><dict><key>k</key><string>日本</string></dict></plist>");
    // UTF-16LE with a byte order mark, matching the declared UTF-16.
    QByteArray utf16 = QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom).encode(utf16Text);
    const DictionaryRef fromUtf16 = load(utf16);
    ASSERT_TRUE(fromUtf16);
    EXPECT_EQ(fromUtf16->value("k"), text(QStringLiteral("日本")));

    // Text handed over as a string is taken as it is, whatever its declaration says.
    const DictionaryRef fromString = Dictionary::create();
    ASSERT_TRUE(XMLDictionary::LoadXML(fromString, QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                                                                  "<plist><dict><key>k</key><string>café</string></dict></plist> ")));
    EXPECT_EQ(fromString->value("k"), text(QStringLiteral("café")));
}

TEST(SaveXML, WritesAFileThatLoadsBackToTheSameValues)
{
    QTemporaryDir folder;
    const FileReference file{folder.filePath("Round Trip")};
    const DictionaryRef original = dict({
        {"text", text(QStringLiteral("Grüße, 日本 & <tags>"))}, {"int", integer(-2147483647 - 1)},
        {"real", real(-0.125)}, {"yes", boolean(true)},
        {"date", TaggedValue::date(QDateTime(QDate(1999, 1, 2), QTime(3, 4, 5), Qt::UTC))},
        {"bytes", TaggedValue::bytes(QByteArray(1000, '\x5a'))},
        {"nested", nested({{"list", array({integer(1), text(" "), nested({}), array({})})}})},
    });

    ASSERT_TRUE(XMLDictionary::SaveXML(original, file));
    // The file holds exactly the exported text, byte for byte.
    EXPECT_EQ(testsupport::readFile(file.path), XMLDictionary::ExportXMLString(original));

    const DictionaryRef loaded = Dictionary::create();
    ASSERT_TRUE(XMLDictionary::LoadXML(loaded, file));
    EXPECT_EQ(describe(loaded), describe(original))
        << QJsonDocument(describe(loaded).toObject()).toJson().constData();
}

TEST(LoadXML, FileThatCannotBeReadIsAFailedLoad)
{
    QTemporaryDir folder;
    EXPECT_FALSE(XMLDictionary::LoadXML(Dictionary::create(), FileReference{folder.filePath("missing")}));
    // A folder cannot be read as a file, so the load fails.
    EXPECT_FALSE(XMLDictionary::LoadXML(Dictionary::create(), FileReference{folder.path()})); // a folder
}

// The text forms read straight from the text; the document form walks a parsed document. Both
// give the same values, markup nested in a value included (written out as pugixml writes it).
TEST(LoadXML, TextAndParsedDocumentReadTheSame)
{
    // Cases: escapes in attributes and text, processing instructions, comments and CDATA inside a
    // string, and markup inside keys and numbers. Also: a dict repeated under one key, a string
    // replaced by a dict, an unknown element around a dict, and keys inside an array. Also: keys
    // with no value, file, color and blank strings, a second dict after the first, an array before
    // the dict, and version 1.1.
    const QByteArray cases[] = {
        plist("<key>s</key><string>a<b x=\"&amp;&lt;&gt;&quot;'&#9;&#10;&#13;\ty\">t&amp;&lt;&gt;\"'&#13;\r\n</b><c></c>z</string>"),
        plist("<key>s</key><string><?pi data ?><?p?><!--c--><![CDATA[<x>&]]>\n<i><![CDATA[]]></i></string>"),
        plist("<key>k<b/>\t</key><integer> 12</integer><key>r</key><real>2.5<x/></real><key>d</key><data>\n\tAAEC\n\tAw==\n</data>"),
        plist("<key>A</key><dict><key>x</key><integer>1</integer></dict><key>A</key><dict><key>y</key><true>ignored<x/></true></dict>"),
        plist("<key>A</key><string>s</string><key>A</key><dict><key>x</key><null/></dict><key>B</key><foo><dict/></foo>"),
        plist("<key>L</key><array><key>k</key><string>a</string><dict><key>in</key><false/></dict><array/></array>"),
        plist("<key>a</key><key>b</key><string>x</string><string>no key</string><key>c</key><date>2026-12-14T09:30:00Z</date>"),
        plist("<key>f</key><file>L3RtcC9h</file><key>c</key><color>FF8000</color><key>e</key><string/><key>w</key><string> \n </string>"),
        "<?xml version=\"1.0\"?><!-- c --><plist><!-- c --><dict><key>a</key><string>1</string></dict><dict/><x/></plist>",
        "<plist><array/><dict/></plist>",
        "<plist version=\"1.1\"><dict/></plist>",
    };
    for (const QByteArray &text : cases) {
        SCOPED_TRACE(text.constData());
        pugi::xml_document document;
        // Parsed with the options XMLDictionary exports for documents, so the parsed form keeps
        // the nodes the loader expects.
        ASSERT_TRUE(document.load_buffer(text.constData(), size_t(text.size()), XMLDictionary::DocumentParseOptions));
        // Both targets start with kept and an A holding z, so merging into existing entries is
        // compared as well as fresh ones.
        const DictionaryRef fromDocument = dict({{"kept", integer(1)}, {"A", nested({{"z", integer(0)}})}});
        const DictionaryRef fromText = dict({{"kept", integer(1)}, {"A", nested({{"z", integer(0)}})}});
        const bool documentLoads = XMLDictionary::LoadXML(fromDocument, document);
        // The verdicts must agree for accepted and refused documents alike, and a refused load
        // leaves both targets equal.
        EXPECT_EQ(XMLDictionary::LoadXML(fromText, text), documentLoads);
        EXPECT_EQ(describe(fromText), describe(fromDocument));
        const DictionaryRef intoEmpty = Dictionary::create();
        // An empty target gives the same verdict, so acceptance does not depend on what the
        // dictionary already holds.
        EXPECT_EQ(XMLDictionary::LoadXML(intoEmpty, text), documentLoads);
    }
}
