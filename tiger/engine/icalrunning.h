#pragma once

#include "tiger/engine/enginescripts.h"

namespace tiger {

// Whether a running process is named "iCal" (the whole name), asked through the process-count and
// process-name scripts. The count is read before the walk and again before every position, never
// cached, so a list that shrinks while it is walked ends the walk; a count that holds no number
// reads as 0 and no name is asked for.
bool mCheckIfiCalIsRunning(const EngineScripts &scripts = EngineScripts::wrappers());

} // namespace tiger
