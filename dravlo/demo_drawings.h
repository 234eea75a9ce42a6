// Small ASCII drawings written in code: squares of a given side as closed
// polylines, and the two drawings of the demo home (a harbour and its
// approach) with Dravlo's file list naming them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Dravlo {

// A closed square: lower-left corner (easting, northing), side in metres
// and the DXF colour index.
struct DemoSquare {
  double easting = 0, northing = 0, side = 0;
  int colour = 7;
};

// The DXF text (ENTITIES only, LF line ends) of closed squares, each an
// LWPOLYLINE of its own colour on layer "0".
std::string SquaresDxf(const std::vector<DemoSquare>& squares);

// Writes "Harbour.dxf" and "Approach.dxf" into `folder` (made when missing)
// and lists both in the settings' "Digitized" file list. The paths written,
// or empty with `error` set.
std::vector<std::filesystem::path> WriteDemoDrawings(const std::filesystem::path& folder, std::string* error);

}  // namespace Dravlo
