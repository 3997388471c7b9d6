/*
 * These tests check mDeleteIconCache, which removes items in the caches folder whose names begin
 * with com.apple.dock.iconcache. It removes at most 98 per run, in name order; folders go only
 * when empty, and a missing caches folder is left absent. The fixture helpers build numbered cache
 * names and list what is left afterwards.
 */
#include "engine/iconcache.h"
#include "enginefixture.h"
#include "support/qtprinters.h"

#include <QDir>
#include <QFileInfo>

using namespace tiger;
using testsupport::writeFile;

class IconCache : public EngineTest {
protected:
    QString cacheName(int n) const
    {
        // The three-digit zero padding, for example 7 giving com.apple.dock.iconcache.007, makes
        // name order match numeric order.
        return QStringLiteral("com.apple.dock.iconcache.%1").arg(n, 3, 10, QLatin1Char('0'));
    }
    QStringList remaining() const
    {
        // Hidden entries are listed too, so a hidden leftover would still show up in the
        // comparison.
        return QDir(tree.cachesFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
};

TEST_F(IconCache, AtMost98MatchesGoPerRunInFolderOrder)
{
    for (int n = 1; n <= 150; ++n)
        writeFile(tree.cachesFolder() + QLatin1Char('/') + cacheName(n), "cache");
    writeFile(tree.cachesFolder() + QStringLiteral("/com.apple.Safari.cache"), "keep");
    writeFile(tree.cachesFolder() + QStringLiteral("/prefix-com.apple.dock.iconcache"), "match in the middle");

    // The first run removes 001 through 098. The name containing the text in its middle, and the
    // Safari cache, are not matches.
    mDeleteIconCache();

    // Names in code-point order: the numbered items come first and take all 98 places.
    QStringList left = {QStringLiteral("com.apple.Safari.cache")};
    for (int n = 99; n <= 150; ++n)
        left << cacheName(n);
    left << QStringLiteral("prefix-com.apple.dock.iconcache");
    EXPECT_EQ(remaining(), left);

    // The second run removes the remaining 52 numbered items (099 to 150).
    mDeleteIconCache();
    EXPECT_EQ(remaining(), QStringList{QStringLiteral("com.apple.Safari.cache")});
}

TEST_F(IconCache, FoldersGoOnlyWhenEmpty)
{
    // An empty matching folder is removed, while a matching folder that holds a file is kept.
    QDir(tree.cachesFolder()).mkpath(QStringLiteral("com.apple.dock.iconcache.empty"));
    writeFile(tree.cachesFolder() + QStringLiteral("/com.apple.dock.iconcache.full/inside"), "x");
    mDeleteIconCache();
    EXPECT_EQ(remaining(), QStringList{QStringLiteral("com.apple.dock.iconcache.full")});
}

TEST_F(IconCache, NoCachesFolderIsNothingToDo)
{
    QDir(tree.cachesFolder()).removeRecursively();
    mDeleteIconCache();
    // Having nothing to delete must not create the caches folder.
    EXPECT_FALSE(QFileInfo::exists(tree.cachesFolder()));
}
