// General functions shared by the whole main program: typed positions,
// bearings and drawing angles, catalogue fields, chart numbers and their
// paths, the point-in-polygon test and two confirmation questions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "velkar/foundation/geo_position.h"

namespace GenFuncs {

// Degrees <-> radians with pi taken as 3.14159265359, as every course,
// line and label computation of the program does.
constexpr double kDegToRad = 0.017453292519944444;
constexpr double kRadToDeg = 57.29577951307855;

// One vertex of a polygon given to PointInPolygon (only the position is used).
struct PolygonVertex {
  GeoPosition pos;
  ChartPixelPoint pixel;
};

// "51 28.57 N" / "2 36.6 W" (also with "°", "´", "'", "," as decimal point and
// a trailing " *"). On success both texts are replaced by seconds of arc as
// decimal text and true is returned; otherwise the format message is shown and
// false returned (the texts may then be partly cleaned).
bool ParseLatLong(std::string& latitude, std::string& longitude);
// The same without the message, for readers that report a whole file's
// bad lines at once.
bool TryParseLatLong(std::string& latitude, std::string& longitude);
// The format message ParseLatLong shows.
void ShowLatLongFormatWarning();

// A number typed into a dialog's box, read the same way in every locale: ","
// and "." both mark the decimals, there is no grouping, blanks around are
// allowed. False (value untouched) for anything that is not one whole,
// finite decimal number.
bool ReadTypedNumber(const std::string& text, double& value);

// The fixed-width catalogue fields "sDDMMmmm" / "sDDDMMmmm" (s "-" for south
// or west). Non-numeric parts count as 0.
GeoPosition ParseCatalogueLatLong(const std::string& latitude, const std::string& longitude);

// "yyyymmdd" as a serial date (days since 1899-12-30). An empty text, and a
// month or day that does not exist, give 0.
double ParseDateText(const std::string& text);
// The same, with nullopt for an impossible date (and for an empty text).
std::optional<double> TryParseDateText(const std::string& text);

// Compass bearing (clockwise from north) <-> drawing angle (anticlockwise
// from east), both in degrees 0 to 360.
double BearingToAngle(double x);
double AngleToBearing(double x);

// Sorts chart numbers (1234, 1234A, L1234) by prefix, number part and suffix,
// from index `first` to the end.
void SortChartNumbers(std::vector<std::string>& list, size_t first = 0);

// A chart number as it may become part of a path: letters and digits, at most
// 8 characters, trailing blanks allowed (the padded form of setting 8).
bool IsValidChartNumber(const std::string& number);
// A plain file or folder name from a setting, catalogue or CD: no separators,
// no drive, no control characters, not "." or "..".
bool IsSafeName(const std::string& name);

// "raschts\040\4000\4000.HDR" for 4000 (relative to the folder that holds
// raschts). An empty or invalid chart number gives "".
std::string GetChartHeaderPath(const std::string& number);
// The chart number of a chart file path, padded with blanks to 8 characters.
// A path without "\" (or "/") gives "" after a warning; a name that is no
// valid chart number gives "".
std::string GetChartNumberFromPath(const std::string& path);

// Mode 1: is the point (x longitude, y latitude, seconds of arc) inside the
// polygon? Uses the vertices' positions; an empty list gives false.
bool PointInPolygon(int16_t mode, double x, double y, const std::vector<PolygonVertex>& vertices);

// Kinds: 0 vessel, 1 waypoint, 2 boundary mark. Returns 1 when the user did
// not answer Yes, 0 when they did.
int16_t ConfirmMove(int16_t kind);
// Kinds: 0 anything, 1 waypoint, 2 route. Returns the button (1 OK, 2 Cancel).
int16_t ConfirmDeletion(int16_t kind);

}  // namespace GenFuncs
