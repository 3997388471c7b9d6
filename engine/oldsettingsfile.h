#pragma once

#include <QList>
#include <QString>

#include <functional>

// The settings file of earlier versions, "Tarnivel Preferences" in the Preferences folder: one
// value per "STR " resource of its resource fork. It is only ever read. Each reader keeps its own
// table of the resources it takes and where each goes.
namespace oldsettingsfile {

extern const QString fileName;

struct Resource {
    qint16 number;
    // Gets the resource's text; the empty text when the fork lacks it.
    std::function<void(const QString &)> apply;
};

using Table = QList<Resource>;

// Applies every row of the table, in order, from the old file's fork. False, with nothing
// applied, when the file is missing or its fork cannot be opened.
bool import(const Table &table);

} // namespace oldsettingsfile
