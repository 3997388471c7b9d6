/*
 * Pins the exact text ExportXMLString writes: DocumentHead, then the top dict with one tab of
 * indent per level, each key and value on a line of its own. Base64 data is split into lines of
 * 45, reals follow a fixed pattern, and values with no element are written as false. A dictionary
 * met again, through a cycle or a second reference, is written empty. documentWith supplies the
 * fixed frame, so each case gives only the lines inside the top dict; ExportXML is checked for its
 * pugixml document form.
 */
#include "plistbuilders.h"

#include "prefstore/valuetext.h"
#include "prefstore/xmldictionary.h"

#include "support/qtprinters.h"

#include <gtest/gtest.h>

using namespace plisttest;
using prefstore::Colour;
using prefstore::Dictionary;
using prefstore::FileReference;

namespace {

QByteArray exported(const prefstore::DictionaryRef &dictionary)
{
    return XMLDictionary::ExportXMLString(dictionary);
}

// The whole text of a document whose top dictionary has these lines between its tags.
QByteArray documentWith(const QByteArray &dictLines)
{
    // Each entry line in dictLines starts with its own newline, and the end tag follows on a new
    // line. An empty dict therefore comes out as "<dict>\n</dict>".
    return DocumentHead + "<dict>" + dictLines + "\n</dict>\n</plist>\n";
}

} // namespace

