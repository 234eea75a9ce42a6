/*
 * Draws chart symbols, labels, target and outline shapes, arrow heads and blocks of text on a
 * Platform::Dc. Callers pass unadjusted colours: pens, brushes and texts take them through
 * GetPaletteAdjustedColour, which uses the calling thread's innermost CPaletteSnapshot or, with
 * none alive, PaletteColour. Helpers that change pen, brush or font do so under a StateGuard,
 * while DrawFrameRect and DrawTextBox rely on what the caller has selected. For text blocks,
 * DxfTextAlignment turns a justification code into an alignment, PlaceTextLines turns line widths
 * into offsets, and DrawTextLines and PlacedTextBox use those offsets to draw or to bound the
 * block. Shapes are defined with y up and turned and flipped into the picture, where y runs down.
 */
#include "plenara/render.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "common/number_format.h"

using Platform::Dc;
using Platform::Point;
using Platform::Rect;

namespace {

// Puts back what a helper changed on the context, whatever way it leaves.
class StateGuard {
 public:
  // Restore(-1) undoes the latest Save, so guards on one context must end in the reverse order of
  // their making, which block scope ensures. Copying is deleted because a copy would restore twice
  // for one Save.
  explicit StateGuard(Dc* dc) : m_dc(dc) { m_dc->Save(); }
  ~StateGuard() { m_dc->Restore(-1); }
  StateGuard(const StateGuard&) = delete;
  StateGuard& operator=(const StateGuard&) = delete;

 private:
  Dc* m_dc;
};

// Codes outside 0 to 6 become a solid pen, so the cast never yields a value beyond that range.
Platform::PenStyle PenStyleOf(int style) {
  return (style >= 0 && style <= 6) ? static_cast<Platform::PenStyle>(style) : Platform::PenStyle::Solid;
}

// Adjusts the colour itself, so pass it unadjusted; a colour adjusted beforehand would be scaled
// twice. Widths below 1 become 1.
void SelectPen(Dc* dc, int style, int width, COLORREF colour) {
  dc->SetDrawStyle(PenStyleOf(style));
  dc->SetDrawWidth(std::max(width, 1));
  dc->SetForeColour(GetPaletteAdjustedColour(colour));
}

// Clamps the index instead of failing: a negative one takes the first entry, one past the end the
// last. With TargetSize's table, index 9 gives 63. The table must hold at least one entry.
template <size_t N>
int Pick(const std::array<int, N>& table, int index) {
  return table[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(N) - 1))];
}

// Subtracts each channel from 255, after the palette adjustment so that it contrasts with what was
// really drawn: an adjusted 0x0000FF gives 0xFFFF00.
COLORREF Inverse(COLORREF colour) { return 0xFFFFFFu - GetPaletteAdjustedColour(colour); }

// The Verdana font of labels and texts at a height in tenths of a point.
Platform::FontChoice LabelFont(const Dc* dc, int tenthsOfPoint, int weight, double angle) {
  // Turns tenths of a point into pixels: 100 tenths at 96 dpi are 13.33, rounded to 13. The height
  // is passed as negative to ask for the character height rather than the line cell. The angle is
  // in degrees and the escapement in whole tenths of a degree, with any finer part cut off.
  Platform::FontChoice font;
  font.face = "Verdana";
  font.height = -std::max(1, static_cast<int>(std::lround(tenthsOfPoint / 10.0 * dc->DpiY() / 72.0)));
  font.weight = weight;
  font.escapement = static_cast<int>(angle * 10);
  return font;
}

// Without a QGuiApplication there is no palette to ask, so a fixed light grey stands in.
COLORREF ButtonFace() {
  if (qGuiApp) {
    const QColor c = QGuiApplication::palette().color(QPalette::Button);
    return Platform::Rgb(c.red(), c.green(), c.blue());
  }
  return Platform::Rgb(240, 240, 240);
}

// Built once, at the first call, so the last entry keeps the button face of that moment even if
// the application palette changes later. Values are COLORREFs with red in the low byte: 0x0000FF
// is red, 0xFF0000 blue.
const std::array<COLORREF, 29>& ColourTable() {
  static const std::array<COLORREF, 29> table = {
      0x000000, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF, 0xFFFFFF, 0x808080, 0xC0C0C0,
      0x8080FF, 0x000080, 0x0080FF, 0x80FFFF, 0x008080, 0x00FF80, 0x80FF80, 0x008000, 0x80FF00, 0xFFFF80,
      0x808000, 0xFF8000, 0xFF8080, 0x800000, 0xFF0080, 0xFF80FF, 0x800080, 0x8000FF, ButtonFace()};
  return table;
}

}  // namespace

namespace {
// The innermost live snapshot of this thread, null when there is none. Being per thread, one
// thread's snapshot leaves drawing in another untouched.
thread_local const CPaletteSnapshot* t_palette = nullptr;
}

// Reads the palette factor once and becomes the thread's current snapshot, remembering the one it
// covers. A change of palette mode during the drawing therefore can't mix two palettes in one
// picture.
CPaletteSnapshot::CPaletteSnapshot() : m_Factor(GetPaletteFactor(GetPaletteMode())), m_Outer(t_palette) {
  t_palette = this;
}

