#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <functional>
#include <memory>

namespace platform {

// A picture as the application code sees it: the pixels read from a file and, once asked for,
// a mask that says how opaque each pixel is. The mask is itself a picture: black is opaque,
// white is transparent, greys in between. A freshly made mask is black, so a picture looks the
// same before and after its mask is made; drawing another picture into the mask is what makes
// parts of it transparent.
//
// Pictures are shared (one loaded file, many users), hence always handled through PicturePtr.
class Picture {
public:
    explicit Picture(QImage image);

    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    QSize size() const { return m_image.size(); }

    // The pixels as read, without the mask.
    const QImage &image() const { return m_image; }

    bool hasMask() const { return m_mask != nullptr; }
    // The mask, made (all opaque, the picture's size) when the picture has none yet.
    Picture &mask();

    // Draws `source` into this picture with its top left corner at (x, y), at its own size and
    // without scaling; whatever falls outside this picture is clipped.
    void drawPicture(const Picture &source, int x, int y);

    // The picture as shown: the pixels with the mask applied to their transparency.
    QImage toImage() const;
    QPixmap toPixmap() const;
    QIcon toIcon() const;

private:
    QImage m_image;
    std::unique_ptr<Picture> m_mask;
};

using PicturePtr = std::shared_ptr<Picture>;

// Opens a file as a picture: PNG, JPEG and ICNS through Qt's image readers, PICT (".pct",
// ".pict") through GraphicsMagick. Gives nullptr for a missing file or one that is not a
// readable image. Of a file holding several sizes (ICNS) the largest is taken.
PicturePtr openPicture(const QString &path);

// Told the path of every file openPicture is asked to open, before it opens it; tests use it
// to count file reads. Pass an empty function to stop.
using PictureOpenObserver = std::function<void(const QString &path)>;
void setPictureOpenObserver(PictureOpenObserver observer);

} // namespace platform