TEST(ExportXMLString, WritesTheExactLayout)
{
    // A UTC time, written with a Z suffix.
    const QDateTime date(QDate(2026, 12, 14), QTime(9, 30), Qt::UTC);
    // Text escapes < and & but leaves quotes as they are. Non-ASCII is written as UTF-8 bytes.
    // Empty dicts, arrays and data still get their end tag on a separate line.
    const struct {
        const char *what;
        prefstore::DictionaryRef dictionary;
        QByteArray dictLines;
    } cases[] = {
        {"two entries at depth 1",
         dict({{"VersionLastUsed", integer(191)}, {"AutoVersionCheck", boolean(true)}}),
         "\n\t<key>VersionLastUsed</key>\n\t<integer>191</integer>"
         "\n\t<key>AutoVersionCheck</key>\n\t<true/>"},
        {"empty top dictionary", dict({}), ""},
        {"dictionary value at depth 1",
         dict({{"Inner", nested({{"Name", text("x")}})}}),
         "\n\t<key>Inner</key>\n\t<dict>\n\t\t<key>Name</key>\n\t\t<string>x</string>\n\t</dict>"},
        {"collection of three texts",
         dict({{"List", array({text("a"), text("b"), text("c")})}}),
         "\n\t<key>List</key>\n\t<array>\n\t\t<string>a</string>\n\t\t<string>b</string>\n\t\t<string>c</string>\n\t</array>"},
        {"empty containers",
         dict({{"D", nested({})}, {"A", array({})}, {"B", TaggedValue::bytes({})}}),
         "\n\t<key>D</key>\n\t<dict>\n\t</dict>\n\t<key>A</key>\n\t<array>\n\t</array>\n\t<key>B</key>\n\t<data>\n\t</data>"},
        {"containers two deep",
         dict({{"Outer", nested({{"List", array({nested({{"k", integer(1)}})})}})}}),
         "\n\t<key>Outer</key>\n\t<dict>\n\t\t<key>List</key>\n\t\t<array>\n\t\t\t<dict>"
         "\n\t\t\t\t<key>k</key>\n\t\t\t\t<integer>1</integer>\n\t\t\t</dict>\n\t\t</array>\n\t</dict>"},
        {"scalars",
         dict({{"Negative", integer(-42)}, {"Half", real(2.5)}, {"When", TaggedValue::date(date)},
               {"Escaped", text("a<b & \"c\"")}, {"Empty", text("")}, {"Off", boolean(false)},
               {"Umlaut", text(QStringLiteral("Grüße"))}}),
         "\n\t<key>Negative</key>\n\t<integer>-42</integer>"
         "\n\t<key>Half</key>\n\t<real>2.5</real>"
         "\n\t<key>When</key>\n\t<date>2026-12-14T09:30:00Z</date>"
         "\n\t<key>Escaped</key>\n\t<string>a&lt;b &amp; \"c\"</string>"
         "\n\t<key>Empty</key>\n\t<string></string>"
         "\n\t<key>Off</key>\n\t<false/>"
         "\n\t<key>Umlaut</key>\n\t<string>Gr\xc3\xbc\xc3\x9f" "e</string>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(exported(c.dictionary), documentWith(c.dictLines)) << c.what;
}

TEST(ExportXMLString, ByteBufferIsBase64InLinesOf45AtTheDepthOfItsElement)
{
    QByteArray bytes;
    for (int i = 0; i < 100; ++i)
        bytes.append(char(i * 7));
    // 100 bytes make 34 groups of three (the last one short), so 34 × 4 = 136 characters.
    const QByteArray base64 = bytes.toBase64();
    ASSERT_EQ(base64.size(), 136);

    const auto dictionary = dict({{"Outer", nested({{"Blob", TaggedValue::bytes(bytes)}})}});
    // The data element sits at depth 2, so its Base64 lines and end tag carry two tabs. 136
    // characters split as 45 + 45 + 45 + 1.
    EXPECT_EQ(exported(dictionary),
              documentWith("\n\t<key>Outer</key>\n\t<dict>\n\t\t<key>Blob</key>\n\t\t<data>"
                           "\n\t\t" + base64.mid(0, 45) + "\n\t\t" + base64.mid(45, 45)
                           + "\n\t\t" + base64.mid(90, 45) + "\n\t\t" + base64.mid(135)
                           + "\n\t\t</data>\n\t</dict>"));

    const auto loaded = Dictionary::create();
    ASSERT_TRUE(XMLDictionary::LoadXML(loaded, exported(dictionary)));
    // Round trip: the loader skips the newlines and tabs between the Base64 lines.
    EXPECT_EQ(loaded->value("Outer").toDictionary()->value("Blob").toByteBuffer(), bytes);
}

TEST(ExportXMLString, DictionaryHoldingItselfIsWrittenEmptyInside)
{
    const auto dictionary = dict({{"Name", text("top")}});
    // Self points back at the top dictionary, so a plain recursive export would never end.
    dictionary->setValue("Self", TaggedValue::dictionary(dictionary));

    // The inner appearance is written as an empty dict instead of recursing.
    EXPECT_EQ(exported(dictionary),
              documentWith("\n\t<key>Name</key>\n\t<string>top</string>\n\t<key>Self</key>\n\t<dict>\n\t</dict>"));
    dictionary->clear(); // breaks the cycle
}

TEST(ExportXMLString, DictionaryReferencedTwiceIsWrittenUnderItsFirstKeyOnly)
{
    const TaggedValue shared = nested({{"X", integer(1)}});
    // Only A gets the contents. Each dictionary object is written once in the whole document, not
    // only once along each branch.
    EXPECT_EQ(exported(dict({{"A", shared}, {"B", shared}})),
              documentWith("\n\t<key>A</key>\n\t<dict>\n\t\t<key>X</key>\n\t\t<integer>1</integer>\n\t</dict>"
                           "\n\t<key>B</key>\n\t<dict>\n\t</dict>"));
}

TEST(ExportXMLString, ValuesWithoutAnElementAreWrittenAsFalseAndReadBackAsFalse)
{
    const auto dictionary = dict({{"Nothing", TaggedValue()},
                                  {"Colour", TaggedValue::colour(Colour{255, 0, 0})},
                                  {"File", TaggedValue::file(FileReference{"/tmp/x"})}});
    // Writing false keeps the document valid, at the cost of the value itself.
    EXPECT_EQ(exported(dictionary),
              documentWith("\n\t<key>Nothing</key>\n\t<false/>\n\t<key>Colour</key>\n\t<false/>\n\t<key>File</key>\n\t<false/>"));

    const auto loaded = Dictionary::create();
    ASSERT_TRUE(XMLDictionary::LoadXML(loaded, exported(dictionary)));
    // Such values come back as boolean false, so their kind is not kept over a round trip.
    for (const char *key : {"Nothing", "Colour", "File"})
        EXPECT_EQ(loaded->value(key), boolean(false)) << key;
}

TEST(RealText, FollowsTheNumberPattern)
{
    // The cases pin the pattern. A zero integer part is left out, as in ".3" and ".0". At least
    // one decimal is kept, as in "3.0". Up to 15 decimals are shown and trailing zeros trimmed:
    // 0.1 + 0.2, which is 0.30000000000000004, rounds to ".3". There is no exponent and no minus
    // sign on zero.
    const struct { double value; const char *expected; } cases[] = {
        {1.5, "1.5"}, {1E20, "100000000000000000000.0"}, {0.1 + 0.2, ".3"}, {3, "3.0"},
        {2.5, "2.5"}, {0.25, ".25"}, {-1.5, "-1.5"}, {0, ".0"}, {-0.0, ".0"},
        {1.0 / 3, ".333333333333333"}, {2.0 / 3, ".666666666666667"}, {-1234.5678, "-1234.567800000000034"} /* the pattern shows the binary value to 15 places */,
        {1e-16, ".0"}, {123456789012.0, "123456789012.0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(prefstore::realText(c.value), QString::fromLatin1(c.expected)) << c.value;
}

TEST(ExportXML, DocumentHoldsPlistWithVersionAndOneDict)
{
    // ExportXML returns a parsed pugixml document rather than text.
    const pugi::xml_document document = XMLDictionary::ExportXML(dict({{"k", integer(1)}}));
    const pugi::xml_node root = document.document_element();
    EXPECT_STREQ(root.name(), "plist");
    EXPECT_STREQ(root.attribute("version").value(), "1.0");
    // Only element children are counted, so whitespace text around the dict does not matter.
    int elements = 0;
    for (pugi::xml_node child : root.children())
        if (child.type() == pugi::node_element) {
            ++elements;
            EXPECT_STREQ(child.name(), "dict");
        }
    EXPECT_EQ(elements, 1);
}
