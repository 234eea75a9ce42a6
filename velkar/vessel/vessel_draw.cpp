/*
 * Puts the own vessel on the chart picture and on the printout, and lets the pick find it with the
 * cursor. Drawing and printing follow the same path: symbol, accuracy circle, header mark and name
 * on each plan holding the position, then one predictor and the range/bearing lines. The pieces
 * run as separate steps, so a subscript error loses one piece and not the rest. Both paths read
 * the shared vessel record and write one thing back to it, the predictor's end, which is reckoned
 * afresh before use. Nothing here is reached through the hooks until InstallVesselDrawing has
 * filled them.
 */
#include "velkar/vessel/vessel_draw.h"

#include <QPainter>
#include <QPen>

#include <array>
#include <cmath>
#include <cstddef>

#include "oravel/binding/oravel_binding.h"
#include "platform/errors.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/foundation/gen_funcs.h"
#include "velkar/foundation/ui/common.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/pick.h"
#include "velkar/navcalc/rlgc.h"
#include "velkar/navlines/chart_lines.h"
#include "velkar/navlines/line_support.h"
#include "velkar/navlines/vectors.h"
#include "velkar/ports/comm.h"
#include "platform/error_once.h"
#include "velkar/vessel/vessel.h"

namespace Vessel {

namespace {

// The mouse mode in which the vessel is placed with the mouse: it is drawn
// then even while off line.
constexpr int16_t kModePlaceVessel = 8;
// The printed symbol is green (0x00BBGGRR); lines, circles and texts black.
constexpr int32_t kPrintedBoatColour = 65280;
constexpr int32_t kPrintLineStyle = 4608;     // 0x1200
constexpr int32_t kPrintCircleStyle = 1040;   // 0x410, hollow
constexpr int32_t kNamePlacement = 18;        // below the point, as the engine's waypoint labels
constexpr int kArrowLength = 10;

// A function-local static, so the list of shown errors lasts from one redraw to the next. Printing
// keeps its own, so the two are recorded apart.
Platform::ErrorOnce& DrawErrors() {
  static Platform::ErrorOnce errors("DrawVessel");
  return errors;
}
Platform::ErrorOnce& PrintErrors() {
  static Platform::ErrorOnce errors("PrintChartVessel");
  return errors;
}

// One step of the drawing or the printout: a subscript out of range (9)
// skips the step; any other error ends the whole procedure.
template <class F>
void Step(F&& step) {
  try {
    step();
  } catch (const Platform::VbError& e) {
    // Rethrown errors leave the caller's lambda and reach the ErrorOnce that runs it, so later
    // steps and plans are not drawn.
    if (e.number != 9) throw;
  }
}

bool IsDrawn() {
  return IsVesselActive() != 0 || ChartViewServices::GetMouseMode() == kModePlaceVessel;
}

// The symbol's angle on a plan: the heading in GPS mode, the course through
// the water otherwise, less the plan's skew; not brought into 0 to 360.
float SymbolAngle(int16_t plan) {
  const OwnVesselRecord& v = S().vessel;
  // Only a live fix uses the heading; while connecting or after losing the fix the course is used.
  // A course of 10 on a plan skewed by 30 gives -20.
  const double heading = v.Mode == kGps ? v.Heading : v.Course;
  return static_cast<float>(heading - Chart::GetPlanSkew(plan));
}

// The accuracy circle's radius in chart pixels: 1/400 NM with differential
// GPS, 1/20 NM without.
double AccuracyRadius(int16_t plan) {
  // At 800 pixels per nautical mile the radius is 2 pixels with differential GPS and 40 without.
  const float divisor = Comm::IsDiffGPS() ? 400.0F : 20.0F;
  return static_cast<float>(Oravel::GetPixelsPerNM(plan)) / divisor;
}

// The chart pixel the header's transform makes of `pixel`; false when the
// header has no transform (divisor 0).
bool HeaderPoint(const ChartPixelPoint& pixel, ChartPixelPoint& out) {
  const std::array<float, 3> t = Chart::GetHeaderTransform();
  // Tested before the divisions; `out` is left untouched then, so callers must check the result.
  // With offsets 50 and 20 and divisor 4, pixel (1000, 600) becomes (300, 170).
  if (t[2] == 0) return false;
  const double divisor = t[2];
  out.x = Vb::CLng(pixel.x / divisor + static_cast<double>(t[0]));
  out.y = Vb::CLng(pixel.y / divisor + static_cast<double>(t[1]));
  return true;
}

// Dead reckons the predictor's end from the vessel along its course over
// ground for the predictor's time and places it on the plans.
void UpdatePredictorEnd() {
  OwnVesselRecord& v = S().vessel;
  PredictorRecord& p = v.Predictor;
  // The end's WGS84 position must be set before it is placed, since the placing works from it. The
  // minutes are passed as seconds: 6 minutes become 360, which at 10 knots is 1 nautical mile.
  p.EndPosition.wgs84 = RLGC::DeadReckon(v.Position.wgs84, v.CourseOverGround, v.SpeedOverGround,
                                         static_cast<float>(p.Minutes * 60.0F));
  ChartDisplay::PlaceWGS84Position(p.EndPosition);
}

// The painter's pen from the picture's foreground colour, for the engine's
// symbol and the arrow heads, which draw with the painter's pen.
void PenOnPainter(Platform::Dc& dc) {
  // Copies the colour and width of this moment, so SetForeColour has to come first and a later
  // colour change needs another call.
  QPen pen(QColor::fromRgb(Platform::ToQRgb(dc.ForeColour())));
  pen.setWidth(dc.DrawWidth());
  dc.Painter()->setPen(pen);
  dc.Painter()->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

}  // namespace

void DrawVessel(OravelDc* target) {
  if (!IsDrawn()) return;
  if (target == nullptr || target->device == nullptr) return;
  DrawErrors().Run([&] {
    Platform::Dc dc(target->device, target->painter);
    if (!dc.IsValid()) return;
    // The engine's symbol and the vectors get the painter that `dc` holds, so everything goes
    // through the same one.
    OravelDc picture{dc.Device(), dc.Painter()};
    const OwnVesselRecord& v = S().vessel;
    Step([&] { dc.SetForeColour(NavLines::GetPaletteColour(0)); });
    ForEachPlanHolding(v.Position, [&](int16_t plan, const ChartPixelPoint& pixel) {
      ChartPixelPoint screen;
      Step([&] { screen = GenFuncs::ChartPixelToScreen(pixel); });
      Step([&] {
        PenOnPainter(dc);
        Oravel::DrawBoat(&picture, Oravel::DisplayPoint{screen.x, screen.y}, SymbolAngle(plan), plan,
                         Chart::GetChartPixelScale());
      });
      Step([&] { DrawVesselAccuracyCircle(dc, plan, screen); });
      // Takes the chart pixel, not `screen`: the header's transform applies to chart pixels, and
      // the conversion to the screen comes after it.
      Step([&] { DrawVesselHeaderMark(dc, pixel); });
      if (v.NameDisplay != 0) {
        Step([&] {
          dc.SetTextColour(dc.ForeColour());
          dc.SetBackMode(Platform::BackMode::Transparent);
          dc.SetTextAlign(Platform::Ta::Left | Platform::Ta::Top);
          const int width = dc.TextExtent(v.Name).cx;
          // Centres the name under the vessel: at x 200 a name 60 wide starts at 170.
          dc.TextOut(Vb::CLng(screen.x - width / 2.0), screen.y + 16, v.Name);
        });
      }
    });
    Step([&] { DrawVesselPredictor(dc); });
    Step([&] { Vectors::DrawVectors(&picture, v.Position); });
  });
}

void DrawVesselAccuracyCircle(Platform::Dc& dc, int16_t plan, const ChartPixelPoint& screen) {
  if (S().vessel.Mode != kGps) return;
  dc.SetForeColour(NavLines::GetPaletteColour(0));
  dc.SetFillStyle(Platform::BrushStyle::Null);
  // The radius is rounded in chart pixels first and again after scaling to the screen: 40.4 gives
  // 40, and at scale 2 a screen radius of 20. The box then runs from x - 20 to x + 21.
  const int16_t r = Vb::CInt(AccuracyRadius(plan));
  const int16_t rs = Vb::CInt(r / static_cast<double>(Chart::GetChartPixelScale()));
  dc.Ellipse(Platform::Rect{screen.x - rs, screen.y - rs, screen.x + rs + 1, screen.y + rs + 1});
}

void DrawVesselHeaderMark(Platform::Dc& dc, const ChartPixelPoint& pixel) {
  ChartPixelPoint q;
  if (!HeaderPoint(pixel, q)) return;
  dc.SetForeColour(NavLines::GetPaletteColour(0));
  const ChartPixelPoint t = GenFuncs::ChartPixelToScreen(q);
  dc.MoveTo(t.x - 4, t.y);
  dc.LineTo(t.x + 5, t.y);
  dc.MoveTo(t.x, t.y - 4);
  dc.LineTo(t.x, t.y + 5);
}

void DrawVesselPredictor(Platform::Dc& dc) {
  OwnVesselRecord& v = S().vessel;
  // Compares with -1 exactly, so a flag stored as 1 would count as off.
  if (v.Predictor.Enabled != kTrue) return;
  dc.SetForeColour(NavLines::GetPaletteColour(0));
  UpdatePredictorEnd();
  RLGC::DrawRhumbLine(dc, v.Position, v.Predictor.EndPosition, false, v.AngleUnit, v.Variation);
  // The line is drawn even if no plan holds its end; the arrow head appears just on plans that do,
  // turned by each plan's skew.
  ForEachPlanHolding(v.Predictor.EndPosition, [&](int16_t plan, const ChartPixelPoint& end) {
    const ChartPixelPoint s = GenFuncs::ChartPixelToScreen(end);
    PenOnPainter(dc);
    Common::DrawArrowHead(*dc.Painter(), static_cast<float>(v.CourseOverGround - Chart::GetPlanSkew(plan)),
                          s.x, s.y, kArrowLength);
  });
}

void HitTestVessel(Selection::PickRecord& pick) {
  // Stricter than the test for drawing: a vessel being placed with the mouse is drawn but cannot
  // be picked.
  if (IsVesselActive() == 0 || ChartViewServices::GetMouseMode() != 0) return;
  const int32_t tolerance = Selection::PickTolerance(8);
  const PositionRecord& position = S().vessel.Position;
  const int16_t plan = pick.Cursor.plan;
  if (plan < 0) return;
  const auto k = static_cast<std::size_t>(plan);
  // The plan number indexes both lists, so it is checked against their sizes before either is
  // read.
  if (k >= position.inside.size() || k >= position.pixels.size() || !position.inside[k]) return;
  if (!Selection::IsPointHit(position.pixels[k], pick.Cursor.pixel, tolerance)) return;
  // Adds the vessel's bit and keeps the kinds already found by other hit tests.
  pick.Kinds = static_cast<int16_t>(pick.Kinds | Selection::kPickVessel);
  pick.VesselHit = true;
}

void PrintChartVessel(int32_t& horizontal, int32_t& vertical) {
  if (!IsDrawn()) return;
  PrintErrors().Run([&] {
    const OwnVesselRecord& v = S().vessel;
    auto& print = NavLines::Print();
    const int16_t labels = NavLines::LabelOverride();
    // Override 1 prints the name even if its display is off, 2 suppresses it, and other values
    // follow the vessel's own setting.
    const bool name = (v.NameDisplay != 0 && labels != 2) || labels == 1;
    ForEachPlanHolding(v.Position, [&](int16_t plan, const ChartPixelPoint& p) {
      Step([&] {
        print.PrintChartBoat(p.x, p.y, SymbolAngle(plan), plan, Chart::GetChartPixelScale(),
                             kPrintedBoatColour, horizontal, vertical);
      });
      Step([&] { PrintVesselAccuracyCircle(plan, p); });
      Step([&] {
        // A named variable is needed because the header mark takes its length by non-const
        // reference. A vertical size of 10 gives arms of 15.
        int32_t half = Vb::CLng(vertical * 1.5);
        PrintVesselHeaderMark(p, half);
      });
      if (name) {
        Step([&] {
          print.PrintTextOnChart(1, p.x, Vb::CLng(p.y + 3.0 * vertical), v.Name, kNamePlacement, 0);
        });
      }
    });
    Step([&] {
      int32_t stroke = Vb::CLng(vertical * 2.5);
      PrintVesselPredictor(stroke);
    });
    Step([&] { Vectors::PrintChartVectors(v.Position, static_cast<float>(vertical)); });
  });
}

void PrintVesselPredictor(int32_t& strokeLength) {
  OwnVesselRecord& v = S().vessel;
  if (v.Predictor.Enabled != kTrue) return;
  // Reckoned again here, so the printout does not depend on an earlier redraw.
  UpdatePredictorEnd();
  RLGC::PrintRhumbLine(static_cast<int16_t>(kPrintLineStyle), v.Position, v.Predictor.EndPosition,
                       false, v.AngleUnit, v.Variation, 0);
  auto& print = NavLines::Print();
  ForEachPlanHolding(v.Predictor.EndPosition, [&](int16_t plan, const ChartPixelPoint& e) {
    // The arrow head's two strokes run back from the tip, 135 degrees to either side of the course
    // (225 is -135).
    for (double turn : {135.0, 225.0}) {
      // Rounded to whole degrees, then wrapped: 200 + 225 = 425 becomes 65.
      const double degrees =
          std::fmod(Vb::RoundEven(v.CourseOverGround - Chart::GetPlanSkew(plan) + turn), 360.0);
      const double theta = degrees * GenFuncs::kDegToRad;
      const int32_t dx = Vb::CLng(strokeLength * std::sin(theta));
      const int32_t dy = Vb::CLng(strokeLength * std::cos(theta));
      // Pixel y grows downwards, so the northward part is subtracted. For course 90, no skew and
      // stroke 20, the strokes end 14 left of the tip, one 14 below and one 14 above.
      print.PrintLineOnChart(kPrintLineStyle, e.x, e.y, e.x + dx, e.y - dy, 0);
    }
  });
}

void PrintVesselAccuracyCircle(int16_t plan, const ChartPixelPoint& pixel) {
  if (S().vessel.Mode != kGps) return;
  // Stays in chart pixels, unlike the drawn circle, which is divided by the display scale.
  const int32_t r = Vb::CLng(AccuracyRadius(plan));
  NavLines::Print().PrintEllipseOnChart(kPrintCircleStyle, 0, pixel.x, pixel.y, r, 0);
}

void PrintVesselHeaderMark(const ChartPixelPoint& pixel, int32_t& halfLength) {
  ChartPixelPoint q;
  if (!HeaderPoint(pixel, q)) return;
  auto& print = NavLines::Print();
  print.PrintLineOnChart(kPrintLineStyle, q.x - halfLength, q.y, q.x + halfLength, q.y, 0);
  print.PrintLineOnChart(kPrintLineStyle, q.x, q.y - halfLength, q.x, q.y + halfLength, 0);
}

void InstallVesselDrawing() {
  VesselViewServices::H().DrawVessel = [](OravelDc* dc) { DrawVessel(dc); };
  // The hook passes the sizes by value, so the references given to PrintChartVessel are to the
  // lambda's own copies.
  ChartPrintServices::H().PrintChartVessel = [](int32_t horizontal, int32_t vertical) {
    PrintChartVessel(horizontal, vertical);
  };
  ChartObjects::H().HitTestVessel = [](Selection::PickRecord& pick) { HitTestVessel(pick); };
}

void ResetDrawErrors() {
  DrawErrors().Clear();
  PrintErrors().Clear();
}

}  // namespace Vessel
