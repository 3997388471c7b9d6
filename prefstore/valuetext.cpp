#include "valuetext.h"

#include <cmath>
#include <cstdio>

namespace prefstore {

QString realText(double value)
{
    if (!std::isfinite(value))
        return QString::number(value); // "nan", "inf", "-inf": the pattern has no form for them
    QString digits = QString::number(std::fabs(value), 'f', 15);
    // At least one decimal stays: "3.000" becomes "3.0".
    qsizetype end = digits.size();
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    while (end > point + 2 && digits.at(end - 1) == QLatin1Char('0'))
        --end;
    digits.truncate(end);
    if (digits.startsWith(QLatin1String("0.")))
        digits.remove(0, 1);
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

QString dateText(const QDateTime &date)
{
    // Formatted from the parts: QDateTime::toString costs more than the rest of a save together.
    const QDateTime utc = date.toUTC();
    const QDate day = utc.date();
    const QTime time = utc.time();
    if (!utc.isValid() || day.year() < 0 || day.year() > 9999)
        return {};
    char text[24];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", day.year(), day.month(), day.day(),
                  time.hour(), time.minute(), time.second());
    return QString::fromLatin1(text);
}

QDateTime dateFromText(const QString &text)
{
    QDateTime date = QDateTime::fromString(text, Qt::ISODate);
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
    return Colour{quint8(value >> 16), quint8(value >> 8), quint8(value)};
}

} // namespace prefstore
