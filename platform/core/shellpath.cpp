#include "shellpath.h"

namespace platform {

namespace {
bool isPlain(QChar c)
{
    if (c.unicode() > 127)
        return true; // the shell passes non-ASCII bytes through untouched
    if (c.isLetterOrNumber())
        return true;
    switch (c.unicode()) {
    case '/': case '.': case '_': case '-': case '+': case ',': case ':': case '@': case '%':
    case '=':
        return true;
    default:
        return false;
    }
}
} // namespace

QString shellPath(const QString &path)
{
    QString word;
    word.reserve(path.size() + 8);
    for (const QChar c : path) {
        if (isPlain(c)) {
            word += c;
        } else if (c == QLatin1Char('\n')) {
            // Backslash-newline would be a line continuation; quoting keeps the newline.
            word += QLatin1String("'\n'");
        } else {
            word += QLatin1Char('\\');
            word += c;
        }
    }
    return word;
}

} // namespace platform
