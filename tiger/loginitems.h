#pragma once

#include <QByteArray>
#include <QString>

// The user's login items, read, added and deleted only through the numbered scripts. An item
// belongs to the program when its name holds the product word.
namespace loginitems {

extern const QString productWord;   // "Tarnivel"
extern const QString switcherName;  // "Tarnivel Icon Switcher"

// Deletes every login item whose name holds `word`, walking the list from the last position
// down; returns whether the list held the word before (nothing is deleted otherwise).
bool removeItemsHolding(const QString &word);

// Shown when the switcher should become a login item but cannot: the program cannot tell where it
// is, or a folder that holds it has a name that is not UTF-8 text, which no login item can name
// (a login item's entry is UTF-8 text throughout).
extern const QString unknownPlaceMessage;
extern const QString unnameablePlaceMessage;

// Adds the bundle at `plainPath` (its real path, in its file name's own bytes) as a login item
// unless an item of the program is there. Where the path is not absolute or not UTF-8 nothing is
// added, rather than an item that would start nothing or something else, and a message says why.
void addUnlessPresent(const QByteArray &plainPath);
// Deletes every login item whose name holds the product word, then (as a second check) every
// one whose name holds the switcher's name.
void removeProgramItems();

} // namespace loginitems
