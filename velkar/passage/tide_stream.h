// Tidal stream regions and prediction: the table of installed stream regions
// with their limits, the region that holds a position, and the stream there
// (knots, degrees true) from the outside library for one shared moment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "velkar/chartdisplay/chart_records.h"
#include "velkar/foundation/geo_position.h"

namespace TideStream {

// The length of the two fixed texts of a region: the name, one NUL, blanks.
constexpr std::size_t kRegionTextLength = 100;

struct StreamRegionRecord {
  std::string ModelName;     // "CS3_10HC" or "NEA", fixed length
  std::string DataFileName;  // "CS3_" or "NEA_", fixed length
  int16_t RegionNumber = 0;  // the digit of the region file's name
  // Seconds of arc, north and east positive.
  float NorthLimit = 0.0f;
  float SouthLimit = 0.0f;
  float EastLimit = 0.0f;
  float WestLimit = 0.0f;
};

// One cell of the stream arrow grid: the sample point placed on the open
// chart, the set (degrees true) and the rate (knots; 0 marks an empty cell).
struct StreamCellRecord {
  PositionRecord position;
  float Set = 0.0f;
  float Rate = 0.0f;
};

struct State {
  // Region n at index n - 1; region 0 stands for none.
  std::vector<StreamRegionRecord> StreamRegions;
  bool RegionsBuilt = false;  // InitTideStream has emptied the table once
  // Days since 1899-12-30 with the time of day as fraction, local clock time.
  double TideStreamTime = 0.0;
  // The stream arrows: the grid by column then row, both from 0, and
  // whether it is drawn.
  std::vector<std::vector<StreamCellRecord>> StreamGrid;
  bool TideStreamsShown = false;
  // The moment typed in the stream window, for which its grid is computed
  // (TideStreamTime moves with every other stream request).
  double StreamWindowTime = 0.0;
};
State& S();
void Reset();

// `text` followed by one NUL and padded with blanks to the fixed length.
std::string FixedText(const std::string& text);

// Rebuilds the region table from the tidal data folder's region files; an
// error ends the build and goes to the error report as "InitTideStream".
void InitTideStream();
int16_t GetTideStreamRegionCount();
// The first region whose limits (inclusive) hold the position; 0 for none.
int16_t FindStreamRegion(const GeoPosition& position);
// Rate (knots) and set (degrees true) at `position` for TideStreamTime.
// Outside every region, or when the library predicts nothing: false, 0 and
// 0. Any error: false with rate and set unchanged, nothing reported.
bool GetTideStream(const GeoPosition& position, float& rate, float& set);
// Makes `region` the library's current selection; the texts the library
// leaves in the two buffers are kept in the region.
void SelectRegion(StreamRegionRecord& region);
void StartTideStream();

double TideStreamTime();
void SetTideStreamTime(double when);

// Day, month, year, hour, minute and second of a date-time (days since
// 1899-12-30), the time rounded to the nearest second.
struct DateParts {
  int32_t day = 30, month = 12, year = 1899, hour = 0, minute = 0, second = 0;
};
DateParts SplitDate(double when);

// One prediction of the selected region at a position (seconds of arc) for
// a moment: true with the rate (knots) and set (degrees true) when the
// library made one; false leaves both as they were. Library errors go on to
// the caller.
bool PredictStream(const GeoPosition& position, const DateParts& when, float& rate, float& set);

}  // namespace TideStream
