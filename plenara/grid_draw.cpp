// The grid view's drawing cycle: the cached background (slow layers and the
// grid), the live layers over it, and the view's own drawing primitives.
#include <QSysInfo>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "plenara/grid_frame.h"
#include "plenara/grid_view.h"

namespace {

// Text longer than 63 characters is cut, since snprintf writes no more than the buffer holds. The
// format must take exactly one double.
std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

void CGridView::paintEvent(QPaintEvent* /*event*/) {
  Platform::Dc dc(static_cast<QWidget*>(this));
  if (dc.IsValid()) OnDraw(&dc);
}

// The lock can end before the hand-over because Compose leaves the finished frame in m_Working,
// and HandOver only copies that image to the window.
void CGridView::OnDraw(Platform::Dc* dc) {
  const Platform::Rect client{0, 0, width(), height()};
  {
    // A view without a host mutex paints without locking; the lock covers
    // the composing only, not the hand-over to the window.
    std::unique_lock<std::mutex> lock;
    if (m_Mutex) lock = std::unique_lock<std::mutex>(*m_Mutex);
    Compose(dc, client);
  }
  HandOver(dc);
}

// Composes for the rectangle given instead of the widget's own size. It takes no lock, so a caller
// that needs the host mutex must hold it already.
void CGridView::Draw(Platform::Dc* dc, const Platform::Rect& client) {
  Compose(dc, client);
  HandOver(dc);
}

// Copies only the drawing rectangle, at the same co-ordinates in image and window, then drops the
// frame. A null m_Working means Compose stopped early, and the window is left untouched.
void CGridView::HandOver(Platform::Dc* dc) {
  if (m_Working.isNull()) return;
  const Platform::Rect& r = m_DrawingRect;
  dc->BitBlt(r.left, r.top, r.Width(), r.Height(), m_Working, r.left, r.top, Platform::SRCCOPY);
  m_Working = QImage();
}

void CGridView::Compose(Platform::Dc* dc, const Platform::Rect& client) {
  // Dropped first, so that each early return below leaves no frame and HandOver cannot show an old
  // one.
  m_Working = QImage();
  // The corners are turned into grid co-ordinates with the view as it stands before the zoom. They
  // may have been dragged in any direction, hence the minimum and maximum of each axis.
  if (m_ZoomBoxPending) {
    m_ZoomBoxPending = false;
    double e1 = 0, n1 = 0, e2 = 0, n2 = 0;
    GetEngAndNngFromXY(m_ZoomCorner1, e1, n1);
    GetEngAndNngFromXY(m_ZoomCorner2, e2, n2);
    ZoomExtents(std::min(e1, e2), std::min(n1, n2), std::max(e1, e2), std::max(n1, n2));
  }
  // No frame is composed while the box is being dragged, so the window keeps its present content.
  // A pending box has already been applied by then.
  if (m_ZoomBoxDragging) return;
  // From here on every way out has to clear this flag again.
  m_DrawingInProgress = true;
  const CPaletteSnapshot palette;

  // Only the right and bottom panels shorten the image. Its origin stays at the window's origin,
  // so pixel positions are the same in both: a client 800 wide with a right panel of 100 gives an
  // image 700 wide.
  const int imageWidth = client.right - m_PanelRight, imageHeight = client.bottom - m_PanelBottom;
  if (imageWidth <= 0 || imageHeight <= 0) {
    m_DrawingInProgress = false;
    return;
  }
  // UpdateNavGraphics stands first in the condition so that it runs for every frame, even when the
  // size alone would force a rebuild. Otherwise the cached background is reused.
  if (UpdateNavGraphics(dc, client, m_PanelLeft, m_PanelRight, m_PanelTop, m_PanelBottom) == 1 ||
      m_Background.width() != imageWidth || m_Background.height() != imageHeight) {
    m_Background = QImage(imageWidth, imageHeight, QImage::Format_RGB32);
    m_Background.fill(Qt::black);
    Platform::Dc back(&m_Background);
    ClearNavGraphics(&back);
    // Digitised files and the terrain model come first, then the host's own
    // drawing, the static overlays (unless they are being edited) and the grid.
    if (m_ScaleFactor > 0) {
      // DrawGrid refreshes the extents too, but only after the digitised layers, which would
      // otherwise be drawn with the extents of the previous build.
      UpdateExtents();
      DrawDigitized(&back);
    }
    // Under OnDraw with a host mutex this callback, like the live one below, runs with the mutex
    // held. It must not lock it again, as std::mutex is not recursive.
    if (m_CustomDraw) m_CustomDraw(&back, this, m_CustomDrawUser);
    // A background built in edit mode lacks these overlays, so a change of m_EditMode needs a
    // rebuild; without one they would be missing or drawn twice.
    if (!m_EditMode) DrawStaticOverlays(&back);
    DrawGrid(&back);
    m_Redraw = 0;
    ++m_BackgroundBuilds;
  }
  // A deep copy, so that the live layers never mark the cached background and the next frame can
  // start from it again.
  m_Working = m_Background.copy();
  Platform::Dc work(&m_Working);
  // The live layers: in edit mode the static overlays, then the sonar, the
  // host's live drawing, the vessel and the traffic, the devices, and last
  // the measuring line.
  if (m_EditMode) DrawStaticOverlays(&work);
  // The scan is placed at the computed position of the first sonar offset; a vessel without one
  // shows no scan.
  if (m_SeaNet && m_Vessel) {
    const COffsetArray* sonars = m_Vessel->GetOffsets(OFFSET_SONAR);
    if (const COffset* head = sonars->GetAt(0))
      DrawSectorScan(&work, m_SeaNet, head->m_ComputedEasting, head->m_ComputedNorthing,
                     m_Vessel->m_Heading.Heading());
  }
  if (m_LiveDraw) m_LiveDraw(&work, this, m_LiveDrawUser);
  DrawTrail(&work, m_Trail);
  DrawLog(&work, m_VesselLog);
  DrawVessel(&work, m_Vessel);
  DrawTrackingPoints(&work, m_TrackingPoints);
  DrawTug(&work, m_Tugs);
  DrawAIS(&work, m_Ais);
  DrawARPA(&work, m_Arpa);
  // With the laser mode on, the lasers are drawn here on each frame; with it off they belong to
  // DrawStaticOverlays. The two conditions must stay opposite.
  if (m_LaserMode) {
    DrawLaser(&work, m_Laser1, m_LaserMode);
    DrawLaser(&work, m_Laser2, m_LaserMode);
  }
  DrawUsbl(&work, m_Usbl);
  DrawEBL(&work, m_Dividers);
  Platform::Rect line;
  // The line is drawn between its clipped ends, but the symbols below go to the measured ends
  // themselves, each tested on its own, so a line leaving the view gets no symbol where it is cut.
  if (m_Measuring && ClipLine(m_MeasureE1, m_MeasureN1, m_MeasureE2, m_MeasureN2, &line)) {
    work.Save();
    work.SetDrawStyle(Platform::PenStyle::Solid);
    work.SetDrawWidth(1);
    work.SetForeColour(GetPaletteAdjustedColour(m_TickColour));
    work.MoveTo(line.left, line.top);
    work.LineTo(line.right, line.bottom);
    work.Restore(-1);
    long x = 0, y = 0;
    if (!ClipGxy(m_MeasureE1, m_MeasureN1, &x, &y))
      DrawSymbol(&work, 7, static_cast<int>(x), static_cast<int>(y), m_TickColour, 1);
    if (!ClipGxy(m_MeasureE2, m_MeasureN2, &x, &y))
      DrawSymbol(&work, 7, static_cast<int>(x), static_cast<int>(y), m_TickColour, 1);
  }
  m_DrawingInProgress = false;
}

// Draws into whichever image Compose passes: the cached background normally, the working copy in
// edit mode. Later items cover earlier ones.
void CGridView::DrawStaticOverlays(Platform::Dc* dc) const {
  DrawTrafficLight(dc, m_TrafficLight);
  DrawBoundary(dc, m_Boundaries);
  DrawRoutes(dc, m_Routes);
  DrawWaypoints(dc, m_Waypoints);
  if (!m_LaserMode) {
    DrawLaser(dc, m_Laser1, m_LaserMode);
    DrawLaser(dc, m_Laser2, m_LaserMode);
  }
  DrawIntendedLocation(dc, m_IntendedLocation);
}

// Only stores the line, in grid co-ordinates; it appears with the next composed frame. Being a
// live layer it needs no new background.
void CGridView::SetMeasuringLine(bool on, double e1, double n1, double e2, double n2) {
  m_Measuring = on;
  m_MeasureE1 = e1;
  m_MeasureN1 = n1;
  m_MeasureE2 = e2;
  m_MeasureN2 = n2;
}

// The corners stay in pixels until the next Compose converts them. A second call before that
// replaces the first box.
void CGridView::SetPendingZoomBox(Platform::Point corner1, Platform::Point corner2) {
  m_ZoomCorner1 = corner1;
  m_ZoomCorner2 = corner2;
  m_ZoomBoxPending = true;
}

// Does nothing without a parent or a name. Both texts go into one arg call, so a place marker that
// happened to occur in the host name would not be replaced by the drawing name.
void CGridView::ShowDrawingName(const std::string& name) {
  QWidget* parent = parentWidget();
  if (!parent || name.empty()) return;
  // The whole host name, however long.
  parent->setWindowTitle(QStringLiteral("%1 - [%2]").arg(QSysInfo::machineHostName(), QString::fromStdString(name)));
}

// Fills m_Font only; the caller must still select it into its Dc. The size is scaled by the height
// of the drawing rectangle: size 9 becomes 4.5 points below 400 pixels, 9 points up to 1536 and 45
// points above.
void CGridView::SetFont(int size, double angle) {
  const int h = m_DrawingRect.Height();
  const int factor = h < 400 ? 5 : (h <= 1536 ? 10 : 50);
  const int tenths = size * factor;
  m_Font.face = "Verdana";
  m_Font.weight = size < 12 ? 400 : 900;
  // Points to pixels at 96 per inch: 90 tenths give 9 * 96 / 72 = 12, stored as -12. The lower
  // bound of 1 keeps a tiny size from becoming height 0.
  m_Font.height = -std::max(1, static_cast<int>(std::lround(tenths / 10.0 * 96 / 72)));
  // The angle comes in degrees and is stored in tenths: 90 becomes 900.
  m_Font.escapement = static_cast<int>(angle * 10);
}

void CGridView::ClipClientRect(Platform::Dc* dc) const { dc->IntersectClip(m_DrawingRect); }

// Takes the smallest upright grid rectangle around the view. All four corners are needed because
// in a rotated view any of them may hold an extreme.
void CGridView::UpdateExtents() {
  const Platform::Rect& r = m_DrawingRect;
  const Platform::Point corners[4] = {
      {r.left + 1, r.top + 1}, {r.left + 1, r.bottom - 1}, {r.right - 1, r.top + 1}, {r.right - 1, r.bottom - 1}};
  // Starts inside out, so the first corner replaces all four values.
  tagDRect extents{1e300, 1e300, -1e300, -1e300};
  for (const Platform::Point& p : corners) {
    double e = 0, n = 0;
    GetEngAndNngFromXY(p, e, n);
    extents = {std::min(extents.left, e), std::min(extents.bottom, n), std::max(extents.right, e),
               std::max(extents.top, n)};
  }
  m_Extents = extents;
}

void CGridView::DrawGrid(Platform::Dc* dc) {
  // Written as a negated comparison so that a NaN scale is refused too.
  if (!(m_ScaleFactor > 0) || m_DrawingRect.Width() <= 0 || m_DrawingRect.Height() <= 0) return;
  const Platform::Rect& r = m_DrawingRect;
  const COLORREF colour = GetPaletteAdjustedColour(m_TickColour);
  dc->Save();
  SetFont(9, 0);
  dc->SetFont(m_Font);
  dc->SetBackMode(Platform::BackMode::Transparent);
  dc->SetTextAlign(Platform::Ta::Baseline);
  dc->SetTextColour(colour);
  dc->SetDrawStyle(Platform::PenStyle::Solid);
  dc->SetDrawWidth(1);
  dc->SetForeColour(colour);
  dc->SetFillColour(colour);
  dc->SetFillStyle(Platform::BrushStyle::Solid);
  // A one-pixel frame around the drawing rectangle.
  dc->FillRect({r.left, r.top, r.right, r.top + 1}, colour);
  dc->FillRect({r.left, r.bottom - 1, r.right, r.bottom}, colour);
  dc->FillRect({r.left, r.top, r.left + 1, r.bottom}, colour);
  dc->FillRect({r.right - 1, r.top, r.right, r.bottom}, colour);

  UpdateExtents();
  const tagDRect extents = m_Extents;

  // The casts cut towards zero instead of rounding, unlike ClipLine.
  auto pixel = [this](double e, double n) {
    double x = 0, y = 0;
    DGxy(e, n, x, y);
    return Platform::Point{static_cast<int>(x), static_cast<int>(y)};
  };
  // The spacing is a fiftieth of the navigation scale: scale 1000 gives 20. Extents from 105 to
  // 290 then widen to 100 and 300, which makes 10 columns and, as the loops include both ends, 11
  // lines. The scale must not be 0, since the spacing is a divisor.
  const double s = m_NavScales[m_ScaleIndex] * 0.02;
  m_TickSpacing = s;
  const double e0 = std::floor(extents.left / s) * s, e1 = std::ceil(extents.right / s) * s;
  const double n0 = std::floor(extents.bottom / s) * s, n1 = std::ceil(extents.top / s) * s;
  // The quotient should be whole but may carry a rounding error; truncating it could lose the last
  // line.
  const long columns = std::lround((e1 - e0) / s), rows = std::lround((n1 - n0) / s);
  // An unrotated view uses exactly 0 and 1, whatever m_Sine and m_Cosine hold.
  const double sine = IsRotated() ? m_Sine : 0, cosine = IsRotated() ? m_Cosine : 1;
  if (m_TickMode == TICK_GRID_LINES) {
    for (long i = 0; i <= columns; ++i) {
      const Platform::Point a = pixel(e0 + i * s, n0), b = pixel(e0 + i * s, n1);
      dc->MoveTo(a.x, a.y);
      dc->LineTo(b.x, b.y);
    }
    for (long j = 0; j <= rows; ++j) {
      const Platform::Point a = pixel(e0, n0 + j * s), b = pixel(e1, n0 + j * s);
      dc->MoveTo(a.x, a.y);
      dc->LineTo(b.x, b.y);
    }
  } else {
    for (long i = 0; i <= columns; ++i)
      for (long j = 0; j <= rows; ++j) {
        const Platform::Point p = pixel(e0 + i * s, n0 + j * s);
        if (m_TickMode == TICK_PIXEL) {
          // The widened extents reach beyond the view, so dots outside the rectangle are skipped;
          // right and bottom are exclusive.
          if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) dc->SetPixel(p.x, p.y, colour);
        } else {
          // A cross turned with the view: 4 pixels to each side, 4 towards the south and 10
          // towards the north, so the long arm shows where north is.
          dc->MoveTo(static_cast<int>(p.x - 4 * cosine), static_cast<int>(p.y + 4 * sine));
          dc->LineTo(static_cast<int>(p.x + 4 * cosine), static_cast<int>(p.y - 4 * sine));
          dc->MoveTo(static_cast<int>(p.x + 4 * sine), static_cast<int>(p.y + 4 * cosine));
          dc->LineTo(static_cast<int>(p.x - 10 * sine), static_cast<int>(p.y - 10 * cosine));
        }
      }
  }

