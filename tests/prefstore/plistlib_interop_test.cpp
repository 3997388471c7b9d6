// An independent implementation reads what we write and writes what we read: python3's plistlib.
#include "plistbuilders.h"

#include "prefstore/xmldictionary.h"

#include "support/qtprinters.h"
#include "support/xserver.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace plisttest;
using prefstore::Dictionary;
using prefstore::DictionaryRef;
using prefstore::FileReference;

namespace {

// Runs plistlib_helper.py and returns the JSON it prints.
QJsonValue plistlib(const QString &command, const QString &path)
{
    // The helper's path comes from the PLISTLIB_HELPER macro, followed by the command and the
    // plist path.
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral(PLISTLIB_HELPER), command, path});
    // Fails the test if python3 does not finish within patientMs, crashes or exits non-zero, and
    // passes on its stderr. The null result then also fails the caller's comparison.
    if (!python.waitForFinished(testsupport::patientMs) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        ADD_FAILURE() << "plistlib_helper.py " << command.toStdString() << " failed: "
                      << python.readAllStandardError().toStdString();
        return {};
    }
    QJsonParseError error;
    // The helper's stdout must be one JSON document; a parse error is reported, and a non-object
    // result becomes an empty object.
    const QJsonDocument json = QJsonDocument::fromJson(python.readAllStandardOutput(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return json.object();
}

std::string pretty(const QJsonValue &value)
{
    // Indented JSON, so that failure messages show the structure line by line.
    return QJsonDocument(value.toObject()).toJson().toStdString();
}

} // namespace

TEST(PlistlibInterop, PlistlibReadsWhatSaveXMLWrites)
{
    QByteArray bytes;
    // 255 - i % 256 counts down from 255 to 0 and then from 255 to 212. All 256 byte values
    // appear, and 44 of them appear twice.
    for (int i = 0; i < 300; ++i)
        bytes.append(char(255 - i % 256));
    // Edge values: the smallest qint32, reals that need every digit (0.1) or a large exponent,
    // non-ASCII text and keys, blank, empty and markup-heavy text, and empty data, dicts and
    // arrays.
    const DictionaryRef dictionary = dict({
        {"VersionLastUsed", integer(191)}, {"AutoVersionCheck", boolean(true)}, {"Off", boolean(false)},
        {"Smallest", integer(-2147483647 - 1)}, {"Half", real(1.5)}, {"Quarter", real(-0.25)},
        {"Big", real(1e20)}, {"Tenth", real(0.1)}, {"Zero", real(0)},
        {"Name", text(QStringLiteral("Grüße aus Köln — 日本語 ✓"))}, {"Blanks", text("  \t ")},
        {"Markup", text("<a href=\"x\">&amp;</a> 'q'")}, {"Empty", text("")},
        {QStringLiteral("Ünïcödé key"), text("value")},
        {"When", TaggedValue::date(QDateTime(QDate(2026, 12, 14), QTime(9, 30), Qt::UTC))},
        {"Bytes", TaggedValue::bytes(bytes)}, {"NoBytes", TaggedValue::bytes({})},
        {"Nested", nested({{"Level2", nested({{"List", array({text("a"), integer(2), array({}), nested({})})}})}})},
        {"EmptyDict", nested({})}, {"EmptyList", array({})},
    });
    QTemporaryDir folder;
    const QString path = folder.filePath("ours.plist");
    ASSERT_TRUE(XMLDictionary::SaveXML(dictionary, FileReference{path}));

    // plistlib reads our file and prints its own description, which must match ours as a whole.
    const QJsonValue theirs = plistlib(QStringLiteral("describe"), path);
    EXPECT_EQ(theirs, describe(dictionary)) << "plistlib read:\n" << pretty(theirs);
}

// Every XML reader turns a raw CR into LF; written as a character reference it comes back.
TEST(PlistlibInterop, CarriageReturnsTabsAndLineEndsSurviveASaveAndLoad)
{
    // Five keys that differ only in CR, LF, CR LF or tab, plus values that start or end with CR.
    const DictionaryRef dictionary = dict({
        {"a\rb", text("CR")}, {"a\nb", text("LF")}, {"a\r\nb", text("CR LF")}, {"a\tb", text("TAB")},
        {"Texts", array({text("one\rtwo"), text("\r\n"), text("\r"), text("\t\r\t"), text("end\r")})},
    });
    QTemporaryDir folder;
    const QString path = folder.filePath("line ends.plist");
    ASSERT_TRUE(XMLDictionary::SaveXML(dictionary, FileReference{path}));

    const DictionaryRef loaded = Dictionary::create();
    ASSERT_TRUE(XMLDictionary::LoadXML(loaded, FileReference{path}));
    // A CR that came back as LF would merge "a\rb" or "a\r\nb" into "a\nb", leaving fewer than 5
    // entries.
    EXPECT_EQ(loaded->count(), 5);
    EXPECT_EQ(describe(loaded), describe(dictionary));
    // plistlib must also read the CRs back, not only our own loader.
    EXPECT_EQ(plistlib(QStringLiteral("describe"), path), describe(dictionary));
}

TEST(PlistlibInterop, LoadXMLReadsWhatPlistlibWrites)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("theirs.plist");
    // The helper writes its own plist to path and prints the description of what it wrote.
    const QJsonValue written = plistlib(QStringLiteral("write"), path);
    ASSERT_TRUE(written.isObject());

    const DictionaryRef loaded = Dictionary::create();
    ASSERT_TRUE(XMLDictionary::LoadXML(loaded, FileReference{path}));
    EXPECT_EQ(describe(loaded), written) << "we read:\n" << pretty(describe(loaded));

    // A few values checked directly, so that a fault shared by both descriptions still shows.
    EXPECT_EQ(loaded->value("Name"), text(QStringLiteral("Grüße aus Köln — 日本語 ✓")));
    EXPECT_EQ(loaded->value("Blanks"), text("   "));
    EXPECT_EQ(loaded->value("Tabs and line ends"), text("\t\n\t"));
    EXPECT_EQ(loaded->value("When").toDate(), QDateTime(QDate(2026, 12, 14), QTime(9, 30), Qt::UTC));
    EXPECT_EQ(loaded->value("Bytes").toByteBuffer().size(), 768);
    EXPECT_EQ(loaded->value("Bytes").toByteBuffer().at(255), '\xff');
    // Exact equality with 1.0 / 3 means the real's text carries enough digits to round back to the
    // same double.
    EXPECT_EQ(loaded->value("Third"), real(1.0 / 3));
    // The smallest qint32 is read back as it is, with no clamping.
    EXPECT_EQ(loaded->value("Negative"), integer(-2147483647 - 1));
}
