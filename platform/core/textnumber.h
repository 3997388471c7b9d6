#pragma once

#include <QString>

namespace platform {

// The number at the start of a text: optional blanks, a sign, digits, a fraction and an
// exponent; 0 when the text starts with none.
double leadingNumber(const QString &text);

// The same number as a 32-bit integer (truncated toward zero, clamped to the range).
qint32 leadingInteger(const QString &text);

} // namespace platform