  // Labels sit along the left and bottom edges, which only works while a northing keeps one y and
  // an easting one x across the whole view.
  if (!IsRotated()) {
    // Twice the tick spacing, so every second line is labelled: at scale 1000 the labels fall on
    // multiples of 40.
    const double s2 = m_NavScales[m_ScaleIndex] * 0.04;
    const double le0 = std::floor(extents.left / s2) * s2, ln0 = std::floor(extents.bottom / s2) * s2;
    const long lcolumns = std::lround((std::ceil(extents.right / s2) * s2 - le0) / s2);
    const long lrows = std::lround((std::ceil(extents.top / s2) * s2 - ln0) / s2);
    const int textHeight = dc->TextExtent("0").cy;
    for (long j = 0; j <= lrows; ++j) {
      const double n = ln0 + j * s2;
      const Platform::Point p = pixel(le0, n);
      // The text is aligned on its baseline. With grid lines it stands on the line; beside ticks
      // it is lowered by half its height to centre on them.
      dc->TextOut(r.left, m_TickMode == TICK_GRID_LINES ? p.y : p.y + textHeight / 2, Format("%.0lfN", n));
    }
    // Eastings are written turned by 90 degrees. textHeight was measured with the upright font and
    // now serves as the sideways shift.
    SetFont(9, 90);
    dc->SetFont(m_Font);
    const int average = dc->TextExtent("x").cx;
    for (long i = 0; i <= lcolumns; ++i) {
      const double e = le0 + i * s2;
      const Platform::Point p = pixel(e, ln0);
      dc->TextOut(m_TickMode == TICK_GRID_LINES ? p.x : p.x + textHeight / 2, r.bottom - average,
                  Format("%.0lfE", e));
    }
    // Restore brings back the state of the Dc only; the upright font in the member m_Font has to
    // be set again by hand.
    SetFont(9, 0);
  }
  dc->Restore(-1);
}

