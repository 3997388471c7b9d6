/*
 * Converts doubles and dates to the text forms property lists write, and reads dates and hex
 * colour text back; each function stands alone and keeps no state.
 */
#include "valuetext.h"

#include <cmath>

namespace prefstore {

QString realText(double value)
{
    if (!std::isfinite(value))
        return QString::number(value); // "nan", "inf", "-inf": the pattern has no form for them
    QString digits = QString::number(std::fabs(value), 'f', 15);
    // At least one decimal stays: "3.000" becomes "3.0".
    qsizetype end = digits.size();
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    // Trims trailing zeros but keeps one after the point: 0.25 gives "0.250000000000000", then
    // "0.25", then ".25" below.
    while (end > point + 2 && digits.at(end - 1) == QLatin1Char('0'))
        --end;
    digits.truncate(end);
    if (digits.startsWith(QLatin1String("0.")))
        digits.remove(0, 1);
    // The sign is taken from the value, not the digits, so -0.0 gives ".0".
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

QString dateText(const QDateTime &date)
{
    // Written from the parts: QDateTime::toString costs more than the rest of a save together.
    const QDateTime utc = date.toUTC();
    const QDate day = utc.date();
    const QTime time = utc.time();
    // Years outside 0 to 9999 give an empty text, since put fills exactly four digits.
    if (!utc.isValid() || day.year() < 0 || day.year() > 9999)
        return {};
    char text[] = "0000-00-00T00:00:00Z";
    // Writes the digits right to left into the template.
    const auto put = [&text](int at, int value, int digits) {
        for (int i = at + digits - 1; i >= at; --i, value /= 10)
            text[i] = char('0' + value % 10);
    };
    put(0, day.year(), 4);
    put(5, day.month(), 2);
    put(8, day.day(), 2);
    put(11, time.hour(), 2);
    put(14, time.minute(), 2);
    put(17, time.second(), 2);
    return QString::fromLatin1(text, sizeof text - 1);
}

QDateTime dateFromText(const QString &text)
{
    QDateTime date = QDateTime::fromString(text, Qt::ISODate);
    // A text without a zone parses as local time; setTimeSpec keeps the clock reading and only
    // relabels it as UTC.
    if (date.isValid() && date.timeSpec() == Qt::LocalTime)
        date.setTimeSpec(Qt::UTC);
    return date;
}

Colour colourFromHexText(const QString &text)
{
    quint32 value = 0;
    for (const QChar c : text) {
        const int digit = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - '0'
                        : (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ? c.unicode() - 'a' + 10
                        : (c >= QLatin1Char('A') && c <= QLatin1Char('F')) ? c.unicode() - 'A' + 10
                        : -1;
        if (digit < 0)
            break;
        value = (value << 4) | quint32(digit);
    }
    // "FF8000" gives 0xFF8000, so red 255, green 128, blue 0; with more than six digits only the
    // last six count.
    return Colour{quint8(value >> 16), quint8(value >> 8), quint8(value)};
}

} // namespace prefstore
