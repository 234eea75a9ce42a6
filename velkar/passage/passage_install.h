// Plugs passage planning and the tidal streams into the subsystems below:
// the vessel's stream source, the start-up's region reading and the chart
// popup's question for regions.
#pragma once

namespace Passage {

void Install();

}  // namespace Passage
