#pragma once

#include <QImage>
#include <QString>

namespace artwork {

// Writes an opaque picture as a QuickDraw PICT file through GraphicsMagick.
bool writePict(const QImage &image, const QString &path);

} // namespace artwork
