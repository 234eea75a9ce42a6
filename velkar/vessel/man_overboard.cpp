// Man overboard: the mark, the "MOB" steering target, the log entries, the
// flash and beep of every console update and the relay.
#include <string>

#include "common/icons/waypoint_icon_art.h"
#include "platform/beep.h"
#include "platform/error_once.h"
#include "platform/prompter.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/foundation/gen_funcs.h"
#include "velkar/foundation/registry.h"
#include "velkar/navcalc/mag_var.h"
#include "velkar/navlines/line_support.h"
#include "velkar/ports/comm.h"
#include "velkar/vessel/alarms.h"
#include "velkar/vessel/vessel.h"
#include "velkar/vessel/vessel_draw.h"
#include "velkar/vessel/vessel_services.h"
#include "velkar/vessel/vessel_update.h"

namespace Alarms {

namespace {

// Column of the icon in the waypoint strip, counted from 0: DrawManOverboard multiplies it by the
// icon size to find its left edge, and PrintChartManOverboard passes the same number on.
constexpr int16_t kManOverboardIcon = 36;
constexpr int16_t kLogManOverboard = 6;
constexpr int16_t kLogManOverboardCleared = 7;
constexpr const char* kCaption = "Man Overboard";

void AddLogEntry(int16_t kind) {
  if (const auto& add = VesselUpdate::H().AddLogEntry) add(kind);
}

// The hook takes its flag by reference, so a local holds the kFalse. Whatever the hook writes back
// is dropped, and an empty hook is skipped.
void Deactivate(const std::function<void(int16_t&)>& hook) {
  int16_t noRedraw = kFalse;
  if (hook) hook(noRedraw);
}

// Marks the present position and makes it the steering target. The old route and waypoint are
// deactivated first, so the MOB target is the last one set.
void RaiseManOverboard() {
  // A refusal here only turns the autopilot output off; the position is marked either way.
  if (!Comm::ConfirmAutopilotChange()) Comm::DisableAutopilotOutput();
  ManOverboardRecord& m = S().manOverboard;
  m.Active = kTrue;
  m.Position = Vessel::GetVesselPosition();
  Deactivate(VesselHooks::H().DeactivateRoute);
  Deactivate(VesselHooks::H().DeactivateWaypoint);
  ActiveWaypointRecord target;
  target.Name = "MOB";
  target.OriginName = "000";
  target.Kind = Vessel::kManOverboard;
  target.Position = m.Position;
  // The leg starts at the mark itself, so origin and target are the same point, and the variation
  // is taken there too.
  target.LegStartLongitude = m.Position.wgs84.lon;
  target.LegStartLatitude = m.Position.wgs84.lat;
  MagVar::GetMagVar(m.Position.wgs84, target.LegStartVariation);
  Vessel::SetActiveWaypoint(target);
  AddLogEntry(kLogManOverboard);
  DriveRelay();
}

// Any answer but Yes leaves the mark and the target untouched. The route or waypoint that was
// active before the alarm is not resumed.
void ClearManOverboard() {
  const int answer = Platform::GetPrompter().MsgBox("Confirm clearing of Man overboard condition",
                                                    Platform::Mb::YesNo | Platform::Mb::Question, kCaption);
  if (answer != Platform::Mb::Yes) return;
  S().manOverboard = ManOverboardRecord{};
  Vessel::SetActiveWaypoint(ActiveWaypointRecord{});
  AddLogEntry(kLogManOverboardCleared);
  MainWindowServices::SetStatusPanel(1, "");
  DriveRelay();
}

}  // namespace

void ToggleManOverboard() {
  // A condition raised on line can be cleared off line too: its mark and the
  // relay stay until it is.
  if (S().manOverboard.Active != kFalse) {
    ClearManOverboard();
    Vessel::RedrawChartView();
    return;
  }
  if (Vessel::IsVesselActive() == 0) {
    // No position to mark: the user learns that nothing was marked.
    Platform::GetPrompter().MsgBox("There is no active vessel, so no man overboard position can be marked.",
                                   Platform::Mb::OKOnly | Platform::Mb::Exclamation, kCaption);
    return;
  }
  RaiseManOverboard();
  Vessel::RedrawChartView();
}

// Does not test whether a condition is active, so the caller must. The flag it flips chooses
// between the two looks in DrawManOverboard.
void FlashManOverboard() {
  Platform::Beep();
  S().ManOverboardFlash = S().ManOverboardFlash == kFalse ? kTrue : kFalse;
}

void DrawManOverboard(OravelDc* target) {
  const ManOverboardRecord& m = S().manOverboard;
  if (m.Active == kFalse || target == nullptr || target->device == nullptr) return;
  static Platform::ErrorOnce errors("DrawManOverboard");
  errors.Run([&] {
    Platform::Dc dc(target->device, target->painter);
    if (!dc.IsValid()) return;
    const QImage& strip = IconArt::WaypointIconStrip();
    constexpr int kSize = IconArt::kWaypointIconSize;
    constexpr int sx = kSize * kManOverboardIcon;
    const bool inverted = S().ManOverboardFlash != kFalse;
    Vessel::ForEachPlanHolding(m.Position, [&](int16_t, const ChartPixelPoint& pixel) {
      const ChartPixelPoint s = GenFuncs::ChartPixelToScreen(pixel);
      // The icon's top left corner lies 7 pixels left of and above the mark: a mark at (100, 100)
      // is drawn from (93, 93).
      const int x = s.x - 7, y = s.y - 7;
      // The flash phase copies the inverted icon cell over the chart, so the whole square covers
      // what lies below.
      if (inverted) {
        dc.BitBlt(x, y, kSize, kSize, strip, sx, IconArt::kDayRow, Platform::NOTSRCCOPY);
      } else {
        // XOR, AND, XOR draws the icon with a transparent surround. Where the mask is white the
        // two XORs cancel and the chart returns; where it is black the AND leaves 0 and the last
        // XOR puts in the icon's own colour. The order of the three must stay.
        dc.BitBlt(x, y, kSize, kSize, strip, sx, IconArt::kDayRow, Platform::SRCINVERT);
        dc.BitBlt(x, y, kSize, kSize, strip, sx, IconArt::kMaskRow, Platform::SRCAND);
        dc.BitBlt(x, y, kSize, kSize, strip, sx, IconArt::kDayRow, Platform::SRCINVERT);
      }
    });
  });
}

// The flash state plays no part on paper. The mark is printed once for each plan that
// ForEachPlanHolding reports, with the same position text.
void PrintChartManOverboard() {
  const ManOverboardRecord& m = S().manOverboard;
  if (m.Active == kFalse) return;
  const int16_t datum = Registry::IsSettingOn(Registry::Setting::ForceWGS84Datum) ? 1 : 0;
  Vessel::ForEachPlanHolding(m.Position, [&](int16_t, const ChartPixelPoint& p) {
    std::string lat, lon;
    GenFuncs::FormatLatLong(lat, lon, m.Position, datum, 1);
    NavLines::Print().PrintWaypointOnChart(p.x, p.y, "MAN OVERBOARD", lat, lon, kManOverboardIcon, 0);
  });
}

}  // namespace Alarms
