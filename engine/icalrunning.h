#pragma once

#include "engine/enginescripts.h"

namespace tiger {

// Whether a running process is named "iCal" (the whole name), asked through the process-count and
// process-name scripts. The count script runs before the walk and again before every position (this
// routine keeps no count of its own), so a count that shrinks while the list is walked ends the
// walk; a count that holds no number reads as 0 and no name is asked for. The scripts of one test
// answer from one snapshot of the process list (platform/core/processsnapshot.h): one walk of /proc
// per test, and a process that ends meanwhile has no name, which is not "iCal".
bool mCheckIfiCalIsRunning(const EngineScripts &scripts = EngineScripts::wrappers());

} // namespace tiger