// Returns 0 and leaves the output alone when nothing is visible. ClipSegment's result 2, a line
// shrunk to a point, counts as drawable. A null line asks for the test alone.
int CGridView::ClipLine(double e1, double n1, double e2, double n2, Platform::Rect* line) const {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  DGxy(e1, n1, x1, y1);
  DGxy(e2, n2, x2, y2);
  const Platform::Rect& r = m_DrawingRect;
  if (ClipSegment(x1, y1, x2, y2, r.left, r.top, r.right, r.bottom) == 1) return 0;
  if (line) {
    *line = {static_cast<int>(RoundHalfAway(x1)), static_cast<int>(RoundHalfAway(y1)),
             static_cast<int>(RoundHalfAway(x2)), static_cast<int>(RoundHalfAway(y2))};
  }
  return 1;
}

// Uses the pen already set in the Dc, so callers choose style and colour first.
void CGridView::DrawLine(Platform::Dc* dc, double e1, double n1, double e2, double n2) const {
  Platform::Rect line;
  if (!ClipLine(e1, n1, e2, n2, &line)) return;
  dc->MoveTo(line.left, line.top);
  dc->LineTo(line.right, line.bottom);
}

void CGridView::DrawCircle(Platform::Dc* dc, double easting, double northing, double radius) const {
  if (radius > 0) DrawArc(dc, easting, northing, radius, 0, 2 * M_PI, CLOCKWISE);
}

