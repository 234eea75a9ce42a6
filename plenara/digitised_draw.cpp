// The grid view's digitised data layers: DXF drawings, digitised point files
// and terrain models, drawn in the background pass before the host's own
// drawing.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "outside/database/records.h"
#include "plenara/grid_view.h"
#include "plenara/render.h"

using DataBase::CDig;
using DataBase::CDtm;
using DataBase::CDxf;
using DataBase::CDxfEntity;
using DataBase::CDxfLayer;

namespace {

constexpr double kDegreesToRadians = 0.017453292519943;
constexpr int kFallbackPen = 7;

const CDxfLayer* LayerOf(const CDxf& dxf, const CDxfEntity& e) {
  if (e.layer < 0 || static_cast<size_t>(e.layer) >= dxf.m_layers.size()) return nullptr;
  return &dxf.m_layers[static_cast<size_t>(e.layer)];
}

void SelectPen(Platform::Dc* dc, const tagPen& pen) {
  dc->SetDrawStyle(static_cast<Platform::PenStyle>(std::clamp(pen.style, 0, 6)));
  dc->SetDrawWidth(std::max(1, static_cast<int>(pen.width)));
  dc->SetForeColour(pen.colour);
}

// The index of a value along one axis of a terrain model: -1 below the
// origin, -2 past the last cell, else the cell.
int DtmIndex(double value, double origin, double cell, int count) {
  if (!(value >= origin) || !(cell > 0)) return -1;
  const double f = std::floor((value - origin) / cell);
  if (f > count) return -2;
  return static_cast<int>(f);
}

constexpr double kMtextLineStep = 5.0 / 3;  // baselines a line and two thirds of the height apart

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string WithoutTrailingSpace(std::string line) {
  while (!line.empty() && IsSpace(line.back())) line.pop_back();
  return line;
}

// A text's lines as DXF viewers break them. A TEXT is one line. An MTEXT
// breaks at its line breaks and, with a wrap width, before a word that
// would reach past it (a word longer than the width stands alone); spaces
// that end a line go, as do those that begin any line but the first.
std::vector<std::string> LinesOf(const CDxfEntity& e) {
  if (e.name != "MTEXT") return {e.text};
  std::vector<std::string> lines;
  std::string current;
  // The line's width so far, piece by piece: a long paragraph costs its
  // length once, not once a word.
  double width = 0;
  const auto measure = [&](const std::string& piece) {
    return e.wrapWidth > 0 ? DxfLineWidth(piece) * e.height : 0.0;
  };
  for (size_t at = 0; at < e.text.size();) {
    // The next piece: a line break, a run of spaces or a word.
    const char first = e.text[at];
    size_t end = at + 1;
    if (first != '\n')
      while (end < e.text.size() && e.text[end] != '\n' && IsSpace(e.text[end]) == IsSpace(first)) ++end;
    const std::string piece = e.text.substr(at, end - at);
    at = end;
    const bool onFirstLine = lines.empty();
    if (first == '\n') {
      lines.push_back(WithoutTrailingSpace(std::move(current)));
      current.clear();
      width = 0;
    } else if (IsSpace(first)) {
      if (!current.empty() || onFirstLine) current += piece, width += measure(piece);
    } else if (const double w = measure(piece); !current.empty() && e.wrapWidth > 0 && width + w > e.wrapWidth) {
      lines.push_back(WithoutTrailingSpace(std::move(current)));
      current = piece;
      width = w;
    } else {
      current += piece;
      width += w;
    }
  }
  if (!WithoutTrailingSpace(current).empty()) lines.push_back(WithoutTrailingSpace(std::move(current)));
  return lines;
}

// Where a TEXT or MTEXT goes, as DXF viewers put it: the point its
// alignment anchors, its angle in degrees and its stretch along and across
// the text. An aligned or fitted TEXT lies between its insertion and
// alignment points, turned to run from the one to the other, its line
// stretched to span them (an aligned one across as well, keeping its
// proportions); another TEXT is stretched by its width factor. Left on the
// baseline stands on the insertion point, the other alignments on the
// alignment point; an MTEXT on its insertion point.
struct TextFrame {
  tagXY anchor;
  double angle = 0, along = 1, across = 1;
  double span = 0;  // the length the line is fitted to; 0 when not fitted
};

TextFrame FrameOf(const CDxfEntity& e, double firstLineWidth) {
  TextFrame f{{e.p[0].x, e.p[0].y}, e.rotation};
  if (e.name == "MTEXT") return f;
  const int horizontal = e.justification % 8, vertical = e.justification / 8;
  if (horizontal == 3 || horizontal == 5) {
    f.anchor = {(e.p[0].x + e.p[1].x) / 2, (e.p[0].y + e.p[1].y) / 2};
    const double dx = e.p[1].x - e.p[0].x, dy = e.p[1].y - e.p[0].y, span = std::hypot(dx, dy);
    // Two points as one leave the text as it is, centred on them.
    if (span > 1e-9 * (1 + std::fabs(e.p[0].x) + std::fabs(e.p[0].y)) && firstLineWidth > 0 && std::isfinite(span)) {
      f.angle = std::atan2(dy, dx) / kDegreesToRadians;
      f.span = span;
      f.along = span / firstLineWidth;
      if (horizontal == 3) f.across = f.along;
    }
    return f;
  }
  if (horizontal != 0 || vertical != 0) f.anchor = {e.p[1].x, e.p[1].y};
  // A width factor no text could be drawn with leaves the text unstretched.
  if (e.width > 0.01 && e.width <= 100) f.along = e.width;
  return f;
}

void DrawDxfText(const CGridView& view, Platform::Dc* dc, const CDxfEntity& e, COLORREF colour) {
  const double scale = view.GetScaleFactor();
  if (!(e.height > 0) || !(scale > 0)) return;
  const std::vector<std::string> lines = LinesOf(e);
  if (lines.empty()) return;
  const TextAlignment alignment = DxfTextAlignment(e.name == "MTEXT", e.justification);
  // Only a fitted line's own length is needed here: the others are
  // measured as they are drawn.
  const int horizontal = e.justification % 8;
  const bool fitted = e.name != "MTEXT" && (horizontal == 3 || horizontal == 5);
  const TextFrame f = FrameOf(e, fitted ? DxfLineWidth(lines[0], true) * e.height : 0);
  const double pixels = e.height * f.across * scale;
  if (!(pixels >= 1) || pixels > INT_MAX) return;
  double x = 0, y = 0;
  view.DGxy(f.anchor.x, f.anchor.y, x, y);
  // A turned view turns the text with its lines.
  const double turn = view.GetOrientationMode() != NORTH_UP ? view.GetOrientationAngle() : 0;
  DrawTextLines(dc, x, y, lines, alignment.horizontal, alignment.vertical, colour, static_cast<int>(pixels),
                f.angle + turn, kMtextLineStep * e.lineSpacing, f.along, f.span * scale);
}

// One entity with its pen selected, the context's state left to the caller.
void DrawFigure(const CGridView& view, Platform::Dc* dc, const CDxf& dxf, const CDxfEntity& e, const DxfPens& pens) {
  bool byLayer = false;
  const int pen = CGridView::EntityPen(dxf, e, &byLayer);
  const CDxfLayer* layer = LayerOf(dxf, e);
  const int c = std::abs(std::clamp(byLayer ? layer->colour : e.colour, -INT_MAX, INT_MAX));
  const COLORREF fill = byLayer ? dxf.m_colours[static_cast<size_t>(c % 256)] : dxf.m_colours[256 + c % 8];

  SelectPen(dc, pens[static_cast<size_t>(pen)]);
  auto joined = [&](size_t count, bool closed) {
    for (size_t i = 1; i < count; ++i)
      view.DrawLine(dc, e.vertices[i - 1].p.x, e.vertices[i - 1].p.y, e.vertices[i].p.x, e.vertices[i].p.y);
    if (closed && count > 1)
      view.DrawLine(dc, e.vertices[count - 1].p.x, e.vertices[count - 1].p.y, e.vertices[0].p.x, e.vertices[0].p.y);
  };
  switch (e.type) {
    case DataBase::kDxfLine:
      view.DrawLine(dc, e.p[0].x, e.p[0].y, e.p[1].x, e.p[1].y);
      break;
    case DataBase::kDxfCircle:
    case DataBase::kDxfArc:
      // An arc or circle an uneven scale made an ellipse: its points.
      if (!e.vertices.empty()) {
        joined(e.vertices.size(), false);
        break;
      }
      if (e.type == DataBase::kDxfCircle) {
        view.DrawCircle(dc, e.p[0].x, e.p[0].y, e.radius);
        break;
      }
      // The file's angles run anticlockwise from east, the view's clockwise
      // from north.
      view.DrawArc(dc, e.p[0].x, e.p[0].y, e.radius, (90 - e.startAngle) * kDegreesToRadians,
                   (90 - e.endAngle) * kDegreesToRadians, -1);
      break;
    case 16:  // 36 joined lines through 37 points
      joined(std::min<size_t>(e.vertices.size(), 37), false);
      break;
    case DataBase::kDxfPolyline:
    case DataBase::kDxfLwPolyline:
      joined(e.vertices.size(), (e.flags & 1) != 0);
      break;
    case DataBase::kDxfFace: {
      const tagXY corners[5] = {
          {e.p[0].x, e.p[0].y}, {e.p[1].x, e.p[1].y}, {e.p[2].x, e.p[2].y}, {e.p[3].x, e.p[3].y}, {e.p[0].x, e.p[0].y}};
      view.DrawPolygon(dc, corners, 5, {0, 1, fill, -1});
      break;
    }
    case DataBase::kDxfText:
      DrawDxfText(view, dc, e, fill);
      break;
    default:
      break;
  }
}

}  // namespace