// Uncovers the outer snapshot again. Snapshots must end on the thread that made them and in
// reverse order, as local objects do, or t_palette would be left pointing at a dead one.
CPaletteSnapshot::~CPaletteSnapshot() { t_palette = m_Outer; }

// A factor of 1 or more means no dimming and returns the colour untouched.
COLORREF CPaletteSnapshot::Adjust(COLORREF colour) const {
  return m_Factor >= 1.0 ? colour : ScaleColour(colour, m_Factor);
}

COLORREF GetPaletteAdjustedColour(COLORREF colour) {
  return t_palette ? t_palette->Adjust(colour) : PaletteColour(colour);
}

// An index outside 0 to 28 gives black, the same as index 0.
COLORREF GetTableColour(int index) {
  return (index >= 0 && index <= 28) ? ColourTable()[static_cast<size_t>(index)] : 0;
}

// Finds the first match, so a button face equal to 0xC0C0C0 comes back as 9 and not 28. A colour
// missing from the table gives 0, which the caller can't tell from black.
int GetTableColourIndex(COLORREF colour) {
  const auto& table = ColourTable();
  const auto it = std::find(table.begin(), table.end(), colour);
  return it == table.end() ? 0 : static_cast<int>(it - table.begin());
}

// Like the colour table, this is filled at the first call and keeps the button face of that time.
// Indexes outside 0 to 6 give black.
COLORREF GetGreyColour(int index) {
  static const std::array<COLORREF, 7> greys = {0x404040, 0x555555, 0x848484, 0xAAAAAA,
                                                0xD6D6D6, ButtonFace(), 0xFFFFFF};
  return (index >= 0 && index <= 6) ? greys[static_cast<size_t>(index)] : 0;
}

// The sizes don't rise to the end: index 5, and through the clamping any larger one, gives 7 and
// not the biggest half size.
int SymbolHalfSize(int sizeIndex) { return Pick(std::array<int, 6>{4, 8, 12, 16, 20, 7}, sizeIndex); }
int LabelPoints(int heightIndex) { return Pick(std::array<int, 5>{8, 10, 12, 16, 20}, heightIndex); }
int TargetSize(int sizeIndex) { return Pick(std::array<int, 4>{10, 21, 42, 63}, sizeIndex); }

// The solid code is tested first, codes 0 to 5 choose a hatch, and any other code, BRUSH_HOLLOW
// included unless it falls in that range, keeps the style a new tagBrush starts with. The colour
// is stored already adjusted.
tagBrush MakeBrush(COLORREF colour, int brushCode) {
  tagBrush brush;
  brush.colour = GetPaletteAdjustedColour(colour);
  if (brushCode == BRUSH_SOLID) {
    brush.style = Platform::BrushStyle::Solid;
  } else if (brushCode >= 0 && brushCode <= 5) {
    brush.style = Platform::BrushStyle::Hatched;
    brush.hatch = static_cast<Platform::Hatch>(brushCode);
  }
  return brush;
}

// Passes the colour on as it is, because MakeBrush has adjusted it; a brush filled in by hand
// needs an adjusted colour.
void SelectBrush(Dc* dc, const tagBrush& brush) {
  dc->SetFillColour(brush.colour);
  dc->SetFillStyle(brush.style, brush.hatch);
}

int PointsToLogicalHeight(const Dc* dc, int points) {
  // MulDiv: the product rounded half away from zero.
  const long long product = static_cast<long long>(points) * dc->DpiY();
  // Adding 36, half of 72, before the division rounds to nearest; negative products are mirrored
  // so that halves go away from zero. 10 points at 96 dpi: 960 + 36 = 996, divided by 72 gives 13,
  // returned as -13.
  const long long rounded = product >= 0 ? (product + 36) / 72 : -((-product + 36) / 72);
  return -static_cast<int>(rounded);
}

