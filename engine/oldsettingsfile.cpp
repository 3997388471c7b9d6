/*
 * Reads the old resource-fork settings file once and passes each table row the text of its
 * numbered STR resource.
 */
#include "oldsettingsfile.h"

#include "platform/core/resourcefork.h"
#include "platform/core/folders.h"

#include <QFileInfo>

namespace oldsettingsfile {

const QString fileName = QStringLiteral("Tarnivel Preferences");

bool import(const Table &table)
{
    const QString path = platform::child(platform::preferencesFolder(), fileName);
    if (!QFileInfo::exists(path))
        return false;
    const auto fork = platform::ResourceFork::open(path);
    if (!fork)
        return false;
    // Rows run in table order, so a later row's apply sees whatever an earlier row's apply has
    // already set.
    for (const Resource &row : table)
        row.apply(fork->stringResource(row.number));
    return true;
}

} // namespace oldsettingsfile
