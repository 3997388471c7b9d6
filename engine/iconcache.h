#pragma once

#include <QString>
#include <QStringList>

namespace tiger {

// The Dock's icon cache: the items of the Caches folder in the Library folder whose names contain
// "com.apple.dock.iconcache" and that the user may write.
extern const QString iconCacheFragment;
// At most this many are deleted per run; the rest go at a later change.
constexpr int iconCacheItemsPerRun = 98;

// The items mDeleteIconCache would delete, in the folder's item order (names in code-point order,
// hidden items included): the writable matches, at most 98. Matches the user may not write are
// skipped and do not count.
QStringList iconCacheItemsToDelete(const QString &cachesFolder);

// Deletes those items of ~/Library/Caches, all collected before the first deletion so that no
// deletion shifts a position still to be scanned. A failed deletion is ignored.
void mDeleteIconCache();

} // namespace tiger