// Symbol 0 draws nothing. Otherwise the shape is drawn in a square reaching s pixels each way from
// (x, y), and then the centre pixel is set in the inverse colour to mark the exact position. An
// unknown number gets that pixel alone. The result is 1 in all cases.
int DrawSymbol(Dc* dc, int symbol, int x, int y, COLORREF colour, int sizeIndex) {
  if (symbol == 0) return 1;
  const COLORREF adjusted = GetPaletteAdjustedColour(colour);
  const int s = SymbolHalfSize(sizeIndex);
  const int left = x - s, right = x + s, top = y - s, bottom = y + s, h = s / 2;
  {
    StateGuard guard(dc);
    const bool solid = symbol == 5 || symbol == 7 || symbol == 9 || symbol == 11;
    SelectBrush(dc, MakeBrush(colour, solid ? BRUSH_SOLID : BRUSH_HOLLOW));
    int width = 1;
    if (symbol == 2 || symbol == 3 || symbol == 15 || symbol == 16) width = 2;
    if (symbol == 13 || symbol == 14) width = 4;
    SelectPen(dc, 0, width, colour);

    // Symbol lines cover both their ends (LineTo leaves the last pixel out).
    auto line = [&](int x1, int y1, int x2, int y2) {
      dc->MoveTo(x1, y1);
      // Each bracketed difference is the sign of the line's direction, so the end moves one pixel
      // onwards: a line from (5, 0) to (5, 8) is asked to run to (5, 9), and x stays put because
      // both ends share it.
      dc->LineTo(x2 + (x2 > x1) - (x2 < x1), y2 + (y2 > y1) - (y2 < y1));
    };
    auto upright = [&] {
      line(x, top, x, bottom);
      line(left, y, right, y);
    };
    auto diagonal = [&] {
      line(right, top, left, bottom);
      line(left, top, right, bottom);
    };
    // FillRect takes its colour directly and not through MakeBrush, so it needs the adjusted one.
    auto dot = [&] { dc->FillRect(Rect{x - 1, y - 1, x + 1, y + 1}, adjusted); };
    auto hollow = [&] { SelectBrush(dc, MakeBrush(colour, BRUSH_HOLLOW)); };
    const std::vector<Point> square = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    const std::vector<Point> triangle = {{x, top}, {right, bottom}, {left, bottom}};
    const std::vector<Point> diamond = {{x, top}, {right, y}, {x, bottom}, {left, y}};
    // Circles in the square from (l, t) to (r, b), both ends included.
    auto inSquare = [](int l, int t, int r, int b) { return Rect{l, t, r + 2, b + 2}; };
    const Rect circle = inSquare(left, top, right, bottom);

    switch (symbol) {
      // Returns from inside the block: the guard still restores the context, but the inverse
      // centre pixel is skipped.
      case 1: dc->FillRect(Rect{x - h, y - h, x + h, y + h}, adjusted); return 1;
      case 2: upright(); break;
      case 3: diagonal(); break;
      case 4: upright(); diagonal(); break;
      case 5: dc->Polygon(square); break;
      case 6: dot(); hollow(); dc->Polygon(square); break;
      case 7: dc->Ellipse(circle); break;
      case 8: dot(); hollow(); dc->Ellipse(circle); break;
      case 9: dc->Polygon(triangle); break;
      case 10: dot(); hollow(); dc->Polygon(triangle); break;
      case 11: dc->Polygon(diamond); break;
      case 12: dot(); hollow(); dc->Polygon(diamond); break;
      case 13: line(x, top, x, bottom); break;
      case 14: line(left, y, right, y); break;
      case 15: {
        dc->Ellipse(circle);
        SelectBrush(dc, MakeBrush(colour, BRUSH_SOLID));
        // Fills two opposite quarters of the hollow circle. With x from the sine and y from the
        // cosine, 0 degrees points down and 90 right, so 315 to 405 is the bottom quarter and 135
        // to 225 the top one. Each sector is the centre plus ten arc points, 10 degrees apart.
        for (int start : {315, 135}) {
          std::vector<Point> sector = {{x, y}};
          for (int a = start; a <= start + 90; a += 10) {
            const double r = a * 0.017453292519943;
            sector.push_back({x + static_cast<int>(s * std::sin(r)), y + static_cast<int>(s * std::cos(r))});
          }
          dc->Polygon(sector);
        }
        break;
      }
      case 16:
        dc->Polygon(diamond);
        SelectBrush(dc, MakeBrush(colour, BRUSH_SOLID));
        // Fills the upper left and lower right quarters over the hollow diamond, which has to be
        // drawn before the brush turns solid.
        dc->Polygon({{x, y}, {left, y}, {x, top}});
        dc->Polygon({{x, y}, {right, y}, {x, bottom}});
        break;
      case 17:
        upright();
        dc->Polygon({{x - h, y - h}, {x + h, y - h}, {x + h, y + h}, {x - h, y + h}});
        break;
      case 18:
        upright();
        dc->Ellipse(inSquare(x - h, y - h, x + h, y + h));
        break;
      default: break;
    }
  }
  dc->SetPixel(x, y, Inverse(colour));
  return 1;
}

// Position 1 puts the text right of the symbol, 2 left, 3 above, 4 below and 5 at the point
// itself; any other draws nothing. The symbol's size index must match the one given to DrawSymbol,
// since the gap is measured from its half size.
void DrawSymbolLabel(Dc* dc, int x, int y, const std::string& text, COLORREF colour, int position,
                     int heightIndex, int weight, int symbolSizeIndex, double angle) {
  if (position <= 0 || position > 5 || text.empty()) return;
  StateGuard guard(dc);
  dc->SetFont(LabelFont(dc, LabelPoints(heightIndex) * 10, weight, angle));
  dc->SetBackMode(Platform::BackMode::Transparent);
  dc->SetTextColour(GetPaletteAdjustedColour(colour));

  std::vector<std::string> lines;
  size_t from = 0;
  // Empty lines inside the text are kept, but a final line feed adds none: "A\n\nB" gives three
  // lines, "A\n" one.
  for (size_t lf; (lf = text.find('\n', from)) != std::string::npos; from = lf + 1)
    lines.push_back(text.substr(from, lf - from));
  if (from < text.size()) lines.push_back(text.substr(from));
  const int n = static_cast<int>(lines.size());
  // One height from a sample with an ascender and a descender, so that the line step doesn't vary
  // with the letters in the text.
  const int T = dc->TextExtent("Ag").cy;
  const int s = SymbolHalfSize(symbolSizeIndex);
  // The bottom of the first line, chosen so that the block is centred on y. With T = 10 and y =
  // 100, three lines start at 100 + 5 - 10 = 95 and cover 85 to 115; two lines start at 100 and
  // cover 90 to 110.
  const int blockY = (n % 2 == 1) ? y + T / 2 - (n / 2) * T : y + (1 - n / 2) * T;

  int px = x, py = y;
  switch (position) {
    case 1: dc->SetTextAlign(Platform::Ta::Bottom | Platform::Ta::Left); px = x + s + 2; py = blockY; break;
    case 2: dc->SetTextAlign(Platform::Ta::Bottom | Platform::Ta::Right); px = x - s - 2; py = blockY; break;
    // Starts high enough for the last baseline to end 2 pixels above the symbol: with y = 100, s =
    // 8, T = 10 and three lines, the baselines are 70, 80 and 90.
    case 3: dc->SetTextAlign(Platform::Ta::Baseline | Platform::Ta::Center); py = y - s - (n - 1) * T - 2; break;
    case 4: dc->SetTextAlign(Platform::Ta::Top | Platform::Ta::Center); py = y + s + 2; break;
    default: dc->SetTextAlign(Platform::Ta::Bottom | Platform::Ta::Left); break;
  }
  for (const std::string& line : lines) {
    dc->TextOut(px, py, line);
    py += T;
  }
}

