/*
 * Turns target positions into marks on the screen chart and the printout. A geographic position is
 * first placed on the open chart, which gives it a flag and a pixel per plan; InPlan then tells
 * whether a plan holds it, and only after that may PixelIn be asked. The predictor line converts
 * those pixels to screen points, while the printed arrow head stays in chart pixels.
 */
#include "velkar/targets/target_places.h"

#include <cmath>

#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/zoom_to_chart.h"
#include "velkar/foundation/gen_funcs.h"
#include "velkar/foundation/ui/common.h"
#include "velkar/navcalc/rlgc.h"
#include "velkar/navlines/chart_lines.h"
#include "velkar/navlines/line_support.h"

namespace Targets {

// The negative test precedes the casts, which would turn -1 into a huge index. Both arrays are
// measured, so a true result also covers PixelIn's unchecked access.
bool InPlan(const PositionRecord& r, int plan) {
  return plan >= 0 && static_cast<std::size_t>(plan) < r.inside.size() &&
         static_cast<std::size_t>(plan) < r.pixels.size() && r.inside[static_cast<std::size_t>(plan)];
}

const ChartPixelPoint& PixelIn(const PositionRecord& r, int plan) {
  return r.pixels[static_cast<std::size_t>(plan)];
}

void CentreOnPosition(const PositionRecord& position) {
  for (int k = Chart::GetFirstPlan(); k <= Chart::GetLastPlan(); ++k) {
    if (!InPlan(position, k)) continue;
    Chart::CentreHiResChart(PixelIn(position, k));
    return;
  }
  Zooming::ZoomToChart(position);
}

void PrintArrowHead(const ChartPixelPoint& tip, double course, int plan, int32_t length,
                    int32_t colour) {
  auto& print = NavLines::Print();
  for (double offset : {135.0, 225.0}) {
    NavLines::SkippableStep([&] {
      // For course 90, no skew and length 10 the angles are 225 and 315 degrees: both strokes run
      // back 7 pixels from the tip, one down and one up.
      const double a =
          std::fmod(Vb::RoundEven(course - Chart::GetPlanSkew(static_cast<int16_t>(plan)) + offset), 360.0);
      const double r = a * GenFuncs::kDegToRad;
      print.PrintLineOnChart(0x1200, tip.x, tip.y, Vb::CLng(tip.x + length * std::sin(r)),
                             Vb::CLng(tip.y - length * std::cos(r)), colour);
    });
  }
}

PositionRecord PlacedPredictorEnd(const GeoPosition& from, double course, double speed, float minutes) {
  PositionRecord end;
  // DeadReckon takes seconds: 6 minutes become 360.
  end.wgs84 = RLGC::DeadReckon(from, course, speed, minutes * 60.0F);
  ChartDisplay::PlaceWGS84Position(end);
  return end;
}

void DrawTargetName(Platform::Dc& dc, const ChartPixelPoint& at, const std::string& name, bool active,
                    Platform::ColourRef text, int below, bool boldActive) {
  const Platform::ColourRef colour = active ? Platform::Rgb(255, 0, 0) : text;
  dc.SetForeColour(colour);
  dc.SetTextColour(colour);
  // Kept so that the bold face does not spread to the caller's later text.
  const Platform::FontChoice normal = dc.Font();
  if (active && boldActive) {
    Platform::FontChoice bold = normal;
    bold.weight = 700;
    dc.SetFont(bold);
  }
  // Half the width centres the name only under left alignment, which the caller must have set.
  const int half = Vb::CLng(dc.TextExtent(name).cx / 2.0);
  dc.TextOut(at.x - half, at.y + below, name);
  dc.SetFont(normal);
}

void DrawPredictorLine(Platform::Dc& dc, const PositionRecord& from, const PositionRecord& end, double course,
                       int plan, Platform::ColourRef text) {
  dc.SetForeColour(text);
  RLGC::DrawRhumbLine(dc, from, end, false, 0, 0);
  // With the end outside the plan the line stands without a head.
  if (!InPlan(end, plan) || !dc.Painter()) return;
  const ChartPixelPoint tip = GenFuncs::ChartPixelToScreen(PixelIn(end, plan));
  dc.SetForeColour(text);
  Common::DrawArrowHead(*dc.Painter(), static_cast<float>(course - Chart::GetPlanSkew(static_cast<int16_t>(plan))),
                        tip.x, tip.y, 10);
}

}  // namespace Targets
