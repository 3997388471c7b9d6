// The files the artwork generator draws into the bundle, as the build leaves them.

#include "platform/gui/picture.h"
#include "resourcecopy.h"

#include <Magick++.h>

#include <QDir>
#include <QImageReader>
#include <QCryptographicHash>
#include <QMap>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Joins a bare file name to the folder of built resources. Every check below reads the files the
// build left there.
QString resource(const QString &fileName) { return QDir(builtResources()).filePath(fileName); }

// Every image of an icon file, in file order.
QList<QImage> iconImages(const QString &fileName)
{
    // A missing or unreadable file gives an image count of zero or less, so the loop never runs
    // and the list comes back empty.
    QImageReader reader(resource(fileName));
    QList<QImage> images;
    for (int i = 0; i < reader.imageCount(); ++i) {
        // If the reader cannot jump to an image, the list stops short. A read that fails still
        // appends a null image, which the size checks then report.
        if (!reader.jumpToImage(i))
            break;
        images.append(reader.read());
    }
    return images;
}

// 3 colours times 31 days gives 93 files, from red1.icns to blue31.icns. The 7 blanks, such as
// blackblank.icns, and the 2 originals bring the total to 102, the count asserted below.
QStringList multiSizeIconFiles()
{
    QStringList files;
    for (const char *colour : {"red", "green", "blue"}) {
        for (int day = 1; day <= 31; ++day)
            files << QString::fromLatin1(colour) + QString::number(day) + QStringLiteral(".icns");
    }
    for (const char *colour : {"red", "green", "blue", "orange", "pink", "purple", "black"})
        files << QString::fromLatin1(colour) + QStringLiteral("blank.icns");
    files << QStringLiteral("OriginalIcon.icns") << QStringLiteral("OriginalBlank.icns");
    return files;
}

QByteArray magickFormat(const QString &path)
{
    // Initialising ImageMagick again on each call lets this helper stand alone. ping reads only
    // the file's attributes, not its pixels, and magick() names the format ImageMagick detected
    // from the contents.
    Magick::InitializeMagick(nullptr);
    Magick::Image image;
    // encodeName gives the path in the local file-name encoding that ImageMagick expects.
    image.ping(QFile::encodeName(path).toStdString());
    return QByteArray::fromStdString(image.magick());
}

} // namespace

TEST(ArtworkFiles, EveryDayBlankAndRestoreIconHoldsEverySizeFrom16To512)
{
    const QList<int> expected = {16, 32, 64, 128, 256, 512};
    const QStringList files = multiSizeIconFiles();
    ASSERT_EQ(files.size(), 93 + 7 + 2);
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_EQ(QImageReader::imageFormat(resource(file)), "icns");
        QList<int> sizes;
        for (const QImage &image : iconImages(file)) {
            EXPECT_EQ(image.width(), image.height());
            sizes.append(image.width());
        }
        // The sizes are sorted first, so the order of images inside the file does not matter. Only
        // the set of six sizes must match, each appearing once.
        std::sort(sizes.begin(), sizes.end());
        EXPECT_EQ(sizes, expected);
        const auto picture = platform::openPicture(resource(file));
        ASSERT_TRUE(picture);
        // Opened whole through the program's own picture service, each file must come back at 512
        // by 512.
        EXPECT_EQ(picture->size(), QSize(512, 512));
    }
}

TEST(ArtworkFiles, OriginalIcon512IsOneImageOf512)
{
    // Unlike the multi-size files, this one must hold exactly one image.
    const QList<QImage> images = iconImages(QStringLiteral("OriginalIcon512.icns"));
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(images.first().size(), QSize(512, 512));
}

// A number that did not get drawn (or one drawn the same for two days) shows up as two
// equal images, even at the smallest size.
TEST(ArtworkFiles, EveryDayAndColourLooksDifferentAtEverySize)
{
    const QList<int> sizes = {16, 32, 512};
    QMap<int, QMap<QByteArray, QString>> seen;  // size -> hash of the pixels -> file
    for (const QString &file : multiSizeIconFiles()) {
        const QList<QImage> images = iconImages(file);
        for (int size : sizes) {
            const auto image = std::find_if(images.begin(), images.end(),
                                            [size](const QImage &i) { return i.width() == size; });
            // A file lacking one of the three sizes stops the whole test here, since the later
            // comparison needs that image.
            ASSERT_NE(image, images.end()) << file.toStdString() << " at " << size;
            // Converting to ARGB32 makes equal pixels hash equal whatever format each file was
            // stored in. ARGB32 rows carry no padding, so a 16-pixel image hashes exactly 16 times
            // 16 times 4 = 1024 bytes.
            const QImage pixels = image->convertToFormat(QImage::Format_ARGB32);
            const QByteArray hash = QCryptographicHash::hash(
                QByteArrayView(pixels.constBits(), pixels.sizeInBytes()), QCryptographicHash::Sha1);
            // Each image is compared with every earlier file at the same size. The message names
            // the earlier file that the hash was first seen with.
            EXPECT_FALSE(seen[size].contains(hash))
                << file.toStdString() << " looks like " << seen[size].value(hash).toStdString() << " at " << size;
            seen[size].insert(hash, file);
        }
    }
}

