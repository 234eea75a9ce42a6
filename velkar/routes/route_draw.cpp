#include "velkar/routes/route_draw.h"

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "common/icons/waypoint_icon_art.h"
#include "oravel/binding/chart_generation.h"
#include "oravel/binding/oravel_binding.h"
#include "platform/dc.h"
#include "platform/error_once.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/units.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/navcalc/deviation.h"
#include "velkar/navlines/chart_lines.h"
#include "velkar/navlines/line_support.h"
#include "velkar/routes/route_table.h"
#include "velkar/vessel/alarms.h"

namespace Routes {

namespace {

constexpr int kCell = IconArt::kWaypointIconSize;
constexpr int16_t kArrivalCircleColour = 12;  // "Light Red"

Platform::ErrorOnce& DrawErrors() {
  static Platform::ErrorOnce errors("DrawRoutes");
  return errors;
}

// One step of the drawing: an overflow or a value the picture refuses (the
// chart lines' skippable errors) or an entry missing from its array (9)
// abandons the step alone; any other error ends the drawing.
template <class F>
void Step(F&& step) {
  try {
    NavLines::SkippableStep(std::forward<F>(step));
  } catch (const Platform::VbError& e) {
    if (e.number != 9) throw;
  }
}

template <class T>
const T& Entry(const std::vector<T>& array, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= array.size()) throw Platform::VbError(9, "Subscript out of range");
  return array[static_cast<std::size_t>(index)];
}

// Everything the routes ahead of the changing one are drawn from, but for
// their records and the picture under them: the painter and the picture's
// resolution, the values a drawing takes once, the chart's plans, the view, the
// display, unit and deviation choices, the symbol strip and which routes
// are active, selected and entered.
struct LayerKey {
  int dpiX = 0, dpiY = 0;  // the picture's size and make are compared with the picture itself
  QPen pen;
  QBrush brush, background;
  QFont font;
  QPointF brushOrigin;
  Qt::BGMode backgroundMode = Qt::TransparentMode;
  QPainter::CompositionMode composition = QPainter::CompositionMode_SourceOver;
  QPainter::RenderHints hints;
  double opacity = 1;
  Platform::ColourRef text = 0, fill = 0;
  float defaultRange = 0;
  int16_t bearingUnit = 0, palette = 0, firstPlan = 0, lastPlan = -1, mode = 0, labels = 0, datum = 0;
  bool iconsOff = false, liveDisplay = false;
  double screenScale = 1;
  int32_t screenH = 0, screenV = 0;
  uint64_t chart = 0;
  std::vector<double> pixelsPerNM;
  std::vector<double> shiftMinutes;  // latitude and longitude by plan
  std::vector<int16_t> shifts;       // whether each plan has its shift
  int pictureWidth = 0, pictureHeight = 0;
  int16_t distanceUnits = 0;
  std::string rangeFormat;
  Deviation::DeviationTableType deviation{};
  qint64 strip = 0;
  int16_t end = 0;  // the routes before it are in the picture
  int16_t activeRoute = 0, activePoint = 0, flash = 0;
  bool operator==(const LayerKey&) const = default;
};

// The kept picture of the routes before `key.end`: the picture they were
// drawn on, the picture they left and their records.
struct KeptLayer {
  bool valid = false;
  bool allowed = true;
  LayerKey key;
  std::vector<RouteRecord> routes;  // 1 to key.end - 1, element 0 unused
  QImage before, after;
  KeptRoutesUse use;