int CGridView::EntityPen(const CDxf& dxf, const CDxfEntity& entity, bool* byLayer) {
  const CDxfLayer* layer = LayerOf(dxf, entity);
  const bool takesLayer = (entity.colour == 0 || entity.colour == 256) && layer;
  if (byLayer) *byLayer = takesLayer;
  const int colour = takesLayer ? layer->colour : entity.colour;
  if (colour < -256 || colour > 256) return kFallbackPen;
  const int pen = takesLayer ? std::abs(colour) + 8 : std::abs(colour);
  // A layer of colour 256 has no index colour of its own.
  return pen < static_cast<int>(DxfPens().size()) ? pen : kFallbackPen;
}

bool CGridView::DxfTextCorners(const CDxfEntity& e, std::array<tagXY, 4>& corners) {
  if (e.type != DataBase::kDxfText || !(e.height > 0) || !std::isfinite(e.height)) return false;
  const std::vector<std::string> lines = LinesOf(e);
  if (lines.empty()) return false;
  const double h = e.height;
  const DxfTextFace& face = DxfFace();
  const TextMeasures m{h, face.xHeight * h, face.descender * h, kMtextLineStep * e.lineSpacing * h};
  std::vector<double> widths;
  for (const std::string& line : lines) widths.push_back(DxfLineWidth(line) * h);
  const TextAlignment alignment = DxfTextAlignment(e.name == "MTEXT", e.justification);
  // A fitted line spans its two points to its last glyph's edge.
  const int horizontal = e.justification % 8;
  if (e.name != "MTEXT" && (horizontal == 3 || horizontal == 5)) widths[0] = DxfLineWidth(lines[0], true) * h;
  TextBox box;
  if (!PlacedTextBox(widths, PlaceTextLines(widths, alignment.horizontal, alignment.vertical, m), m, box)) return false;
  const TextFrame f = FrameOf(e, widths[0]);
  const double a = f.angle * kDegreesToRadians, c = std::cos(a), s = std::sin(a);
  const tagXY frame[4] = {{box.left, box.bottom}, {box.right, box.bottom}, {box.right, box.top}, {box.left, box.top}};
  for (size_t i = 0; i < 4; ++i) {
    const double u = frame[i].x * f.along, v = frame[i].y * f.across;
    corners[i] = {f.anchor.x + u * c - v * s, f.anchor.y + u * s + v * c};
    if (!std::isfinite(corners[i].x) || !std::isfinite(corners[i].y)) return false;
  }
  return true;
}