void DrawLabelBelow(Dc* dc, int x, int y, const std::string& text, COLORREF colour, int heightIndex, int weight,
                    int symbolSizeIndex, double angle) {
  DrawSymbolLabel(dc, x, y, text, colour, 4, heightIndex, weight, symbolSizeIndex, angle);
}

// Draws one cell of a sheet of symbols so that its hot spot lands on (x, y). Scale codes 0, 1, 3
// and 4 give a half, three quarters, five quarters and one and a half times the size; any other
// code gives full size.
void DrawBitmapSymbol(Dc* dc, int x, int y, int column, const QImage& bitmap, int scaleCode, int cellWidth,
                      int cellHeight, int hotX, int hotY, int imageRow, int maskRow) {
  if (bitmap.isNull() || cellWidth <= 0 || cellHeight <= 0) return;
  const int w = cellWidth, h = cellHeight;
  int width = w, height = h, left = x - hotX, top = y - hotY;
  switch (scaleCode) {
    // The hot spot is scaled with the same rounding as the cell, or the symbol would drift off its
    // position. A 15 pixel cell becomes 15 - 7 = 8 wide, and a hot spot at 7 becomes 7 - 3 = 4.
    case 0: width = w - w / 2; height = h - h / 2; left = x - (hotX - hotX / 2); top = y - (hotY - hotY / 2); break;
    case 1: width = w - w / 4; height = h - h / 4; left = x - hotX + hotX / 4; top = y - hotY + hotY / 4; break;
    case 3: width = w + w / 4; height = h + h / 4; left = x - hotX - hotX / 4; top = y - hotY - hotY / 4; break;
    case 4: width = w + w / 2; height = h + h / 2; left = x - hotX - hotX / 2; top = y - hotY - hotY / 2; break;
    default: break;
  }
  const Rect dest{left, top, left + width, top + height};
  const Rect image{column * w, imageRow * h, column * w + w, imageRow * h + h};
  const Rect mask{column * w, maskRow * h, column * w + w, maskRow * h + h};
  // Transparency by XOR, AND, XOR, in this order. Where the mask is black, the AND clears the
  // pixel and the last XOR writes the image; where it is white, the two XORs cancel and the
  // background returns. All three must share the same destination, or the cancelling fails.
  dc->StretchBlt(dest, bitmap, image, Platform::SRCINVERT);
  dc->StretchBlt(dest, bitmap, mask, Platform::SRCAND);
  dc->StretchBlt(dest, bitmap, image, Platform::SRCINVERT);
}

// Works in place, so the points can't be placed a second time from the same array. They come in
// with y up around the origin; the heading is in radians, clockwise from up. At a quarter turn,
// (0, 10) ends up 10 pixels right of (x, y).
void RotateShapePoints(int x, int y, Point* points, int count, double heading) {
  if (heading == 0) {
    for (int i = 0; i < count; ++i) points[i] = {points[i].x + x, y - points[i].y};
    return;
  }
  const double sn = std::sin(heading), cs = std::cos(heading);
  for (int i = 0; i < count; ++i) {
    const double px = points[i].x, py = points[i].y;
    // The offset is cut to whole pixels before the centre is added, so a shape keeps the same form
    // wherever it is placed.
    points[i] = {x + static_cast<int>(py * sn + px * cs), y - static_cast<int>(py * cs - px * sn)};
  }
}

// A hollow shape is a polyline in the given pen and isn't closed, so its points must repeat the
// first one at the end for a full outline. Any other brush draws a polygon with a solid one pixel
// edge, and pen style and width are ignored.
int DrawPolyShape(Dc* dc, const Point* points, int count, int penStyle, int penWidth, COLORREF colour,
                  int brushCode) {
  if (count < 1) return 1;
  StateGuard guard(dc);
  dc->SetBackMode(Platform::BackMode::Transparent);
  SelectBrush(dc, MakeBrush(colour, brushCode));
  const std::vector<Point> list(points, points + count);
  if (brushCode == BRUSH_HOLLOW) {
    SelectPen(dc, penStyle, penWidth, colour);
    dc->Polyline(list);
  } else {
    SelectPen(dc, 0, 1, colour);
    dc->Polygon(list);
  }
  return 1;
}

