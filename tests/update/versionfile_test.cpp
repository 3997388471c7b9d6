// The version file read from a reply alone: no server, no window.
#include "shell/versionfile.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

namespace {

// One table row gives a reply's status and body, with the outcome, version bytes and page expected
// back. A nullopt page means none was read, while an empty QString means an empty value was read.
struct Case {
    const char *name;
    int status;
    QByteArray body;
    VersionFile::Outcome outcome;
    QByteArray version;
    std::optional<QString> page;
};

// Makes gtest name a failing row by its name instead of printing its fields.
void PrintTo(const Case &c, std::ostream *out) { *out << c.name; }

// The declaration and opening tags shared by most bodies.
const QByteArray head = "<?xml version=\"1.0\"?><plist><dict>";

class ParseVersionFile : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(ParseVersionFile, ReadsTheOfferOrSaysWhyNot)
{
    const Case &c = GetParam();
    const VersionFile file = parseVersionFile(c.status, c.body);
    EXPECT_EQ(file.outcome, c.outcome);
    EXPECT_EQ(file.productVersion, c.version);
    EXPECT_EQ(file.productPageURL, c.page);
}

// A 404 is refused even with a valid body, while other statuses are read. An unclosed version
// becomes an empty version, but an unclosed page becomes no page at all, which differs from an
// empty page. The last argument names each instance after Case::name, so names must be unique
// valid identifiers.
INSTANTIATE_TEST_SUITE_P(Table, ParseVersionFile, ::testing::Values(
    Case{"not_found", 404, head + "<key>productVersion</key><string>2.0</string>", VersionFile::NotAVersionFile, {}, {}},
    Case{"no_declaration", 200, "<plist><key>productVersion</key><string>2.0</string>", VersionFile::NotAVersionFile, {}, {}},
    Case{"empty_body", 200, "", VersionFile::NotAVersionFile, {}, {}},
    Case{"other_status_is_read", 500, head + "<key>productVersion</key><string>2.0</string>", VersionFile::Offer, "2.0", {}},
    Case{"bytes_before_declaration", 200, QByteArray("\0junk", 5) + head + "<key>productVersion</key><string>2.0</string>",
         VersionFile::Offer, "2.0", {}},
    Case{"no_version_key", 200, head + "<key>productPageURL</key><string>http://a/</string>", VersionFile::NoVersion, {}, {}},
    Case{"no_string_after_key", 200, head + "<key>productVersion</key><real>2</real>", VersionFile::NoVersion, {}, {}},
    Case{"first_string_after_key", 200, head + "<key>productVersion</key><key>x</key><string>3.1</string>",
         VersionFile::Offer, "3.1", {}},
    Case{"unclosed_version_is_empty", 200, head + "<key>productVersion</key><string>2.0", VersionFile::Offer, "", {}},
    Case{"page", 200, head + "<key>productVersion</key><string>2.0</string><key>productPageURL</key><string>http://a/b</string>",
         VersionFile::Offer, "2.0", QStringLiteral("http://a/b")},
    Case{"empty_page", 200, head + "<key>productVersion</key><string>2.0</string><key>productPageURL</key><string></string>",
         VersionFile::Offer, "2.0", QString()},
    Case{"unclosed_page_is_none", 200, head + "<key>productVersion</key><string>2.0</string><key>productPageURL</key><string>http://a",
         VersionFile::Offer, "2.0", std::nullopt}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });
