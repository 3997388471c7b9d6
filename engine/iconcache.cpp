/*
 * Finds and deletes the Dock icon-cache items of the Caches folder. iconCacheItemsToDelete lists
 * the folder by name, hidden and system entries included. It keeps the writable items whose names
 * contain the fragment and stops at the per-run limit. mDeleteIconCache then removes each path: a
 * real folder with rmdir, anything else (symbolic links included) as a file.
 */
#include "iconcache.h"

#include "platform/core/folders.h"

#include <QDir>
#include <QFileInfo>

namespace tiger {

const QString iconCacheFragment = QStringLiteral("com.apple.dock.iconcache");

QStringList iconCacheItemsToDelete(const QString &cachesFolder)
{
    const QDir folder(cachesFolder);
    // A missing folder gives an empty list, so nothing is deleted.
    if (!folder.exists())
        return {};
    const QFileInfoList items = folder.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);

    QStringList collected;
    for (const QFileInfo &item : items) {
        if (item.fileName().contains(iconCacheFragment) && item.isWritable()) {
            collected << item.filePath();
            if (collected.size() == iconCacheItemsPerRun)
                break;
        }
    }
    return collected;
}

void mDeleteIconCache()
{
    for (const QString &path : iconCacheItemsToDelete(platform::cachesFolder())) {
        // A folder goes only when it is empty, as deleting a folder item does on the Mac.
        const QFileInfo item(path);
        if (item.isDir() && !item.isSymLink())
            QDir().rmdir(path);
        else
            QFile::remove(path);
    }
}

} // namespace tiger
