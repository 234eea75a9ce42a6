/*
 * Turns the pointer and the scroll position into what the user sees around the chart: the
 * position, range and bearing labels, the zoom rectangle and the moves of the view.
 * ShowCursorPosition builds one cursor record, fills the labels from it and passes it to
 * ShowZoomRect. ScrollChart and ResizeChartView work out the centre from the scroll bars and hand
 * it to CentreChartAt, with a mode that says whether the ranges must be set again. ShowHiResChart
 * picks the place that matters most in the current mouse mode and opens the full-resolution raster
 * there.
 */
#include "velkar/chartdisplay/cursor_panel.h"

#include <algorithm>

#include "platform/errors.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_options.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/chartdisplay/options_services.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/units.h"

namespace ChartDisplay {

namespace {

constexpr double kRangeBound = 9999999.99;

// The range label: the number in the user's unit, or the bound it passed.
std::string RangeText(double distance, const std::string& format, bool greatCircle) {
  const std::string label = Units::UnitsLabel(Units::KindDistance);
  const std::string suffix = greatCircle ? " GC" : " RL";
  // The bounds are tested on the distance as passed in, before it is put into the user's unit.
  if (distance > kRangeBound) return ">> 9999999.99" + label + suffix;
  if (distance < -kRangeBound) return "<< 9999999.99" + label + suffix;
  return Units::FormatInUnits(Units::KindDistance, static_cast<float>(distance), format) +
         (greatCircle ? "" : "  ") + label + suffix;
}

bool SameWgs84(const PositionRecord& a, const GeoPosition& b) {
  return a.wgs84.lon == b.lon && a.wgs84.lat == b.lat;
}

// Plan 0 sets this apart from a pointer off the plans, which has plan -1.
CursorRecord ZeroCursor() {
  CursorRecord zero;
  zero.plan = 0;
  return zero;
}

}  // namespace

void ViewCentre(int32_t& x, int32_t& y) {
  int width = 0, height = 0;
  MainWindowServices::ChartPictureSize(width, height);
  int32_t h = 0, v = 0;
  ChartViewServices::GetScrollValues(h, v);
  // Scroll values give the picture's top left corner, so half its size leads to the centre: 800
  // wide, scrolled to 300, gives 700.
  x = static_cast<int32_t>(Vb::RoundEven(width / 2.0 + h));
  y = static_cast<int32_t>(Vb::RoundEven(height / 2.0 + v));
}

CursorRecord ShowCursorPosition() {
  if (Chart::IsNoChart() || ChartViewServices::GetMouseMode() == 1) return ZeroCursor();
  try {
    const CursorRecord cursor = GenFuncs::GetCursorLatLong();
    Chart::SetCaptionPlan(cursor.plan);
    if (cursor.plan == -1) {
      for (int label : {0, 1, 3, 2}) MainLayoutServices::SetCursorLabel(label, "N/A");
    } else {
      const std::string format = GetRangeFormat();
      PositionRecord place;
      PlaceChartDatumPosition(place, cursor);
      std::string latitude, longitude;
      GenFuncs::FormatLatLong(latitude, longitude, place, Globals::S().ForceWGS84Display ? 1 : 0,
                              Chart::IsShiftData(cursor.plan));
      MainLayoutServices::SetCursorLabel(0, latitude);
      MainLayoutServices::SetCursorLabel(1, longitude);
      if (VesselServices::IsVesselActive()) {
        const PositionRecord vessel = VesselServices::GetVesselPosition();
        const bool greatCircle = UseGreatCircle(0);
        double course = 0, distance = 0;
        // For a great circle between two identical positions nothing is calculated, and course and
        // distance stay 0.
        if (!greatCircle || !SameWgs84(vessel, cursor.wgs84))
          VesselOptionServices::CourseDistance(greatCircle, vessel.wgs84, cursor.wgs84, course, distance);
        MainLayoutServices::SetCursorLabel(3, RangeText(distance, format, greatCircle));
        MainLayoutServices::SetCursorLabel(
            2, VesselOptionServices::FormatVesselBearing(0, static_cast<float>(course)) +
                   VesselOptionServices::VesselBearingUnit(1) + (greatCircle ? " GC" : " RL"));
      }
    }
    // The rectangle follows the pointer off the plans too, over the raster's
    // margins and beyond its edges, where it goes.
    if (IsZoomRectShown() && Chart::IsLoResChart() && ChartViewServices::GetMouseMode() == 0) ShowZoomRect(cursor);
    MainLayoutServices::RefreshCursorLabel();
    return cursor;
  } catch (const std::exception&) {
    // Errors end here without a message, and the caller gets the zero record.
    return ZeroCursor();
  }
}

void ShowZoomRect(const CursorRecord& cursor) {
  const uint32_t fill = GetPaletteColour(1);
  const ChartPixelPoint p = GenFuncs::ChartPixelToScreen(cursor.pixel);
  const double ratio = Chart::GetLowResRatio();
  int pictureWidth = 0, pictureHeight = 0;
  MainWindowServices::ChartPictureSize(pictureWidth, pictureHeight);
  // The rectangle's size is divided by the ratio below, so without a positive one nothing is
  // drawn.
  if (ratio <= 0) return;
  // The raster as the picture shows it: from the picture's top left corner
  // to the raster's far edges, where the raster ends before the picture.
  int32_t h = 0, v = 0;
  ChartViewServices::GetScrollValues(h, v);
  // The part of the raster visible in the picture: 1000 wide, scrolled to 400 in a picture of 800,
  // leaves 600. The subtraction is done in 64 bits so that it cannot overflow.
  const int rasterWidth = static_cast<int>(std::clamp<int64_t>(int64_t{Chart::S().chartWidth} - h, 0, pictureWidth));
  const int rasterHeight = static_cast<int>(std::clamp<int64_t>(int64_t{Chart::S().chartHeight} - v, 0, pictureHeight));
  // A pointer beyond the raster marks nothing to zoom into.
  if (p.x < 0 || p.y < 0 || p.x >= rasterWidth || p.y >= rasterHeight) {
    ChartViewServices::HideZoomRect();
    return;
  }
  // The rectangle is the picture shrunk by the ratio, so at ratio 4 a picture 800 wide gives 200.
  const int width = std::min(rasterWidth, static_cast<int>(Vb::RoundEven(pictureWidth / ratio)));
  const int height = std::min(rasterHeight, static_cast<int>(Vb::RoundEven(pictureHeight / ratio)));
  // Centred on the pointer, then pushed back inside the visible raster. With a width of 200 in
  // 600, pointer 50 gives left 0 and pointer 580 gives 400. The width never exceeds rasterWidth,
  // so the upper limit is not negative.
  const int left = std::min(std::max(p.x - width / 2, 0), rasterWidth - width);
  const int top = std::min(std::max(p.y - height / 2, 0), rasterHeight - height);
  MainLayoutServices::ShowZoomRect(left, top, width, height, fill);
}

void ScrollChart() {
  // Loading and re-centring also set the scroll values, so scrolls that arrive while the chart is
  // not idle are ignored.
  if (Chart::IsNoChart() || !Chart::IsChartIdle()) return;
  int32_t x = 0, y = 0;
  ViewCentre(x, y);
  Chart::CentreChartAt(x, y, 2);
}

void ResizeChartView() {
  if (Chart::IsNoChart()) return;
  int32_t x = 0, y = 0;
  // The scroll position is kept, so the centre moves with the picture's new size. Mode 0 is needed
  // because the scroll ranges depend on that size.
  ViewCentre(x, y);
  Chart::CentreChartAt(x, y, 0);
}

void ShowHiResChart() {
  if (Chart::IsNoChart()) return;
  Platform::ErrorTail("ShowHiResChart", [] {
    // Read before the pixel size is reset, because the centre used in the last branch is still
    // counted in display pixels of the old size.
    const double scale = Chart::GetChartPixelScale();
    Chart::ResetPixelSize();
    const int16_t mode = ChartViewServices::GetMouseMode();
    // The point being worked on comes first, then an active vessel, and the present centre only
    // when there is neither.
    if (mode == 3 || mode == 18) {
      Chart::ShowHiResAtPosition(RouteServices::GetLastNewRoutePoint());
    } else if (mode == 11) {
      Chart::ShowHiResAtPosition(WaypointServices::GetLastNewBoundaryMark());
    } else if (VesselServices::IsVesselActive()) {
      Chart::ShowHiResAtPosition(VesselServices::GetVesselPosition());
    } else {
      int32_t x = 0, y = 0;
      Chart::GetChartCentre(x, y);
      Chart::CentreHiResChart({static_cast<int32_t>(Vb::RoundEven(scale * x)),
                               static_cast<int32_t>(Vb::RoundEven(scale * y))});
    }
  });
}

}  // namespace ChartDisplay
