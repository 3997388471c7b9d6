#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// A path as one word of a /bin/sh command line. Blanks become backslash-blank, the form the
// copy commands and the crontab line have always used; every other character the shell would
// read specially (quotes, $, backquote, ;, &, |, *, ~, newline, ...) is quoted too, so the
// shell hands the command exactly this path and runs nothing that is in it.
QString shellPath(const QString &path);
// The same for a path in its file name's own bytes, which need not be UTF-8 text.
QByteArray shellPath(const QByteArray &path);

} // namespace platform
