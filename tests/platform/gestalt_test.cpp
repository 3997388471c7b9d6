/*
 * Checks that the system version query reads ProductVersion from SystemVersion.plist under the
 * tree that testsupport::MacTree lays out, packs it as BCD, and yields no value when the file is
 * missing or unreadable.
 */
#include "platform/core/gestalt.h"
#include "support/mactree.h"

#include <gtest/gtest.h>

TEST(Gestalt, ReadsTheProductVersionAsBcdWithDigitsStoppingAtNine)
{
    // Each part past the first is capped at nine: "10.4.11" gives 0x1049 and "10.10.2" gives
    // 0x1092.
    const struct { const char *version; qint32 expected; } cases[] = {
        {"10.4.11", 0x1049}, {"10.4.3", 0x1043}, {"10.5", 0x1050}, {"10.5.8", 0x1058},
        {"10.6.0", 0x1060}, {"10.3.9", 0x1039}, {"10.10.2", 0x1092},
    };
    testsupport::MacTree tree;
    for (const auto &c : cases) {
        tree.writeSystemVersion(QString::fromLatin1(c.version));
        const auto value = platform::gestaltSystemVersion();
        ASSERT_TRUE(value.has_value()) << c.version;
        EXPECT_EQ(*value, c.expected) << c.version;
    }
}

TEST(Gestalt, MissingOrMalformedFileIsAFailedQuery)
{
    testsupport::MacTree tree;
    EXPECT_FALSE(platform::gestaltSystemVersion().has_value());

    const QString path = tree.rootPath(QStringLiteral("System/Library/CoreServices/SystemVersion.plist"));
    // Bad content: not XML, a plist cut short, a version that is no number, and a dict with no
    // ProductVersion key.
    for (const QByteArray &bad : {QByteArray("not xml at all"), QByteArray("<plist><dict><key>ProductVersion</key>"),
                                  QByteArray("<plist><dict><key>ProductVersion</key><string>ten</string></dict></plist>"),
                                  QByteArray("<plist><dict></dict></plist>")}) {
        testsupport::writeFile(path, bad);
        EXPECT_FALSE(platform::gestaltSystemVersion().has_value()) << bad.constData();
    }
}