  void Drop() {
    valid = false;
    routes.clear();
    routes.shrink_to_fit();
    before = QImage();
    after = QImage();
  }
};
KeptLayer& Kept() {
  static KeptLayer kept;
  return kept;
}

// The rows of `from` written over those of `to`, of the same size and
// format and not shared, so that its storage stays where it is (a painter
// may be drawing on it).
void WriteRows(const QImage& from, QImage& to) {
  const auto row = static_cast<std::size_t>(from.width()) * static_cast<std::size_t>(from.depth() / 8);
  for (int y = 0; y < from.height(); ++y) std::memcpy(to.scanLine(y), from.constScanLine(y), row);
}

// A kept picture made a copy of `from`, its storage used again when it fits.
void Keep(const QImage& from, QImage& kept) {
  if (kept.size() != from.size() || kept.format() != from.format() || !kept.isDetached())
    kept = from.copy();
  else
    WriteRows(from, kept);
}

bool InsidePlan(const PositionRecord& p, int16_t plan) {
  const auto k = static_cast<std::size_t>(plan);
  return plan >= 0 && k < p.inside.size() && k < p.pixels.size() && p.inside[k];
}

// The values one call takes once, and the drawing steps that use them.
class RouteDrawing {
 public:
  RouteDrawing(Platform::Dc& dc, OravelDc* target) : m_dc(dc), m_target(target) {
    m_text = NavLines::GetPaletteColour(0);
    m_dc.SetFillStyle(Platform::BrushStyle::Solid);
    m_dc.SetFillColour(NavLines::GetPaletteColour(1));
    m_dc.SetForeColour(m_text);
    m_dc.SetTextColour(m_text);
    m_dc.SetBackMode(Platform::BackMode::Transparent);
    m_dc.SetTextAlign(Platform::Ta::Left | Platform::Ta::Top);
    m_dc.SetKeepTextImages(true);  // the same names come back on every mouse move
    m_dc.HoldPainterState(true);   // only the passage below touches the painter itself
    m_defaultRange = Alarms::GetWaypointAlarmRange();
    m_bearingUnit = Units::GetBearingUnits();
    m_palette = ChartViewServices::GetPaletteIndex();
    m_firstPlan = Chart::GetFirstPlan();
    m_lastPlan = Chart::GetLastPlan();
    m_mode = ChartMouse::GetMouseMode();
    m_labels = NavLines::LabelOverride();
    m_iconsOff = Globals::S().RouteIconsOff != 0;
    m_liveDisplay = NavLines::IsActivePositionDisplay();
    m_datum = Globals::S().ForceWGS84Display != 0 ? int16_t{1} : int16_t{0};
    m_screen = GenFuncs::CurrentScreenMapping();
  }

  // What the routes before `end` are drawn from besides their records and
  // the picture under them.
  LayerKey Key(int16_t end) const {
    const State& s = S();
    LayerKey k;
    const QPainter& painter = *m_dc.Painter();
    k.dpiX = m_dc.DpiX(), k.dpiY = m_dc.DpiY();
    k.pen = painter.pen(), k.brush = painter.brush(), k.background = painter.background();
    k.font = painter.font();
    k.brushOrigin = painter.brushOrigin();
    k.backgroundMode = painter.backgroundMode();
    k.composition = painter.compositionMode();
    k.hints = painter.renderHints();
    k.opacity = painter.opacity();
    k.text = m_text;
    k.fill = NavLines::GetPaletteColour(1);
    k.defaultRange = m_defaultRange;
    k.bearingUnit = m_bearingUnit, k.palette = m_palette, k.firstPlan = m_firstPlan, k.lastPlan = m_lastPlan;
    k.mode = m_mode, k.labels = m_labels, k.datum = m_datum;
    k.iconsOff = m_iconsOff, k.liveDisplay = m_liveDisplay;
    k.screenScale = m_screen.scale, k.screenH = m_screen.h, k.screenV = m_screen.v;
    k.chart = Oravel::ChartGeneration();
    for (int plan = m_firstPlan; plan <= m_lastPlan; ++plan) {
      k.pixelsPerNM.push_back(Oravel::GetPixelsPerNM(plan));
      const WGS84ShiftRecord shift = Chart::GetWGS84(plan);
      k.shiftMinutes.push_back(shift.latMinutes);
      k.shiftMinutes.push_back(shift.lonMinutes);
      k.shifts.push_back(shift.present);  // what the position texts' shift mark reads
    }
    MainWindowServices::ChartPictureSize(k.pictureWidth, k.pictureHeight);
    k.distanceUnits = Units::S().DistanceUnits;
    k.rangeFormat = NavLines::GetRangeFormat();
    k.deviation = Deviation::S().DeviationTable;
    k.strip = Strip().cacheKey();
    k.end = end;
    if (s.ActiveRoute >= 1 && s.ActiveRoute < end) {
      k.activeRoute = s.ActiveRoute;
      k.activePoint = s.ActiveRoutePoint;
      k.flash = s.FlashState;
    }
    return k;
  }

