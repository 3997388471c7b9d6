#pragma once

#include <QByteArray>
#include <QString>

namespace tiger {

// The icon folder: the settings application's Contents/Resources. It holds the day icons
// (red1.icns .. blue31.icns), the blank icons, the restore icons and the switcher's bundle.

// From the settings application's executable, <bundle>/Contents/MacOS/Tarnivel: the executable's
// folder (MacOS), its parent (Contents), then that folder's child "Resources".
QString iconFolderOfSettingsExecutable(const QString &executable);

// From the switcher's executable, <icon folder>/Tarnivel Icon Switcher.app/Contents/MacOS/...:
// its fourth parent (MacOS, Contents, the switcher's bundle, the folder that holds the bundle).
QString iconFolderOfSwitcherExecutable(const QString &executable);

// The switcher's bundle in the icon folder, "Tarnivel Icon Switcher.app", and its executable
// Contents/MacOS/"Tarnivel Icon Switcher", from the settings application's executable, each in
// its file name's own bytes (the paths a job line and a login item name); empty when the
// executable is.
QByteArray switcherBundleOfSettingsExecutable(const QByteArray &executable);
QByteArray switcherExecutableOfSettingsExecutable(const QByteArray &executable);

} // namespace tiger
