// The records of the chart display: the open chart's header with its plans,
// the catalogue's chart and plan entries, and the chart list entries shared
// with the chart library. Fixed-length texts are kept left-aligned and padded
// with blanks to their width, as the files define them; lists are 0-based
// (the first outline point, plan entry or notice is element 0).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "velkar/foundation/geo_position.h"

// One point of a chart or plan outline: its chart-datum position and its
// full-resolution pixel (zero until the chart is open).
struct OutlinePoint {
  GeoPosition pos;
  ChartPixelPoint pixel;
};

// The shift of a plan from chart datum to WGS84 as its plan file gives it.
struct WGS84ShiftRecord {
  int16_t present = 0;       // 1 with shift data, 0 when the latitude text is "9999999"
  std::string latShift;      // 7: sign ("+" north) and minutes
  std::string lonShift;      // 7: sign ("+" east) and minutes
  std::string six1, six2;    // 6 each, not interpreted
  double latMinutes = 0.0;   // the shifts as read by the shared parser (north, east positive)
  double lonMinutes = 0.0;
};

// The descriptive record of one plan (the first 251 characters of its first zone).
struct PlanRecord {
  int16_t zoneNumber = 0;
  int16_t zoneCount = 0;
  std::string title;         // as read; getters trim it
  std::string two;           // 2
  std::string thirty;        // 30
  std::string thirteen;      // 13
  std::string twelve;        // 12
  std::string scale;         // 10 (8 characters read)
  std::string twelveA, twelveB, twelveC;  // 12 each
  std::string skew;          // 12
  std::string horizontalDatum;  // 3
  std::string oneA;          // 1
  std::string depthUnits;    // 1
  std::string verticalDatum; // 2
  std::string oneB;          // 1
  std::string twoB;          // 2
  WGS84ShiftRecord wgs84;
  std::vector<OutlinePoint> outline;
};

// The chart header file (.HDR) and what the opening adds to it.
struct ChartHeaderRecord {
  std::string code;          // 3
  std::string countryCode;   // 2
  std::string chartNumber;   // 8
  std::string issueDate;     // 8, yyyymmdd
  std::string editionDate;   // 8, yyyymmdd
  int16_t planCount = 0;     // highest plan index
  float line1Real = 0.0F;
  std::string line1Two;      // 2
  std::string line2Nine;     // 9
  std::string title;         // 100
  std::string line2Five;     // 5, as read
  std::string line2TwoA, line2TwoB;  // 2 each, as read
  int16_t lowResDivisor = 0;
  int16_t lowResMultiplier = 0;
  int16_t fullColumns = 0, fullRows = 0;
  int16_t lowColumns = 0, lowRows = 0;
  float transformX = 0.0F, transformY = 0.0F, transformDivisor = 0.0F;
  std::string specialWarnings;
  std::vector<std::string> notices;  // from the catalogue record, at opening
  std::vector<PlanRecord> plans;     // 0 .. planCount
  int16_t firstPlan = 0;             // 1 when plan 0 is only the chart frame
  bool outOfDate = false;
  int16_t headerLineLength = 0;      // line 1 with its own line end
};

// One plan entry of Plan.CAT.
struct PlanCatRecord {
  std::string two;           // 2
  std::string eightA;        // 8 (chart number)
  std::string eightB;        // 8
  int16_t planIndex = 0;     // columns 19-20
  std::string scale;         // 10 (8 characters read)
  std::string title;         // 100
  std::vector<OutlinePoint> outline;
};

// One chart entry of Chart.CAT.
struct ChartCatRecord {
  int16_t firstPlan = 0;     // set to 1 when the outline line is one character
  std::string prefix;        // 2
  std::string chartNumber;   // 8
  std::string eightA, eightB, eightC, eightD;  // 8 each (issue, edition, notes dates)
  std::string five;          // 5
  std::string title;         // 100
  std::string latestNotice;  // 9
  int16_t planCount = 0;
  std::string cdIdentifier;  // 10
  std::string scale;         // 10 (8 characters read)
  int16_t digit177 = 0;
  std::string rasterCheck;   // 8 hexadecimal digits
  std::string indexCheck;    // 8 hexadecimal digits
  std::vector<OutlinePoint> outline;
  std::vector<PlanCatRecord> plans;
  std::vector<std::string> notices;
};

// One entry of the installed-chart list and of the whole-catalogue list.
struct ChartListRecord {
  std::string prefix;        // 2
  std::string chartNumber;   // 8
  std::string title;
  std::string scaleText;     // "1:50000" or "SoP"
  int16_t installed = 0;     // -1 installed on this computer (the chart set list only)
};

// A position kept for drawing: WGS84 and chart-datum pairs (seconds of arc)
// and, for each plan of the open chart, whether the plan holds it and its
// full-resolution pixel there.
struct PositionRecord {
  GeoPosition wgs84;
  GeoPosition chartDatum;
  std::vector<bool> inside;             // by plan index
  std::vector<ChartPixelPoint> pixels;  // by plan index
  bool operator==(const PositionRecord&) const = default;
};