  void DrawRoute(int16_t i) {
    const State& s = S();
    const RouteRecord* r = Route(i);
    if (r == nullptr) return;
    if (r->Displayed != 0) {
      const bool entering =
          (m_mode == ChartMouse::kModeRouteEntry || m_mode == ChartMouse::kModeAppendToRoute) && i == s.RouteBeingEntered;
      const int width = i == s.ActiveRoute ? 2 : 1;
      for (int j = 1; j <= r->PointCount - 1; ++j) Step([&] { Leg(*r, j, width); });
      if (entering && r->PointCount >= 1) Step([&] { RubberBand(*r, width); });
      m_dc.SetForeColour(m_text);
      m_dc.SetDrawWidth(1);
      if (r->PointCount == 0) {
        if (m_mode == ChartMouse::kModeRouteEntry && i == s.RouteBeingEntered) CursorPoint();
      } else {
        const int moving = i == s.SelectedRoute && m_mode == ChartMouse::kModeDropRoutePoint ? s.SelectedRoutePoint : 0;
        const int active = i == s.ActiveRoute ? s.ActiveRoutePoint : 0;
        for (int j = 1; j <= r->PointCount; ++j) {
          const PointRecord* p = nullptr;
          Step([&] { p = &Entry(r->Points, j); });
          if (p == nullptr) continue;
          for (int k = m_firstPlan; k <= m_lastPlan; ++k)
            if (InsidePlan(p->Position, k)) RoutePoint(*p, k, j == moving, j == active);
        }
        if (entering) CursorPoint();
      }
    }
    if (i == s.SelectedRoute) {
      // The passage draws with the painter the routes hold on the picture: a
      // painter of its own could not begin on it.
      OravelDc passage{m_target->device, m_dc.Painter()};
      m_dc.HoldPainterState(false);
      PassageServices::DrawPassage(&passage);
      m_dc.HoldPainterState(true);
    }
  }

 private:
  static const QImage& Strip() { return H().SymbolStrip ? H().SymbolStrip() : IconArt::WaypointIconStrip(); }
  bool LegLabelWanted(bool own) const { return (own && m_labels != 2) || m_labels == 1; }

  void Rhumb(const PositionRecord& from, const PositionRecord& to, bool showLabel, double variation) {
    if (H().DrawRhumbLine)
      H().DrawRhumbLine(m_dc, from, to, showLabel, m_bearingUnit, variation);
    else if (LegLabelWanted(showLabel) || !UnlabelledRhumb(from, to))
      RLGC::DrawRhumbLine(m_dc, from, to, showLabel, m_bearingUnit, variation);
  }
  // A leg without a label whose two ends lie in the same plans, drawn
  // without its course and drawing angle; false, drawing nothing, for any
  // other leg. Leaves the pen as the line drawer does.
  bool UnlabelledRhumb(const PositionRecord& from, const PositionRecord& to) {
    if (!m_unlabelled.Draw(m_dc, from, to)) return false;
    m_dc.SetDrawWidth(1);
    m_dc.SetForeColour(m_text);
    return true;
  }
  void GreatCircle(const PositionRecord& from, const PositionRecord& to, double course, double distance,
                   const std::string& label) {
    if (H().DrawGreatCircle)
      H().DrawGreatCircle(m_dc, from, to, course, distance, label);
    else
      RLGC::DrawGreatCircle(m_dc, from, to, course, distance, label);
  }

  void Leg(const RouteRecord& r, int j, int width) {
    m_dc.SetDrawWidth(width);
    // A colour from another program outside the table draws in entry 0.
    m_dc.SetForeColour(RouteColourValue(r.Colour));
    const PointRecord& from = Entry(r.Points, j);
    const PointRecord& to = Entry(r.Points, j + 1);
    const PassageLegRecord& leg = Entry(r.Legs, j);
    if (leg.LegType != 0) {
      const std::string label = LegLabelWanted(r.ShowLegText)
                                    ? GreatCircleLegLabel(leg.Course, leg.Distance, from.MagVar, m_bearingUnit)
                                    : std::string();
      GreatCircle(from.Position, to.Position, leg.Course, leg.Distance, label);
    } else {
      Rhumb(from.Position, to.Position, r.ShowLegText, from.MagVar);
    }
  }

  void RubberBand(const RouteRecord& r, int width) {
    m_dc.SetDrawWidth(width);
    m_dc.SetForeColour(RouteColourValue(r.Colour));
    const PointRecord& last = Entry(r.Points, r.PointCount);
    const PositionRecord& end = S().RubberBandEnd;
    if (NavLines::UseGreatCircle(3)) {
      double course = 0, distance = 0;
      CourseDistance(-1, last.Position, end, course, distance);
      const std::string label = LegLabelWanted(r.ShowLegText)
                                    ? GreatCircleLegLabel(course, distance, last.MagVar, m_bearingUnit)
                                    : std::string();
      GreatCircle(last.Position, end, course, distance, label);
    } else {
      Rhumb(last.Position, end, r.ShowLegText, last.MagVar);
    }
  }

