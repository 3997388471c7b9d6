#pragma once

#include "taggedvalue.h"

#include <QDateTime>
#include <QString>

// The text forms of the property-list values that are not plain text.
namespace prefstore {

// A double by the number pattern "-#.0##############": a minus sign only for negative values,
// no leading zero, a point, one to fifteen decimals (trailing zeros dropped, the last one
// rounded), never an exponent. 3 gives "3.0", 0.25 gives ".25", 0 gives ".0".
QString realText(double value);

// Dates as property lists write them: UTC, to the second, e.g. 2026-12-14T09:30:00Z.
QString dateText(const QDateTime &date);
// Reads what dateText writes (and ISO 8601 forms generally); a text without a zone is UTC.
// An unreadable text gives an invalid date.
QDateTime dateFromText(const QString &text);

// A colour from the hexadecimal digits at the start of a text (RRGGBB; black when there are none).
Colour colourFromHexText(const QString &text);

} // namespace prefstore