// Angles are bearings in radians, clockwise from north, hence sine for the easting and cosine for
// the northing. An anticlockwise arc is drawn as the clockwise one from its end to its start.
// Returns the number of chords, or 0 for no scale or radius.
int CGridView::DrawArc(Platform::Dc* dc, double easting, double northing, double radius, double start, double end,
                       int direction) const {
  if (!(m_ScaleFactor > 0) || !(radius > 0)) return 0;
  double from = start, to = end;
  if (direction == CLOCKWISE) {
    // Only one full turn is added, so the angles should lie within a turn of each other: 270 to 90
    // degrees becomes 270 to 450, a sweep of 180.
    if (to < from) to += 2 * M_PI;
  } else {
    from = end;
    to = start;
    if (to < from) to += 2 * M_PI;
  }
  const double sweep = to - from;
  auto point = [&](double a) { return tagXY{easting + radius * std::sin(a), northing + radius * std::cos(a)}; };
  auto chord = [&](const tagXY& a, const tagXY& b) { DrawLine(dc, a.x, a.y, b.x, b.y); };
  // Cosine of half the angle whose chord strays one pixel from the arc. A radius of 50 pixels
  // gives 0.98, a step of about 0.4 radians and 16 chords for a full circle.
  const double c = (radius - 1 / m_ScaleFactor) / radius;
  int steps = 1;
  // Below a radius of half a pixel the value falls under -1, where acos is undefined; a single
  // chord is used then.
  if (c >= -1 && c <= 1) {
    const double step = 2 * std::acos(c);
    if (step > 0 && step < sweep) steps = static_cast<int>(std::ceil(sweep / step));
  }
  tagXY previous = point(from);
  for (int i = 1; i < steps; ++i) {
    // Worked out from the start each time, so rounding errors do not add up along the arc.
    const tagXY next = point(from + sweep * i / steps);
    chord(previous, next);
    previous = next;
  }
  chord(previous, point(to));
  return steps;
}