// The outline is solid whatever pen style is asked for. The brush code decides the inside, so
// BRUSH_HOLLOW may be passed too.
int DrawFilledCircle(Dc* dc, int x, int y, int radius, int /*penStyle*/, int penWidth, COLORREF colour,
                     int brushCode) {
  StateGuard guard(dc);
  dc->SetBackMode(Platform::BackMode::Transparent);
  SelectBrush(dc, MakeBrush(colour, brushCode));
  SelectPen(dc, 0, penWidth, colour);
  dc->Ellipse(Rect{x - radius, y - radius, x + radius, y + radius});
  return 1;
}

// The point tables have the front at +f, and each ends on its first point because DrawPolyShape
// doesn't close hollow shapes. Integer division cuts towards zero, which keeps left and right
// mirrored: for f = 10, f / 3 is 3 and -f / 3 is -3. An unknown shape leaves just the centre
// pixel.
int DrawTargetShape(Dc* dc, int shape, int x, int y, double heading, int penStyle, int penWidth, COLORREF colour,
                    int brushCode, int sizeIndex) {
  const int f = TargetSize(sizeIndex);
  std::vector<Point> points;
  switch (shape) {
    case 1:
      points = {{0, f}, {f / 2, f / 3}, {f / 2, -5 * f / 6}, {f / 3, -5 * f / 6}, {f / 3, -f},
                {-f / 3, -f}, {-f / 3, -5 * f / 6}, {-f / 2, -5 * f / 6}, {-f / 2, f / 3}, {0, f}};
      break;
    case 2: points = {{0, f}, {f / 2, f / 3}, {f / 2, -f}, {-f / 2, -f}, {-f / 2, f / 3}, {0, f}}; break;
    case 3: points = {{0, f}, {f / 2, -f}, {-f / 2, -f}, {0, f}}; break;
    case 4: points = {{0, f}, {f, 0}, {f / 2, 0}, {f / 2, -f}, {-f / 2, -f}, {-f / 2, 0}, {-f, 0}, {0, f}}; break;
    // Leaves the point list empty, so the turning and drawing below are skipped; a circle needs no
    // heading.
    case 5: DrawFilledCircle(dc, x, y, f, penStyle, penWidth, colour, brushCode); break;
    case 6:
      points = {{f / 3, f / 3}, {2 * f / 3, f}, {f, f / 3}, {f, -f}, {f / 3, -f}, {f / 3, -2 * f / 3},
                {-f / 3, -2 * f / 3}, {-f / 3, -f}, {-f, -f}, {-f, f / 3}, {-2 * f / 3, f}, {-f / 3, f / 3},
                {f / 3, f / 3}};
      break;
    default: break;
  }
  if (!points.empty()) {
    RotateShapePoints(x, y, points.data(), static_cast<int>(points.size()), heading);
    DrawPolyShape(dc, points.data(), static_cast<int>(points.size()), penStyle, penWidth, colour, brushCode);
    if (shape == 1) {
      // Two small circles at the rear corners, turned by the same heading as the body so that they
      // stay attached to it.
      Point wheels[2] = {{f / 3, -5 * f / 6}, {-f / 3, -5 * f / 6}};
      RotateShapePoints(x, y, wheels, 2, heading);
      for (const Point& c : wheels) DrawFilledCircle(dc, c.x, c.y, f / 6, penStyle, penWidth, colour, brushCode);
    }
  }
  dc->SetPixel(x, y, Inverse(colour));
  return 1;
}

// Vertices are scaled by pixelsPerMetre and turned as in RotateShapePoints. A vertex with pen 0
// starts a new piece; the others continue the current one.
int DrawOutlineShape(Dc* dc, const tagOutlineVertex* outline, int count, int penStyle, int penWidth,
                     COLORREF colour, int brushCode, double heading, int x, int y, double pixelsPerMetre) {
  if (!outline || count < 1) return 1;
  const double sn = std::sin(heading), cs = std::cos(heading);
  auto place = [&](const tagOutlineVertex& v) {
    const double px = v.x * pixelsPerMetre, py = v.y * pixelsPerMetre;
    return Point{x + static_cast<int>(py * sn + px * cs), y - static_cast<int>(py * cs - px * sn)};
  };
  if (brushCode == BRUSH_HOLLOW) {
    StateGuard guard(dc);
    SelectPen(dc, penStyle, penWidth, colour);
    for (int i = 0; i < count; ++i) {
      const Point p = place(outline[i]);
      // The first vertex moves whatever its pen says, since there is no earlier vertex of this
      // outline to draw from.
      if (i == 0 || outline[i].pen == 0) {
        dc->MoveTo(p.x, p.y);
      } else {
        dc->LineTo(p.x, p.y);
      }
    }
    return 1;
  }
  std::vector<Point> piece;
  // Draws the collected piece and empties it: three or more points are filled, two make a line in
  // the given pen, and fewer draw nothing, so calling it with no points does no harm.
  auto finish = [&] {
    if (piece.size() > 2) {
      DrawPolyShape(dc, piece.data(), static_cast<int>(piece.size()), penStyle, penWidth, colour, brushCode);
    } else if (piece.size() == 2) {
      StateGuard guard(dc);
      SelectPen(dc, penStyle, penWidth, colour);
      dc->MoveTo(piece[0].x, piece[0].y);
      dc->LineTo(piece[1].x, piece[1].y);
    }
    piece.clear();
  };
  for (int i = 0; i < count; ++i) {
    // The old piece must be finished before this vertex is added, because the vertex belongs to
    // the new one.
    if (outline[i].pen == 0) finish();
    piece.push_back(place(outline[i]));
  }
  // No pen 0 vertex follows the last piece, so it is drawn here.
  finish();
  return 1;
}