void CGridView::WidenExtentsByTexts(CDxf& dxf) {
  // All four at 0 is a drawing with no extents yet.
  bool any = dxf.m_minEasting != 0 || dxf.m_minNorthing != 0 || dxf.m_maxEasting != 0 || dxf.m_maxNorthing != 0;
  std::array<tagXY, 4> corners;
  for (const CDxfEntity& e : dxf.m_entities) {
    if (e.type != DataBase::kDxfText || !DxfTextCorners(e, corners)) continue;
    for (const tagXY& p : corners) {
      if (!any) {
        dxf.m_minEasting = dxf.m_maxEasting = p.x;
        dxf.m_minNorthing = dxf.m_maxNorthing = p.y;
        any = true;
      }
      dxf.m_minEasting = std::min(dxf.m_minEasting, p.x), dxf.m_maxEasting = std::max(dxf.m_maxEasting, p.x);
      dxf.m_minNorthing = std::min(dxf.m_minNorthing, p.y), dxf.m_maxNorthing = std::max(dxf.m_maxNorthing, p.y);
    }
  }
}

void CGridView::DrawDxf(Platform::Dc* dc, const CDxf* dxf) const {
  if (!dc || !dxf) return;
  DxfPens pens;
  for (size_t i = 0; i < pens.size(); ++i) {
    const uint32_t colour = i < 8 ? dxf->m_colours[256 + i] : dxf->m_colours[i - 8];
    pens[i] = {0, dxf->m_penWidth, GetPaletteAdjustedColour(colour), -1};
  }
  // A block's entities are its placements: the reader puts them, in world
  // co-ordinates, right after the INSERT that places them, so a hidden
  // block hides them there.
  dc->Save();
  // The reader keeps a drawing's texts in UTF-8, whatever its code page.
  dc->SetTextEncoding(Platform::Dc::TextEncoding::Utf8);
  int blockStatus = 1;
  for (const CDxfEntity& e : dxf->m_entities) {
    if (e.type == DataBase::kDxfInsert && !e.expanded) {
      const DataBase::CDxfBlock* block = dxf->FindBlock(e.block);
      blockStatus = block ? block->status : 1;
      continue;
    }
    if (!e.expanded) blockStatus = 1;
    if (blockStatus != 1) continue;
    const CDxfLayer* layer = LayerOf(*dxf, e);
    if (layer && layer->status != 1) continue;
    DrawFigure(*this, dc, *dxf, e, pens);
  }
  dc->Restore(-1);
}

