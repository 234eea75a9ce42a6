// The ChartCat module: reads the chart catalogue (Chart.PTR, Chart.CAT,
// Plan.CAT under root "ChartCat\" + sub-folder, and the position indexes
// under root "CHARTCAT\" + quadrant). Roots are native folders (the chart
// folder, or a CD); folder and file names match without regard to case.
// The program never writes these files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "velkar/chartdisplay/chart_records.h"

namespace ChartCat {

namespace stdfs = std::filesystem;

struct State {
  std::string subFolder;  // "" or a folder name ending in "\"
  bool damagedTold = false;  // the damaged-catalogue message was shown
};
State& S();
void Reset();

std::string GetChartCatSubFolder();
// A sub-folder read from a CD marker becomes part of every catalogue path, so
// only a plain folder name ending in "\" (or "") is taken; anything else
// leaves the sub-folder empty and gives false.
bool SetChartCatSubFolder(const std::string& subFolder);

// Position of the chart's entry in Chart.CAT (offset + 1), 0 when it is not
// listed, -1 when there is no Chart.PTR. The user is told (or, in batch mode,
// a line goes to the chart error list). `number` is compared as 8 characters.
int32_t FindChartCatRecord(const stdfs::path& root, const std::string& number, bool batch);

// The four lines of the entry at `position` (from FindChartCatRecord) with its
// plans; with outlines also the outline vertices and the notices. The record's
// first plan becomes 1 when the outline line is one character, else stays.
bool ReadChartCatEntry(const stdfs::path& root, int32_t position, ChartCatRecord& record,
                       bool withOutlines);
// The two lines of a Plan.CAT entry at offset (from 0). Errors are thrown.
void ReadPlanCatEntry(const stdfs::path& root, int32_t offset, PlanCatRecord& plan,
                      bool withOutline);

// From the chart folder's catalogue: the two check values of a chart.
bool GetChartCatCheckValues(const std::string& number, std::string& indexCheck,
                            std::string& rasterCheck);
// The identifier of the CD that carries the chart; "" when unknown;
// "FATAL_ERROR" in batch mode when there is no Chart.PTR.
std::string GetChartCDName(const stdfs::path& root, const std::string& number, bool batch);
// The 9-character latest notice of the chart, or "".
std::string GetChartCatLatestNotice(const stdfs::path& root, const std::string& number);
// True when the chart folder's catalogue folder, Chart.CAT and Chart.PTR exist;
// otherwise names the first one missing to the user.
bool CheckChartCatFiles();

// The chart number (8 characters) when the position (seconds of arc) lies in
// the outline of the chart at the Chart.CAT offset or of one of its plans.
std::string TestChartCatCoverage(const stdfs::path& root, int32_t offset,
                                 const GeoPosition& position);

// The charts of the chart folder's catalogue covering a WGS84 position:
// list[0] is "" ("None found" when there are none), charts from list[1] on,
// each chart once.
void ChartSelectFromLL(const GeoPosition& wgs84, std::vector<std::string>& list);

// The position index of a position (seconds of arc): the quadrant folder
// ("NE"), the square's file name ("N00E000") and the one-degree cell key ("00").
struct PositionIndexName {
  std::string quadrant, square, cellKey;
};
PositionIndexName PositionIndexOf(const GeoPosition& position);

// Mode 1: the whole catalogue into list[1..] (list[0] unused). Other modes
// refresh the entries already in the list from the catalogue.
void GetChartCatChartManInfo(int16_t mode, std::vector<ChartListRecord>& list);

}  // namespace ChartCat
