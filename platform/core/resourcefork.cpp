#include "resourcefork.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {

namespace {

// Big-endian reads that answer nothing instead of reading past the window [begin, end) of the
// bytes. Positions and sizes are 64-bit, so no 32-bit offset plus a 4 GB length can wrap.
class Window {
public:
    Window(const QByteArray &bytes, qint64 begin, qint64 end)
        : m_bytes(bytes), m_begin(begin), m_end(end) {}

    bool holds(qint64 position, qint64 size) const
    {
        return size >= 0 && position >= m_begin && position <= m_end - size;
    }
    std::optional<quint32> uint(qint64 position, int size) const
    {
        if (!holds(position, size))
            return std::nullopt;
        quint32 value = 0;
        for (int i = 0; i < size; ++i)
            value = value << 8 | quint8(m_bytes[position + i]);
        return value;
    }
    std::optional<quint32> u16(qint64 position) const { return uint(position, 2); }
    std::optional<quint32> u24(qint64 position) const { return uint(position, 3); }
    std::optional<quint32> u32(qint64 position) const { return uint(position, 4); }

private:
    const QByteArray &m_bytes;
    qint64 m_begin;
    qint64 m_end;
};

// The Resource Manager stores a count less one in 16 bits, so an empty list holds 0xFFFF.
qint64 storedCount(quint32 countLessOne) { return qint64(qint16(quint16(countLessOne))) + 1; }

// A regular file read whole, up to the size a fork can have; nothing for anything else (a folder,
// a pipe that would never end, a file too large to be a fork).
std::optional<QByteArray> readSmallFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.read(ResourceFork::maximumFileSize + 1);
    if (bytes.size() > ResourceFork::maximumFileSize)
        return std::nullopt;
    return bytes;
}

constexpr quint32 appleSingleMagic = 0x00051600;
constexpr quint32 appleDoubleMagic = 0x00051607;
constexpr quint32 resourceForkEntry = 2;

} // namespace

std::optional<ResourceFork> ResourceFork::open(const QString &filePath)
{
    if (!QFileInfo::exists(filePath))
        return std::nullopt;

    if (const auto named = readSmallFile(filePath + QStringLiteral("/..namedfork/rsrc")); named && !named->isEmpty())
        return fromForkBytes(*named);

    const QFileInfo info(filePath);
    const QString sidecar = info.dir().filePath(QStringLiteral("._") + info.fileName());
    const auto file = readSmallFile(sidecar);
    if (!file)
        return std::nullopt;
    const auto fork = forkOfAppleDouble(*file);
    if (!fork)
        return std::nullopt;
    return fromForkBytes(*fork);
}

std::optional<QByteArray> ResourceFork::forkOfAppleDouble(const QByteArray &file)
{
    const Window all(file, 0, file.size());
    const auto magic = all.u32(0);
    const auto version = all.u32(4);
    const auto entries = all.u16(24);
    if (!magic || !version || !entries)
        return std::nullopt;
    if (*magic != appleDoubleMagic && *magic != appleSingleMagic)
        return std::nullopt;
    if (*version != 0x00010000 && *version != 0x00020000)
        return std::nullopt;

    for (qint64 i = 0; i < *entries; ++i) {
        const qint64 entry = 26 + 12 * i;
        const auto id = all.u32(entry);
        const auto offset = all.u32(entry + 4);
        const auto length = all.u32(entry + 8);
        if (!id || !offset || !length)
            return std::nullopt; // the entry table runs past the end of the file
        if (*id != resourceForkEntry)
            continue;
        if (!all.holds(*offset, *length))
            return std::nullopt;
        return file.mid(qsizetype(*offset), qsizetype(*length));
    }
    return std::nullopt;
}

std::optional<ResourceFork> ResourceFork::fromForkBytes(const QByteArray &bytes)
{
    ResourceFork fork(bytes);
    const Window all(fork.m_bytes, 0, fork.m_bytes.size());
    const auto dataOffset = all.u32(0);
    const auto mapOffset = all.u32(4);
    const auto dataLength = all.u32(8);
    const auto mapLength = all.u32(12);
    if (!dataOffset || !mapOffset || !dataLength || !mapLength)
        return std::nullopt;
    if (!all.holds(*dataOffset, *dataLength) || !all.holds(*mapOffset, *mapLength))
        return std::nullopt;

    // The map starts with a copy of the header, a handle, a file number and attributes (24 bytes),
    // then the offsets of the type list and of the name list, both from the start of the map.
    constexpr qint64 mapHeaderSize = 28;
    if (*mapLength < mapHeaderSize)
        return std::nullopt;
    const Window map(fork.m_bytes, *mapOffset, qint64(*mapOffset) + *mapLength);
    const auto typeListOffset = map.u16(qint64(*mapOffset) + 24);
    if (!typeListOffset || !map.holds(qint64(*mapOffset) + *typeListOffset, 2))
        return std::nullopt;

    fork.m_dataOffset = *dataOffset;
    fork.m_dataLength = *dataLength;
    fork.m_mapOffset = *mapOffset;
    fork.m_mapLength = *mapLength;
    fork.m_typeListOffset = qint64(*mapOffset) + *typeListOffset;
    return fork;
}

std::optional<QByteArray> ResourceFork::resource(quint32 type, qint16 id) const
{
    const Window map(m_bytes, m_mapOffset, m_mapOffset + m_mapLength);
    const Window data(m_bytes, m_dataOffset, m_dataOffset + m_dataLength);

    const auto typeCountField = map.u16(m_typeListOffset);
    if (!typeCountField)
        return std::nullopt;
    const qint64 types = storedCount(*typeCountField);

    // Each list is walked by its own count and every entry must lie inside the map, so even a map
    // whose offsets point back at themselves ends after at most 32768 entries of each list. Only
    // the first entry of the type is searched, as the Resource Manager does.
    for (qint64 t = 0; t < types; ++t) {
        const qint64 entry = m_typeListOffset + 2 + 8 * t;
        const auto entryType = map.u32(entry);
        const auto refCountField = map.u16(entry + 4);
        const auto refListOffset = map.u16(entry + 6);
        if (!entryType || !refCountField || !refListOffset)
            return std::nullopt;
        if (*entryType != type)
            continue;

        const qint64 refs = storedCount(*refCountField);
        for (qint64 r = 0; r < refs; ++r) {
            const qint64 ref = m_typeListOffset + *refListOffset + 12 * r;
            const auto refId = map.u16(ref);
            const auto dataItemOffset = map.u24(ref + 5);
            if (!refId || !dataItemOffset)
                return std::nullopt;
            if (qint16(quint16(*refId)) != id)
                continue;

            const qint64 item = m_dataOffset + *dataItemOffset;
            const auto length = data.u32(item);
            if (!length || !data.holds(item + 4, *length))
                return std::nullopt;
            return m_bytes.mid(qsizetype(item + 4), qsizetype(*length));
        }
        return std::nullopt;
    }
    return std::nullopt;
}

QString ResourceFork::stringResource(qint16 id) const
{
    const auto bytes = resource(typeCode("STR "), id);
    if (!bytes || bytes->isEmpty())
        return {};
    // A Pascal string: a length byte, then the characters; a length past the data is cut to it.
    const qsizetype length = qMin<qsizetype>(quint8(bytes->at(0)), bytes->size() - 1);
    return QString::fromLatin1(bytes->constData() + 1, length);
}

} // namespace platform
