/*
 * Reads the number a text starts with: leadingNumber matches it with one anchored pattern and
 * converts the captured part, and leadingInteger truncates that value and clamps it to the 32-bit
 * range.
 */
#include "textnumber.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace platform {

double leadingNumber(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[ \\t]*([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    const double value = match.captured(1).toDouble(&ok);
    return ok ? value : 0;
}

qint32 leadingInteger(const QString &text)
{
    const double value = std::trunc(leadingNumber(text));
    if (std::isnan(value))
        return 0;
    // For example, "  3e12x" yields 3e12, past the maximum, so 2147483647.
    if (value >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (value <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint32(value);
}

} // namespace platform
