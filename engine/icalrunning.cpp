#include "icalrunning.h"

#include "platform/core/processsnapshot.h"
#include "platform/core/textnumber.h"

#include <limits>

namespace tiger {

namespace {
double processCount(const EngineScripts &scripts)
{
    return scripts.returnNumberOfProcesses ? platform::leadingNumber(scripts.returnNumberOfProcesses()) : 0;
}
} // namespace

bool mCheckIfiCalIsRunning(const EngineScripts &scripts)
{
    // The count and name scripts of this one test answer from one walk of the process list.
    const platform::ProcessListSnapshot snapshot;
    if (processCount(scripts) <= 0 || !scripts.returnNameOfProcess)
        return false;
    for (int position = 1; position < std::numeric_limits<int>::max(); ++position) {
        if (position > processCount(scripts))
            return false;
        if (scripts.returnNameOfProcess(position) == QLatin1String("iCal"))
            return true;
    }
    return false;
}

} // namespace tiger
