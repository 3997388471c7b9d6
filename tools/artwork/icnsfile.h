#pragma once

#include <QByteArray>
#include <QList>
#include <QImage>

namespace artwork {

// An ICNS file holding every image given, one entry per size. Qt's icns writer encodes one
// image per file; its entries are gathered into one file under one table of contents.
// Gives an empty array when Qt cannot encode an image.
QByteArray encodeIcns(const QList<QImage> &images);

} // namespace artwork
