/*
 * Reads ProductVersion from the system's version file and packs its first three numbers as BCD.
 */
#include "gestalt.h"

#include "plistfile.h"
#include "folders.h"

#include <QStringList>

namespace platform {

std::optional<qint32> gestaltSystemVersion()
{
    bool ok = false;
    const auto values = readPlistStrings(
        underSystemRoot(QStringLiteral("System/Library/CoreServices/SystemVersion.plist")), &ok);
    if (!ok)
        return std::nullopt;

    const QStringList parts = values.value(QStringLiteral("ProductVersion")).split(QLatin1Char('.'));
    int numbers[3] = {0, 0, 0};
    for (int i = 0; i < 3 && i < parts.size(); ++i) {
        bool isNumber = false;
        numbers[i] = parts[i].toInt(&isNumber);
        if (!isNumber || numbers[i] < 0)
            return std::nullopt;
    }
    // At least a major and a minor number are needed, and the major must be nonzero. Parts past
    // the third are ignored.
    if (parts.size() < 2 || numbers[0] == 0)
        return std::nullopt;

    const int major = qMin(numbers[0], 99);
    // For "10.4.9", 10 becomes 0x10 and is shifted to 0x1000; adding 4<<4 and 9 gives 0x1049.
    // "10.5" gives 0x1050.
    const int majorBcd = (major / 10) << 4 | (major % 10);
    return qint32(majorBcd << 8 | qMin(numbers[1], 9) << 4 | qMin(numbers[2], 9));
}

} // namespace platform