// The height is in tenths of a point, as LabelFont expects, and the angle in degrees.
void DrawJustifiedText(Dc* dc, int x, int y, TEXT_JUSTIFICATION justification, COLORREF colour,
                       const std::string& text, int height, int /*width*/, double angle) {
  if (justification == kNoText || text.empty()) return;
  StateGuard guard(dc);
  dc->SetBackMode(Platform::BackMode::Transparent);
  dc->SetTextColour(GetPaletteAdjustedColour(colour));
  dc->SetFont(LabelFont(dc, height, 400, std::trunc(angle * 10) / 10));
  const int H = dc->TextExtent(text).cy;
  using namespace Platform::Ta;
  // The starting values centre the text on y: with H = 14 its top lies 7 pixels above. Codes
  // without a case, such as 513, keep them.
  int align = Top | Center, ty = y - H / 2;
  switch (justification) {
    case 0: case 256: case 768: align = Baseline | Left; ty = y; break;
    case 1: case 257: align = Baseline | Center; ty = y; break;
    case 2: case 258: align = Baseline | Right; ty = y; break;
    case 512: align = Baseline | Left; break;
    case 514: align = Top | Right; break;
    case 769: align = Top | Center; ty = y; break;
    case 770: align = Top | Right; ty = y; break;
    default: break;
  }
  dc->SetTextAlign(align);
  dc->TextOut(x, ty, text);
}

// Gives each line's left baseline point relative to the anchor, y up, in the unit of the widths
// and measures. Every line is aligned by its own width. With capitals 10 high and a step of 15,
// two baselines lie at -10 and -25 below the top; Baseline anchors at the last and gives 15 and 0,
// CapitalCentre anchors at -12.5 and gives 2.5 and -12.5.
std::vector<std::pair<double, double>> PlaceTextLines(const std::vector<double>& widths, int horizontal,
                                                      TextVAlign vertical, const TextMeasures& m) {
  std::vector<std::pair<double, double>> placed;
  if (widths.empty()) return placed;
  // Baselines measured down from the block's top.
  const auto baseline = [&](size_t i) { return -(m.cap + static_cast<double>(i) * m.lineStep); };
  const double last = baseline(widths.size() - 1);
  double anchorY = 0;
  switch (vertical) {
    case TextVAlign::Top: anchorY = 0; break;
    case TextVAlign::SmallCentre: anchorY = (baseline(0) + m.xHeight + last) / 2; break;
    case TextVAlign::CapitalCentre: anchorY = (baseline(0) + m.cap + last) / 2; break;
    case TextVAlign::Baseline: anchorY = last; break;
    case TextVAlign::Bottom: anchorY = last - m.descender; break;
  }
  for (size_t i = 0; i < widths.size(); ++i) {
    const double x = horizontal == 1 ? -widths[i] / 2 : horizontal == 2 ? -widths[i] : 0;
    placed.emplace_back(x, baseline(i) - anchorY);
  }
  return placed;
}

// The code packs the horizontal part in its remainder by 8 and the vertical part in the quotient:
// 17 is horizontal 1, vertical 2. The same vertical 2 centres on small letters for mtext but on
// capitals for a single line, and vertical 0 means bottom for the one and baseline for the other.
TextAlignment DxfTextAlignment(bool mtext, int justification) {
  const int horizontal = justification % 8, vertical = justification / 8;
  if (mtext)
    return {std::clamp(horizontal, 0, 2), vertical == 3   ? TextVAlign::Top
                                          : vertical == 2 ? TextVAlign::SmallCentre
                                                          : TextVAlign::Bottom};
  // Aligned (3), middle (4) and fit (5) centre their one line; the middle
  // on its small letters.
  if (horizontal > 2) return {1, horizontal == 4 ? TextVAlign::SmallCentre : TextVAlign::Baseline};
  return {horizontal, vertical == 1   ? TextVAlign::Bottom
                      : vertical == 2 ? TextVAlign::CapitalCentre
                      : vertical == 3 ? TextVAlign::Top
                                      : TextVAlign::Baseline};
}