TEST(ArtworkFiles, NamedPicturesAreRealFilesOfTheirFormatAndSize)
{
    const struct { const char *file; const char *format; int size; } cases[] = {
        {"icaloriginal.pct", "PICT", 48}, {"blue17.png", "png", 48}, {"green17.png", "png", 48},
        {"red17.png", "png", 48}, {"blue17open.pct", "PICT", 48}, {"green17open.pct", "PICT", 48},
        {"red17open.pct", "PICT", 48}, {"blankblue.png", "png", 48}, {"blankgreen.png", "png", 48},
        {"blankred.png", "png", 48}, {"pink17.pct", "PICT", 48}, {"orange17.pct", "PICT", 48},
        {"purple17.pct", "PICT", 48}, {"48iconmask.pct", "PICT", 48}, {"black17open.pct", "PICT", 48},
        {"settingsicon.jpg", "jpeg", 32}, {"settingsiconmask.jpg", "jpeg", 32}, {"iconmask32.pct", "PICT", 32},
        {"icon32.png", "png", 32},
    };
    // Tying the count to namedPictureFiles makes a picture added there but missing from this table
    // fail the test.
    ASSERT_EQ(std::size(cases), size_t(namedPictureFiles().size()));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = resource(QString::fromLatin1(c.file));
        // For PICT, ImageMagick must recognise the format from the file's contents, and Qt must
        // recognise nothing.
        if (QByteArray(c.format) == "PICT") {
            EXPECT_EQ(magickFormat(path), "PICT");
            // Qt reads no PICT: a PNG or JPEG that merely carries the name would be found here.
            EXPECT_TRUE(QImageReader::imageFormat(path).isEmpty());
        } else {
            // Qt's format names are lower case, for example png and jpeg.
            EXPECT_EQ(QImageReader::imageFormat(path), c.format);
        }
        const auto picture = platform::openPicture(path);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->size(), QSize(c.size, c.size));
    }
}

// A picture's drawing must stay inside what its mask leaves visible: the pictures are stored
// on white, so wherever the mask is fully transparent the picture must be white.
TEST(ArtworkFiles, EveryMaskCoversItsPicturesDrawing)
{
    const struct { const char *picture; const char *mask; int tolerance; } cases[] = {
        {"blue17.png", "48iconmask.pct", 0}, {"green17.png", "48iconmask.pct", 0},
        {"red17.png", "48iconmask.pct", 0}, {"blue17open.pct", "48iconmask.pct", 0},
        {"green17open.pct", "48iconmask.pct", 0}, {"red17open.pct", "48iconmask.pct", 0},
        {"blankblue.png", "48iconmask.pct", 0}, {"blankgreen.png", "48iconmask.pct", 0},
        {"blankred.png", "48iconmask.pct", 0}, {"pink17.pct", "48iconmask.pct", 0},
        {"orange17.pct", "48iconmask.pct", 0}, {"purple17.pct", "48iconmask.pct", 0},
        {"black17open.pct", "48iconmask.pct", 0}, {"icon32.png", "iconmask32.pct", 0},
        // JPEG blurs edges a little.
        {"settingsicon.jpg", "settingsiconmask.jpg", 24},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.picture);
        const auto picture = platform::openPicture(resource(QString::fromLatin1(c.picture)));
        const auto mask = platform::openPicture(resource(QString::fromLatin1(c.mask)));
        ASSERT_TRUE(picture && mask);
        // Matching sizes must be checked before the loop, which reads the mask at every coordinate
        // of the picture.
        ASSERT_EQ(picture->size(), mask->size());
        int hidden = 0;
        int shown = 0;
        for (int y = 0; y < picture->height(); ++y) {
            for (int x = 0; x < picture->width(); ++x) {
                // With tolerance 0, only a mask gray of exactly 255 counts as transparent, and
                // only a pure white pixel counts as white. With 24, any gray of 231 or more
                // counts, and any pixel whose three channels are all 231 or more counts as white.
                const bool transparent = qGray(mask->image().pixel(x, y)) >= 255 - c.tolerance;
                const QRgb pixel = picture->image().pixel(x, y);
                const bool white = std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}) >= 255 - c.tolerance;
                hidden += transparent && !white;
                shown += !transparent;
            }
        }
        EXPECT_EQ(hidden, 0);
        // The mask leaves a good part of the picture visible (and not all of it).
        EXPECT_GT(shown, picture->width() * picture->height() / 3);
        EXPECT_LT(shown, picture->width() * picture->height());
    }
}
