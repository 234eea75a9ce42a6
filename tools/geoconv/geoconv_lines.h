// geoconv's conversion of lines: each line of the text, forward or inverse,
// through a catalogue projection and the datums of the two sides, printed as
// geoconv prints it (see geoconv.cpp).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "geodetic/datum.h"
#include "geodetic/projection.h"
#include "geodetic/spheroid.h"

namespace Geoconv {

// A whole number in strtod's form, finite, and nothing after it.
bool ParseNumber(const std::string& text, double& value);

// One side's datum with the common side it leads to.
struct DatumSide {
  CDatum datum;
  CSpheroid commonSpheroid;
  CProjection commonProjection;
  bool used = false;

  // "T,N,D" chosen from the built-in tables.
  bool Select(const std::string& text);
  // Moves the geographicals from this datum's own spheroid to the common side
  // (direction +1) or back (-1). False, with the point unchanged, when the
  // datum can't transform it.
  bool Move(double& phi, double& lambda, double& h, int direction);
};


// What a run of ConvertLines printed: its lines, and those of them that hold
// a converted point (the others "* *").
struct Converted {
  size_t lines = 0;
  size_t points = 0;
};

// Converts every line of `input` with `projection` (forward: "longitude
// latitude [height]" in degrees; inverse: "easting northing [height]" in
// grid units of `unit` metres) from the `from` side to the `to` side, and
// hands what it prints to `write`, a megabyte or so at a time. A blank line
// prints nothing; a line without two numbers, or whose point can't be
// converted, prints "* *".
Converted ConvertLines(std::string_view input, CProjection& projection, DatumSide& from, DatumSide& to, bool inverse,
                       double unit, const std::function<void(std::string_view)>& write);

}  // namespace Geoconv
