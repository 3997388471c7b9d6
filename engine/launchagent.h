#pragma once

#include <QString>

// The LaunchAgent an older version of the program installed to run it at midnight.
namespace launchagent {

extern const QString fileName; // "com.kestrivan.tarnivel.plist", in ~/Library/LaunchAgents

// When the agent's file is there: unloads it with launchctl (whose answer is not read) and deletes
// the file. Runs nothing when the folder or the file is missing.
void mRemoveMidnightScript();

} // namespace launchagent
