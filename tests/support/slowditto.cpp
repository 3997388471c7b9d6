/*
 * Moves the tool aside to "<ditto>.real" and writes a script in its place that touches the begun
 * mark, sleeps, then runs the real tool with every argument.
 */
#include "slowditto.h"

#include "mactree.h"

#include <QFile>

namespace testsupport {

bool slowDownDitto(const QString &ditto, const QByteArray &seconds)
{
    const QString real = ditto + QStringLiteral(".real");
    if (!QFile::rename(ditto, real))
        return false;
    writeFile(ditto, "#!/bin/sh\n: >\"$0.started\"\nsleep " + seconds + "\nexec \"$0.real\" \"$@\"\n");
    return QFile::setPermissions(ditto, QFile::permissions(real));
}

QString copyBegunMark(const QString &ditto)
{
    return ditto + QStringLiteral(".started");
}

} // namespace testsupport
