#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// The resource fork of a file, in the Resource Manager's layout: a 16-byte header (data offset,
// map offset, data length, map length), the resource data, each item a 4-byte length and its
// bytes, and the map with its type list and reference lists.
//
// These file systems keep no resource forks, so the fork is read from where Mac OS X itself puts
// it when it writes to such a volume: the AppleDouble file "._<name>" beside the file (its entry
// 2). Where the operating system does offer a named fork ("<file>/..namedfork/rsrc"), that is read
// first.
//
// The fork comes from outside (an old settings file, possibly damaged or hostile): every offset
// and length is checked against what is really there, in 64-bit arithmetic, and every list is
// bounded by its own count, so a bad file gives a fork that cannot be opened or a resource that
// reads as missing, never a crash or a hang.
class ResourceFork {
public:
    // Opens the resource fork of the file at `filePath`. Nothing when the file has no fork, when
    // the fork cannot be read, or when its header and map do not hold together (the Resource
    // Manager would refuse to open such a fork too).
    static std::optional<ResourceFork> open(const QString &filePath);

    // A fork from its raw bytes (the content of a named fork, or of AppleDouble entry 2).
    static std::optional<ResourceFork> fromForkBytes(const QByteArray &bytes);

    // The resource fork held in an AppleDouble (or AppleSingle) file: its entry 2. Nothing when the
    // file is not one of these or its entry lies outside the file.
    static std::optional<QByteArray> forkOfAppleDouble(const QByteArray &file);

    // The data of the resource of that type and number; nothing when the fork holds none or its
    // data lies outside the fork.
    std::optional<QByteArray> resource(quint32 type, qint16 id) const;

    // A "STR " resource as text: the characters of the Pascal string, without its length byte
    // (one byte per character, as stored). The empty text when the resource is missing.
    QString stringResource(qint16 id) const;

    // The four-character type code as the Resource Manager stores it ("STR " is 0x53545220).
    static constexpr quint32 typeCode(const char (&code)[5])
    {
        return quint32(quint8(code[0])) << 24 | quint32(quint8(code[1])) << 16
             | quint32(quint8(code[2])) << 8 | quint32(quint8(code[3]));
    }

    // The largest fork file read at all: a resource fork cannot address more than 16 MiB of data
    // (its data offsets are 24 bits) and its map is small, so anything larger is not a fork.
    static constexpr qint64 maximumFileSize = 32 * 1024 * 1024;

private:
    explicit ResourceFork(QByteArray bytes) : m_bytes(std::move(bytes)) {}

    QByteArray m_bytes;
    qint64 m_dataOffset = 0;
    qint64 m_dataLength = 0;
    qint64 m_mapOffset = 0;
    qint64 m_mapLength = 0;
    qint64 m_typeListOffset = 0; // from the start of the fork
};

} // namespace platform
