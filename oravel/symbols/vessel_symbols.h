// The symbols of the own vessel and of the traffic targets, on the chart
// window and on the chart printout: the vessel from its outline in metres
// (the boat outline file) or a small built-in boat, targets as triangles,
// AIS targets to scale from their dimensions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Oravel::Symbols {

// A point of a symbol: x across (starboard positive), y along (ahead positive).
struct SymbolPoint {
  int x = 0;
  int y = 0;
  bool operator==(const SymbolPoint&) const = default;
};

constexpr int kMaxOutlinePoints = 60;

struct OutlinePoint {
  float x = 0;  // metres to starboard of the reference position
  float y = 0;  // metres ahead
};

// Brush kinds (BS_ numbering) the fill file may name.
enum FillStyle : int { kFillSolid = 0, kFillHollow = 1, kFillHatched = 2 };

struct BoatFill {
  int style = kFillSolid;
  uint32_t colour = 255;  // 0x00BBGGRR: red
  int hatch = 0;          // HS_ numbering, 0 to 5
};

// The engine's vessel outline and fill (one per process).
struct BoatSymbol {
  std::vector<OutlinePoint> outline;  // empty: none loaded
  BoatFill fill;
};
BoatSymbol& TheBoatSymbol();

// Applies a fill file's lines (colour, brush style, hatch) to `fill`; values
// that are not whole numbers, brush styles other than solid, hollow and
// hatched, and hatches outside 0 to 5 leave the value as it was.
void ApplyBoatFill(const std::vector<std::string>& lines, BoatFill& fill);

// The built-in boat and the target triangle.
const std::vector<SymbolPoint>& BuiltInBoat();
const std::vector<SymbolPoint>& TargetTriangle();

// Pixels per metre of a plan (single precision).
float PixelsPerMetre(int plan);

// The screen shape of the vessel: the outline scaled to display pixels when
// it is at least 4 by 16 of them, else the built-in boat.
std::vector<SymbolPoint> ScreenBoatShape(const std::vector<OutlinePoint>& outline, float k,
                                         float scale);
// The AIS hull from the distances to bow, stern, port and starboard, or the
// target triangle when under 2 by 4 display pixels.
std::vector<SymbolPoint> AisShape(int toBow, int toStern, int toPort, int toStarboard, float k,
                                  float scale);
// The printed shape of the vessel in raster pixels: the outline when it is
// at least 2 half widths by 3 half heights, else the built-in boat times
// the display scale.
std::vector<SymbolPoint> PrintedBoatShape(const std::vector<OutlinePoint>& outline, float k,
                                          float scale, int halfWidth, int halfHeight);

// A point of a shape turned to `heading` (degrees clockwise from up):
// on the screen (y up) and on the chart raster (y down) around (x, y).
SymbolPoint RotateForScreen(SymbolPoint p, float heading);
SymbolPoint RotateOntoRaster(SymbolPoint p, float heading, int x, int y);

// The screen symbols drawn on a picture are kept as images, each shape once
// (a traffic picture draws the same few again and again). A long watch
// brings ever new headings and sizes, so what is kept is bounded: no image
// above kMaxKeptShapePixels is kept, and all kept images together hold at
// most kMaxKeptShapesPixels (4 MB).
inline constexpr int64_t kMaxKeptShapePixels = 128 * 128;
inline constexpr int64_t kMaxKeptShapesPixels = 1024 * 1024;
int64_t KeptShapePixels();
void ClearKeptShapes();

}  // namespace Oravel::Symbols
