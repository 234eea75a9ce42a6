// Inside the kit: pieces of the chart writer shared with the catalogue and updates.
#pragma once

#include "tools/chartkit/chartkit.h"

namespace ChartKit {

std::string PlanSuffix(char letter, int index);   // "P01", "N00"
// The issue date a file of the set carries: its override, else the expected date.
std::string IssueDateFor(const ChartDescription& chart, const std::string& suffix);
// The issue date the catalogue expects of a file (overrides make files disagree).
std::string ExpectedIssueDate(const ChartDescription& chart, const std::string& suffix);
std::vector<LatLon> PlanOutline(const ChartDescription& chart, int planIndex);
std::vector<LatLon> ChartOutline(const ChartDescription& chart);   // empty when plan 0 is a frame
QImage LowResolutionImage(const ChartDescription& chart);
DecodeTable FullTableOf(const ChartDescription& chart);
// Every full-resolution tile's code stream, in index order.
std::vector<Bytes> EncodeFullTiles(const ChartDescription& chart, const DecodeTable& table, int& columns, int& rows);

}  // namespace ChartKit
