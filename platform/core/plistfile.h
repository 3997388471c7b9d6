#pragma once

#include <QMap>
#include <QString>

namespace platform {

// The top-level <key>/<string> pairs of a property-list file such as a bundle's Info.plist or
// SystemVersion.plist. Returns nothing (and sets *ok false) for a missing or malformed file.
QMap<QString, QString> readPlistStrings(const QString &path, bool *ok = nullptr);

} // namespace platform
