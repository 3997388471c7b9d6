#pragma once

#include <QString>

namespace tiger {

// The 10.4 settings file in the Preferences folder: the 10.4 window writes it, the icon switcher
// reads it.
inline const QString tigerSettingsFileName = QStringLiteral("com.kestrivan.tarnivel-tiger-preferences.plist");

} // namespace tiger
