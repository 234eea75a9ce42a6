// The one record of every named point: a waypoint, a route point, a boundary
// mark; and its line of eleven values in the database files.
#pragma once

#include <cstdint>
#include <string>

#include "velkar/chartdisplay/chart_records.h"
#include "velkar/foundation/db_text.h"

// Label modes of a point.
enum PointLabelMode : int16_t { kNoLabel = 0, kNameOnly = 1, kPositionOnly = 2, kNameAndPosition = 3 };

struct PointRecord {
  std::string Name;
  int16_t Number = 0;  // a waypoint's slot; 0 is a free slot
  std::string Description;
  PositionRecord Position;  // only the WGS84 pair is stored
  float MagVar = 0.0F;      // computed when read or placed
  int16_t Icon = 0;
  int16_t LabelMode = kNoLabel;
  float AlarmRange = 0.0F;  // negative: the alarm circle is drawn
  int16_t HasShiftData = 0;
  int16_t Reserved = 0;
  std::string Attachment;
  bool operator==(const PointRecord&) const = default;
};

// Appends the point line: name, number, description, latitude, longitude,
// icon, label mode, alarm range, shift flag, reserved, attachment. The route
// file adds its twelfth value to the same statement before ending it, so
// the line is ended only when `endLine` is true.
void WritePointRecord(DbText::Writer& file, const PointRecord& record, bool endLine = true);
// Reads the next eleven values into the stored fields; the chart-datum pair,
// the plan data and MagVar are left as they were. Errors go to the caller;
// a position off the globe is error 13, as a value that is not a number.
void ReadPointRecord(DbText::Reader& file, PointRecord& record);
