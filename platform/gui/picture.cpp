#include "picture.h"

#include <Magick++.h>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <mutex>

namespace platform {

namespace {

PictureOpenObserver &openObserver()
{
    static PictureOpenObserver observer;
    return observer;
}

bool isPictFile(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("pct") || suffix == QLatin1String("pict");
}

QImage readWithQt(const QString &path)
{
    QImageReader reader(path);
    QImage best = reader.read();
    // Icon files hold one image per size; the largest shows the most.
    for (int i = 1; i < reader.imageCount() && reader.jumpToImage(i); ++i) {
        const QImage next = reader.read();
        if (next.width() * next.height() > best.width() * best.height())
            best = next;
    }
    return best;
}

QImage readWithGraphicsMagick(const QString &path)
{
    static std::once_flag initialised;
    std::call_once(initialised, [] {
        // Without GraphicsMagick's own signal handlers, which would end the program at SIGTERM
        // or SIGINT without its windows' Close steps (and take over SIGSEGV and the like).
        MagickLib::ExceptionInfo exception;
        MagickLib::GetExceptionInfo(&exception);
        MagickLib::InitializeMagickEx(nullptr, MAGICK_OPT_NO_SIGNAL_HANDER, &exception);
        MagickLib::DestroyExceptionInfo(&exception);
    });
    try {
        Magick::Image image;
        try {
            image.read(QFile::encodeName(path).toStdString());
        } catch (const Magick::Warning &) {
            // A warning still leaves a usable image; only an empty one is a failure.
        }
        const int width = int(image.columns());
        const int height = int(image.rows());
        if (width <= 0 || height <= 0)
            return {};
        // A picture without a matte channel (every PICT) leaves the reader's opacity values
        // unset; adding an opaque one makes every pixel's alpha defined before it is read.
        if (!image.matte())
            image.matte(true);
        // RGBA8888 rows are exactly width * 4 bytes, the layout GraphicsMagick hands out.
        QImage result(width, height, QImage::Format_RGBA8888);
        image.write(0, 0, width, height, "RGBA", Magick::CharPixel, result.bits());
        // A picture without an alpha channel (every PICT) leaves the alpha bytes as the memory
        // held them: it is opaque.
        if (!image.matte()) {
            uchar *bytes = result.bits();
            for (qsizetype alpha = 3; alpha < result.sizeInBytes(); alpha += 4)
                bytes[alpha] = 0xff;
        }
        return result;
    } catch (const Magick::Exception &) {
        return {};
    }
}

} // namespace

Picture::Picture(QImage image)
    : m_image(image.convertToFormat(QImage::Format_ARGB32))
{
}

Picture &Picture::mask()
{
    if (!m_mask) {
        QImage opaque(m_image.size(), QImage::Format_ARGB32);
        opaque.fill(Qt::black);
        m_mask = std::make_unique<Picture>(opaque);
    }
    return *m_mask;
}

void Picture::drawPicture(const Picture &source, int x, int y)
{
    QPainter painter(&m_image);
    painter.drawImage(QPoint(x, y), source.toImage());
}

QImage Picture::toImage() const
{
    if (!m_mask)
        return m_image;
    QImage shown = m_image;
    const QImage &mask = m_mask->m_image;
    for (int y = 0; y < shown.height(); ++y) {
        auto *pixels = reinterpret_cast<QRgb *>(shown.scanLine(y));
        const auto *maskPixels = reinterpret_cast<const QRgb *>(mask.constScanLine(y));
        for (int x = 0; x < shown.width(); ++x) {
            const int opacity = 255 - qGray(maskPixels[x]);
            pixels[x] = qRgba(qRed(pixels[x]), qGreen(pixels[x]), qBlue(pixels[x]),
                              qAlpha(pixels[x]) * opacity / 255);
        }
    }
    return shown;
}

QPixmap Picture::toPixmap() const { return QPixmap::fromImage(toImage()); }

QIcon Picture::toIcon() const { return QIcon(toPixmap()); }

PicturePtr openPicture(const QString &path)
{
    if (openObserver())
        openObserver()(path);
    if (!QFileInfo(path).isFile())
        return nullptr;
    const QImage image = isPictFile(path) ? readWithGraphicsMagick(path) : readWithQt(path);
    if (image.isNull())
        return nullptr;
    return std::make_shared<Picture>(image);
}

void setPictureOpenObserver(PictureOpenObserver observer) { openObserver() = std::move(observer); }

} // namespace platform
