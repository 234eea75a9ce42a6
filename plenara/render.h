// The pixel-level drawing helpers of the grid view and its layers: point
// symbols, target shapes turned by a heading, outlines in metres, masked
// bitmap symbols, labels and texts, filled circles and polygons, an arrow
// head, a text box and the standard colour table. All take device pixels of
// the device context they draw into, pass every colour through the palette
// adjustment and leave the context's pen, brush, font, text colour,
// alignment and background mode as they found them. No state between calls.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <QImage>

#include "platform/dc.h"
#include "plenara/plenara_api.h"

using COLORREF = uint32_t;

// Brush codes of symbol and pen records: -2 hollow, -1 solid, 0 to 5 hatches.
enum BRUSH_CODES : int { BRUSH_HOLLOW = -2, BRUSH_SOLID = -1 };

// The brush a brush code stands for, in the palette-adjusted colour.
struct tagBrush {
  Platform::BrushStyle style = Platform::BrushStyle::Null;
  Platform::Hatch hatch = Platform::Hatch::Horizontal;
  COLORREF colour = 0;
};
PLENARA_API tagBrush MakeBrush(COLORREF colour, int brushCode);
// Makes the brush the context's current one.
PLENARA_API void SelectBrush(Platform::Dc* dc, const tagBrush& brush);

// One vertex of a target's or vessel's outline (24 bytes): pen 0 starts a
// new piece, any other value continues it; x to starboard, y ahead, metres.
struct tagOutlineVertex {
  int32_t pen;
  int32_t unused;
  double x;
  double y;
};
static_assert(sizeof(tagOutlineVertex) == 24);

// Text justification codes of the layer records (DrawJustifiedText,
// DrawTextBox); 0xFFFF draws nothing.
using TEXT_JUSTIFICATION = int;
inline constexpr TEXT_JUSTIFICATION kNoText = 0xFFFF;

// Half sizes of point symbols (size index 0-5), label heights in points
// (height index 0-4), target sizes (size index 0-3). An index outside its
// table takes the nearest end.
PLENARA_API int SymbolHalfSize(int sizeIndex);
PLENARA_API int LabelPoints(int heightIndex);
PLENARA_API int TargetSize(int sizeIndex);

// Point symbol 0-18 centred on (x, y); 1, or -10 when no pen could be made.
PLENARA_API int DrawSymbol(Platform::Dc* dc, int symbol, int x, int y, COLORREF colour, int sizeIndex);
// A label beside a symbol: position 0 none, 1 right, 2 left, 3 above,
// 4 below, 5 at the point itself. Line feeds split the text into lines.
PLENARA_API void DrawSymbolLabel(Platform::Dc* dc, int x, int y, const std::string& text, COLORREF colour,
                                 int position, int heightIndex, int weight, int symbolSizeIndex, double angle);
PLENARA_API void DrawLabelBelow(Platform::Dc* dc, int x, int y, const std::string& text, COLORREF colour,
                                int heightIndex, int weight, int symbolSizeIndex, double angle);
// A masked cell of a bitmap strip, scaled by code 0-4 (1/2, 3/4, 1, 5/4,
// 3/2), its hot spot on (x, y): the image row and the mask row are cells
// of the same column.
PLENARA_API void DrawBitmapSymbol(Platform::Dc* dc, int x, int y, int column, const QImage& bitmap, int scaleCode,
                                  int cellWidth, int cellHeight, int hotX, int hotY, int imageRow, int maskRow);
// Turns shape points (y ahead) by the heading (radians, clockwise from up)
// and places them about (x, y), in place.
PLENARA_API void RotateShapePoints(int x, int y, Platform::Point* points, int count, double heading);
// Target shape 1-6 about (x, y); 1, or -10 when no pen could be made.
PLENARA_API int DrawTargetShape(Platform::Dc* dc, int shape, int x, int y, double heading, int penStyle,
                                int penWidth, COLORREF colour, int brushCode, int sizeIndex);
PLENARA_API int DrawOutlineShape(Platform::Dc* dc, const tagOutlineVertex* outline, int count, int penStyle,
                                 int penWidth, COLORREF colour, int brushCode, double heading, int x, int y,
                                 double pixelsPerMetre);
PLENARA_API int DrawFilledCircle(Platform::Dc* dc, int x, int y, int radius, int penStyle, int penWidth,
                                 COLORREF colour, int brushCode);
PLENARA_API int DrawPolyShape(Platform::Dc* dc, const Platform::Point* points, int count, int penStyle,
                              int penWidth, COLORREF colour, int brushCode);
// Text placed by its justification code; height and width in tenths of a
// point, angle in degrees anticlockwise.
PLENARA_API void DrawJustifiedText(Platform::Dc* dc, int x, int y, TEXT_JUSTIFICATION justification,
                                   COLORREF colour, const std::string& text, int height, int width, double angle);
