// The full redraw of the chart view.
#include "platform/errors.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_services.h"

namespace ChartDisplay {

namespace {

// Set while a redraw runs; belongs to RedrawChartView alone.
bool g_redrawing = false;

}  // namespace

bool IsRedrawing() { return g_redrawing; }

// Must not be called while a redraw runs, or a nested redraw would be let in.
void Reset() { g_redrawing = false; }

void RedrawChartView() {
  // A request made while a redraw runs, for instance from one of the drawers, is dropped and not
  // queued.
  if (g_redrawing) return;
  if (Chart::IsNoChart()) return;
  // Cleared on every way out, so a failing drawer never freezes the view.
  Platform::BusyFlag guard(g_redrawing);
  Platform::ErrorTail("RedrawChartView", [] {
    OravelDc* dc = ChartViewServices::PictureDc();
    int32_t x = 0, y = 0;
    Chart::GetChartCentre(x, y);
    // Sizes up to 32, a reduction of 4 or more, take the other mode. In Windows, BLACKONWHITE
    // merges the dropped pixels in favour of black, which keeps thin dark lines visible.
    const int16_t stretch = Chart::GetPixelSize() > 32 ? ORAVEL_STRETCH_COLORONCOLOR
                                                       : ORAVEL_STRETCH_BLACKONWHITE;
    // The chart image comes first, as it would cover the overlays if drawn after them.
    ChartViewServices::RedrawChart(dc, OravelDisplayPoint{x, y}, stretch);

    WaypointServices::DrawWayPoints(dc);
    RouteServices::DrawRoutes(dc);
    WaypointServices::DrawBoundaries(dc);
    if (FileOverlayServices::IsSeafishDisplayChecked())
      FileOverlayServices::DrawSeafishData(ChartViewServices::PictureDc());
    FileOverlayServices::DrawGDD(ChartViewServices::PictureDc());
    ChartViewServices::RefreshPicture();

    DividerServices::DrawDividers(dc);
    VesselViewServices::DrawAnchorAlarm(dc);
    // -1 is the True of Visual Basic; a value of 1 would not draw the tracks.
    if (VesselViewServices::GetTrackDisplay() == -1) LogbookServices::DrawTracks(dc);
    VesselViewServices::DrawVessel(dc);
    VesselViewServices::DrawManOverboard(dc);
    // Read once, so the four kinds of target are drawn from the same set of switches.
    const ChartViewServices::FeatureSwitches on = ChartViewServices::GetFeatureSwitches();
    if (on.arpa) TargetServices::DrawAllARPATargets(dc);
    if (on.ais) TargetServices::DrawAllAisTargets(dc);
    if (on.tracking) TargetServices::DrawAllTargets(dc);
    if (on.dde) TargetServices::DrawAllDDETargets(dc);
    FileOverlayServices::DrawCoastData(dc);
    PassageServices::DrawTideStreams(dc);
    PassageServices::DrawPassage(dc);
    if (FileOverlayServices::IsTervikDisplayChecked())
      FileOverlayServices::DrawTervikData(ChartViewServices::PictureDc());
    // The second refresh takes in what was drawn since the first, from the dividers onwards.
    ChartViewServices::RefreshPicture();
  });
}

}  // namespace ChartDisplay