void CGridView::DrawEntity(Platform::Dc* dc, const CDxf* dxf, const CDxfEntity* entity, const DxfPens& pens) const {
  if (!dc || !dxf || !entity) return;
  dc->Save();
  dc->SetTextEncoding(Platform::Dc::TextEncoding::Utf8);
  DrawFigure(*this, dc, *dxf, *entity, pens);
  dc->Restore(-1);
}

void CGridView::DrawDig(Platform::Dc* dc, const CDig* dig) const {
  if (!dc || !dig) return;
  dc->Save();
  bool started = false;
  int inUse = INT_MIN;  // no pen yet
  double e = 0, n = 0;
  for (const DataBase::DigPoint& p : dig->m_points) {
    if (p.pen >= 0 && started) {
      if (p.pen != inUse) {
        inUse = p.pen;
        const tagPen pen = p.pen > 15 ? tagPen{0, 1, 0xFFFFFF, -1}
                                      : tagPen{0, 1, GetPaletteAdjustedColour(dig->m_colours[static_cast<size_t>(p.pen)]), -1};
        SelectPen(dc, pen);
      }
      DrawLine(dc, e, n, p.easting, p.northing);
    }
    e = p.easting;
    n = p.northing;
    started = true;
  }
  dc->Restore(-1);
}

int CGridView::DtmColumn(CDtm& dtm, double easting) {
  dtm.m_lastColumn = DtmIndex(easting, dtm.m_originEasting, dtm.m_cell, dtm.m_columns);
  return dtm.m_lastColumn;
}

int CGridView::DtmRow(CDtm& dtm, double northing) {
  dtm.m_lastRow = DtmIndex(northing, dtm.m_originNorthing, dtm.m_cell, dtm.m_rows);
  return dtm.m_lastRow;
}

tagXY CGridView::DtmPoint(const CDtm& dtm, int column, int row) {
  return {dtm.m_originEasting + column * dtm.m_cell, dtm.m_originNorthing + row * dtm.m_cell};
}

