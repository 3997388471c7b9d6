/*
 * Derives an icon folder from an executable's path by climbing its parent folders.
 */
#include "iconfolder.h"

#include "platform/core/specialfolders.h"

namespace tiger {

using platform::child;
using platform::parent;

// /A/B/MacOS/x gives /A/B/Resources.
QString iconFolderOfSettingsExecutable(const QString &executable)
{
    return child(parent(parent(executable)), QStringLiteral("Resources"));
}

QString iconFolderOfSwitcherExecutable(const QString &executable)
{
    return parent(parent(parent(parent(executable))));
}

} // namespace tiger
