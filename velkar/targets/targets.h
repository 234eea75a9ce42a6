// Traffic targets on the chart: each source (AIS, ARPA, tracked vessels, the
// DDE feed) in its own files, all in namespace Targets.
#pragma once

namespace Targets {

// Fills the chart display's, the pick's and the print job's hooks with the
// targets' drawers, hit tests and printers.
void Install();
// No active target of any source.
void ClearActiveTargets();

}  // namespace Targets
