#pragma once

#include <optional>
#include <QtGlobal>

namespace platform {

// Gestalt "sysv": the Mac OS X version as BCD, 0x1049 for 10.4.9 (each digit stops at 9).
// Read from <root>/System/Library/CoreServices/SystemVersion.plist; nothing when the file is
// missing, unreadable or holds no usable ProductVersion (a failed query).
std::optional<qint32> gestaltSystemVersion();

} // namespace platform
