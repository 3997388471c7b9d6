#pragma once

namespace testsupport {

// The peak resident size of this process so far, in kilobytes (VmHWM; 0 where unknown). Not
// getrusage's ru_maxrss: that one keeps the peak of the process that started this program
// across exec, so under a larger parent it hides the growth it should show.
long peakResidentKilobytes();

} // namespace testsupport
