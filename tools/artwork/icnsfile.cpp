/*
 * Builds one ICNS file from several images. Qt's icns writer encodes each image in memory, and
 * appendEntries walks that file's chunks. It keeps every image chunk, records its type and length
 * for a new table of contents, and drops the file's own table. encodeIcns then puts the combined
 * table and the file header in front.
 */
#include "icnsfile.h"

#include <QBuffer>
#include <QImageWriter>
#include <QtEndian>

namespace artwork {

namespace {

QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// The image entries of a file Qt wrote (everything but its header and table of contents).
bool appendEntries(const QByteArray &file, QByteArray &entries, QByteArray &contents)
{
    if (file.size() < 8 || !file.startsWith("icns"))
        return false;
    qsizetype position = 8;
    while (position + 8 <= file.size()) {
        const QByteArray type = file.mid(position, 4);
        const quint32 length = qFromBigEndian<quint32>(file.constData() + position + 4);
        // Each chunk's length includes its 8-byte header. A value below 8 could loop forever, and
        // one past the end would read outside the file.
        if (length < 8 || position + qsizetype(length) > file.size())
            return false;
        if (type != "TOC ") {
            entries += file.mid(position, length);
            contents += type + bigEndian32(length);
        }
        position += length;
    }
    // False when bytes are left over that are too short to be a chunk.
    return position == file.size();
}

} // namespace

QByteArray encodeIcns(const QList<QImage> &images)
{
    QByteArray entries;
    QByteArray contents;
    for (const QImage &image : images) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "icns");
        if (!writer.write(image) || !appendEntries(buffer.data(), entries, contents))
            return {};
    }
    const QByteArray table = "TOC " + bigEndian32(quint32(8 + contents.size())) + contents;
    // Every length counts its own header. With two entries the table contents are 16 bytes and the
    // table 24; the file length adds 8 for the icns header.
    return "icns" + bigEndian32(quint32(8 + table.size() + entries.size())) + table + entries;
}

} // namespace artwork
