#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

// Builds old-style settings files: a resource fork of "STR " resources, wrapped as the AppleDouble
// file "._<name>" that Mac OS X writes beside a file on a foreign file system. Each layer has
// its own builder, so tests can damage each one.
namespace testsupport {

// A resource fork in the Resource Manager's layout holding one "STR " resource per entry, its value
// a Pascal string (length byte, then at most 255 bytes). Data at offset 256, the map after it.
QByteArray resourceForkWithStrings(const QMap<qint16, QByteArray> &strings);

// Where the fields of a fork made by resourceForkWithStrings lie, for tests that damage them.
namespace forklayout {
constexpr int dataOffset = 256;
constexpr int mapHeaderSize = 28;   // from the map's start to its type list
constexpr int typeEntrySize = 8;
constexpr int referenceSize = 12;
} // namespace forklayout

// An AppleDouble file (version 2) with a Finder-info entry and the resource fork as entry 2.
QByteArray appleDouble(const QByteArray &resourceFork);
// Where appleDouble puts the resource fork's entry (its offset and length fields).
namespace appledoublelayout {
constexpr int forkEntry = 26 + 12; // the second entry of the table
constexpr int forkOffsetField = forkEntry + 4;
constexpr int forkLengthField = forkEntry + 8;
} // namespace appledoublelayout

// Writes the file itself (an empty data fork) and its AppleDouble file "._<name>" beside it.
void writeFileWithResourceFork(const QString &path, const QByteArray &appleDoubleFile);
// The old settings file "Tarnivel Preferences" in that Preferences folder with these "STR " values.
QString writeOldPreferences(const QString &preferencesFolder, const QMap<qint16, QByteArray> &strings);

// The older settings file's AppleDouble files that must import nothing: none at all (a null
// array), and one holding `resourceFork` cut in half, with its fork's offset past the end, and
// with a fork length far beyond the file.
QList<QByteArray> unreadableAppleDoubles(const QByteArray &resourceFork);

// Big-endian writers, for patching fields.
void putU16(QByteArray &bytes, int offset, quint16 value);
void putU32(QByteArray &bytes, int offset, quint32 value);

} // namespace testsupport
