// The track store on the chart window and on the chart printout: each
// segment a chain of rhumb lines, the last one joined on to the vessel.
#include "velkar/logbook/track_draw.h"

#include <QPainter>
#include <QPen>

#include "oravel/draw_target.h"
#include "platform/dc.h"
#include "platform/error_once.h"
#include "platform/errors.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/logbook/tracks.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/navlines/chart_lines.h"
#include "velkar/navlines/line_support.h"
#include "velkar/routes/route_table.h"
#include "velkar/vessel/vessel.h"

namespace Tracks {

namespace {

// One step: an overflow (6) or a value the picture refuses (380) skips only
// that step; any other error ends the drawing.
template <class F>
void Step(F&& step) {
  try {
    step();
  } catch (const Platform::VbError& e) {
    if (e.number != 6 && e.number != 380) throw;
  }
}

// The table's colour of an index; an index outside 0 to 15 is an error.
const RouteColour& TrackColour(int16_t index) {
  if (index < 0 || index > 15) Platform::Raise(9, "Track colour " + std::to_string(index) + " is not in the table");
  return kRouteColours[static_cast<size_t>(index)];
}

// Calls `line(from, to)` for every line of the track: position to position
// (not to a position at 0,0), and the last segment's last position to the
// vessel when `toVessel`.
template <class F>
void ForEachTrackLine(bool toVessel, F&& line) {
  const auto& store = S().TrackStore;
  for (size_t i = 0; i < store.size(); ++i) {
    const TrackSegment& segment = store[i];
    for (size_t j = 0; j < segment.size(); ++j) {
      if (j + 1 < segment.size()) {
        const PositionRecord& next = segment[j + 1];
        if (next.wgs84.lat == 0 && next.wgs84.lon == 0) continue;
        Step([&] { line(segment[j], next); });
      } else if (toVessel && i + 1 == store.size()) {
        Step([&] { line(segment[j], Vessel::GetVesselPosition()); });
      }
    }
  }
}

bool VesselLineDrawn() {
  return Vessel::IsVesselActive() != 0 && ChartMouse::GetMouseMode() != ChartMouse::kModePlaceVessel;
}

}  // namespace

TrackPen TrackPenOf(int16_t style) {
  switch (style) {
    case 0: return {Platform::PenStyle::Solid, 1, 0x1200};
    case 1: return {Platform::PenStyle::Dash, 1, 0x2200};
    case 2: return {Platform::PenStyle::Dot, 1, 0x0002};
    case 3: return {Platform::PenStyle::DashDot, 1, 0x4200};
    case 4: return {Platform::PenStyle::Solid, 2, 0x1400};
    case 5: return {Platform::PenStyle::Solid, 4, 0x1800};
    default: return {Platform::PenStyle::Solid, style > 5 ? 4 : 1, 0x1200};
  }
}

void DrawTracks(OravelDc* target) {
  static Platform::ErrorOnce errors("DrawTracks");
  if (Chart::IsNoChart() || target == nullptr || target->device == nullptr) return;
  Platform::Dc dc(target->device, target->painter);
  if (!dc.IsValid()) return;
  errors.Run([&] {
    // The picture's pen is put back on every way out.
    Platform::ScopeGuard solid([&] {
      dc.SetDrawStyle(Platform::PenStyle::Solid);
      dc.SetDrawWidth(1);
      if (QPainter* painter = dc.Painter()) {
        QPen pen = painter->pen();
        pen.setStyle(Qt::SolidLine);
        pen.setWidth(1);
        painter->setPen(pen);
      }
    });
    const TrackPen pen = TrackPenOf(Vessel::GetTrackLineStyle());
    const RouteColour& c = TrackColour(Vessel::GetTrackColour());
    const bool toVessel = Vessel::GetTrackRecording() != 0 && VesselLineDrawn();
    // Only the lines change the picture while the track is drawn, so the
    // painter's clip and transform are looked at once, not for every line.
    dc.HoldPainterState(true);
    Platform::ScopeGuard release([&] { dc.HoldPainterState(false); });
    // Lines whose label is off and whose ends lie in the same plans (nearly
    // all of a track) are drawn without their course and angle.
    const bool labels = NavLines::LabelOverride() == 1;
    const RLGC::UnlabelledRhumbLines unlabelled;
    const Platform::ColourRef labelPen = NavLines::GetPaletteColour(0);
    ForEachTrackLine(toVessel, [&](const PositionRecord& from, const PositionRecord& to) {
      // The line drawer leaves the picture's pen as it found it for its own
      // pieces, so the track's pen is set for each line.
      Step([&] { dc.SetDrawStyle(pen.style); });
      Step([&] { dc.SetDrawWidth(pen.width); });
      dc.SetForeColour(Platform::Rgb(c.Red, c.Green, c.Blue));
      if (!labels && unlabelled.Draw(dc, from, to)) {
        // The pen the line drawer ends with.
        dc.SetDrawWidth(1);
        dc.SetForeColour(labelPen);
        return;
      }
      RLGC::DrawRhumbLine(dc, from, to, false, 0, 0.0);
    });
  });
}

void PrintChartTracks() {
  static Platform::ErrorOnce errors("PrintChartTracks");
  errors.Run([] {
    const int16_t code = TrackPenOf(Vessel::GetTrackLineStyle()).printCode;
    const RouteColour& c = TrackColour(Vessel::GetTrackColour());
    const auto colour = static_cast<int32_t>(Platform::Rgb(c.Red, c.Green, c.Blue));
    // On paper the line to the vessel does not depend on recording.
    ForEachTrackLine(VesselLineDrawn(), [&](const PositionRecord& from, const PositionRecord& to) {
      RLGC::PrintRhumbLine(code, from, to, false, 0, 0.0, colour);
    });
  });
}

}  // namespace Tracks