// Clips in grid co-ordinates: the drawing rectangle is converted to a ring there, intersected with
// the polygon, and each resulting piece goes back to pixels. This holds for a rotated view as
// well.
void CGridView::DrawPolygon(Platform::Dc* dc, const tagXY* points, int count, const tagPen& pen) const {
  if (!points || count < 3) return;
  const Platform::Rect& r = m_DrawingRect;
  // The first corner comes again at the end to close the ring; the clipper moves both copies
  // together if it has to shift one.
  const Platform::Point corners[5] = {
      {r.left, r.bottom}, {r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
  tagXY ring[5];
  for (int i = 0; i < 5; ++i) {
    // The corners lie on the rectangle's edges, which count as inside.
    if (!GetEngAndNngFromXY(corners[i], ring[i].x, ring[i].y)) return;
  }
  std::vector<tagXY> result;
  // Vertices on an edge of the other polygon are shifted by 0.001 in grid units. No overlap and
  // lack of memory both end here with nothing drawn.
  if (IntersectPolygons(ring, 5, points, count, result, 0.001) != 1) return;
  std::vector<Platform::Point> piece;
  for (const tagXY& p : result) {
    // The separator is stored unchanged, so the exact comparison holds. Each piece ends with one,
    // the last included, so nothing remains to be drawn after the loop.
    if (p.x == kPieceSeparator && p.y == kPieceSeparator) {
      DrawPolyShape(dc, piece.data(), static_cast<int>(piece.size()), pen.style, pen.width, pen.colour, pen.brush);
      piece.clear();
      continue;
    }
    long x = 0, y = 0;
    Gxy(p.x, p.y, x, y);
    piece.push_back({static_cast<int>(x), static_cast<int>(y)});
  }
}

// The centre is in pixels but the radius in grid units. The circle is 72 chords of 5 degrees, each
// clipped on its own; returns 1 when at least one was visible. Without a pen it is solid white,
// one pixel wide.
int CGridView::DrawGraphicsCircle(Platform::Dc* dc, int x, int y, double radius, const tagPen* pen) const {
  const double R = radius * m_ScaleFactor;
  dc->Save();
  dc->SetDrawStyle(pen ? static_cast<Platform::PenStyle>(std::clamp(pen->style, 0, 6)) : Platform::PenStyle::Solid);
  dc->SetDrawWidth(pen ? std::max(1, static_cast<int>(pen->width)) : 1);
  dc->SetForeColour(GetPaletteAdjustedColour(pen ? pen->colour : 0xFFFFFF));
  const Platform::Rect& r = m_DrawingRect;
  int drawn = 0;
  double px = x, py = y + R;
  for (int a = 5; a <= 360; a += 5) {
    const double rad = a * M_PI / 180;
    const double nx = x + R * std::sin(rad), ny = y + R * std::cos(rad);
    double x1 = px, y1 = py, x2 = nx, y2 = ny;
    if (ClipSegment(x1, y1, x2, y2, r.left, r.top, r.right, r.bottom) != 1) {
      dc->MoveTo(static_cast<int>(x1), static_cast<int>(y1));
      dc->LineTo(static_cast<int>(x2), static_cast<int>(y2));
      drawn = 1;
    }
    px = nx;
    py = ny;
  }
  dc->Restore(-1);
  return drawn;
}

void CGridView::DrawTextA(Platform::Dc* dc, double easting, double northing, TEXT_JUSTIFICATION justification,
                          COLORREF colour, const std::string& text, double height, double width,
                          double angle) const {
  long x = 0, y = 0;
  Gxy(easting, northing, x, y);
  // Cut to whole pixels, so text less than one pixel high is not drawn at all.
  const int h = static_cast<int>(height * m_ScaleFactor), w = static_cast<int>(width * m_ScaleFactor);
  if (h <= 0) return;
  // The text helper takes tenths of a point: a text so many metres high is
  // drawn that many pixels high on this device.
  const int dpi = dc->DpiY() > 0 ? dc->DpiY() : 96;
  // For example 10 pixels at 96 per inch become 75 tenths, that is 7.5 points.
  auto tenths = [dpi](int pixels) { return static_cast<int>(std::lround(pixels * 720.0 / dpi)); };
  DrawJustifiedText(dc, static_cast<int>(x), static_cast<int>(y), justification, colour, text, tenths(h), tenths(w),
                    angle);
}

// ---- tool bar side

void CGridView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (m_ToolBar) m_ToolBar->update();
}

// Searches upwards from the parent and takes the tool bar of the nearest CGridFrame. Without such
// a frame the present tool bar stays.
void CGridView::SetToolBar(int tracking) {
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* frame = qobject_cast<CGridFrame*>(w)) {
      SetToolBar(frame->GetToolbar(), tracking);
      return;
    }
}