namespace {

constexpr const char* kDxfTextFont = "Verdana";
constexpr int kMeasureSize = 1000;  // pixels: large enough for the hinting to matter nothing

// Used both to measure and to draw stretched text, so the outlines drawn match the widths
// computed. Changing it in one place alone would break fitted lines.
QFont MeasuringFont() {
  QFont face(QString::fromLatin1(kDxfTextFont));
  face.setPixelSize(kMeasureSize);
  face.setWeight(QFont::Normal);
  face.setHintingPreference(QFont::PreferNoHinting);
  return face;
}

}  // namespace

// Proportions relative to the capital height, worked out once. If capitals measured 800 at size
// 1000, sizePerCap would be 1.25. A font without a capital height leaves the defaults of
// DxfTextFace.
const DxfTextFace& DxfFace() {
  static const DxfTextFace face = [] {
    const QFontMetricsF m(MeasuringFont());
    DxfTextFace f;
    if (m.capHeight() > 0) f = {kMeasureSize / m.capHeight(), m.xHeight() / m.capHeight(), m.descent() / m.capHeight()};
    return f;
  }();
  return face;
}

// The width is in capital heights, so multiply it by the text's height. With ink set it runs from
// the line's start to the right edge of the last visible glyph, without trailing spaces; otherwise
// it is the full advance. Returns 0 when the font reports no capital height.
double DxfLineWidth(const std::string& utf8, bool ink) {
  // Measured in the calling thread: a font's metrics belong to the thread
  // that made them.
  thread_local const QFontMetricsF metrics(MeasuringFont());
  const double cap = metrics.capHeight();
  if (!(cap > 0)) return 0;
  const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  return (ink ? std::max(0.0, metrics.tightBoundingRect(text).right()) : metrics.horizontalAdvance(text)) / cap;
}

bool PlacedTextBox(const std::vector<double>& widths, const std::vector<std::pair<double, double>>& placed,
                   const TextMeasures& m, TextBox& box) {
  bool any = false;
  for (size_t i = 0; i < widths.size() && i < placed.size(); ++i) {
    // Lines of zero, negative or NaN width don't widen the box. If no line has a width, the result
    // is false and the box stays as the caller gave it.
    if (!(widths[i] > 0)) continue;
    const double left = placed[i].first, right = left + widths[i];
    box = any ? TextBox{std::min(box.left, left), box.bottom, std::max(box.right, right), box.top}
              : TextBox{left, 0, right, 0};
    any = true;
  }
  if (!any) return false;
  // The first line's capitals and the last line's descenders, whatever
  // their widths: an empty line still takes its place in the block.
  box.top = placed.front().second + m.cap;
  box.bottom = placed.back().second - m.descender;
  return true;
}

// Takes one of two paths: fitted or stretched text is drawn as outlines through the QPainter, the
// rest as ordinary text at whole pixels. The angle is in degrees, anticlockwise.
void DrawTextLines(Dc* dc, double x, double y, const std::vector<std::string>& lines, int horizontal,
                   TextVAlign vertical, COLORREF colour, int pixelHeight, double angle, double lineStep,
                   double stretch, double fitWidth) {
  if (lines.empty() || pixelHeight <= 0) return;
  StateGuard guard(dc);
  dc->SetBackMode(Platform::BackMode::Transparent);
  dc->SetTextColour(GetPaletteAdjustedColour(colour));
  // The font whose capitals are the text's height, and its small letters
  // and descenders in their proportions to them.
  const DxfTextFace& face = DxfFace();
  Platform::FontChoice font;
  font.face = kDxfTextFont;
  // pixelHeight is the height of the capitals, so the font itself must be larger: at a sizePerCap
  // of 1.25, 10 pixels need 12.5, rounded to 13.
  font.height = -std::max(1, static_cast<int>(std::lround(pixelHeight * face.sizePerCap)));
  font.weight = 400;
  font.escapement = static_cast<int>(std::trunc(angle * 10));
  dc->SetFont(font);
  const TextMeasures m{static_cast<double>(pixelHeight), face.xHeight * pixelHeight, face.descender * pixelHeight,
                       lineStep * pixelHeight};
  // Written as a negated comparison so that NaN is caught along with zero and negative values.
  if (!(stretch > 0) || !std::isfinite(stretch)) stretch = 1;
  QPainter* painter = dc->Painter();
  // With no painter the plain path below is taken, and stretch and fitWidth have no effect there.
  if ((fitWidth > 0 || std::fabs(stretch - 1) > 1e-3) && painter) {
    // Stretched: the outlines of the font as it is measured free of the
    // pixel grid, scaled to the text's capitals and stretched along the
    // text, so that a fitted line's ink spans its length exactly.
    std::vector<double> widths;
    for (const std::string& line : lines) widths.push_back(DxfLineWidth(line) * pixelHeight);
    // A fitted line is centred by, and stretched to, its length from its
    // start to its last glyph's right edge.
    if (fitWidth > 0) {
      // The first line alone decides the fit, and its factor replaces the given stretch: ink of 80
      // pixels fitted to 100 gives 1.25. A line without ink keeps the stretch it had.
      widths[0] = DxfLineWidth(lines[0], true) * pixelHeight;
      if (widths[0] > 0) stretch = fitWidth / widths[0];
    }
    if (!(stretch > 0) || !std::isfinite(stretch)) return;
    const std::vector<std::pair<double, double>> placed = PlaceTextLines(widths, horizontal, vertical, m);
    const QFont outlines = MeasuringFont();
    const double size = pixelHeight / QFontMetricsF(outlines).capHeight();
    if (!(size > 0) || !std::isfinite(size)) return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setFont(outlines);
    painter->setPen(QColor::fromRgb(Platform::ToQRgb(GetPaletteAdjustedColour(colour))));
    // Painter transforms act on the points in reverse order: the stretch comes first and so runs
    // along the text, then the turn, then the move to the anchor. The line offsets are stretched
    // too, which keeps centred and right-aligned lines on the anchor. The angle is negated because
    // QPainter turns clockwise.
    painter->translate(x, y);
    painter->rotate(-angle);
    painter->scale(stretch, 1);
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].empty()) continue;
      painter->save();
      painter->translate(placed[i].first, -placed[i].second);
      painter->scale(size, size);
      painter->drawText(QPointF(0, 0), QString::fromUtf8(lines[i].data(), static_cast<qsizetype>(lines[i].size())));
      painter->restore();
    }
    painter->restore();
    return;
  }
  std::vector<double> widths;
  // Measured in the font just selected, so that the alignment fits the pixels this path draws.
  for (const std::string& line : lines) widths.push_back(dc->TextExtent(line).cx);
  const std::vector<std::pair<double, double>> placed = PlaceTextLines(widths, horizontal, vertical, m);
  dc->SetTextAlign(Platform::Ta::Baseline | Platform::Ta::Left);
  const double a = angle * M_PI / 180, c = std::cos(a), s = std::sin(a);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    // The text's frame has y up, the picture's y runs down.
    const auto [dx, dy] = placed[i];
    dc->TextOut(static_cast<int>(std::lround(x + dx * c - dy * s)), static_cast<int>(std::lround(y - (dx * s + dy * c))),
                lines[i]);
  }
}