  void ArrivalCircle(const ChartPixelPoint& pt, float range, int16_t plan) {
    const auto scale = static_cast<float>(Oravel::GetPixelsPerNM(plan) / Chart::GetChartPixelScale());
    const int32_t radius = Vb::CLng(static_cast<double>(std::fabs(range) * scale));
    m_dc.SetForeColour(RouteColourValue(kArrivalCircleColour));
    m_dc.SetFillStyle(Platform::BrushStyle::Null);
    m_dc.Ellipse(Platform::Rect{pt.x - radius, pt.y - radius, pt.x + radius + 1, pt.y + radius + 1});
    m_dc.SetFillStyle(Platform::BrushStyle::Solid);
    m_dc.SetForeColour(m_text);
  }

  // The symbol's cell with its top-left corner 7 pixels up and left of pt:
  // inverted, or drawn through its mask so that the chart shows around it.
  void Symbol(const ChartPixelPoint& pt, int icon, bool inverted) {
    const QImage& strip = Strip();
    const int sx = kCell * icon, sy = kCell * m_palette;
    if (icon < 0 || sx + kCell > strip.width() || m_palette < 0 || sy + kCell > IconArt::kMaskRow ||
        IconArt::kMaskRow + kCell > strip.height())
      throw Platform::VbError(9, "Subscript out of range");
    const int x = pt.x - 7, y = pt.y - 7;
    if (inverted) {
      m_dc.BitBlt(x, y, kCell, kCell, strip, sx, sy, Platform::NOTSRCCOPY);
      return;
    }
    m_dc.MaskedBlt(x, y, kCell, kCell, strip, sx, sy, sx, IconArt::kMaskRow);
  }

  // A text centred on x, its width and left edge in whole pixels.
  void CentredText(int x, int top, const std::string& text) {
    const int16_t w = Vb::CInt(m_dc.TextExtent(text).cx);
    const int32_t left = Vb::CLng(x - w / 2.0);
    if (H().TextOut)
      H().TextOut(m_dc, left, top, text);
    else
      m_dc.TextOut(left, top, text);
  }

  void PositionTexts(const ChartPixelPoint& pt, const PositionRecord& position, int16_t plan) {
    std::string lat, lon;
    GenFuncs::FormatLatLong(lat, lon, position, m_datum, Chart::IsShiftData(plan));
    CentredText(pt.x, pt.y - 38, lat);
    CentredText(pt.x, pt.y - 24, lon);
  }

  void RoutePoint(const PointRecord& p, int16_t plan, bool moving, bool active) {
    ChartPixelPoint pt{};
    bool placed = false;
    Step([&] {
      pt = m_screen(Entry(p.Position.pixels, plan));
      placed = true;
    });
    if (!placed) return;
    if (p.AlarmRange < 0) Step([&] { ArrivalCircle(pt, p.AlarmRange, plan); });
    const bool flashing = active && S().FlashState != 0;
    if (active || !m_iconsOff || moving) Step([&] { Symbol(pt, p.Icon, flashing); });
    if (m_labels == 2 && !moving) return;
    if (!moving && ((p.LabelMode & 1) != 0 || m_labels == 1)) Step([&] { CentredText(pt.x, pt.y + 11, p.Name); });
    if (((p.LabelMode & 2) != 0 || m_labels == 1 || moving) && (m_liveDisplay || !moving))
      Step([&] { PositionTexts(pt, p.Position, plan); });
  }

  // The mark at the pointer while a route is entered: symbol 0, the default
  // arrival circle, the position when the moving object's is shown.
  void CursorPoint() {
    const PositionRecord& end = S().RubberBandEnd;
    for (int k = m_firstPlan; k <= m_lastPlan; ++k) {
      if (!InsidePlan(end, k)) continue;
      const ChartPixelPoint pt = m_screen(end.pixels[static_cast<std::size_t>(k)]);
      if (m_defaultRange < 0) Step([&] { ArrivalCircle(pt, m_defaultRange, k); });
      Step([&] { Symbol(pt, 0, false); });
      if (m_liveDisplay) Step([&] { PositionTexts(pt, end, k); });
    }
  }

