#include "velkar/passage/passage_install.h"

#include <memory>

#include "velkar/chartdisplay/display_services.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/main_window_links.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/navcalc/tides.h"
#include "velkar/passage/passage_plan.h"
#include "velkar/passage/passage_planning.h"
#include "velkar/passage/passage_print.h"
#include "velkar/passage/stream_arrows.h"
#include "velkar/passage/tide_stream.h"
#include "velkar/routes/route_table.h"

namespace Passage {

namespace {

// The vessel's set and drift and the chart popup ask the module here.
class ModuleStreams : public Tides::TideStreamSource {
 public:
  void SetTideStreamTime(double when) override { TideStream::SetTideStreamTime(when); }
  bool GetTideStream(const GeoPosition& position, float& rate, float& set) override {
    return TideStream::GetTideStream(position, rate, set);
  }
};

}  // namespace

void Install() {
  Tides::SetTideStreamSource(std::make_shared<ModuleStreams>());
  MainModules::H().InitTideStream = [] { TideStream::InitTideStream(); };
  ChartObjects::H().GetTideStreamRegionCount = [] { return TideStream::GetTideStreamRegionCount(); };
  PassageServices::H().DrawPassage = [](OravelDc* dc) { PassagePlanning::DrawPassage(dc); };
  // The stream arrows: the menu item and tool button, the redraw, the
  // recomputation after a scroll or re-centre, and the chart printout.
  MainWindowLinks::H().ViewTideStreams = [] { TideStream::ViewTideStreams(); };
  auto& p = PassageServices::H();
  p.IsTideStreamDisplay = [] { return TideStream::S().TideStreamsShown; };
  p.SetTideStreamDisplay = [](bool on) { TideStream::S().TideStreamsShown = on; };
  p.CalcTideStreamGrid = [](OravelDc* dc) { TideStream::CalcTideStreamGrid(dc); };
  p.DrawTideStreams = [](OravelDc* dc) { TideStream::DrawTideStreams(dc); };
  ChartPrintServices::H().PrintChartTideStreams = [](const ChartPrintServices::PageArea& area) {
    TideStream::PrintChartTideStreams(area);
  };
  Routes::H().SetPassagePlanState = [](int16_t state) { PassagePlanning::SetPassagePlanState(state); };
  Routes::H().ClearPassageTrials = [] { PassagePlanning::ClearPassageTrials(); };
  Routes::H().GetPlannedRoute = [] { return PassagePlanning::Results().PassageRouteIndex; };
  Routes::H().GetBestDepartureIndex = [] { return PassagePlanning::Results().BestDepartureIndex; };
  // The route window's passage inputs, totals and grid are the planner's own
  // (PassagePlanning::Panel() and PassageGrid() are the window's panel and
  // passage list), so its buttons only start the planner.
  Routes::H().CalcRoute = [] { PassagePlanning::CalcRoute(); };
  Routes::H().PassageGridDoubleClick = [] { PassagePlanning::PassageGridDoubleClick(); };
  Routes::H().FillPassageGrid = [](int16_t state) { PassagePlanning::FillPassageGrid(state); };
  Routes::H().GetPassagePlanState = [] { return PassagePlanning::GetPassagePlanState(); };
  Routes::H().GetPassageSpeed = [] { return PassagePlanning::Results().PassageSpeed; };
  Routes::H().PrintChartPassage = [] { PassagePlanning::PrintChartPassage(); };
  // The route window's "Print" by the plan held.
  Routes::H().PrintPassagePlan = [] { PassagePlanning::PrintPassagePlan(); };
  Routes::H().PrintBestDeparture = [] { PassagePlanning::PrintBestDeparture(); };
}

}  // namespace Passage
