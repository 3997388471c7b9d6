#include "iconfolder.h"

#include "platform/core/folders.h"

namespace tiger {

using platform::child;
using platform::parent;

QString iconFolderOfSettingsExecutable(const QString &executable)
{
    return child(parent(parent(executable)), QStringLiteral("Resources"));
}

QString iconFolderOfSwitcherExecutable(const QString &executable)
{
    return parent(parent(parent(parent(executable))));
}

QString switcherBundleOfSettingsExecutable(const QString &executable)
{
    return child(iconFolderOfSettingsExecutable(executable), QStringLiteral("Tarnivel Icon Switcher.app"));
}

QString switcherExecutableOfSettingsExecutable(const QString &executable)
{
    return switcherBundleOfSettingsExecutable(executable)
         + QStringLiteral("/Contents/MacOS/Tarnivel Icon Switcher");
}

} // namespace tiger
