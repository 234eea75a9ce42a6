// Module Dxf: the GDD drawing that the DXF import program writes, read into
// a vertex list at start-up and whenever the user picks a drawing, and
// drawn over every plan in each full redraw.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dc.h"
#include "velkar/overlays/overlay_list.h"

namespace Dxf {

struct GDDVertex {
  double lat = 0, lon = 0;  // seconds of arc
  int16_t colour = 0;
  int16_t flag = 0;  // -1 starts a figure, 0 continues it
};
// One non-empty line "latitude,longitude,pen" in degrees; nullopt when it
// has fewer than two commas, a field that is not a number or a position
// out of range.
std::optional<GDDVertex> ParseGDDLine(std::string_view line);
// Reads a whole file's text into `list` (emptied first); skipped lines go
// to `report`.
void ReadGDDText(std::string_view text, Overlays::OverlayVertexList& list, Overlays::LoadReport& report);

// The file setting 180 names, in the user data folder's AutoCAD folder; empty with no name.
std::string GDDFilePath();
// Replaces the list by the named drawing; problems are told once.
void LoadGDDFile();
// Draws the list on the chart picture, 1 pixel lines.
void DrawGDD(Platform::Dc& dc);

const Overlays::OverlayVertexList& GDDList();
void Reset();

}  // namespace Dxf
