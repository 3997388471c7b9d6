// The nineteen named pictures: loaded once, shared, masked once, retried after a failure.

#include "shell/namedpictures.h"
#include "resourcecopy.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

#include <gtest/gtest.h>

namespace {

// Counts, by file name, what the picture service is asked to open.
class NamedPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Counting by bare file name means the counts do not depend on which folder the pictures
        // come from.
        platform::setPictureOpenObserver([this](const QString &path) { ++m_opens[QFileInfo(path).fileName()]; });
    }
    // The observer captures this fixture, so it is cleared before the fixture is destroyed and
    // later opens cannot reach a dead object.
    void TearDown() override { platform::setPictureOpenObserver({}); }

    // A name never opened counts as zero.
    int opens(const QString &fileName) const { return m_opens.value(fileName); }
    int allOpens() const
    {
        int total = 0;
        for (int count : m_opens)
            total += count;
        return total;
    }
    // Clears only the counts. The pictures already loaded stay cached unless
    // namedpictures::forgetAll is called.
    void forgetOpens() { m_opens.clear(); }

    ResourceCopy m_resources;
    QMap<QString, int> m_opens;
};

// One named picture: its accessor, the file it must open, the accessor of its mask picture, and
// its square size in pixels.
struct Named {
    const char *name;
    platform::PicturePtr (*picture)();
    const char *file;
    platform::PicturePtr (*mask)();  // nullptr: plain
    int size;
};

// iconmask appears twice: once as a plain picture in its own entry, and once as the mask of
// thirteen others.
const Named kNamed[] = {
    {"icaloriginal", icaloriginal, "icaloriginal.pct", nullptr, 48},
    {"blue17", blue17, "blue17.png", iconmask, 48},
    {"green17", green17, "green17.png", iconmask, 48},
    {"red17", red17, "red17.png", iconmask, 48},
    {"blue17open", blue17open, "blue17open.pct", iconmask, 48},
    {"green17open", green17open, "green17open.pct", iconmask, 48},
    {"red17open", red17open, "red17open.pct", iconmask, 48},
    {"blankblue", blankblue, "blankblue.png", iconmask, 48},
    {"blankgreen", blankgreen, "blankgreen.png", iconmask, 48},
    {"blankred", blankred, "blankred.png", iconmask, 48},
    {"pink17", pink17, "pink17.pct", iconmask, 48},
    {"orange17", orange17, "orange17.pct", iconmask, 48},
    {"purple17", purple17, "purple17.pct", iconmask, 48},
    {"iconmask", iconmask, "48iconmask.pct", nullptr, 48},
    {"black17open", black17open, "black17open.pct", iconmask, 48},
    {"settingsicon", settingsicon, "settingsicon.jpg", settingsiconmask, 32},
    {"settingsiconmask", settingsiconmask, "settingsiconmask.jpg", nullptr, 32},
    {"iconmask32", iconmask32, "iconmask32.pct", nullptr, 32},
    {"icon32", icon32, "icon32.png", iconmask32, 32},
};

} // namespace

TEST_F(NamedPictures, EachLoadsItsOwnFileAtItsSizeAndOnlyTheMaskedOnesGetAMask)
{
    for (const Named &named : kNamed) {
        SCOPED_TRACE(named.name);
        // Both the cache and the counts are reset for each entry. Otherwise a mask cached for an
        // earlier entry would open nothing here, and allOpens would read 1 instead of 2.
        namedpictures::forgetAll();
        forgetOpens();
        const platform::PicturePtr picture = named.picture();
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->size(), QSize(named.size, named.size));
        EXPECT_EQ(opens(QString::fromLatin1(named.file)), 1);
        EXPECT_EQ(picture->hasMask(), named.mask != nullptr);
        // A masked picture also reads its mask picture, and nothing else.
        EXPECT_EQ(allOpens(), named.mask ? 2 : 1);
    }
    EXPECT_EQ(std::size(kNamed), size_t(19));
}

TEST_F(NamedPictures, TwoCallsGiveTheSameObjectAndOpenTheFileOnce)
{
    const platform::PicturePtr first = red17();
    const platform::PicturePtr second = red17();
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(opens(QStringLiteral("red17.png")), 1);
    EXPECT_EQ(opens(QStringLiteral("48iconmask.pct")), 1);
    // Two opens in total: the picture file and its mask. The second call opens neither.
    EXPECT_EQ(allOpens(), 2);
}

TEST_F(NamedPictures, TheMaskPictureIsLoadedOnceForAllThePicturesItMasks)
{
    const auto masked = {blue17, green17, red17, blue17open, green17open, red17open, blankblue, blankgreen,
                         blankred, pink17, orange17, purple17, black17open};
    for (auto picture : masked)
        ASSERT_TRUE(picture());
    // The 13 pictures share one read of 48iconmask.pct, which gives 13 + 1 = 14 opens.
    EXPECT_EQ(opens(QStringLiteral("48iconmask.pct")), 1);
    EXPECT_EQ(allOpens(), 13 + 1);
    forgetOpens();
    for (auto picture : masked)
        picture();
    // iconmask() opens nothing even as a named picture of its own, so the read made for masking
    // also serves it.
    iconmask();
    EXPECT_EQ(allOpens(), 0) << "later calls open no file";
}

