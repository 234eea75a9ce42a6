#include "velkar/vessel/autoscroll.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "oravel/binding/oravel_binding.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/chartdisplay/fixed_fields.h"
#include "velkar/foundation/gen_funcs.h"
#include "velkar/foundation/globals.h"
#include "velkar/mainwindow/main_menus.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/mainwindow/toolbars.h"
#include "velkar/navcalc/rlgc.h"
#include "velkar/vessel/place_vessel.h"
#include "velkar/vessel/vessel.h"
#include "velkar/vessel/vessel_services.h"
#include "velkar/vessel/vessel_update.h"

namespace Vessel {

namespace {

// The look-ahead may run this fraction of the view (not two thirds).
constexpr double kLookAheadShare = 0.666;
// The optimum look-ahead reaches this fraction of the view ahead of the centre.
constexpr double kOptimumShare = 0.6;
// A re-centre leaves the vessel this fraction of the view behind the centre.
constexpr double kRecentreShare = 0.3;
constexpr double kDegreesToRadians = 0.017453292519944444;
// Re-centrings closer together than this (days: 8.64 s) check the look-ahead again.
constexpr double kTooOften = 0.0001;
// The next chart must cover the vessel's position this many seconds ahead.
constexpr float kNextChartSeconds = 30.0F;
constexpr double kNoScale = 999999999;

const char* const kTooLarge =
    "The current Autoscroll time is too large for\n"
    "your current chart scale & vessel speed\n"
    "(The display would redraw too frequently)!\n\n";

// The visible window of the chart picture: scroll positions and size.
struct View {
  int width = 0, height = 0;
  int32_t left = 0, top = 0;
  double scale = 1;  // full-resolution pixels per picture pixel
};

View CurrentView() {
  View v;
  MainWindowServices::ChartPictureSize(v.width, v.height);
  ChartViewServices::GetScrollValues(v.left, v.top);
  v.scale = Chart::GetChartPixelScale();
  return v;
}

// The view centre as a full-resolution point.
ChartPixelPoint ChartCentre(double scale) {
  int32_t x = 0, y = 0;
  Chart::GetChartCentre(x, y);
  return {Vb::CLng(x * scale), Vb::CLng(y * scale)};
}

// The point `share` of the view ahead of `from` along the vessel's course.
ChartPixelPoint AheadAlongCourse(const ChartPixelPoint& from, const View& view, double share) {
  const double alpha = GenFuncs::BearingToAngle(S().vessel.CourseOverGround) * kDegreesToRadians;
  return {static_cast<int32_t>(Vb::RoundEven(view.width * share * std::cos(alpha) * view.scale + from.x)),
          static_cast<int32_t>(Vb::RoundEven(from.y - view.height * share * std::sin(alpha) * view.scale))};
}

// The chart engine's conversions on WGS84 positions.
GeoPosition LatLongAt(int16_t plan, const ChartPixelPoint& pixel) {
  const OravelChartPixelPoint p{pixel.x, pixel.y};
  OravelGeoPosition g{};
  Oravel::GetLatLong(1, plan, g, p);
  return {g.longitude, g.latitude};
}

ChartPixelPoint PixelAt(int16_t plan, const GeoPosition& position) {
  const OravelGeoPosition g{position.lon, position.lat};
  OravelChartPixelPoint p{};
  Oravel::GetPixelPt(1, plan, g, p);
  return {p.x, p.y};
}

double DistanceRL(const GeoPosition& from, const GeoPosition& to) {
  double course = 0, distance = 0;
  Oravel::CourseDistanceRL({from.lon, from.lat}, {to.lon, to.lat}, course, distance);
  return distance;
}

GeoPosition LookAhead(const GeoPosition& from, float seconds) {
  const OwnVesselRecord& v = S().vessel;
  return RLGC::DeadReckon(from, v.CourseOverGround, v.SpeedOverGround, seconds);
}

bool Holds(const PositionRecord& p, int16_t plan) {
  const auto i = static_cast<std::size_t>(plan);
  return plan >= 0 && i < p.inside.size() && p.inside[i];
}

int16_t FirstPlanHolding(const PositionRecord& p) {
  for (int plan = Chart::GetFirstPlan(); plan <= Chart::GetLastPlan(); ++plan)
    if (Holds(p, plan)) return plan;
  return -1;
}

void Tell(const std::string& text, int icon) {
  Platform::GetPrompter().MsgBox(text, Platform::Mb::OKOnly | icon, Globals::S().ProgramTitle);
}

enum class LookAheadCheck { Passed, Shortened, Refused };

// Whether the look-ahead of the present time fits the view; when it does
// not, works out the optimum and tells the user.
LookAheadCheck CheckLookAhead() {
  const OwnVesselRecord& v = S().vessel;
  // At rest, or looking ahead no time at all, the look-ahead point is the
  // centre itself; without a chart there is no view to run off.
  if (Chart::IsNoChart() || v.SpeedOverGround == 0 || S().AutoscrollTime == 0) return LookAheadCheck::Passed;
  const View view = CurrentView();
  const ChartPixelPoint c = ChartCentre(view.scale);
  int16_t plan = Chart::FindPlanAtChartPt(c);
  if (plan == -1) plan = Chart::GetFirstPlan();
  const GeoPosition centre = LatLongAt(plan, c);
  const ChartPixelPoint a = PixelAt(plan, LookAhead(centre, S().AutoscrollTime * 60.0F));
  if (kLookAheadShare * view.width > std::abs(static_cast<double>(a.x) - c.x) / view.scale &&
      kLookAheadShare * view.height > std::abs(static_cast<double>(a.y) - c.y) / view.scale)
    return LookAheadCheck::Passed;

  const double distance = DistanceRL(centre, LatLongAt(plan, AheadAlongCourse(c, view, kOptimumShare)));
  const double minutes = std::floor(distance / v.SpeedOverGround * 60.0);
  if (!(minutes > 0)) {
    Tell(std::string(kTooLarge) +
             "The Autoscroll option has been turned off,\n"
             "because you are moving too fast for the\n"
             "current chart scale for it to be of any use!\n",
         Platform::Mb::Exclamation);
    return LookAheadCheck::Refused;
  }
  // Whole minutes as a 16-bit number.
  const auto m = static_cast<int16_t>(std::min(minutes, 32767.0));
  SetAutoscrollTime(m);
  Tell(std::string(kTooLarge) + "The Autoscroll time has been changed to\nthe current optimum setting of " +
           Vb::Str(m) + " minutes.",
       Platform::Mb::Information);
  return LookAheadCheck::Shortened;
}

// The chart nearest in scale to the open one's present plan, other than the
// open chart, among the installed charts covering the point 30 s ahead; "" when
// none. Of equal differences the earlier wins.
std::string NextChart() {
  const auto s = static_cast<int32_t>(Vb::RoundEven(Vb::Val(Chart::GetCurrentPlanScale())));
  const std::vector<std::string> charts = MainModules::Ask(
      MainModules::H().ChartSelectFromLL, std::vector<std::string>{},
      LookAhead(S().vessel.Position.wgs84, kNextChartSeconds));
  const std::string open = Chart::GetChartNumber();
  double best = 99999999;
  std::string chosen;
  for (const std::string& number : charts) {
    ChartListRecord record;
    if (ChartLibraryServices::FindChartInSet(number, record, 1) != -1) continue;
    const std::size_t colon = record.scaleText.find(':');
    const double l = colon == std::string::npos ? kNoScale : Vb::Val(record.scaleText.substr(colon + 1));
    const double difference = std::abs(l - s);
    if (ChartFields::Trim(record.chartNumber) != open && difference < best) {
      chosen = record.chartNumber.empty() ? number : record.chartNumber;
      best = difference;
      if (best == 0) break;
    }
  }
  return chosen;
}

// After a move: re-check the look-ahead when the view moves too often.
void NoteRecentre() {
  const double now = Platform::GetClock().Now();
  if (S().LastRecentreTime != 0 && now - S().LastRecentreTime < kTooOften) {
    VbBool buttonsSet = kFalse;
    SetAutoscroll(kTrue, buttonsSet);
  }
  S().LastRecentreTime = now;
}

// The chart picker, after the tick: the updates go on while it is up. A
// chart opened there holds the vessel or autoscroll ends.
void OfferChartsAfterTick() {
  if (S().autoscrollPickerPending) return;
  S().autoscrollPickerPending = true;
  VesselUpdate::QueueAfterTick([] {
    const Platform::ScopeGuard done([] {
      S().autoscrollPickerPending = false;
      S().VesselCentring = kFalse;
    });
    S().VesselCentring = kTrue;
    if (VesselUpdate::H().ZoomToChart) VesselUpdate::H().ZoomToChart(S().vessel.Position);
    if (Chart::IsNoChart() || FirstPlanHolding(S().vessel.Position) < 0) {
      VbBool buttonsSet = kFalse;
      SetAutoscroll(kFalse, buttonsSet);
      return;
    }
    NoteRecentre();
  });
}

}  // namespace

VbBool IsAutoscrollOn() { return S().AutoscrollOn; }

void SetAutoscroll(VbBool on, VbBool& buttonsSet) {
  S().AutoscrollOn = on;
  if (on == kTrue) {
    const LookAheadCheck check = CheckLookAhead();
    if (check == LookAheadCheck::Refused) S().AutoscrollOn = kFalse;
    // Shortened or refused: the toolbar is shown the outcome below.
    if (check != LookAheadCheck::Passed) buttonsSet = kFalse;
  }
  MainMenus::SetChecked("MVessel", 2, S().AutoscrollOn != 0);
  if (buttonsSet == kFalse) Toolbars::ShowAutoscrollButtons(S().AutoscrollOn != 0);
}

void CentreOnVessel() {
  if (Chart::IsNoChart()) return;
  OwnVesselRecord& v = S().vessel;
  if (IsVesselActive() != 0) {
    const Platform::ScopeGuard done([] { S().VesselCentring = kFalse; });
    S().VesselCentring = kTrue;
    const int16_t plan = FirstPlanHolding(v.Position);
    if (plan >= 0)
      Chart::CentreHiResChart(v.Position.pixels[static_cast<std::size_t>(plan)]);
    else if (VesselUpdate::H().ZoomToChart)
      VesselUpdate::H().ZoomToChart(v.Position);
    return;
  }
  const int answer = Platform::GetPrompter().MsgBox("There is no active vessel. Do you wish to place one",
                                                    Platform::Mb::YesNo | Platform::Mb::Question, "");
  if (answer != Platform::Mb::Yes) return;
  if (Chart::IsNoChart()) {
    if (VesselHooks::H().ShowVesselProperties) VesselHooks::H().ShowVesselProperties(1);
    return;
  }
  StartPlaceVessel();
}

void CheckAutoscroll() {
  if (S().AutoscrollOn != kTrue || Chart::IsNoChart()) return;
  // The picker offered before is still queued or up: the view is the user's.
  if (S().autoscrollPickerPending) return;
  const Platform::ScopeGuard done([] { S().VesselCentring = kFalse; });
  S().VesselCentring = kTrue;
  OwnVesselRecord& v = S().vessel;
  PositionRecord ahead;
  ahead.wgs84 = LookAhead(v.Position.wgs84, S().AutoscrollTime * 60.0F);
  ChartDisplay::PlaceWGS84Position(ahead);
  const View view = CurrentView();

  int16_t last = -1;  // the last plan holding the look-ahead point
  for (int plan = Chart::GetFirstPlan(); plan <= Chart::GetLastPlan(); ++plan) {
    if (!Holds(ahead, plan)) continue;
    const ChartPixelPoint& full = ahead.pixels[static_cast<std::size_t>(plan)];
    const double x = Vb::RoundEven(full.x / view.scale), y = Vb::RoundEven(full.y / view.scale);
    // In view: inside the visible window of the picture.
    if (view.left <= x && x < view.left + view.width && view.top <= y && y < view.top + view.height) return;
    last = plan;
  }

  if (last < 0) {
    // The vessel is heading off the chart: the next chart, or the picker.
    const std::string next = NextChart();
    if (next.empty()) {
      OfferChartsAfterTick();
      return;
    }
    VesselUpdate::OpenChartAtVessel(next);
  } else {
    int16_t plan = last;
    if (!Holds(v.Position, plan)) {
      plan = FirstPlanHolding(v.Position);
      if (plan < 0) plan = last;
    }
    const auto j = static_cast<std::size_t>(plan);
    if (j >= v.Position.pixels.size()) return;
    Chart::CentreHiResChart(AheadAlongCourse(v.Position.pixels[j], view, kRecentreShare));
  }
  NoteRecentre();
}

}  // namespace Vessel
