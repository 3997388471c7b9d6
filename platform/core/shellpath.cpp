#include "shellpath.h"

namespace platform {

namespace {
bool isPlain(char c)
{
    if (static_cast<unsigned char>(c) > 127)
        return true; // the shell passes non-ASCII bytes through untouched
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '/': case '.': case '_': case '-': case '+': case ',': case ':': case '@': case '%':
    case '=':
        return true;
    default:
        return false;
    }
}
} // namespace

QByteArray shellPath(const QByteArray &path)
{
    QByteArray word;
    word.reserve(path.size() + 8);
    for (const char c : path) {
        if (isPlain(c)) {
            word += c;
        } else if (c == '\n') {
            // Backslash-newline would be a line continuation; quoting keeps the newline.
            word += "'\n'";
        } else {
            word += '\\';
            word += c;
        }
    }
    return word;
}

QString shellPath(const QString &path) { return QString::fromUtf8(shellPath(path.toUtf8())); }

} // namespace platform
