// Position texts and the pointer on the chart.
#include "velkar/chartdisplay/cursor.h"

#include <cmath>
#include <cstddef>
#include <cstdio>

#include "oravel/binding/oravel_binding.h"
#include "platform/errors.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/display_services.h"

namespace GenFuncs {

namespace {

// The lowest plan that shows the position; the first plan when none does.
int16_t LowestMarkedPlan(const PositionRecord& record) {
  // A plan without an entry in the record counts as not showing the position.
  for (int i = Chart::GetFirstPlan(); i <= Chart::GetLastPlan(); ++i) {
    const auto p = static_cast<std::size_t>(i);
    if (p < record.inside.size() && record.inside[p]) return static_cast<int16_t>(i);
  }
  return Chart::GetFirstPlan();
}

// "51°00.000´N": degrees, then minutes rounded to 0.001 (so 59.9996 minutes
// carry into the degrees), then the hemisphere letter.
std::string AngleText(float degrees, char positive, char negative) {
  if (!std::isfinite(degrees)) Platform::Raise(6);
  // Working in whole thousandths of a minute lets rounding carry into the degrees. 50.120833 gives
  // 3007250, which splits into 50 degrees and 7250 thousandths, shown as 07.250.
  const double thousandths = Vb::RoundEven(std::fabs(static_cast<double>(degrees)) * 60000.0);
  const auto total = static_cast<long long>(thousandths);
  const long long whole = total / 60000;
  const long long minutes = total % 60000;
  char text[48];
  // \xB0 and \xB4 are the degree and minute signs in Windows-1252. A hex escape takes in any hex
  // digits that follow it, so each one must stay in front of a character such as "%". Zero takes
  // the positive letter.
  std::snprintf(text, sizeof text, "%lld\xB0%02lld.%03lld\xB4%c", whole, minutes / 1000, minutes % 1000,
                degrees >= 0.0F ? positive : negative);
  return text;
}

}  // namespace

void FormatLatLong(std::string& latitude, std::string& longitude, const PositionRecord& record,
                   int16_t datumMode, int16_t shiftKnown) {
  const bool ok = [&] {
    try {
      const int16_t plan = Chart::IsNoChart() ? 0 : LowestMarkedPlan(record);
      double latShift = 0.0, lonShift = 0.0;
      bool planHasShift = false;
      // Only mode 0 needs the shift; in mode 1 it stays zero and the WGS84 position is shown as it
      // is.
      if (datumMode == 0) {
        const WGS84ShiftRecord shift = Chart::GetWGS84(plan);
        planHasShift = shift.present != 0;
        if (planHasShift) {
          latShift = shift.latMinutes / 60.0;
          lonShift = shift.lonMinutes / 60.0;
        }
      }
      // The record holds arc seconds and the shift holds minutes, hence 3600 and 60: 180450
      // seconds are 50.125 degrees.
      const auto lat = static_cast<float>(record.wgs84.lat / 3600.0 + latShift);
      const auto lon = static_cast<float>(record.wgs84.lon / 3600.0 + lonShift);
      latitude = AngleText(lat, 'N', 'S');
      longitude = AngleText(lon, 'E', 'W');
      if ((datumMode == 1 && shiftKnown == 0) || (datumMode == 0 && !planHasShift)) {
        latitude += " *";
        longitude += " *";
      }
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }();
  // Both texts are replaced, since the latitude may already be made when the longitude fails.
  if (!ok) {
    latitude = "N/A";
    longitude = "N/A";
  }
}

ChartPixelPoint GetCursorChartPixel() {
  int32_t cx = 0, cy = 0;
  ChartViewServices::CursorClientPosition(cx, cy);
  return ScreenToChartPixel(cx, cy);
}

ChartPixelPoint ScreenToChartPixel(int32_t x, int32_t y) {
  int32_t h = 0, v = 0;
  ChartViewServices::GetScrollValues(h, v);
  // The scroll position is added before scaling: at scale 4, scrolled to 100, point 50 is
  // full-resolution pixel 600. ScreenMapping undoes this in reverse order, 600 / 4 - 100 = 50.
  // Adding as doubles keeps the sum from overflowing.
  const double scale = Chart::GetChartPixelScale();
  return ChartPixelPoint{Vb::CLng(scale * (static_cast<double>(h) + x)),
                         Vb::CLng(scale * (static_cast<double>(v) + y))};
}

CursorRecord GetCursorLatLong() { return CursorAtChartPixel(GetCursorChartPixel()); }

CursorRecord CursorAtChartPixel(const ChartPixelPoint& chartPixel) {
  CursorRecord cursor;
  cursor.pixel = chartPixel;
  cursor.plan = Chart::FindPlanAtChartPt(cursor.pixel);
  const OravelChartPixelPoint pixel{cursor.pixel.x, cursor.pixel.y};
  OravelGeoPosition wgs84{}, datum{};
  // Off the plans the first plan's conversion still gives a WGS84 position. It also stands in for
  // the chart-datum one, and plan stays -1 to tell callers so.
  if (cursor.plan == -1) {
    Oravel::GetLatLong(1, Chart::GetFirstPlan(), wgs84, pixel);
    datum = wgs84;
  } else {
    Oravel::GetLatLong(1, cursor.plan, wgs84, pixel);
    Oravel::GetLatLong(0, cursor.plan, datum, pixel);
  }
  cursor.wgs84 = GeoPosition{wgs84.longitude, wgs84.latitude};
  cursor.chartDatum = GeoPosition{datum.longitude, datum.latitude};
  return cursor;
}

ChartPixelPoint ChartPixelToScreen(const ChartPixelPoint& point) { return CurrentScreenMapping()(point); }

ScreenMapping CurrentScreenMapping() {
  // A snapshot: after a scroll or a change of pixel size a new one must be taken, or points land
  // in the wrong place.
  ScreenMapping m;
  ChartViewServices::GetScrollValues(m.h, m.v);
  m.scale = Chart::GetChartPixelScale();
  return m;
}

ChartPixelPoint ScreenMapping::operator()(const ChartPixelPoint& point) const {
  return ChartPixelPoint{Vb::CLng(point.x / scale - h), Vb::CLng(point.y / scale - v)};
}

}  // namespace GenFuncs
