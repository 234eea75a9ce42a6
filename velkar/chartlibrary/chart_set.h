// The ChartSet module: the chart set list (the charts installed on this
// computer, "charts.dat") and the mini catalogue list (every chart of the
// installed catalogue, "chartcat.dat"), both in the chart data folder's Dat
// folder, and the look-up the rest of the program asks them through.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "velkar/chartdisplay/chart_records.h"

namespace ChartSet {

// The filters of FindChartInSet and of the chart list options.
enum ChartListFilter : int16_t {
  kInstalledCharts = 1,
  kWholeCatalogue = 4,
};

struct State {
  // Entries in list order (the first entry is entry 1 of the lists' numbering).
  std::vector<ChartListRecord> ChartSetList;
  std::vector<ChartListRecord> MiniChartCat;
  // The last report of malformed lines, so a file read again and again (an
  // empty list is read at every look-up) is reported once.
  std::string LastLineReport;
};
State& S();
void Reset();

// -1 found (entry filled), 0 not found, 1 (filter 4 only) the user declined to
// build the missing mini catalogue list. A file that cannot be read throws.
int16_t FindChartInSet(const std::string& number, ChartListRecord& entry, int16_t filter);

// Rebuilds the chart set list from its installed entries (sorted, filled from
// the catalogue when update information is installed) and writes charts.dat.
void NewChartsDat();
// The same, its errors thrown (a list not read yet is read first).
void RebuildChartsDat();
// Builds the mini catalogue list from the catalogue, sorted by chart number,
// and writes chartcat.dat.
void NewMiniChartCat();
// An empty mini catalogue list is read from chartcat.dat, or after asking
// built from the catalogue; false when the user declined.
bool EnsureMiniChartCat();
void ReadMiniChartCat();
void SaveMiniChartCat();
void ReadChartsDat();
void SaveChartsDat();
int16_t IsChartInstalled(const std::string& number);
int16_t IsUpdateInfoInstalled();

// The file form: one line of four (chartcat.dat) or five (charts.dat) fields.
std::string ChartListLine(const ChartListRecord& entry, bool withInstalled);
// The entries of a whole file; a line that is not of that form is left out
// and its number (from 1) added to `badLines`.
std::vector<ChartListRecord> ReadChartList(const std::string& bytes, bool withInstalled,
                                           std::vector<int>& badLines);

// Fills the chart display's, start-up's and the chart information window's
// hooks.
void Install();

}  // namespace ChartSet