bool CGridView::DtmHeight(const CDtm& dtm, int column, int row, double& height) {
  if (column < 0 || row < 0 || column >= dtm.m_columns || row >= dtm.m_rows) return false;
  const size_t i = static_cast<size_t>(column) + static_cast<size_t>(row) * static_cast<size_t>(dtm.m_columns);
  if (i >= dtm.m_heights.size() || dtm.m_heights[i] == CDtm::kNoHeight) return false;
  height = dtm.m_heights[i] * 0.01;
  return true;
}

COLORREF CGridView::DtmColour(const CDtm& dtm, double height) {
  if (!(dtm.m_bandHeight > 0) || dtm.m_bandColours.empty()) return 0;
  const double band = std::floor((height - dtm.m_bandStart) / dtm.m_bandHeight);
  if (!(band >= 0) || band >= static_cast<double>(dtm.m_bandColours.size())) return 0;
  return dtm.m_bandColours[static_cast<size_t>(band)];
}

void CGridView::DrawDtm(Platform::Dc* dc, CDtm* dtm) const {
  if (!dc || !dtm || dtm->m_heights.empty() || !(dtm->m_cell > 0) || !(m_ScaleFactor > 0)) return;
  const double cell = dtm->m_cell;
  const tagDRect& x = m_Extents;
  int c0 = DtmColumn(*dtm, x.left - cell);
  if (c0 == -2) return;
  c0 = std::max(c0, 0);
  int r0 = DtmRow(*dtm, x.bottom - cell);
  if (r0 == -2) return;
  r0 = std::max(r0, 0);
  int c1 = DtmColumn(*dtm, x.right + cell);
  if (c1 == -1) return;
  // Past the last column or row reaches it: the loops stop below c1 and r1.
  if (c1 == -2) c1 = dtm->m_columns;
  int r1 = DtmRow(*dtm, x.top + cell);
  if (r1 == -2) r1 = dtm->m_rows;

  const double p = cell * m_ScaleFactor;
  int half = 0, step = 1;
  if (p > 0.5) {
    half = static_cast<int>(std::ceil(p / 2));
    step = p > 1 ? 1 : 2;
  } else {
    step = static_cast<int>(std::min(std::floor(1 / p), static_cast<double>(INT_MAX / 2)));
  }
  if (dtm->m_display != 1) return;

  const Platform::Rect& rect = m_DrawingRect;
  for (int64_t column = c0; column < c1; column += step) {
    for (int64_t row = r0; row < r1; row += step) {
      double height = 0;
      const int c = static_cast<int>(column), r = static_cast<int>(row);
      if (!DtmHeight(*dtm, c, r, height)) continue;
      const tagXY g = DtmPoint(*dtm, c, r);
      long px = 0, py = 0;
      Gxy(g.x, g.y, px, py);
      const COLORREF colour = DtmColour(*dtm, height);
      if (half == 0) {
        if (px >= rect.left && px < rect.right && py >= rect.top && py < rect.bottom)
          dc->SetPixel(static_cast<int>(px), static_cast<int>(py), colour);
        continue;
      }
      const Platform::Rect square{static_cast<int>(std::max<long>(px - half, rect.left)),
                                  static_cast<int>(std::max<long>(py - half, rect.top)),
                                  static_cast<int>(std::min<long>(px + half, rect.right)),
                                  static_cast<int>(std::min<long>(py + half, rect.bottom))};
      if (square.left < square.right && square.top < square.bottom) dc->FillRect(square, colour);
    }
  }
}

void CGridView::DrawDigitized(Platform::Dc* dc) {
  if (m_Digitized) {
    for (size_t i = 0; i < m_Digitized->Count(); ++i) {
      DataBase::CDigitisedRecord* record = m_Digitized->Item(i);
      if (!record) continue;
      switch (record->Type()) {
        case DataBase::kDxfRecord: DrawDxf(dc, static_cast<const CDxf*>(record)); break;
        case DataBase::kDigRecord: DrawDig(dc, static_cast<const CDig*>(record)); break;
        case DataBase::kDtmRecord: DrawDtm(dc, static_cast<CDtm*>(record)); break;
        default: break;
      }
    }
  }
  if (m_Dtm) DrawDtm(dc, m_Dtm);
}