TEST_F(NamedPictures, AMissingFileGivesNoneLoadsNoMaskAndIsLookedForAgain)
{
    m_resources.remove(QStringLiteral("settingsicon.jpg"));
    EXPECT_FALSE(settingsicon());
    EXPECT_FALSE(settingsicon());
    // A failed load is not cached: each call tries the file again, and no mask is read for a
    // picture that never loaded.
    EXPECT_EQ(opens(QStringLiteral("settingsicon.jpg")), 2);
    EXPECT_EQ(opens(QStringLiteral("settingsiconmask.jpg")), 0);

    m_resources.restore(QStringLiteral("settingsicon.jpg"));
    const platform::PicturePtr picture = settingsicon();
    ASSERT_TRUE(picture);
    // The third attempt finds the restored file, and only then is the mask read, once.
    EXPECT_EQ(opens(QStringLiteral("settingsicon.jpg")), 3);
    EXPECT_EQ(opens(QStringLiteral("settingsiconmask.jpg")), 1);
    EXPECT_TRUE(picture->hasMask());
    // An alpha of 8 or less at the corner shows the mask was applied to the late-loaded picture.
    EXPECT_LE(qAlpha(picture->toImage().pixel(0, 0)), 8) << "the mask was drawn after the late load";
}

TEST_F(NamedPictures, AMissingFolderGivesNoneUntilItIsThere)
{
    const QString folder = m_resources.path(QStringLiteral("later"));
    namedpictures::setFolder(folder);
    EXPECT_FALSE(icaloriginal());
    // The observer sees no call at all, so an absent folder is caught before any file is asked
    // for.
    EXPECT_EQ(allOpens(), 0) << "no folder, nothing opened";

    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(m_resources.path(QStringLiteral("icaloriginal.pct")),
                            QDir(folder).filePath(QStringLiteral("icaloriginal.pct"))));
    // The same accessor succeeds once the folder and file exist, without setFolder being called
    // again.
    EXPECT_TRUE(icaloriginal());
}

// A mask that cannot be read leaves the fresh mask; the picture is kept as loaded, so the mask
// is not drawn later even when the mask file turns up.
TEST_F(NamedPictures, AMissingMaskLeavesThePictureOpaqueForGood)
{
    m_resources.remove(QStringLiteral("48iconmask.pct"));
    const platform::PicturePtr picture = blankred();
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->hasMask());
    // The picture still reports a mask, but that mask is fully opaque: its corner keeps alpha 255.
    EXPECT_EQ(qAlpha(picture->toImage().pixel(0, 0)), 255);

    m_resources.restore(QStringLiteral("48iconmask.pct"));
    EXPECT_EQ(blankred().get(), picture.get());
    EXPECT_EQ(qAlpha(blankred()->toImage().pixel(0, 0)), 255);
    // One open in total means the failed mask read is never retried, even though the picture
    // itself was kept.
    EXPECT_EQ(opens(QStringLiteral("48iconmask.pct")), 1);
}

TEST_F(NamedPictures, AMaskedPictureIsTransparentExactlyWhereItsMaskSays)
{
    // Each with a point on its solid part: the page below the header, the gear's ring.
    const struct { platform::PicturePtr (*picture)(); platform::PicturePtr (*mask)(); QPoint solid; } cases[] = {
        {red17, iconmask, {24, 30}}, {black17open, iconmask, {24, 30}}, {icon32, iconmask32, {16, 20}},
        {settingsicon, settingsiconmask, {16, 24}},
    };
    for (const auto &c : cases) {
        const platform::PicturePtr picture = c.picture();
        const platform::PicturePtr mask = c.mask();
        ASSERT_TRUE(picture && mask);
        const QImage shown = picture->toImage();
        int transparent = 0;
        int opaque = 0;
        int wrong = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const int alpha = qAlpha(shown.pixel(x, y));
                // Alpha must be 255 minus the mask's gray. White in the mask hides a pixel, black
                // shows it, and a gray of 200 gives alpha 55.
                wrong += alpha != 255 - qGray(mask->image().pixel(x, y));
                transparent += alpha == 0;
                opaque += alpha == 255;
            }
        }
        EXPECT_EQ(wrong, 0);
        // Both kinds are there in quantity: the corners are clear, the page or gear is solid.
        EXPECT_GT(transparent, shown.width());
        EXPECT_GT(opaque, shown.width() * shown.height() / 3);
        // An alpha of 8 or less allows a JPEG mask's corner gray of 247 up to 255.
        EXPECT_LE(qAlpha(shown.pixel(0, 0)), 8) << "JPEG leaves the white of a mask nearly white";
        // The solid point chosen for each case must be fully opaque.
        EXPECT_EQ(qAlpha(shown.pixel(c.solid)), 255);
    }
}

TEST_F(NamedPictures, PlainPicturesComeBackWithoutAMask)
{
    for (auto picture : {icaloriginal, iconmask, settingsiconmask, iconmask32}) {
        ASSERT_TRUE(picture());
        // picture() is called again here, so the cached copy is checked as well as the first load.
        EXPECT_FALSE(picture()->hasMask());
    }
}
