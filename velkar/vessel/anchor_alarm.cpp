// The anchor alarm and the alarm relay that it shares with man overboard.
#include <cmath>
#include <string>

#include "oravel/binding/oravel_binding.h"
#include "outside/onewire/binding/onewire_binding.h"
#include "platform/beep.h"
#include "platform/error_once.h"
#include "platform/errors.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/foundation/gen_funcs.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/main_window_links.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/navcalc/rlgc.h"
#include "velkar/navlines/line_support.h"
#include "velkar/vessel/alarms.h"
#include "velkar/vessel/frm_alarm.h"
#include "velkar/vessel/vessel.h"
#include "velkar/vessel/vessel_console.h"
#include "velkar/vessel/vessel_draw.h"
#include "velkar/vessel/vessel_update.h"

namespace Alarms {

namespace {

constexpr int32_t kPrintedCircleStyle = 320;  // 0x140
constexpr int16_t kPrintedCircleHatch = 2;
constexpr int kStartRadiusPixels = 10;

// The course that the calculation also yields is dropped. The stored radius and the vessel's
// distance from the anchor point both come from here, so the check compares like with like.
double RhumbLineDistance(const GeoPosition& from, const GeoPosition& to) {
  double course = 0.0, distance = 0.0;
  RLGC::CourseDistance(false, from, to, course, distance);
  return distance;
}

// The relay's failure, shown once until the relay works again.
void RelayFailure(const std::string& reason) {
  State& s = S();
  // An empty reason means the relay answered and stands as wanted. Clearing the flag here lets the
  // next failure be shown again.
  if (reason.empty()) {
    s.relayFailureShown = false;
    return;
  }
  // The anchor check drives the relay on each pass once the radius is fixed, so without this flag
  // a lasting failure would fill the status bar and the log with the same text.
  if (s.relayFailureShown) return;
  s.relayFailureShown = true;
  const std::string text = "The alarm relay is not working (" + reason + "); the alarms still sound.";
  MainWindowServices::SetStatusPanel(1, text);
  if (H().LogWarning) H().LogWarning(text);
}

void ShowAnchorWindow() {
  FrmAlarmAnchor& window = S().alarmAnchor.Get();
  (void)window.ShowModeless();
}

}  // namespace

// Compares the wanted state with the status read from the relay and switches only on a difference,
// so repeated calls do no harm. With man overboard active and the anchor alarm just acknowledged,
// wanted stays true and a relay at status 1 is left on.
void DriveRelay() {
  const State& s = S();
  const bool wanted = s.anchor.Alerting != 0 || s.manOverboard.Active != 0;
  std::string reason;
  Platform::CatchVbError(
      [&] {
        OneWire::Relay& relay = OneWire::TheRelay();
        const int16_t status = relay.GetSwitchStatus();
        // With any other status the switch state is unknown: nothing is switched and the status
        // becomes the reason.
        if (status != 0 && status != 1) {
          reason = "status " + std::to_string(status);
        } else if (wanted && status == 0) {
          if (relay.TurnOnSwitch() != 0) reason = "it did not switch on";
        } else if (!wanted && status == 1) {
          if (relay.TurnOffSwitch() != 0) reason = "it did not switch off";
        }
      },
      [&](const Platform::VbError& e) {
        reason = "error " + std::to_string(e.number) + ": " +
                 (e.description.empty() ? Platform::ErrorDescription(e.number) : e.description);
      });
  // Called after success too, as the empty reason is what resets the shown flag.
  RelayFailure(reason);
}

void StartAnchorAlarm() {
  AnchorAlarmRecord& a = S().anchor;
  a.Position = Vessel::GetVesselPosition();
  // Ten display pixels at the vessel on the first plan that holds it: a
  // start the user sees at once, without moving the pointer.
  bool placed = false;
  Vessel::ForEachPlanHolding(a.Position, [&](int16_t plan, const ChartPixelPoint&) {
    if (placed) return;
    // The callback runs for each plan that holds the position; the flag lets only the first one
    // set the radius.
    const double pixelsPerNM = Oravel::GetPixelsPerNM(plan);
    // Screen pixels become NM: at scale 2 and 400 chart pixels per NM, 10 * 2 / 400 gives 0.05 NM.
    // DrawAnchorAlarm does the reverse.
    if (pixelsPerNM > 0) a.Radius = kStartRadiusPixels * Chart::GetChartPixelScale() / pixelsPerNM;
    placed = true;
  });
  a.Set = kTrue;
  // Keeps CheckAnchorAlarm idle while the radius is still being dragged; SetAnchorRadius releases
  // it.
  S().anchorRadiusFixed = false;
  ChartMouse::SetMouseMode(ChartMouse::kModeAnchorRadius);
  Vessel::RedrawChartView();
}

void DragAnchorRadius(const CursorRecord& cursor) {
  S().anchor.Radius = RhumbLineDistance(Vessel::GetVesselPosition().wgs84, cursor.wgs84);
  Vessel::RedrawChartView();
}

void SetAnchorRadius(const CursorRecord& cursor) {
  S().anchor.Radius = RhumbLineDistance(Vessel::GetVesselPosition().wgs84, cursor.wgs84);
  // A click without an existing alarm leaves the check off.
  S().anchorRadiusFixed = S().anchor.Set != 0;
  ChartMouse::SetMouseMode(ChartMouse::kModeNone);
  Vessel::RedrawChartView();
}

void ClearAnchorAlarm() {
  // Read before the record is reset, which would wipe the demand.
  const bool demanded = S().anchor.Alerting != 0;
  S().anchor = AnchorAlarmRecord{};
  S().anchorRadiusFixed = false;
  // Its window and its demand on the relay go with it: nothing would
  // answer the one or switch off the other.
  S().alarmAnchor.Unload();
  // Runs after the reset, so the relay sees the demand gone but stays on if man overboard is
  // active.
  if (demanded) DriveRelay();
  Vessel::RedrawChartView();
}

// Raised marks an excursion and Alerting its unanswered part. With a radius of 0.05 NM, a distance
// of 0.06 sets both; an answer clears Alerting alone, so the vessel can stay outside in silence; a
// return to 0.04 clears Raised, and the next excursion alarms afresh.
void CheckAnchorAlarm(const PositionRecord& vessel) {
  static Platform::ErrorOnce trap("CheckAnchorAlarm");
  trap.Run([&] {
    State& s = S();
    AnchorAlarmRecord& a = s.anchor;
    if (a.Set == kFalse || !s.anchorRadiusFixed) return;
    const double d = RhumbLineDistance(a.Position.wgs84, vessel.wgs84);
    const double r = a.Radius;
    if (a.Raised == kFalse) {
      if (d > r) {
        // Both states are set before DriveRelay, which reads Alerting to decide.
        a.Raised = kTrue;
        a.Alerting = kTrue;
        Platform::Beep();
        DriveRelay();
        ShowAnchorWindow();
      } else {
        // Nothing has changed here, yet the call gives a relay that failed earlier another try.
        DriveRelay();
      }
      return;
    }
    if (a.Alerting != kFalse) {
      // A non-empty Tag is the user's answer. A window that is not loaded counts as unanswered, so
      // the alarm repeats and shows it again.
      const bool acknowledged = s.alarmAnchor.IsLoaded() && !s.alarmAnchor.Get().Tag().empty();
      if (d > r && !acknowledged) {
        Platform::Beep();
        DriveRelay();
        ShowAnchorWindow();
        return;
      }
      // Reached when the vessel is back or the user has answered. After an answer given outside,
      // Raised stays set and prevents a new alarm at the next check.
      if (d <= r) a.Raised = kFalse;
      a.Alerting = kFalse;
      DriveRelay();
      s.alarmAnchor.Unload();
      return;
    }
    DriveRelay();
    // Strictly inside, so a vessel lying exactly on the circle does not re-arm the alarm.
    if (d < r) a.Raised = kFalse;
  });
}

void DrawAnchorAlarm(OravelDc* target) {
  const AnchorAlarmRecord& a = S().anchor;
  if (a.Set == kFalse || target == nullptr || target->device == nullptr) return;
  static Platform::ErrorOnce errors("DrawAnchorAlarm");
  errors.Run([&] {
    Platform::Dc dc(target->device, target->painter);
    if (!dc.IsValid()) return;
    Platform::BrushStyle style;
    Platform::Hatch hatch;
    Platform::BrushFromFillStyle(4, style, hatch);
    const Platform::ColourRef text = NavLines::GetPaletteColour(0);
    dc.SetFillStyle(style, hatch);
    // The hatch's gaps leave the chart as it is.
    dc.SetBackMode(Platform::BackMode::Transparent);
    dc.SetDrawMode(Platform::DrawMode::Mask);
    dc.SetFillColour(text);
    dc.SetForeColour(text);
    const float scale = Chart::GetChartPixelScale();
    Vessel::ForEachPlanHolding(a.Position, [&](int16_t plan, const ChartPixelPoint& pixel) {
      const ChartPixelPoint s = GenFuncs::ChartPixelToScreen(pixel);
      // NM to chart pixels, then to screen pixels: 400 * 0.05 / 2 gives 10.
      const int16_t r = Vb::CInt(Oravel::GetPixelsPerNM(plan) * a.Radius / scale);
      dc.Ellipse(Platform::Rect{s.x - r, s.y - r, s.x + r, s.y + r});
    });
    // Must follow the last circle, since the circles need the hatch and the Mask mode.
    Platform::BrushFromFillStyle(1, style, hatch);
    dc.SetFillStyle(style, hatch);
    dc.SetDrawMode(Platform::DrawMode::Copy);
  });
}

void PrintChartAnchorAlarm() {
  const AnchorAlarmRecord& a = S().anchor;
  if (a.Set == kFalse) return;
  Vessel::ForEachPlanHolding(a.Position, [&](int16_t plan, const ChartPixelPoint& p) {
    // The printout takes chart pixels for centre and radius alike, so the screen scale is left
    // out: 400 * 0.05 gives 20.
    const int32_t r = Vb::CLng(static_cast<float>(Oravel::GetPixelsPerNM(plan)) * a.Radius);
    NavLines::Print().PrintEllipseOnChart(kPrintedCircleStyle, kPrintedCircleHatch, p.x, p.y, r, 0);
  });
}

void ReprojectAlarms() {
  if (Chart::IsNoChart()) return;
  State& s = S();
  if (s.anchor.Set != 0) ChartDisplay::PlaceWGS84Position(s.anchor.Position);
  if (s.manOverboard.Active != 0) ChartDisplay::PlaceWGS84Position(s.manOverboard.Position);
}

// The hooks hold no state of their own; each call reaches the current state through S().
void InstallAnchorAndManOverboard() {
  auto& o = ChartObjects::H();
  o.StartAnchorAlarm = [] { StartAnchorAlarm(); };
  o.ClearAnchorAlarm = [] { ClearAnchorAlarm(); };
  o.DragAnchorRadius = [](const CursorRecord& c) { DragAnchorRadius(c); };
  o.SetAnchorRadius = [](const CursorRecord& c) { SetAnchorRadius(c); };
  o.ToggleManOverboard = [] { ToggleManOverboard(); };
  MainWindowLinks::H().ToggleManOverboard = [] { ToggleManOverboard(); };
  MainModules::H().ReprojectAlarms = [] { ReprojectAlarms(); };
  auto& v = VesselViewServices::H();
  v.DrawAnchorAlarm = [](OravelDc* dc) { DrawAnchorAlarm(dc); };
  v.DrawManOverboard = [](OravelDc* dc) { DrawManOverboard(dc); };
  auto& p = ChartPrintServices::H();
  p.PrintChartAnchorAlarm = [] { PrintChartAnchorAlarm(); };
  p.PrintChartManOverboard = [] { PrintChartManOverboard(); };
  VesselUpdate::H().CheckAnchorAlarm = [](const PositionRecord& vessel) { CheckAnchorAlarm(vessel); };
  Vessel::CH().FlashManOverboard = [] { FlashManOverboard(); };
}

}  // namespace Alarms
