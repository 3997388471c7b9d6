/*
 * Builds the bytes of an old-style settings file layer by layer. resourceForkWithStrings lays out
 * a Resource Manager fork with one "STR " entry per map item, and appleDouble wraps any fork in an
 * AppleDouble header. writeOldPreferences writes both beside an empty data file. All numbers go
 * through putU16 and putU32 in big-endian order; these also patch fields in place, as
 * unreadableAppleDoubles does to spoil a good file in three ways.
 */
#include "appledouble.h"

#include "mactree.h"

#include <QFileInfo>

namespace testsupport {

// Big-endian: 0x1234 at offset 4 becomes byte 0x12 at 4 and 0x34 at 5. Both offsets must already
// lie inside the array.
void putU16(QByteArray &bytes, int offset, quint16 value)
{
    bytes[offset] = char(value >> 8);
    bytes[offset + 1] = char(value);
}

void putU32(QByteArray &bytes, int offset, quint32 value)
{
    putU16(bytes, offset, quint16(value >> 16));
    putU16(bytes, offset + 2, quint16(value));
}

namespace {
void appendU16(QByteArray &bytes, quint16 value)
{
    // Grows the array by two zero bytes and then patches them, so appends and patches share one
    // byte order.
    bytes.append(2, '\0');
    putU16(bytes, int(bytes.size()) - 2, value);
}
void appendU32(QByteArray &bytes, quint32 value)
{
    bytes.append(4, '\0');
    putU32(bytes, int(bytes.size()) - 4, value);
}
} // namespace

QByteArray resourceForkWithStrings(const QMap<qint16, QByteArray> &strings)
{
    using namespace forklayout;

    // Resource data: each item a 4-byte length and a Pascal string.
    QByteArray data;
    QList<quint32> dataOffsets;
    for (const QByteArray &value : strings) {
        // The length byte counts at most 255 bytes, and longer values are cut to match; "abc"
        // becomes 03 'a' 'b' 'c'.
        const QByteArray pascal = char(qMin<qsizetype>(value.size(), 255)) + value.left(255);
        dataOffsets << quint32(data.size());
        // Each item is its 4-byte length followed by the Pascal string, so "abc" takes 8 bytes and
        // the next item's offset is 8.
        appendU32(data, quint32(pascal.size()));
        data += pascal;
    }

    // The map: header copy, handle, file number, attributes, the two list offsets, the type list
    // with one type, then its reference list.
    const quint32 mapOffset = quint32(dataOffset + data.size());
    // 24 zero bytes: the 16-byte header copy, filled in at the end, then the handle, file number
    // and attributes. The two list offsets bring it to mapHeaderSize (28).
    QByteArray map(24, '\0');
    const quint16 typeListOffset = mapHeaderSize;
    const quint16 referenceListOffset = 2 + typeEntrySize; // from the type list's start
    // For two strings: 28 + 10 + 2 * 12 = 62, which is where the map ends.
    const int referencesEnd = mapHeaderSize + referenceListOffset + referenceSize * int(strings.size());
    appendU16(map, typeListOffset);
    appendU16(map, quint16(referencesEnd)); // the name list: empty, right after the references
    appendU16(map, 0);                      // one type
    appendU32(map, 0x53545220);             // "STR "
    appendU16(map, quint16(strings.size() - 1));
    appendU16(map, referenceListOffset);
    int index = 0;
    for (auto it = strings.begin(); it != strings.end(); ++it, ++index) {
        appendU16(map, quint16(it.key()));
        appendU16(map, 0xFFFF); // no name
        appendU32(map, dataOffsets[index] & 0x00FFFFFF); // attributes 0, then a 24-bit offset
        appendU32(map, 0);
    }

    // The 256-byte header area is zero apart from its first 16 bytes, and the map's first 16 bytes
    // repeat them.
    QByteArray fork(dataOffset, '\0');
    putU32(fork, 0, dataOffset);
    putU32(fork, 4, mapOffset);
    putU32(fork, 8, quint32(data.size()));
    putU32(fork, 12, quint32(map.size()));
    map.replace(0, 16, fork.left(16));
    return fork + data + map;
}

QByteArray appleDouble(const QByteArray &resourceFork)
{
    QByteArray file;
    appendU32(file, 0x00051607);
    appendU32(file, 0x00020000);
    file.append(16, '\0');
    appendU16(file, 2);
    // A 26-byte header (two words, 16 zero bytes and the entry count) plus two 12-byte entries
    // puts Finder info at 50 and the fork at 82.
    const quint32 finderInfoOffset = 26 + 2 * 12;
    const quint32 finderInfoLength = 32;
    appendU32(file, 9); // Finder info
    appendU32(file, finderInfoOffset);
    appendU32(file, finderInfoLength);
    appendU32(file, 2); // resource fork
    appendU32(file, finderInfoOffset + finderInfoLength);
    appendU32(file, quint32(resourceFork.size()));
    file.append(int(finderInfoLength), '\0');
    return file + resourceFork;
}

void writeFileWithResourceFork(const QString &path, const QByteArray &appleDoubleFile)
{
    writeFile(path, QByteArray());
    const QFileInfo info(path);
    writeFile(info.path() + QStringLiteral("/._") + info.fileName(), appleDoubleFile);
}

QString writeOldPreferences(const QString &preferencesFolder, const QMap<qint16, QByteArray> &strings)
{
    const QString path = preferencesFolder + QStringLiteral("/Tarnivel Preferences");
    writeFileWithResourceFork(path, appleDouble(resourceForkWithStrings(strings)));
    return path;
}

QList<QByteArray> unreadableAppleDoubles(const QByteArray &resourceFork)
{
    QByteArray truncated = appleDouble(resourceFork);
    truncated.truncate(truncated.size() / 2);
    QByteArray offsetPastEnd = appleDouble(resourceFork);
    // Overwrites the fork entry's offset field (byte 42) and length field (byte 46), as placed by
    // appledoublelayout.
    putU32(offsetPastEnd, appledoublelayout::forkOffsetField, 0xFFFFFFF0u);
    QByteArray lengthBeyondFile = appleDouble(resourceFork);
    putU32(lengthBeyondFile, appledoublelayout::forkLengthField, 0x7FFFFFFFu);
    return {QByteArray(), truncated, offsetPastEnd, lengthBeyondFile};
}

} // namespace testsupport