// A null bar detaches the view: commands, tracking changes and palette updates then do nothing.
void CGridView::SetToolBar(CPlenaraToolBar* bar, int tracking) {
  m_ToolBar = bar;
  if (!bar) return;
  bar->SetVesselTracking(tracking);
  bar->SetPlenara(this);
}

void CGridView::SetVesselTracking(int tracking) {
  if (m_ToolBar) m_ToolBar->SetVesselTracking(tracking);
}

void CGridView::SetTrackingOff() { OnCommand(ID_TRACK_OFF); }

void CGridView::UpdatePalette() {
  if (m_ToolBar) m_ToolBar->UpdatePalette();
}

// Passes each command to the tool bar and changes nothing in the view itself, so without a bar it
// has no effect. Vessel up and stern up share orientation mode 2 and differ by the 180 degree
// offset.
void CGridView::OnCommand(int command) {
  if (!m_ToolBar) return;
  switch (command) {
    case ID_GRID_PIXEL: m_ToolBar->SetTickMode(0); break;
    case ID_GRID_TICK: m_ToolBar->SetTickMode(1); break;
    case ID_GRID_LINE: m_ToolBar->SetTickMode(2); break;
    case ID_TRACK_BY_GRID_TICK: m_ToolBar->SetTrackMode(0); break;
    case ID_TRACK_REFRESH_TO_CENTRE: m_ToolBar->SetTrackMode(1); break;
    case ID_TRACK_CENTRE_ON_VESSEL: m_ToolBar->SetTrackMode(2); break;
    case ID_TRACK_OFF: m_ToolBar->SetTrackMode(3); break;
    case ID_ZOOM_IN: m_ToolBar->Zoom(-1); break;
    case ID_ZOOM_OUT: m_ToolBar->Zoom(1); break;
    case ID_NORTH_UP: m_ToolBar->SetOrientationMode(0, 0); break;
    case ID_VESSEL_UP: m_ToolBar->SetOrientationMode(2, 0); break;
    case ID_STERN_UP: m_ToolBar->SetOrientationMode(2, 180); break;
    default: break;  // the colours come through UM_COLOUR_SELECT
  }
}
