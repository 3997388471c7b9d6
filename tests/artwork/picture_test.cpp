// The platform's picture service: opening files as pictures, and masks.

#include "platform/gui/picture.h"
#include "resourcecopy.h"
#include "support/mactree.h"

#include <Magick++.h>

#include <QDir>
#include <QImageWriter>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Checks platform::openPicture and platform::Picture. Files are written into the fixture's
// temporary folder, either by Qt's image writers or as PICT by GraphicsMagick, then opened and
// checked for size, colour at the centre, full opacity and no mask, while missing, empty and junk
// files must give nothing. A death test opens a built PICT in a child process and compares the
// signal handlers before and after, and another test dirties freed heap blocks before each open.
// The picture-open observer must hear each attempted open until it is cleared. The mask tests
// build Pictures from in-memory images and check that drawing into mask() turns white into
// transparency and black into opacity, clipped to the target and shown through toImage() and
// toIcon().
QImage filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

class PictureFiles : public ::testing::Test {
protected:
    // Every file lives in the fixture's own temporary folder, which is removed with the fixture,
    // so tests never see each other's files.
    QString path(const QString &name) const { return QDir(m_folder.path()).filePath(name); }

    QString write(const QString &name, const QImage &image, const char *format) const
    {
        QImageWriter writer(path(name), format);
        // A failed write is recorded as a failure naming the file, but the path is still returned
        // so the caller's table can be built.
        EXPECT_TRUE(writer.write(image)) << name.toStdString();
        return path(name);
    }

    QString writePict(const QString &name, int width, int height, const char *colour) const
    {
        // Magick++ must be initialised before images are made, and each PICT-writing call does it
        // itself rather than relying on an earlier test.
        Magick::InitializeMagick(nullptr);
        // A solid image of the given size in the named colour, e.g. "#ff8000" for the (255, 128,
        // 0) the first table expects.
        Magick::Image image{Magick::Geometry(unsigned(width), unsigned(height)), Magick::Color(colour)};
        // The "PICT:" prefix picks the format whatever the extension, and encodeName gives the
        // path in the local 8-bit form the library takes.
        image.write("PICT:" + QFile::encodeName(path(name)).toStdString());
        return path(name);
    }

    QTemporaryDir m_folder;
};

} // namespace

TEST_F(PictureFiles, OpensPngJpegIcnsAndPictAtTheirSizeAndColour)
{
    // Each case pairs a file with the size and colour its opened picture must show; JPEG is lossy,
    // hence the margin of 3 per channel below.
    const struct { QString path; QSize size; QColor colour; } cases[] = {
        {write(QStringLiteral("a.png"), filled(7, 5, QColor(200, 10, 20)), "png"), {7, 5}, QColor(200, 10, 20)},
        {write(QStringLiteral("a.jpg"), filled(9, 4, QColor(10, 200, 20)), "jpeg"), {9, 4}, QColor(10, 200, 20)},
        {write(QStringLiteral("a.icns"), filled(32, 32, QColor(10, 20, 200)), "icns"), {32, 32}, QColor(10, 20, 200)},
        {writePict(QStringLiteral("a.pct"), 10, 3, "#ff8000"), {10, 3}, QColor(255, 128, 0)},
        // Large enough for fresh memory, which holds no opaque alpha by chance.
        {writePict(QStringLiteral("b.pct"), 400, 300, "#0080ff"), {400, 300}, QColor(0, 128, 255)},
    };
    for (const auto &c : cases) {
        // Failures inside the loop are tagged with the file's path, so one failing format can be
        // told from the others.
        SCOPED_TRACE(c.path.toStdString());
        const auto picture = platform::openPicture(c.path);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->size(), c.size);
        EXPECT_FALSE(picture->hasMask());
        // The centre pixel, e.g. (3, 2) for the 7×5 PNG, is compared per channel; integer halving
        // keeps it inside every size.
        const QRgb pixel = picture->toImage().pixel(c.size.width() / 2, c.size.height() / 2);
        EXPECT_NEAR(qRed(pixel), c.colour.red(), 3);
        EXPECT_NEAR(qGreen(pixel), c.colour.green(), 3);
        EXPECT_NEAR(qBlue(pixel), c.colour.blue(), 3);
        // Converted to ARGB32 so qAlpha reads a real alpha channel whatever format toImage
        // returns; the ASSERT ends the test at the first non-opaque pixel rather than flooding the
        // log.
        const QImage image = picture->toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_EQ(qAlpha(image.pixel(x, y)), 255) << x << "," << y;
    }
}

