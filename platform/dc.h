// The device context the drawing code expects: a QPainter on a window's back
// buffer (QImage), a pixmap or a printer, with the drawing state the old code
// keeps between calls (pen, brush with hatches, draw mode, text colours and
// background, font, current position) and the raster operations of BitBlt.
//
// Coordinates are device pixels. Colours are ColourRef values 0x00BBGGRR;
// a palette index (PaletteIndex(i)) resolves through the selected palette.
// Texts are the core's Windows-1252 strings.
//
// Raster drawing modes and raster operations are exact on raster devices
// (QImage and raster pixmaps, through Qt's RasterOp composition modes). A
// printer cannot read back what is on the page, so there the draw modes draw
// as copy, and BitBlt approximates the masked-picture operations: SRCAND
// leaves the white source pixels out, SRCPAINT and SRCINVERT leave the black
// ones out, which is what masked icons on white paper need.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <string>
#include <vector>

class QFont;
class QImage;
class QPaintDevice;
class QPainter;
class QPen;
class QString;
class QPixmap;
class QPoint;
class QRect;

namespace Platform {

// Colours as the drawing code holds them: 0x00BBGGRR.
using ColourRef = uint32_t;
constexpr ColourRef Rgb(int r, int g, int b) {
  return static_cast<ColourRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(ColourRef c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(ColourRef c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(ColourRef c) { return static_cast<int>((c >> 16) & 0xFF); }
// A colour that names entry i of the selected palette.
constexpr ColourRef PaletteIndex(int i) { return 0x01000000u | static_cast<ColourRef>(i & 0xFFFF); }
constexpr ColourRef InvalidColour = 0xFFFFFFFFu;  // GetPixel outside the image or on a printer
// 0xAARRGGBB (QRgb, opaque) from a ColourRef and back.
uint32_t ToQRgb(ColourRef c);
ColourRef FromQRgb(uint32_t rgb);

// A palette is a colour table: entry i is the colour of index i.
using Palette = std::vector<ColourRef>;
// An 8-bit indexed image whose colour table is the palette (pixels 0).
QImage MakeIndexedImage(int width, int height, const Palette& palette);

// Pen styles, numbered as the forms runtime's DrawStyle and the PS_ styles.
enum class PenStyle : int { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Null = 5, InsideFrame = 6 };
// Brush kinds (BS_ numbering) and the six hatches (HS_ numbering).
enum class BrushStyle : int { Solid = 0, Null = 1, Hatched = 2 };
enum class Hatch : int { Horizontal = 0, Vertical = 1, FDiagonal = 2, BDiagonal = 3, Cross = 4, DiagCross = 5 };
// Line drawing modes (R2_ numbering, the same as the forms runtime's DrawMode).
enum class DrawMode : int { Black = 1, Not = 6, Xor = 7, Mask = 9, NotXor = 10, Nop = 11, Copy = 13, Merge = 15, White = 16 };
// Text background (SetBkMode numbering, the same as FontTransparent false/true).
enum class BackMode : int { Transparent = 1, Opaque = 2 };
// Raster operations of BitBlt and StretchBlt.
enum RasterOp : uint32_t {
  SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6, SRCINVERT = 0x00660046,
  NOTSRCCOPY = 0x00330008
};
// Text alignment flags of TextOut (TA_ numbering).
namespace Ta {
enum : int { Left = 0, Right = 2, Center = 6, Top = 0, Bottom = 8, Baseline = 24, UpdateCp = 1 };
}
// DrawText flags (DT_ numbering).
namespace Dt {
enum : int {
  Top = 0, Left = 0, Center = 1, Right = 2, VCenter = 4, Bottom = 8, WordBreak = 0x10,
  SingleLine = 0x20, NoClip = 0x100, CalcRect = 0x400
};
}
// Polygon fill modes (ALTERNATE, WINDING).
enum class FillMode : int { Alternate = 1, Winding = 2 };

// The forms runtime's FillStyle (0 solid, 1 transparent, 2..7 hatches) as a brush kind and hatch.
void BrushFromFillStyle(int fillStyle, BrushStyle& style, Hatch& hatch);

struct Point { int x = 0; int y = 0; };
struct Size { int cx = 0; int cy = 0; };
// A rectangle as left, top, right, bottom; right and bottom are outside it.
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

// A font as the drawing code asks for one. height < 0: character height in
// pixels; height > 0: cell height (character height plus internal leading).
struct FontChoice {
  std::string face = "Arial";
  int height = -13;
  int weight = 400;  // 700 bold
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  int escapement = 0;  // tenths of a degree, anticlockwise
  bool operator==(const FontChoice&) const = default;
};

class Dc {
 public:
  // Draws on an image (the back buffer). The image must outlive the Dc.
  explicit Dc(QImage* image);
  explicit Dc(QPixmap* pixmap);
  // Draws on any paint device; when `activePainter` is given (already begun
  // on `device`), it is used and left active, else the Dc opens its own.
  explicit Dc(QPaintDevice* device, QPainter* activePainter = nullptr);
  ~Dc();
  Dc(const Dc&) = delete;
  Dc& operator=(const Dc&) = delete;

  // False when no painter could be opened (a null device, an empty image).
  bool IsValid() const;
  QPaintDevice* Device() const { return m_device; }
  QPainter* Painter() const { return m_painter; }
  QImage* Image() const { return m_image; }  // null unless drawing on a QImage
  bool IsRaster() const;                       // raster ops and GetPixel are exact
  int Width() const;                           // device pixels
  int Height() const;
  int DpiX() const;
  int DpiY() const;

  // Takes over another Dc's pen, brush, modes, palette, text settings and
  // current position (not its clip or saved states).
  void CopyStateFrom(const Dc& other);

  // State save and restore (SaveDC/RestoreDC); Restore(-1) restores the last.
  int Save();
  bool Restore(int level);

  // Pen.
  void SetForeColour(ColourRef colour);
  ColourRef ForeColour() const { return m_penColour; }
  void SetDrawWidth(int width);
  int DrawWidth() const { return m_penWidth; }
  void SetDrawStyle(PenStyle style);
  PenStyle DrawStyle() const { return m_penStyle; }
  void SetDrawMode(DrawMode mode);
  DrawMode GetDrawMode() const { return m_drawMode; }
  // Brush.
  void SetFillColour(ColourRef colour);
  ColourRef FillColour() const { return m_brushColour; }
  void SetFillStyle(BrushStyle style, Hatch hatch = Hatch::Horizontal);
  BrushStyle FillStyle() const { return m_brushStyle; }
  Hatch FillHatch() const { return m_hatch; }
  void SetPolyFillMode(FillMode mode) { m_fillMode = mode; }
  // Palette used by PaletteIndex colours (and kept for the caller's images).
  void SelectPalette(const Palette& palette);
  const Palette& GetPalette() const { return m_palette; }
  // Text.
  void SetTextColour(ColourRef colour) { m_textColour = colour; }
  ColourRef TextColour() const { return m_textColour; }
  void SetBackColour(ColourRef colour) { m_backColour = colour; }
  ColourRef BackColour() const { return m_backColour; }
  void SetBackMode(BackMode mode) { m_backMode = mode; }
  BackMode GetBackMode() const { return m_backMode; }
  void SetTextAlign(int flags) { m_textAlign = flags; }
  int TextAlign() const { return m_textAlign; }
  void SetFont(const FontChoice& font);
  const FontChoice& Font() const { return m_font; }
  // Clipping, in device pixels; IntersectClip narrows the current clip and
  // returns the kind of region left (RegionKind numbering).
  enum RegionKind : int { RegionError = 0, NullRegion = 1, SimpleRegion = 2, ComplexRegion = 3 };
  int IntersectClip(const Rect& rect);
  void ClearClip();

  // Drawing with the pen (and, for closed figures, the brush).
  void MoveTo(int x, int y);
  Point CurrentPosition() const { return m_current; }
  // Line from the current position to (x, y), which becomes the current
  // position; the end point itself is not drawn.
  void LineTo(int x, int y);
  void Polyline(const std::vector<Point>& points);
  void Polygon(const std::vector<Point>& points);
  // Figures in their bounding rectangle (right and bottom outside).
  void Rectangle(const Rect& rect);
  void Ellipse(const Rect& rect);
  void FillRect(const Rect& rect, ColourRef colour);
  // Pixels; GetPixel returns InvalidColour outside a raster device.
  void SetPixel(int x, int y, ColourRef colour);
  ColourRef GetPixel(int x, int y) const;
  // Many lines with their end pixels, each drawn as SetForeColour(colour),
  // MoveTo(x1, y1), LineTo(x2, y2), SetPixel(x2, y2, colour) draw it (or,
  // for a step that is no line, as SetPixel(x2, y2, colour) alone), with
  // the checks of writing straight into the image made once for them all.
  struct LineStep {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ColourRef colour = 0;
    bool line = true;
  };
  void LineSteps(const std::vector<LineStep>& steps);

  // How the text functions read their bytes: Windows-1252 (the default,
  // which the suite's own texts and files use) or UTF-8 (texts read from a
  // drawing in any code page). Kept by SaveDc.
  enum class TextEncoding { Cp1252, Utf8 };
  void SetTextEncoding(TextEncoding encoding) { m_textEncoding = encoding; }
  TextEncoding GetTextEncoding() const { return m_textEncoding; }

  // Text at (x, y) per the text alignment; advances the current position
  // when Ta::UpdateCp is set.
  void TextOut(int x, int y, const std::string& text);
  // Texts that come back on every redraw (a traffic picture's names) may be
  // kept as images of their ink and blended in one step: much faster than
  // their glyphs one by one, and within one level of each colour channel of
  // them. Off by default; used only for transparent, unturned text on a
  // raster image.
  void SetKeepTextImages(bool keep) { m_keepTextImages = keep; }
  // Width and height of the text in the current font (lines are not split).
  Size TextExtent(const std::string& text) const;
  // Text in a rectangle with Dt flags; with Dt::CalcRect it only measures,
  // widening/heightening `rect` to the text. Returns the text height.
  int DrawText(const std::string& text, Rect& rect, int flags);
  int TextAscent() const;

  // Block transfers from an image (or from another Dc on an image).
  void BitBlt(int x, int y, int width, int height, const QImage& source, int sx, int sy,
              RasterOp op);
  void BitBlt(int x, int y, int width, int height, const Dc& source, int sx, int sy, RasterOp op);
  void StretchBlt(const Rect& dest, const QImage& source, const Rect& src, RasterOp op);
  // While held, the caller promises that the painter's transform, clip,
  // opacity and render hints change only through this Dc (as a long run of
  // small drawings on one picture does): the Dc then looks once, not at
  // every line and picture, at whether it may write the pixels itself.
  void HoldPainterState(bool hold);
  // False when nothing drawn inside the rectangle (device pixels, before
  // the painter's transform) can show on the device: the painter maps it
  // unchanged and it misses the device. A drawing of many small figures
  // leaves out those that lie wholly outside the picture this way.
  bool MayShow(const Rect& rect) const;
  // True when every pixel of the image may be written straight into it: the
  // painter's own untransformed raster image, unclipped and not shared, so
  // that a picture kept from an earlier drawing may be put back whole.
  bool WholeImageWritable() const;

  // A picture drawn through its mask, both in `source`: the three transfers
  // SRCINVERT, SRCAND, SRCINVERT in one pass where the image allows it, with
  // the same pixels (the picture where the mask is black, the image where
  // it is white).
  void MaskedBlt(int x, int y, int width, int height, const QImage& source, int sx, int sy, int maskX,
                 int maskY);

  // A font built for a device, kept with its measured texts (dc.cpp).
  struct FontEntry;

 private:
  struct SavedState;
  void Begin();
  void ApplyPen();
  void ApplyBrush();
  void ApplyMode();
  void ApplyFont();
  // The current font on this device: kept between calls (and between Dcs)
  // on the application's thread, else built into `local`.
  FontEntry& CurrentFont(std::unique_ptr<FontEntry>& local) const;
  uint32_t Resolve(ColourRef colour) const;
  void Blit(const Rect& dest, const QImage& source, const Rect& src, RasterOp op);
  // Transfers and fills written straight into the image's pixels where
  // that gives exactly what the painter gives; false when the painter must
  // do it. DirectArea is the part of `wanted` they may write, if any.
  std::optional<QRect> DirectArea(const QRect& wanted) const;
  bool DirectBlit(const Rect& dest, const QImage& source, const Rect& src, RasterOp op);
  // A one-pixel solid line in the copy mode written the same way; false when
  // the painter must draw it.
  bool DirectLine(int x1, int y1, int x2, int y2);
  // The part of the image such a line may write, when it may be written
  // straight; DirectLine and LineSteps ask the same.
  std::optional<QRect> DirectLineArea() const;
  // What DirectArea and DirectLine learn from the painter, kept while the
  // painter's state is held.
  struct HeldState {
    bool known = false;
    bool writable = false;  // and the part of the image it may write
    Rect area;
    bool plain = false;     // opacity 1, no antialiasing
  };
  const HeldState& PainterState() const;
  // DirectLine's writer: the line's pixels in `pixel`, those within `clip`.
  void WriteLine(int x1, int y1, int x2, int y2, uint32_t pixel, const QRect& clip);

  QPaintDevice* m_device = nullptr;
  QImage* m_image = nullptr;
  QPainter* m_painter = nullptr;
  std::unique_ptr<QPainter> m_ownPainter;

  ColourRef m_penColour = 0;
  int m_penWidth = 1;
  PenStyle m_penStyle = PenStyle::Solid;
  DrawMode m_drawMode = DrawMode::Copy;
  ColourRef m_brushColour = Rgb(255, 255, 255);
  BrushStyle m_brushStyle = BrushStyle::Solid;
  Hatch m_hatch = Hatch::Horizontal;
  FillMode m_fillMode = FillMode::Alternate;
  Palette m_palette;
  ColourRef m_textColour = 0;
  ColourRef m_backColour = Rgb(255, 255, 255);
  BackMode m_backMode = BackMode::Opaque;
  bool m_keepTextImages = false;
  int m_textAlign = 0;
  FontChoice m_font;
  Point m_current;
  TextEncoding m_textEncoding = TextEncoding::Cp1252;
  QString Decode(std::string_view text) const;
  std::string KeyOf(const std::string& text) const;
  std::vector<SavedState> m_saved;
  // The painter's pen as ApplyPen last built it, and what it was built from.
  struct PenKey {
    uint32_t rgb = 0;
    int width = 0;
    PenStyle style = PenStyle::Solid;
  } m_penKey;
  std::unique_ptr<QPen> m_pen;
  bool m_hold = false;
  mutable HeldState m_held;
};

}  // namespace Platform
