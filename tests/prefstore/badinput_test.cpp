// Documents that are broken, hostile or just very large: each either loads or is refused,
// and nothing crashes, hangs or exhausts the stack.
#include "plistbuilders.h"

#include "prefstore/xmldictionary.h"
#include "prefstore/xmldictionary_p.h"

#include "support/mactree.h"
#include "support/qtprinters.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace plisttest;
using prefstore::Dictionary;
using prefstore::DictionaryRef;

namespace {

// Depth used where a recursive walk or release would exhaust the stack. LoadXML refuses this many
// levels, so the tests that need it read go through ParseXML or hide the levels inside a string
// value.
constexpr int Deep = 100000;

// Builds a plist where each dict holds key k, whose value is the next dict, and the innermost k
// holds true. Counting the top dict as level 1, the chain reached through k has exactly depth
// dicts.
QByteArray nestedDicts(int depth)
{
    QByteArray text = "<plist version=\"1.0\">";
    // Each level adds 18 bytes of opening markup and 7 of closing, 25 in all, so 30 per level
    // avoids regrowing the buffer over 100000 levels.
    text.reserve(depth * 30);
    for (int i = 0; i < depth; ++i)
        text += "<dict><key>k</key>";
    text += "<true/>";
    for (int i = 0; i < depth; ++i)
        text += "</dict>";
    return text + "</plist>";
}

} // namespace

TEST(BadInput, TruncatedDocumentsLoadOrAreRefusedWithoutChangingTheDictionary)
{
    // A small document mixing a nested dict, an array and data, so that cuts fall inside many
    // kinds of element and text.
    const QByteArray whole = XMLDictionary::ExportXMLString(
        dict({{"a", text("x")}, {"b", nested({{"c", array({integer(1), TaggedValue::bytes("zz")})}})}}));
    int refused = 0;
    // Every proper prefix, from the empty text up to one byte short of the whole.
    for (qsizetype length = 0; length < whole.size(); ++length) {
        // A fresh dictionary for each cut, so that a refused load can be checked for leaving kept
        // as the only entry. A cut that still loads is allowed.
        const DictionaryRef dictionary = dict({{"kept", integer(1)}});
        if (!XMLDictionary::LoadXML(dictionary, whole.left(length))) {
            ++refused;
            EXPECT_EQ(describe(dictionary), describe(dict({{"kept", integer(1)}}))) << length;
        }
    }
    // Every cut before the dict's end tag breaks the document.
    EXPECT_GE(refused, whole.indexOf("</dict>\n</plist>"));
}

TEST(BadInput, BinaryAndNonXmlTextAreRefused)
{
    QByteArray binary;
    for (int i = 0; i < 4096; ++i)
        binary.append(char((i * 131 + 7) % 256));
    // Cases: bytes stepping by 131, which is odd, so each run of 256 holds every byte value. Then
    // text opening with bplist00, JSON, a key with an embedded NUL (the explicit length keeps the
    // bytes after it), and a string element whose end tag never comes.
    const QByteArray cases[] = {
        binary,
        "bplist00\xd1\x01\x02Qa\x09\x08\x0b\x0d",
        "{\"json\": true}",
        QByteArray("<plist><dict><key>a\0b</key></dict></plist>", 43),
        "<plist><dict><key>a</key><string>x</dict></plist>",
    };
    for (const QByteArray &text : cases)
        EXPECT_FALSE(XMLDictionary::LoadXML(Dictionary::create(), text)) << text.left(20).toHex().constData();
}

// Expanding them could grow without bound, and no property list declares any.
TEST(BadInput, DocumentsDeclaringEntitiesAreRefused)
{
    // Each lolN stands for ten copies of lol(N-1), so lol9 would expand to 10^9 copies of "lol",
    // three billion characters.
    QByteArray doctype = "<!DOCTYPE plist [<!ENTITY lol0 \"lol\">";
    for (int i = 1; i < 10; ++i)
        doctype += "<!ENTITY lol" + QByteArray::number(i) + " \"" + QByteArray("&lol").append(QByteArray::number(i - 1)).append(';').repeated(10) + "\">";
    const DictionaryRef loaded = dict({{"kept", integer(1)}});
    EXPECT_FALSE(XMLDictionary::LoadXML(loaded, doctype + "]><plist><dict><key>s</key><string>&lol9;</string></dict></plist>"));
    EXPECT_EQ(describe(loaded), describe(dict({{"kept", integer(1)}})));
}

