// Helpers the vessel and device layers share (not part of the library's
// interface): the pixel of a grid position that may hold the no-data value,
// and a guard that puts the context's drawing state back.
#pragma once

#include <cmath>

#include "platform/dc.h"
#include "plenara/grid_view.h"

namespace LayerPixel {

// The pixel of a grid position; false when it lies outside the drawing
// rectangle or is no position at all (the no-data value, which has no pixel).
inline bool Inside(const CGridView& view, double easting, double northing, long& x, long& y) {
  double dx = 0, dy = 0;
  view.DGxy(easting, northing, dx, dy);
  if (!std::isfinite(dx) || !std::isfinite(dy) || std::fabs(dx) > 1e9 || std::fabs(dy) > 1e9) return false;
  return !view.ClipGxy(easting, northing, &x, &y);
}

// True for a grid position a line or circle can be drawn about.
inline bool Usable(double easting, double northing) {
  return std::isfinite(easting) && std::isfinite(northing) && std::fabs(easting) < 1e15 &&
         std::fabs(northing) < 1e15;
}

class StateGuard {
 public:
  explicit StateGuard(Platform::Dc* dc) : m_dc(dc) { m_dc->Save(); }
  ~StateGuard() { m_dc->Restore(-1); }
  StateGuard(const StateGuard&) = delete;
  StateGuard& operator=(const StateGuard&) = delete;

 private:
  Platform::Dc* m_dc;
};

// A pen of a layer record's style (0-6; anything else solid), width and
// colour, the colour palette-adjusted.
inline void SelectPen(Platform::Dc* dc, int style, int width, COLORREF colour) {
  dc->SetDrawStyle(style >= 0 && style <= 6 ? static_cast<Platform::PenStyle>(style) : Platform::PenStyle::Solid);
  dc->SetDrawWidth(width);
  dc->SetForeColour(GetPaletteAdjustedColour(colour));
}

}  // namespace LayerPixel
