#pragma once

#include <QString>

// The user's login items, read, added and deleted only through the numbered scripts. An item
// belongs to the program when its name holds the product word.
namespace loginitems {

extern const QString productWord;   // "Tarnivel"
extern const QString switcherName;  // "Tarnivel Icon Switcher"

// Deletes every login item whose name holds `word`, walking the list from the last position
// down; returns whether the list held the word before (nothing is deleted otherwise).
bool removeItemsHolding(const QString &word);

// Adds the bundle at `plainPath` as a login item unless an item of the program is there.
void addUnlessPresent(const QString &plainPath);
// Deletes every login item whose name holds the product word, then (as a second check) every
// one whose name holds the switcher's name.
void removeProgramItems();

} // namespace loginitems
