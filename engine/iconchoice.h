#pragma once

#include <QDate>
#include <QString>

namespace tiger {

// Which two icon files of the icon folder go into iCal: the closed icon (shown while iCal is
// closed) and the open icon (shown while it runs). Files are named by these rules whether or not
// they exist; the installation tests the closed icon.
struct IconPair {
    QString closedIcon;
    QString openIcon;
};

// The closed styles that name a blank icon directly; every other closed style is the colour of a
// day icon ("red", "green", "blue").
bool isBlankClosedStyle(const QString &closedColour);

// "red7.icns" for ("red", 7), "greenblank.icns" for the closed style "greenblank" whatever the
// day: the day in decimal without a leading zero (so "green9.icns", never "green09.icns").
QString closedIconName(const QString &closedColour, int dayOfMonth);
// A blank icon, a colour without a day: colour + "blank.icns".
QString blankIconName(const QString &colour);
// The open icon is always a blank icon.
QString openIconName(const QString &openColour);

// The icons for the colours on that date (only its day of the month counts).
IconPair chooseIcons(const QString &iconFolder, const QString &closedColour, const QString &openColour,
                     const QDate &date);
// The restore icons: "OriginalIcon.icns" closed, "OriginalBlank.icns" open.
IconPair restoreIcons(const QString &iconFolder);

// The fixed day: the month is set to January first, then the day of the month, so every day from
// 1 to 31 is a valid date in any month. A day outside January rolls over as a calendar date does
// (day 0 is the 31st of December before, day 32 the 1st of February).
QDate withFixedDay(const QDate &date, qint64 dayOfMonth);
// The day that a stored fixed-day index ("0" for the 1st .. "30" for the 31st) names: the number
// at the start of the text plus one, as a whole number (a text without a number gives the 1st).
qint64 fixedDayFromIndexText(const QString &indexText);

// The daily schedule's hour (maximum 23) or minute (maximum 59) field, tidied: a number above the
// maximum or below 0, or an empty text, becomes "00"; then a one-character text gets a leading "0".
QString tidyTimeField(const QString &text, int maximum);

} // namespace tiger
