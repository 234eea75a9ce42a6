// The lines of the main program's route database file (.rte) as the
// companion programs write them and read them back: the version and
// description lines, a route line of seven values and point lines of
// twelve. 8-bit text, CR LF line ends, numbers in the C locale.
//
// Texts go in double quotes; a text can hold neither a double quote (it
// becomes an apostrophe, as in the main program's own files) nor a line
// break or other control character (each becomes a blank), so no text can
// end its field early or add a line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace RouteLines {

// A route line: name, number, description, number of points, displayed
// (-1 shown), the leg texts flag as its bare text, colour (0 to 15).
struct RouteLine {
  std::string name;
  int number = 1;
  std::string description;
  int points = 0;
  int displayed = -1;
  std::string legTexts = "#TRUE#";
  int colour = 0;
};

// A point line: name, number (from 1), description, latitude and longitude
// in seconds of arc (WGS84, north and east positive), icon, label mode,
// arrival alarm range (nautical miles), the two integers of the point record
// that follow it, attachment path, leg type (0 rhumb line).
struct PointLine {
  std::string name;
  int number = 1;
  std::string description;
  double lat = 0;
  double lon = 0;
  int icon = 23;
  int labelMode = 1;
  double alarmRange = 0;
  int shiftData = 1;
  int reserved = 0;
  // When set, written for the alarm range as it stands (a writer that keeps
  // a file's own form, such as ".5"); else the range with two decimals.
  std::string alarmRangeText;
  std::string attachment;
  int legType = 0;
};

// A text as it may stand between the double quotes of a field.
std::string FieldText(std::string_view text);
// A real in the C locale with a fixed number of decimals ("%.4lf").
std::string Fixed(double value, int decimals);

// "\"Ver 2.19\"\r\n" for 2.19.
std::string VersionLine(double version);
// The database description in double quotes, CR LF.
std::string DescriptionLine(std::string_view description);
// "\"name\",number,\"description\",points,displayed,flag,colour\r\n". A flag
// that could break the line (a quote, a control character, a comma) or is
// empty is written as "#TRUE#".
std::string RouteLineText(const RouteLine& route);
// The point line with positions to `positionDecimals` decimals and the alarm
// range to two.
std::string PointLineText(const PointLine& point, int positionDecimals = 4);

// The version a file's text names: the real after the first double quote
// followed by "Ver" and a blank; nullopt when there is none.
std::optional<double> ReadVersion(std::string_view text);
// A route line or a point line of `line` (up to its line feed); texts are
// cut at 127 characters, the flag at 15. False when a value does not read.
bool ReadRouteLine(std::string_view line, RouteLine& out);
bool ReadPointLine(std::string_view line, PointLine& out);

}  // namespace RouteLines
