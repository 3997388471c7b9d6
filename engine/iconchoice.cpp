/*
 * Names the icon files for the closed and open colours and turns stored text into a fixed day or a
 * schedule field. chooseIcons and restoreIcons join file names to the icon folder. withFixedDay,
 * fixedDayFromIndexText and tidyTimeField read numbers through leadingNumber and clamp them before
 * use.
 */
#include "iconchoice.h"

#include "platform/core/folders.h"
#include "platform/core/textnumber.h"

#include <cmath>

namespace tiger {

using platform::child;

bool isBlankClosedStyle(const QString &closedColour)
{
    return closedColour == QLatin1String("redblank") || closedColour == QLatin1String("greenblank")
        || closedColour == QLatin1String("blueblank");
}

QString closedIconName(const QString &closedColour, int dayOfMonth)
{
    if (isBlankClosedStyle(closedColour))
        return closedColour + QStringLiteral(".icns");
    return closedColour + QString::number(dayOfMonth) + QStringLiteral(".icns");
}

QString blankIconName(const QString &colour) { return colour + QStringLiteral("blank.icns"); }

QString openIconName(const QString &openColour) { return blankIconName(openColour); }

IconPair chooseIcons(const QString &iconFolder, const QString &closedColour, const QString &openColour,
                     const QDate &date)
{
    return {child(iconFolder, closedIconName(closedColour, date.day())),
            child(iconFolder, openIconName(openColour))};
}

IconPair restoreIcons(const QString &iconFolder)
{
    return {child(iconFolder, QStringLiteral("OriginalIcon.icns")),
            child(iconFolder, QStringLiteral("OriginalBlank.icns"))};
}

QDate withFixedDay(const QDate &date, qint64 dayOfMonth)
{
    // Far beyond any calendar a date can hold; keeps a hand-edited number from overflowing.
    constexpr qint64 limit = 100'000'000;
    const qint64 day = qBound(-limit, dayOfMonth, limit);
    return QDate(date.year(), 1, 1).addDays(day - 1);
}

qint64 fixedDayFromIndexText(const QString &indexText)
{
    // "4.7" reads as 4.7, plus one is 5.7, truncated to day 5. A non-finite result falls back to
    // day 1, and finite values are clamped to ±1e15 so the cast to qint64 stays in range.
    const double day = std::trunc(platform::leadingNumber(indexText) + 1);
    if (!std::isfinite(day))
        return 1;
    return qint64(qBound(-1e15, day, 1e15));
}

QString tidyTimeField(const QString &text, int maximum)
{
    QString tidied = text;
    const double number = platform::leadingNumber(tidied);
    // With maximum 59, "75" becomes "00" and "7" becomes "07". "5x" stays as it is, since only its
    // leading number is checked and it already has two characters.
    if (number > maximum || number < 0 || tidied.isEmpty())
        tidied = QStringLiteral("00");
    if (tidied.size() == 1)
        tidied.prepend(QLatin1Char('0'));
    return tidied;
}

} // namespace tiger
