/*
 * Converts the picture to packed 8-bit RGB, dropping any alpha, and hands the pixels to
 * GraphicsMagick to write as a PICT file. Returns false only when GraphicsMagick throws.
 */
#include "pictfile.h"

#include <Magick++.h>

#include <QFile>

#include <cstring>
#include <vector>

namespace artwork {

bool writePict(const QImage &image, const QString &path)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const int width = rgb.width();
    const int height = rgb.height();
    // QImage scanlines are padded to a multiple of four bytes, so each row is copied on its own
    // into a tightly packed buffer. For example, a 5-pixel row holds 15 bytes but its scanline
    // takes 16.
    const size_t rowBytes = size_t(width) * 3;
    std::vector<unsigned char> pixels(rowBytes * size_t(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.data() + rowBytes * size_t(y), rgb.constScanLine(y), rowBytes);
    try {
        Magick::Image picture(unsigned(width), unsigned(height), "RGB", Magick::CharPixel, pixels.data());
        // Direct colour throughout: GraphicsMagick's palette PICT of a narrow picture does not
        // read back.
        picture.type(Magick::TrueColorType);
        picture.magick("PICT");
        picture.write("PICT:" + QFile::encodeName(path).toStdString());
        return true;
    } catch (const Magick::Exception &) {
        return false;
    }
}

} // namespace artwork
