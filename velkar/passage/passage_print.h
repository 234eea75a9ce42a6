// The two printed reports of the planner's results, on landscape report
// pages: the passage plan (a summary box, then a block of four rows a leg)
// and the best departure table (a summary, then the 24 trials).
#pragma once

#include <cstdint>
#include <string>

namespace PassagePlanning {

// The route window's "Print" with a passage plan held. Refused with a
// message without a chart, a route database or a selected route; a failure
// while printing (a printer that refuses the page break) throws the
// document away, puts the pointer back and is reported once.
void PrintPassagePlan();
// The route window's "Print" with a best departure table held; the same
// refusals and failures.
void PrintBestDeparture();

// A passage time of whole minutes as the plan prints it: "1 days 2 hours
// 30. minutes" (no days below zero).
std::string TotalTimeText(int32_t minutes);

}  // namespace PassagePlanning