  Platform::Dc& m_dc;
  OravelDc* m_target;
  Platform::ColourRef m_text = 0;
  float m_defaultRange = 0;
  int16_t m_bearingUnit = 0;
  int16_t m_palette = 0;
  int16_t m_firstPlan = 0, m_lastPlan = -1;
  int16_t m_mode = 0;
  int16_t m_labels = 0;
  bool m_iconsOff = false;
  bool m_liveDisplay = false;
  int16_t m_datum = 0;
  GenFuncs::ScreenMapping m_screen;
  RLGC::UnlabelledRhumbLines m_unlabelled;
};

// The first route after those whose picture may be kept: the route being
// entered or the selected one, whichever comes first. Only while a mouse
// move redraws the routes again and again; 1 at any other time.
int16_t LayerEnd(const Platform::Dc& dc) {
  const State& s = S();
  const int16_t mode = ChartMouse::GetMouseMode();
  const bool entering = mode == ChartMouse::kModeRouteEntry || mode == ChartMouse::kModeAppendToRoute;
  if (!entering && mode != ChartMouse::kModeDropRoutePoint) return 1;
  // The recording drawers of the tests draw nothing to keep.
  if (H().DrawRhumbLine || H().DrawGreatCircle || H().TextOut) return 1;
  if (!dc.WholeImageWritable()) return 1;
  int16_t end = static_cast<int16_t>(s.RouteCount + 1);
  if (entering && s.RouteBeingEntered >= 1) end = std::min(end, s.RouteBeingEntered);
  if (s.SelectedRoute >= 1) end = std::min(end, s.SelectedRoute);
  return end;
}

bool SameRoutes(const std::vector<RouteRecord>& kept, int16_t end) {
  const std::vector<RouteRecord>& table = S().RouteTable;
  const auto n = static_cast<std::size_t>(end);
  if (kept.size() != n || table.size() < n) return false;
  for (std::size_t i = 1; i < n; ++i)
    if (!(kept[i] == table[i])) return false;
  return true;
}

void KeepRoutes(std::vector<RouteRecord>& kept, int16_t end) {
  const std::vector<RouteRecord>& table = S().RouteTable;
  const auto n = std::min(static_cast<std::size_t>(end), table.size());
  kept.resize(n);
  for (std::size_t i = 1; i < n; ++i)
    if (!(kept[i] == table[i])) kept[i] = table[i];
}

// Draws the routes before the first changing one, or puts back their kept
// picture; returns the first route still to draw.
int16_t DrawKeptRoutes(Platform::Dc& dc, RouteDrawing& drawing) {
  KeptLayer& kept = Kept();
  if (!kept.allowed) return 1;
  const int16_t end = LayerEnd(dc);
  if (end <= 1) {
    if (!kept.before.isNull()) kept.Drop();
    return 1;
  }
  QImage& image = *dc.Image();
  LayerKey key;
  try {
    key = drawing.Key(end);
  } catch (const std::exception&) {
    // Without all it is drawn from, nothing can be kept: every route is drawn.
    kept.Drop();
    return 1;
  }
  // The records are looked at even when something else changed (a scroll
  // step): kept as they are, they need no copying.
  const bool sameRoutes = kept.valid && SameRoutes(kept.routes, end);
  if (sameRoutes && kept.key == key && image == kept.before) {
    // Kept in the same call as the picture under it, so of its size and format.
    WriteRows(kept.after, image);
    ++kept.use.putBack;
    return end;
  }
  kept.valid = false;
  Keep(image, kept.before);
  for (int i = 1; i < end; ++i) drawing.DrawRoute(i);
  Keep(image, kept.after);
  if (!sameRoutes) KeepRoutes(kept.routes, end);
  kept.key = key;
  kept.valid = true;
  ++kept.use.drawn;
  return end;
}

}  // namespace

KeptRoutesUse GetKeptRoutesUse() { return Kept().use; }

void SetKeepRoutesPicture(bool keep) { Kept().allowed = keep; }

void ForgetKeptRoutes() {
  Kept().Drop();
  Kept().use = {};
  Kept().allowed = true;
}

std::string GreatCircleLegLabel(double course, double distance, float variation, int16_t bearingUnit) {
  double bearing = course;
  if (bearingUnit != 0) {
    std::string unit;
    bearing = RLGC::LabelCourse(course, Units::IsCompassBearings() ? int16_t{2} : int16_t{1}, variation, unit);
  }
  return RLGC::DistanceText(distance) + " " +
         Units::FormatInUnits(Units::KindBearing, static_cast<float>(bearing), "000") + " " +
         Units::UnitsLabel(Units::KindBearing);
}

void DrawRoutes(OravelDc* target) {
  if (target == nullptr || target->device == nullptr) return;
  const State& s = S();
  if (Chart::IsNoChart() || s.RouteDBName.empty() || s.RouteCount == 0) return;
  DrawErrors().Run([&] {
    Platform::Dc dc(target->device, target->painter);
    if (!dc.IsValid()) return;
    RouteDrawing drawing(dc, target);
    for (int i = DrawKeptRoutes(dc, drawing); i <= s.RouteCount; ++i) drawing.DrawRoute(i);
  });
}

void ResetDrawErrors() { DrawErrors().Clear(); }

}  // namespace Routes