// The tip is at (x, y) and the bearing in radians, clockwise from up; the base lies one length
// behind and reaches a third of it to each side. At bearing 0 and length 9 its corners are 9 below
// the tip and 3 left and right. Only the brush is set here, so the edge takes the caller's pen.
void DrawSolidArrowHead(Dc* dc, int x, int y, double bearing, COLORREF colour, int length) {
  const int bx = x - static_cast<int>(length * std::sin(bearing));
  const int by = y + static_cast<int>(length * std::cos(bearing));
  const int gx = static_cast<int>(length * std::sin(bearing + M_PI / 2) / 3);
  const int gy = static_cast<int>(length * std::cos(bearing + M_PI / 2) / 3);
  StateGuard guard(dc);
  SelectBrush(dc, MakeBrush(colour, BRUSH_SOLID));
  dc->Polygon({{x, y}, {bx + gx, by + gy}, {bx - gx, by - gy}, {x, y}});
}

// Right and bottom are exclusive: {0, 0, 10, 5} is framed on columns 0 to 9 and rows 0 to 4. Draws
// with the current pen and leaves the current position moved.
void DrawFrameRect(Dc* dc, const Rect& rect) {
  dc->MoveTo(rect.left, rect.top);
  dc->LineTo(rect.right - 1, rect.top);
  dc->LineTo(rect.right - 1, rect.bottom - 1);
  dc->LineTo(rect.left, rect.bottom - 1);
  dc->LineTo(rect.left, rect.top);
}

// The code sets where the box lies from the point: 0, 256 and 768 to its left, 2, 258 and 770 to
// its right, the 256 group below and the 768 group above. The size is measured in the caller's
// font, which must be selected beforehand.
void DrawTextBox(Dc* dc, Point point, const std::string& text, TEXT_JUSTIFICATION code) {
  if (code == kNoText) return;
  const Platform::Size size = dc->TextExtent(text);
  const int w = size.cx, h = size.cy, x = point.x, y = point.y;
  Rect box;
  switch (code) {
    case 0: case 512: box = {x - w, y - h / 2, x, y + h / 2}; break;
    case 2: case 514: box = {x, y - h / 2, x + w, y + h / 2}; break;
    case 256: box = {x - w, y, x, y + h}; break;
    case 257: box = {x - w / 2, y, x + w / 2, y + h}; break;
    case 258: box = {x, y, x + w, y + h}; break;
    case 768: box = {x - w, y - h, x, y}; break;
    case 769: box = {x - w / 2, y - h, x + w / 2, y}; break;
    case 770: box = {x, y - h, x + w, y}; break;
    default: box = {x - w / 2, y - h / 2, x + w / 2, y + h / 2}; break;  // 1, 513
  }
  // Two pixels of margin on each side, the outer one for the frame. Text of 40 by 12 gets a 44 by
  // 16 frame, and the box then shrinks by one so that the 42 by 14 fill doesn't paint over it.
  box = {box.left - 2, box.top - 2, box.right + 2, box.bottom + 2};
  DrawFrameRect(dc, box);
  box = {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
  dc->FillRect(box, GetPaletteAdjustedColour(0xFFFFFF));
  StateGuard guard(dc);
  dc->SetBackMode(Platform::BackMode::Transparent);
  dc->DrawText(text, box, Platform::Dt::Center | Platform::Dt::VCenter | Platform::Dt::SingleLine);
}