// A PICT has no alpha channel: every pixel is opaque, whatever the memory the reader is handed
// held before. Freed blocks of every byte set are offered first, so a reader that leaves
// its alpha unset shows it.
namespace {
// Opens the picture and ends the process: with 0 when the signal handlers stayed as they were.
[[noreturn]] void openAndExitWithWhetherHandlersStayed(const QString &path)
{
    // The signals checked: the usual termination requests and the fault signals.
    const int watched[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGABRT, SIGXCPU, SIGXFSZ};
    std::vector<void (*)(int)> before;
    for (const int number : watched) {
        struct sigaction action {};
        // A null new action only reads the current handler into action, changing nothing.
        sigaction(number, nullptr, &action);
        before.push_back(action.sa_handler);
    }
    // The open sits between the two readings, so any handler it installs shows as a difference;
    // whether it opened also counts towards the exit code.
    const bool opened = bool(platform::openPicture(path));
    int changed = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        struct sigaction action {};
        sigaction(watched[i], nullptr, &action);
        if (action.sa_handler != before[i]) {
            std::fprintf(stderr, "the handler of signal %d changed\n", watched[i]);
            ++changed;
        }
    }
    // Exits with 0 only when the picture opened and no handler changed; each changed signal is
    // also printed to stderr for the death test's log.
    std::exit(opened && changed == 0 ? 0 : 1);
}
} // namespace

// Opening a PICT starts GraphicsMagick, which must leave the program's signal handling as it was:
// its own handlers would end the settings application at SIGTERM or SIGINT without the window's
// Close steps. In a process of its own, in which nothing has started GraphicsMagick yet.
TEST(PictureSignals, OpeningAPictLeavesTheSignalHandlersAsTheyWere)
{
    // The threadsafe style re-executes the test binary for the child, so nothing run earlier in
    // this process has started GraphicsMagick there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString pict = QDir(builtResources()).filePath(QStringLiteral("icaloriginal.pct"));
    // Passes only when the child exits with 0; the empty pattern accepts any stderr output.
    EXPECT_EXIT(openAndExitWithWhetherHandlersStayed(pict), ::testing::ExitedWithCode(0), "");
}

TEST_F(PictureFiles, APictIsOpaqueEverywhere)
{
    const QString file = writePict(QStringLiteral("opaque.pct"), 48, 48, "#ff8000");
    // Three fill bytes; 0xff alone would look opaque, so 0x00 and 0x5a are what reveal leftover
    // alpha.
    for (const int dirt : {0x00, 0xff, 0x5a}) {
        SCOPED_TRACE(dirt);
        // Block sizes of 4, 8 and 16 bytes per pixel of the 48×48 picture, e.g. 9216 bytes at 4,
        // so the freed blocks match buffers of this picture's size at those depths.
        for (const std::size_t bytes : {48u * 48u * 4u, 48u * 48u * 8u, 48u * 48u * 16u}) {
            void *block = std::malloc(bytes);
            std::memset(block, dirt, bytes);
            // Freed at once, so the allocator can hand this dirtied memory to the open that
            // follows.
            std::free(block);
        }
        const auto picture = platform::openPicture(file);
        ASSERT_TRUE(picture);
        const QImage image = picture->toImage();
        // Non-opaque pixels are counted rather than asserted, so one failure reports how many
        // there are.
        int transparent = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                transparent += qAlpha(image.pixel(x, y)) != 255;
        EXPECT_EQ(transparent, 0);
    }
}

TEST_F(PictureFiles, OfAnIconFileTakesTheLargestSize)
{
    // Opening an .icns keeps only its largest image, which for this built file is 512×512.
    const auto picture = platform::openPicture(QDir(builtResources()).filePath(QStringLiteral("red17.icns")));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), QSize(512, 512));
}

TEST_F(PictureFiles, MissingOrUnreadableFilesGiveNone)
{
    // Each extension is tried absent, with zero bytes and with 600 bytes of 'x' that no format
    // reads, so an extension alone never yields a picture.
    for (const char *name : {"a.png", "a.jpg", "a.icns", "a.pct", "a.pict"}) {
        SCOPED_TRACE(name);
        const QString file = path(QString::fromLatin1(name));
        EXPECT_FALSE(platform::openPicture(file)) << "missing";
        testsupport::writeFile(file, QByteArray());
        EXPECT_FALSE(platform::openPicture(file)) << "empty";
        testsupport::writeFile(file, QByteArray(600, 'x'));
        EXPECT_FALSE(platform::openPicture(file)) << "not an image";
    }
    // A folder's path gives no picture either.
    EXPECT_FALSE(platform::openPicture(m_folder.path())) << "a folder";
}