TEST(BadInput, NestingBeyondTheLimitIsRefusedAndUpToItLoads)
{
    // Refused both far beyond the limit and just one level past it.
    EXPECT_FALSE(XMLDictionary::LoadXML(Dictionary::create(), nestedDicts(Deep)));
    EXPECT_FALSE(XMLDictionary::LoadXML(Dictionary::create(), nestedDicts(XMLDictionary::MaximumNesting + 1)));
    const DictionaryRef holdingEntries = dict({{"kept", integer(1)}});
    // A dictionary already holding entries keeps them unchanged when the nesting is refused.
    EXPECT_FALSE(XMLDictionary::LoadXML(holdingEntries, nestedDicts(XMLDictionary::MaximumNesting + 1)));
    EXPECT_EQ(describe(holdingEntries), describe(dict({{"kept", integer(1)}})));

    const DictionaryRef atTheLimit = Dictionary::create();
    // Exactly MaximumNesting levels load.
    ASSERT_TRUE(XMLDictionary::LoadXML(atTheLimit, nestedDicts(XMLDictionary::MaximumNesting)));
    // The walk counts the top dict as level 1, so the limit includes the top dict.
    int depth = 1;
    for (DictionaryRef d = atTheLimit->value("k").toDictionary(); d; d = d->value("k").toDictionary())
        ++depth;
    EXPECT_EQ(depth, XMLDictionary::MaximumNesting);
}

// The reader's walk and the release of what it built do not recurse, whatever the depth.
TEST(BadInput, ReaderWalkSurvivesAHundredThousandLevels)
{
    QByteArray text = nestedDicts(Deep);
    pugi::xml_document document;
    // load_buffer_inplace parses inside text's own buffer, so text must stay alive as long as
    // document.
    ASSERT_TRUE(document.load_buffer_inplace(text.data(), size_t(text.size())));
    {
        const DictionaryRef top = Dictionary::create();
        // ParseXML takes the top dict node and the target wrapped as a dictionary value. Here it
        // reads all Deep levels, which LoadXML refuses.
        XMLDictionary::ParseXML(document.document_element().first_child(), TaggedValue::dictionary(top));
        int depth = 1;
        for (DictionaryRef d = top->value("k").toDictionary(); d; d = d->value("k").toDictionary())
            ++depth;
        EXPECT_EQ(depth, Deep);
    }
    auto collection = prefstore::OrderedCollection::create();
    // Each new outer collection holds the previous one, and collection ends up as the only outside
    // reference. Its release at the end of the test frees all Deep levels.
    for (int i = 0; i < Deep; ++i) {
        auto outer = prefstore::OrderedCollection::create();
        outer->append(TaggedValue::collection(collection));
        collection = outer;
    }
}

TEST(BadInput, MarkupNestedDeepInsideAStringLoads)
{
    // Deep levels of markup as a string's contents. A string element reads them as text, so this
    // depth does not count against the nesting limit.
    QByteArray inner;
    for (int i = 0; i < Deep; ++i)
        inner += "<b>";
    for (int i = 0; i < Deep; ++i)
        inner += "</b>";
    const DictionaryRef loaded = Dictionary::create();
    ASSERT_TRUE(XMLDictionary::LoadXML(loaded, "<plist><dict><key>s</key><string>" + inner + "</string></dict></plist>"));
    // Each level's start and end tag, the innermost written as one empty-element tag.
    EXPECT_EQ(loaded->value("s").toText().size(), 7 * (Deep - 1) + 4);
}

TEST(BadInput, FiftyMegabytesOfBase64Load)
{
    QByteArray block;
    // 48 bytes is a multiple of 3, so the block encodes to 64 Base64 characters without padding.
    // Repeating the encoded block is therefore the encoding of the repeated bytes.
    for (int i = 0; i < 48; ++i)
        block.append(char(i * 37 + 5));
    // 50,000,000 / 64 is 781250; one more gives 781251 blocks, or 50,000,064 characters of Base64.
    const int repeats = 50 * 1000 * 1000 / 64 + 1; // 64 Base64 characters per block
    QByteArray document = "<plist><dict><key>big</key><data>" + block.toBase64().repeated(repeats)
                          + "</data></dict></plist>";
    ASSERT_GT(document.size(), 50 * 1000 * 1000);

    const DictionaryRef loaded = Dictionary::create();
    ASSERT_TRUE(XMLDictionary::LoadXML(loaded, std::move(document)));
    // The decoded value must be 781251 × 48 = 37,500,048 bytes, every block intact.
    EXPECT_EQ(loaded->value("big").toByteBuffer(), block.repeated(repeats));
}

TEST(SaveXML, FolderThatIsAFileIsAFailedSave)
{
    QTemporaryDir folder;
    // Preferences is a plain file, so the folder that Preferences/Settings needs cannot exist.
    testsupport::writeFile(folder.filePath("Preferences"), "a file, not a folder");
    EXPECT_FALSE(XMLDictionary::SaveXML(dict({{"a", integer(1)}}),
                                        prefstore::FileReference{folder.filePath("Preferences/Settings")}));
    // The failed save must leave the blocking file's contents untouched.
    EXPECT_EQ(testsupport::readFile(folder.filePath("Preferences")), QByteArray("a file, not a folder"));
}