// A block of text lines placed as DXF drawings place them. Horizontal:
// 0 left, 1 centre, 2 right. Vertical: the line the anchor lies on.
enum class TextVAlign { Top, SmallCentre, Baseline, Bottom, CapitalCentre };
// Capital and small-letter heights, the descender and the baseline step
// from one line to the next, in the units of the line widths.
struct TextMeasures {
  double cap = 0, xHeight = 0, descender = 0, lineStep = 0;
};
// The left end of each line's baseline from the anchor, in the text's own
// frame (x along the text, y up): the first line's capitals hang from the
// top, the last line's descenders stand on the bottom, the middle is
// halfway between the first line's small letters (capitals) and the last
// baseline.
PLENARA_API std::vector<std::pair<double, double>> PlaceTextLines(const std::vector<double>& widths, int horizontal,
                                                                  TextVAlign vertical, const TextMeasures& m);
// A DXF text's alignment from the drawing reader's code, horizontal + 8 x
// vertical: a TEXT's codes 72 and 73, an MTEXT's column 0-2 and row 3 top,
// 2 middle, 1 bottom.
struct TextAlignment {
  int horizontal = 0;
  TextVAlign vertical = TextVAlign::Baseline;
};
PLENARA_API TextAlignment DxfTextAlignment(bool mtext, int justification);
// The font DXF texts are drawn in, chosen so that its capitals are the
// text's height: its pixel size, small-letter height and descender for
// capitals one unit high.
struct DxfTextFace {
  double sizePerCap = 1, xHeight = 0, descender = 0;
};
PLENARA_API const DxfTextFace& DxfFace();
// A line's advance in that font for capitals one unit high, measured free
// of any pixel grid (as the drawing's extents need it); with `ink`, from its
// start to the right edge of its last glyph's outline, the length a fitted
// line is stretched to span.
PLENARA_API double DxfLineWidth(const std::string& utf8, bool ink = false);
// The box the placed lines cover about their anchor, in the text's frame:
// from the left end of the leftmost line to the right end of the rightmost,
// from the last line's descenders to the first line's capitals. False when
// no line has anything to show.
struct TextBox {
  double left = 0, bottom = 0, right = 0, top = 0;
};
PLENARA_API bool PlacedTextBox(const std::vector<double>& widths, const std::vector<std::pair<double, double>>& placed,
                               const TextMeasures& m, TextBox& box);
// The lines drawn so about the anchor (x, y) in pixels, turned by the angle
// in degrees anticlockwise, placed for capitals `pixelHeight` high (a DXF
// text's height) in the DXF text font, baselines `lineStep` text heights
// apart. Stretched along the text by `stretch` (a TEXT's width factor), or,
// with `fitWidth` above 0, by what makes the first line that many pixels
// long to the right edge of its last glyph (aligned and fitted TEXT); the
// placement is stretched with the glyphs, about the anchor; stretched lines
// are read as UTF-8, as the drawing reader keeps them.
PLENARA_API void DrawTextLines(Platform::Dc* dc, double x, double y, const std::vector<std::string>& lines,
                               int horizontal, TextVAlign vertical, COLORREF colour, int pixelHeight, double angle,
                               double lineStep, double stretch = 1, double fitWidth = 0);
PLENARA_API void DrawSolidArrowHead(Platform::Dc* dc, int x, int y, double bearing, COLORREF colour, int length);
// A framed white box with the text centred in it, placed by the code; the
// selected pen, font and text colour draw it.
PLENARA_API void DrawTextBox(Platform::Dc* dc, Platform::Point point, const std::string& text,
                             TEXT_JUSTIFICATION code);
PLENARA_API void DrawFrameRect(Platform::Dc* dc, const Platform::Rect& rect);
// The font height (negative: character height in pixels) of a point size.
PLENARA_API int PointsToLogicalHeight(const Platform::Dc* dc, int points);

// The standard colour table (0-28; 28 the system's button face) and the
// table of seven greys; black outside the tables.
PLENARA_API COLORREF GetTableColour(int index);
PLENARA_API int GetTableColourIndex(COLORREF colour);
PLENARA_API COLORREF GetGreyColour(int index);
// The colour dimmed for the day, twilight or night palette.
PLENARA_API COLORREF GetPaletteAdjustedColour(COLORREF colour);

// While one lives (a paint), the palette mode and its dimming are read once
// and serve every colour on its thread; without one each colour reads them
// from the settings store, which costs a file look-up each time.
class PLENARA_API CPaletteSnapshot {
 public:
  CPaletteSnapshot();
  ~CPaletteSnapshot();
  CPaletteSnapshot(const CPaletteSnapshot&) = delete;
  CPaletteSnapshot& operator=(const CPaletteSnapshot&) = delete;
  COLORREF Adjust(COLORREF colour) const;

 private:
  double m_Factor;
  const CPaletteSnapshot* m_Outer;
};