TEST_F(PictureFiles, TheObserverHearsOfEveryOpenBeforeItHappens)
{
    QStringList opened;
    // The observer captures the local list by reference, so it is cleared below before the list
    // goes out of scope.
    platform::setPictureOpenObserver([&](const QString &file) { opened << file; });
    const QString png = write(QStringLiteral("a.png"), filled(2, 2, Qt::red), "png");
    platform::openPicture(png);
    // A missing file is still reported: the observer hears of the attempt, not of its result.
    platform::openPicture(path(QStringLiteral("missing.png")));
    platform::setPictureOpenObserver({});
    // Once cleared with an empty function nothing more is recorded, so the list holds exactly the
    // two earlier paths in order.
    platform::openPicture(png);
    EXPECT_EQ(opened, (QStringList{png, path(QStringLiteral("missing.png"))}));
}

TEST(PictureMask, AFreshMaskIsOpaqueAndThePicturesSize)
{
    // A Picture made from an image has no mask until mask() is first called.
    platform::Picture picture(filled(5, 4, QColor(30, 60, 90)));
    EXPECT_FALSE(picture.hasMask());
    // mask() makes the mask on first call and hands back the same one afterwards, as the address
    // check shows.
    platform::Picture &mask = picture.mask();
    EXPECT_TRUE(picture.hasMask());
    EXPECT_EQ(&picture.mask(), &mask) << "made once";
    EXPECT_EQ(mask.size(), QSize(5, 4));
    // A fresh mask changes nothing: the shown image equals the plain image in ARGB32, fully
    // opaque.
    EXPECT_EQ(picture.toImage(), picture.image().convertToFormat(QImage::Format_ARGB32));
}

TEST(PictureMask, DrawingIntoTheMaskMakesWhiteTransparentAndBlackOpaque)
{
    platform::Picture picture(filled(4, 3, QColor(200, 100, 50)));
    // The drawn mask is smaller than the picture: the rest keeps the fresh mask.
    QImage maskImage(2, 2, QImage::Format_RGB32);
    // The 2×2 mask covers only the top-left corner of the 4×3 picture: white, mid grey, black,
    // white.
    maskImage.setPixel(0, 0, qRgb(255, 255, 255));
    maskImage.setPixel(1, 0, qRgb(128, 128, 128));
    maskImage.setPixel(0, 1, qRgb(0, 0, 0));
    maskImage.setPixel(1, 1, qRgb(255, 255, 255));
    // Drawing at (0, 0) replaces those four mask pixels; alpha comes out as 255 minus the grey
    // level, e.g. 128 grey gives 127.
    picture.mask().drawPicture(platform::Picture(maskImage), 0, 0);

    const QImage shown = picture.toImage();
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0);
    EXPECT_NEAR(qAlpha(shown.pixel(1, 0)), 127, 1);
    EXPECT_EQ(qAlpha(shown.pixel(0, 1)), 255);
    EXPECT_EQ(qAlpha(shown.pixel(1, 1)), 0);
    // Pixels outside the drawn area, such as (3, 2) and (2, 0), keep the fresh mask's full
    // opacity.
    EXPECT_EQ(qAlpha(shown.pixel(3, 2)), 255);
    EXPECT_EQ(qAlpha(shown.pixel(2, 0)), 255);
    // The colours stay; only the transparency changes.
    EXPECT_EQ(qRed(shown.pixel(0, 1)), 200);
    EXPECT_EQ(qGreen(shown.pixel(3, 2)), 100);
}

TEST(PictureMask, DrawingAPictureClipsToTheTarget)
{
    platform::Picture target(filled(3, 3, Qt::white));
    // A 4×4 black picture drawn at (1, 2) into 3×3 white only covers x 1 and 2 of row 2; the rest
    // falls outside and is dropped, and the target keeps its size.
    target.drawPicture(platform::Picture(filled(4, 4, Qt::black)), 1, 2);
    EXPECT_EQ(target.image().pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(target.image().pixel(0, 2), qRgb(255, 255, 255));
    EXPECT_EQ(target.image().pixel(1, 2), qRgb(0, 0, 0));
    EXPECT_EQ(target.image().pixel(2, 2), qRgb(0, 0, 0));
    EXPECT_EQ(target.image().pixel(2, 1), qRgb(255, 255, 255));
    EXPECT_EQ(target.size(), QSize(3, 3));
}

TEST(PictureMask, TheIconShowsTheMaskedPicture)
{
    // The top half of the 8×8 mask is drawn white, so row 1 must be transparent in the icon and
    // row 6 opaque.
    platform::Picture picture(filled(8, 8, Qt::blue));
    picture.mask().drawPicture(platform::Picture(filled(8, 4, Qt::white)), 0, 0);
    // Requested at 8×8, the picture's own size, so the pixels checked map one to one.
    const QImage shown = picture.toIcon().pixmap(QSize(8, 8)).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shown.size(), QSize(8, 8));
    EXPECT_EQ(qAlpha(shown.pixel(4, 1)), 0);
    EXPECT_EQ(qAlpha(shown.pixel(4, 6)), 255);
}
