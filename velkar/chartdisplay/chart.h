// The Chart module: the one chart open in the main window, its header and
// plan records, and the questions the rest of the program asks about it.
// Header paths are native paths; the chart's other files share the path
// less its three-character extension, found without regard to case.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "velkar/chartdisplay/chart_records.h"

namespace Chart {

// The tile layout the engine receives: plan count, full-resolution columns
// and rows, low-resolution columns and rows.
struct OravelChartTileLayoutValues {
  int16_t lastPlan = 0, fullColumns = 0, fullRows = 0, lowColumns = 0, lowRows = 0;
};

struct State {
  std::string rasterPath;      // empty while no chart is open
  ChartHeaderRecord header;    // the open chart's header with its plans
  int16_t currentPlan = 0;
  int16_t captionPlan = -1;
  int16_t pixelSize = 0;       // 128: one raster pixel to one screen pixel
  int32_t chartWidth = 0, chartHeight = 0;  // display pixels
  int32_t centreX = 0, centreY = 0;         // view centre, display pixels
  bool rasterLoaded = false;
  bool firstLoadFailed = false;  // the first load of the open chart showed no raster
  bool idle = true;
};
State& S();
// Back to the start-up state: no chart.
void Reset();

// True when no chart is open.
bool IsNoChart();

// ---- opening and the open-chart state
// Opens a chart by its number (as the catalogue and chart lists keep it,
// trailing blanks allowed). Failures are told to the user; the open-chart
// state changes only when the engine holds the new chart. When the engine
// refuses the chart it holds none any more, and the state says no chart.
void NewChart(const std::string& number);

std::string GetChartFile();
bool IsLoResChart();
int16_t GetFirstPlan();
int16_t GetLastPlan();
int16_t GetCaptionPlan();
bool IsChartIdle();
void GetChartCentre(int32_t& x, int32_t& y);
int16_t GetPixelSize();
void ResetPixelSize();
// Full-resolution pixels per display pixel of the raster now loaded.
float GetChartPixelScale();
// Low-resolution multiplier / divisor of the header.
float GetLowResRatio();
std::string GetChartCountry();    // trimmed
std::string GetChartNumber();     // trimmed
std::string GetChartIssueDate();  // trimmed

// Caption, depth-units panel and warning banners for a plan (-1 means 0);
// nothing happens for the plan already shown.
void SetCaptionPlan(int16_t plan);
// The first view of a newly opened chart: its centre in display pixels of
// the overview.
void ShowInitialChartView(int32_t& x, int32_t& y);
// The catalogue sub-folder of a weekly issue named by the ReadMe.CDV in the
// chart's folder, else none.
void SelectChartCatSubFolder(const std::string& headerPath);
OravelChartTileLayoutValues MakeChartTileLayout(const ChartHeaderRecord& header);
// Each plan's outline from the catalogue, with its pixels from the engine.
void InitPlanOutlines(ChartHeaderRecord& header, const ChartCatRecord& record);
void CopyChartNotices(ChartHeaderRecord& header, const ChartCatRecord& record);

// ---- header file
// Reads the four lines of a .HDR into the record, sizes its plan list to
// 0 .. plan count with empty plans, and keeps its notices, first plan and
// out-of-date flag. A read error goes to the error report under
// "ReadHeaderFile" and gives false.
bool ReadHeaderFile(const std::string& headerPath, ChartHeaderRecord& header);

// ---- plan records
// Reads the descriptive record of each plan file (from plan 1 when plan 0 is
// only the chart frame, which then takes the chart title). An unreadable plan
// file leaves its record empty; any other error goes to the error report
// under "ReadPlanFiles" and gives false.
bool ReadPlanFiles(const std::string& headerPath, ChartHeaderRecord& header);

// Getters of the open chart's plans; plan -1 means 0 where noted.
std::string GetPlanTitle(int16_t plan);      // -1 means 0; trimmed
std::string GetPlanDatumName(int16_t plan);  // -1 means 0; trimmed
void SetCurrentPlan(int16_t plan);
std::string GetCurrentPlanScale();           // 10 characters, untrimmed
std::string GetPlanScale(int16_t plan);      // 10 characters, untrimmed
double GetPlanSkew(int16_t plan);            // 0 unless the skew text is numeric
WGS84ShiftRecord GetWGS84(int16_t plan);     // empty record without chart or plan
int16_t IsShiftData(int16_t plan);           // 0 without chart or plan
// A copy of the plan's outline; a plan that does not exist throws VbError 9.
std::vector<OutlinePoint> GetPlanOutline(int16_t plan);
// The header's transform: x offset, y offset, divisor (0: no mapping).
std::array<float, 3> GetHeaderTransform();
// The highest plan whose border holds the full-resolution point, -1 when none.
int16_t FindPlanAtChartPt(const ChartPixelPoint& point);

// The base of every file name of the chart: the header path less "HDR".
std::string ChartBasePath(const std::string& headerPath);
// A file of the chart by its extension ("P01", "N00", "CHR"), as it exists
// on disk when found without regard to case, else as written.
std::string ChartFilePath(const std::string& headerPath, const std::string& extension);

}  // namespace Chart
