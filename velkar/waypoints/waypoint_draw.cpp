/*
 * Draws the used waypoints of the open database on the screen and on the printed chart, and places
 * their positions on the plans of the open chart. ProjectWaypoints does the placing; both drawing
 * routes then read the stored pixels through ForEachPlaced, so positions must be placed before
 * they can show. The screen route converts chart pixels to screen pixels, while the print route
 * hands chart pixels on as they are. Neither route changes the table.
 */
#include "velkar/waypoints/waypoint_draw.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "common/icons/waypoint_icon_art.h"
#include "oravel/binding/oravel_binding.h"
#include "platform/dc.h"
#include "platform/error_once.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/foundation/globals.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/navlines/line_support.h"
#include "velkar/waypoints/waypoint_db.h"

namespace Waypoints {

namespace {

constexpr int kIcon = IconArt::kWaypointIconSize;
constexpr Platform::ColourRef kAlarmRed = Platform::Rgb(255, 0, 0);
constexpr int32_t kPrintCircleStyle = 528;  // pen width from the page, hollow
constexpr int32_t kPrintCircleColour = 255;
// How far a text's ink may reach beyond its advance and its line, in pixels.
constexpr int kTextInkMargin = 16;

// Static, so what it has recorded lasts from one redraw to the next; printing has its own, so the
// two do not mix.
Platform::ErrorOnce& DrawErrors() {
  static Platform::ErrorOnce errors("DrawWayPoints");
  return errors;
}
Platform::ErrorOnce& PrintErrors() {
  static Platform::ErrorOnce errors("PrintChartWaypoints");
  return errors;
}

bool Nothing() {
  const State& s = S();
  return Chart::IsNoChart() || s.WaypointDBName.empty() || s.WaypointCount == 0;
}

int16_t DatumMode() { return Globals::S().ForceWGS84Display != 0 ? int16_t{1} : int16_t{0}; }

// Runs `action` for each used slot on each plan that holds it, lowest plan
// first, with the slot's chart pixel there.
template <class F>
void ForEachPlaced(F&& action) {
  const State& s = S();
  const int16_t first = Chart::GetFirstPlan(), last = Chart::GetLastPlan();
  for (int i = 1; i <= s.WaypointCount; ++i) {
    const PointRecord& p = s.WaypointTable[static_cast<std::size_t>(i - 1)];
    if (p.Number == 0) continue;
    for (int plan = first; plan <= last; ++plan) {
      // A negative plan would become a huge index in the cast below.
      if (plan < 0) continue;
      const auto k = static_cast<std::size_t>(plan);
      if (k >= p.Position.inside.size() || k >= p.Position.pixels.size() || !p.Position.inside[k]) continue;
      action(i, p, plan, p.Position.pixels[k]);
    }
  }
}

// `width`: the text's extent when the caller has measured it already.
void CentredText(Platform::Dc& dc, int x, int y, const std::string& text, int width = -1) {
  // A measured width of 0 is valid, so only a negative one asks for measuring. Text 40 wide
  // centred at x 100 starts at 80.
  const int16_t w = Vb::CInt(width >= 0 ? width : dc.TextExtent(text).cx);
  dc.TextOut(Vb::CLng(x - w / 2.0), y, text);
}

}  // namespace

void DrawWayPoints(OravelDc* target) {
  if (target == nullptr || target->device == nullptr || Nothing()) return;
  DrawErrors().Run([&] {
    Platform::Dc dc(target->device, target->painter);
    if (!dc.IsValid()) return;
    const State& s = S();
    const QImage& strip = IconArt::WaypointIconStrip();
    // The palette picks the row of the icon strip, and the waypoint's Icon picks the column.
    const int y0 = kIcon * ChartViewServices::GetPaletteIndex();
    const int16_t mode = ChartMouse::GetMouseMode();
    // The slot in the user's hand, or 0 for none. It is drawn without its name and, while the live
    // position display is on, with its position texts.
    const int16_t moving = mode == ChartMouse::kModeDropWaypoint  ? s.SelectedWaypoint
                           : mode == ChartMouse::kModeAddWaypoint ? s.NewWaypointIndex
                                                                  : int16_t{0};
    const int16_t labels = NavLines::LabelOverride();
    const Platform::ColourRef text = NavLines::GetPaletteColour(0);
    const float scale = Chart::GetChartPixelScale();
    const bool livePosition = NavLines::IsActivePositionDisplay();
    const int16_t datum = DatumMode();
    dc.SetBackMode(Platform::BackMode::Transparent);
    dc.SetTextAlign(Platform::Ta::Left | Platform::Ta::Top);
    // Only this drawing uses the painter meanwhile: its clip and transform
    // are looked at once, not for every icon.
    dc.HoldPainterState(true);
    const GenFuncs::ScreenMapping screen = GenFuncs::CurrentScreenMapping();
    const int textHeight = dc.TextExtent(std::string()).cy;
    ForEachPlaced([&](int16_t i, const PointRecord& p, int16_t plan, const ChartPixelPoint& pixel) {
      const ChartPixelPoint sp = screen(pixel);
      // An override of 2 hides the labels of all but the moving waypoint and 1 shows them.
      // Otherwise LabelMode decides by its bits, 1 for the name and 2 for the position, so 3 shows
      // both.
      const bool labelled = labels != 2 || i == moving;
      const bool name = labelled && i != moving && (labels == 1 || (p.LabelMode & 1) != 0);
      const bool position =
          labelled && (i == moving || (p.LabelMode & 2) != 0 || labels == 1) && (livePosition || i != moving);
      // The range is in nautical miles: -0.5 at 400 chart pixels per mile and a scale of 2 gives a
      // radius of 100 screen pixels.
      const int32_t radius =
          p.AlarmRange < 0 ? Vb::CLng(std::fabs(p.AlarmRange) * Oravel::GetPixelsPerNM(plan) / scale) : 0;
      const int nameWidth = name ? dc.TextExtent(p.Name).cx : 0;
      // A waypoint without its position texts, all of it (circle, icon,
      // name) away from the picture, changes none of its pixels.
      if (!position) {
        int reach = kIcon;
        if (p.AlarmRange < 0) reach = std::max(reach, radius + 2);
        // The name hangs 11 pixels below the point. A name 60 wide with a text height of 14 needs
        // max(30 + 16, 11 + 14 + 16) = 46 pixels.
        if (name) reach = std::max({reach, nameWidth / 2 + kTextInkMargin, 11 + textHeight + kTextInkMargin});
        // Leaves only this call of the lambda; the loop goes on with the next plan or slot.
        if (!dc.MayShow(Platform::Rect{sp.x - reach, sp.y - reach, sp.x + reach + 1, sp.y + reach + 1})) return;
      }
      if (p.AlarmRange < 0) {
        dc.SetForeColour(kAlarmRed);
        dc.SetFillStyle(Platform::BrushStyle::Null);
        // The + 1 makes the box 2 * radius + 1 wide, with the waypoint's own pixel in the middle.
        dc.Ellipse(Platform::Rect{sp.x - radius, sp.y - radius, sp.x + radius + 1, sp.y + radius + 1});
        dc.SetFillStyle(Platform::BrushStyle::Solid);
        dc.SetForeColour(text);
      }
      const int sx = kIcon * p.Icon;
      // An icon number outside the strip draws no icon, but the circle and the labels still
      // appear.
      if (p.Icon >= 0 && p.Icon < IconArt::kWaypointIconCount) {
        if (i == s.ActiveWaypointIndex && s.ActiveWaypointFlash != 0) {
          // Copies the icon square inverted; as ActiveWaypointFlash is toggled, the active
          // waypoint blinks.
          dc.BitBlt(sp.x - 7, sp.y - 7, kIcon, kIcon, strip, sx, y0, Platform::NOTSRCCOPY);
        } else {
          // The transparent drawing: XOR, AND with the mask, XOR, in one pass.
          dc.MaskedBlt(sp.x - 7, sp.y - 7, kIcon, kIcon, strip, sx, y0, sx, IconArt::kMaskRow);
        }
      }
      if (!labelled) return;
      dc.SetTextColour(text);
      if (name) CentredText(dc, sp.x, sp.y + 11, p.Name, nameWidth);
      if (position) {
        std::string lat, lon;
        GenFuncs::FormatLatLong(lat, lon, p.Position, datum, p.HasShiftData);
        CentredText(dc, sp.x, sp.y - 38, lat);
        CentredText(dc, sp.x, sp.y - 24, lon);
      }
    });
  });
}

void PrintChartWaypoints() {
  if (Nothing()) return;
  PrintErrors().Run([&] {
    auto& print = NavLines::Print();
    const int16_t labels = NavLines::LabelOverride();
    const int16_t datum = DatumMode();
    ForEachPlaced([&](int16_t, const PointRecord& p, int16_t plan, const ChartPixelPoint& c) {
      // Texts stay empty for labels that are switched off, and are passed on that way.
      std::string name, lat, lon;
      if (labels != 2) {
        if (labels == 1 || (p.LabelMode & 1) != 0) name = p.Name;
        if (labels == 1 || (p.LabelMode & 2) != 0) GenFuncs::FormatLatLong(lat, lon, p.Position, datum, p.HasShiftData);
      }
      if (p.AlarmRange < 0) {
        // Not divided by the screen scale, since the print calls take chart pixels.
        const int32_t radius = Vb::CLng(std::fabs(p.AlarmRange) * Oravel::GetPixelsPerNM(plan));
        print.PrintEllipseOnChart(kPrintCircleStyle, 0, c.x, c.y, radius, kPrintCircleColour);
      }
      print.PrintWaypointOnChart(c.x, c.y, name, lat, lon, p.Icon, 0);
    });
  });
}

void ProjectWaypoints() {
  if (Chart::IsNoChart()) return;
  State& s = S();
  for (int i = 1; i <= s.WaypointCount; ++i) {
    PointRecord& p = s.WaypointTable[static_cast<std::size_t>(i - 1)];
    // Free slots are skipped, as they hold no position to place.
    if (p.Number > 0) ChartDisplay::PlaceWGS84Position(p.Position);
  }
}

void ResetDrawErrors() {
  DrawErrors().Clear();
  PrintErrors().Clear();
}

}  // namespace Waypoints
