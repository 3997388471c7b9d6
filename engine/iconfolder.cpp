/*
 * Derives the icon folder and the switcher's bundle and executable paths from an executable path
 * by climbing parent folders. The settings side climbs two levels and adds Resources, and the
 * switcher side climbs four. The QByteArray versions use nativeParent and return empty when the
 * climb gives nothing.
 */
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

QByteArray switcherBundleOfSettingsExecutable(const QByteArray &executable)
{
    const QByteArray contents = platform::nativeParent(platform::nativeParent(executable));
    if (contents.isEmpty())
        return {};
    return contents + "/Resources/Tarnivel Icon Switcher.app";
}

QByteArray switcherExecutableOfSettingsExecutable(const QByteArray &executable)
{
    const QByteArray bundle = switcherBundleOfSettingsExecutable(executable);
    if (bundle.isEmpty())
        return {};
    return bundle + "/Contents/MacOS/Tarnivel Icon Switcher";
}

} // namespace tiger
