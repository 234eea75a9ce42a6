// Field parsers shared by the chart engine and the main program's chart
// readers: the datum shift of a plan file, the header line of a chart file
// and the lenient number reading that the fixed-column fields use.
#pragma once

#include <cstddef>
#include <string_view>

namespace ChartFormats {

// The leading number of a text field, read the way the chart files are
// written: blanks are ignored, then an optional sign, digits with at most
// one decimal point and an optional exponent (E or D, signed). Reading stops
// at the first character that does not fit; no number gives 0. Always uses
// "." whatever the locale.
double LeadingNumber(std::string_view text);

// The shift of a plan zone from chart datum to WGS84, from the two 7-character
// fields of the plan file (latitude then longitude). Each field is a sign
// character, "+" for north or east and any other character for south or
// west, then the magnitude in minutes of arc. A latitude field of "9999999"
// means the zone carries no shift, whatever the longitude field holds.
struct DatumShift {
  bool present = false;
  double latMinutes = 0.0;  // north positive
  double lonMinutes = 0.0;  // east positive
};
constexpr std::size_t kDatumShiftFieldLength = 7;
constexpr std::string_view kNoDatumShift = "9999999";

// One 7-character field (shorter text is read as it stands).
double DatumShiftMinutes(std::string_view field);
DatumShift ParseDatumShift(std::string_view latField, std::string_view lonField);

// Length of the header line that begins a chart file (palette and plan
// files), its line end included. `expected` is the length the caller knows
// from the chart header file. Sets copied with LF-only or CR LF line ends
// have header lines one byte shorter or longer than that, so the file's own
// LF counts, but only within the first `expected` + 1 bytes: an LF further
// on belongs to the binary records (a file whose lines end in a lone CR has
// none in its header line). Without an LF there, `expected` is returned.
std::size_t HeaderLineLength(std::string_view data, std::size_t expected);

}  // namespace ChartFormats
