// The chart view: loading a raster, centring, pixel zoom, edge scrolling and
// the plans list.
#include "velkar/chartdisplay/chart_view.h"

#include <QListWidget>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "oravel/binding/oravel_binding.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/text.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/busy_pointer.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/ui/frm_list.h"
#include "velkar/foundation/ui/win_help.h"

namespace Chart {

namespace {

constexpr int16_t kMouseModeDialog = 1;
constexpr int16_t kMouseModeDragChart = 19;
constexpr int kPlansHelpContext = 85;

// Keeps what the engine really holds apart from S().rasterPath and S().pixelSize, which callers
// change before a load is tried. ReloadChart goes back to these values when a load fails. An empty
// shownPath means that no load has succeeded since the last reset.
struct ViewState {
  ChartPixelPoint edgeCentre;  // target of the last edge scroll
  std::string shownPath;       // the raster the engine holds
  int16_t shownPixelSize = 0;  // and its pixel size
};
ViewState& V() {
  static ViewState view;
  return view;
}

void PictureSize(int& w, int& h) { MainWindowServices::ChartPictureSize(w, h); }

// The raster path with its extension (after the last ".") replaced.
std::string WithExtension(const std::string& path, const char* extension) {
  // "A12.LOR" with "CHR" gives "A12.CHR"; a path without a dot gets one added.
  const std::size_t dot = path.find_last_of('.');
  return (dot == std::string::npos ? path + "." : path.substr(0, dot + 1)) + extension;
}

// Keeps a centre far enough from both ends of one axis for the picture to stay on the raster. With
// a chart of 1000 and a view of 400 the centre stays within 200 and 800 (799.5 rounded). The lower
// bound is applied last, so it wins when the raster is smaller than the view: a chart of 300 gives
// 200, which puts the raster at the picture's start.
int32_t ClampAxis(int32_t centre, int32_t chart, int view) {
  double c = Vb::RoundEven(std::min<double>(centre, chart - (view + 1) / 2.0));
  c = Vb::RoundEven(std::max(c, view / 2.0));
  return Vb::CLng(c);
}

void ShowPixelWarnings() {
  // The choice depends on the pixel size first and on the raster only at 128, so both must be
  // settled before the call.
  if (S().pixelSize != 128) {
    MainWindowServices::ShowChartWarning(-2);
    MainWindowServices::ShowChartWarning(4);
  } else {
    MainWindowServices::ShowChartWarning(-4);
    MainWindowServices::ShowChartWarning(IsLoResChart() ? 2 : -2);
  }
}

void ApplyPixelSize() {
  OravelSize size{};
  // The engine reports the raster's extent at this pixel size. Clamping and the scroll ranges both
  // work from chartWidth and chartHeight, so this has to run before either after a load or a
  // pixel-size change.
  Oravel::SetPixelSize(ChartViewServices::PictureWindow(), size, S().pixelSize);
  S().chartWidth = size.width;
  S().chartHeight = size.height;
}

void ApplyScrollValues(int32_t x, int32_t y) {
  int w = 0, h = 0;
  PictureSize(w, h);
  const ChartViewServices::ScrollRanges r = ChartScrollRanges();
  // A scroll value is the picture's left or top edge, so half the view comes off the centre. With
  // a view of 400 and a maximum of 599, centre 500 gives 300, and the clamped limit 800 gives 600,
  // which is cut to 599.
  auto value = [](int32_t centre, int view, int32_t maximum) {
    return Vb::CLng(std::max(0.0, std::min(centre - view / 2.0, static_cast<double>(maximum))));
  };
  MainWindowServices::SetScrollValues(value(x, w, r.horizontalMax), value(y, h, r.verticalMax));
}

// The redraw of a load or re-centre; stream arrows are computed afresh for
// the new view.
void RedrawView() {
  if (!PassageServices::IsTideStreamDisplay()) {
    ChartDisplay::RedrawChartView();
    return;
  }
  // The flag is down only while the chart is redrawn, and is up again before the grid is computed
  // for the new scroll position.
  PassageServices::SetTideStreamDisplay(false);
  ChartDisplay::RedrawChartView();
  PassageServices::SetTideStreamDisplay(true);
  PassageServices::CalcTideStreamGrid(ChartViewServices::PictureDc());
}

void AutoscrollOff() {
  // A new centre ends autoscroll, except while the vessel is being centred, when the move belongs
  // to the following itself.
  if (!VesselViewServices::IsVesselCentring()) VesselViewServices::SetAutoscroll(false, 0);
}

void Tell(const std::string& text, int icon) {
  Platform::GetPrompter().MsgBox(text, Platform::Mb::OKOnly | icon, Globals::S().ProgramTitle);
}

}  // namespace

void ClampChartCentre(int32_t& x, int32_t& y) {
  int w = 0, h = 0;
  PictureSize(w, h);
  x = ClampAxis(x, S().chartWidth, w);
  y = ClampAxis(y, S().chartHeight, h);
}

ChartViewServices::ScrollRanges ChartScrollRanges() {
  int w = 0, h = 0;
  PictureSize(w, h);
  ChartViewServices::ScrollRanges r;
  // The extra pixel matches the (view + 1) in ClampAxis. A raster of 1000 in a picture of 480
  // gives a maximum of 519, a large step of 320 and a small step of 15. A raster that fits the
  // picture gives 0, so there is nothing to scroll.
  r.horizontalMax = std::max(0, S().chartWidth - (w + 1));
  r.horizontalLarge = Vb::CLng(w / 3.0 * 2);
  r.horizontalSmall = Vb::CLng(w / 32.0);
  r.verticalMax = std::max(0, S().chartHeight - (h + 1));
  r.verticalLarge = Vb::CLng(h / 3.0 * 2);
  r.verticalSmall = Vb::CLng(h / 32.0);
  return r;
}

ChartPixelPoint GetEdgeScrollCentre() { return V().edgeCentre; }

void ResetChartView() { V() = ViewState{}; }

// Callers set S().rasterPath and S().pixelSize first and pass x and y in display pixels of the
// raster to be loaded, not of the one on screen.
void ReloadChart(int32_t x, int32_t y) {
  if (IsNoChart()) return;
  State& st = S();
  st.idle = false;
  ChartViewServices::EnableScrollBars(false);
  // Runs however the load ends, so neither a refused raster nor an error leaves the scroll bars
  // disabled or the chart marked as not idle.
  Platform::ScopeGuard done([] {
    ChartViewServices::EnableScrollBars(true);
    S().idle = true;
  });
  // Optional so that the busy pointer can be dropped early, before the message box or the redraw,
  // and still goes at the end of the scope on other paths.
  std::optional<ChartFields::BusyPointer> busy(std::in_place);
  bool shown = false;
  // The first load of a chart that fails leaves nothing to show: the
  // opening must not keep that chart.
  Platform::ScopeGuard firstLoad([&] {
    if (!shown && !st.rasterLoaded) st.firstLoadFailed = true;
  });
  Platform::ErrorTail("ReloadChart", [&] {
    if (Oravel::ReadChart(ChartViewServices::PictureWindow(), ChartViewServices::PictureDc(), st.rasterPath,
                          ChartViewServices::GetPaletteIndex()) == 0) {
      // The engine keeps the raster it held: so does the view.
      const std::string failed = st.rasterPath;
      // Callers such as ShowLoResChart have already changed both the path and the pixel size, so
      // both go back together. The failed path is copied first because the message still needs it.
      if (st.rasterLoaded && !V().shownPath.empty()) {
        st.rasterPath = V().shownPath;
        st.pixelSize = V().shownPixelSize;
      }
      busy.reset();
      Tell("Cannot load the chart image " + failed, Platform::Mb::Exclamation);
      return;
    }
    // Set as soon as the engine has the raster, so an error in the steps below does not count as a
    // failed first load.
    shown = true;
    ShowPixelWarnings();
    st.rasterLoaded = true;
    V().shownPath = st.rasterPath;
    V().shownPixelSize = st.pixelSize;
    // The order matters from here: the size feeds the clamp, the clamp gives the centre that is
    // stored, and the ranges must be in place before the scroll values that lie within them.
    ApplyPixelSize();
    ClampChartCentre(x, y);
    st.centreX = x;
    st.centreY = y;
    ChartViewServices::SetScrollRanges(ChartScrollRanges());
    // The zoom rectangle marks an area of the overview and has no meaning on the full-resolution
    // raster.
    if (!IsLoResChart()) ChartViewServices::HideZoomRect();
    ApplyScrollValues(x, y);
    busy.reset();
    RedrawView();
    AutoscrollOff();
  });
}

void CentreChartAt(int32_t x, int32_t y, int16_t mode) {
  if (IsNoChart() || !S().rasterLoaded) return;
  std::optional<ChartFields::BusyPointer> busy;
  // Dragging the chart re-centres it again and again, so the busy pointer is left out in that
  // mode.
  if (ChartViewServices::GetMouseMode() != kMouseModeDragChart) busy.emplace();
  S().idle = false;
  Platform::ScopeGuard done([mode] {
    if (mode != 2) ChartViewServices::EnableScrollBars(true);
    S().idle = true;
  });
  Platform::ErrorTail("CentreChartAt", [&] {
    // In mode 2 the scroll bars are the source of the move, so they are neither disabled nor
    // written back, and the centre is stored without clamping.
    if (mode != 2) {
      ChartViewServices::EnableScrollBars(false);
      if (mode == 0) {
        ShowPixelWarnings();
        ApplyPixelSize();
        // The engine now shows the loaded raster at this size, so a later failed load must fall
        // back to it and not to the size of the last load.
        V().shownPixelSize = S().pixelSize;
      }
      ClampChartCentre(x, y);
      if (mode == 0) ChartViewServices::SetScrollRanges(ChartScrollRanges());
      ApplyScrollValues(x, y);
    }
    S().centreX = x;
    S().centreY = y;
    RedrawView();
    AutoscrollOff();
  });
}

void CentreHiResChart(const ChartPixelPoint& point) {
  if (IsNoChart()) return;
  Platform::ErrorTail("CentreHiResChart", [&] {
    // Asked before the path changes, because it decides the route: from the overview another
    // raster has to be read, while on the full-resolution raster a re-centre is enough.
    const bool overview = IsLoResChart();
    S().rasterPath = WithExtension(S().rasterPath, "CHR");
    const double scale = GetChartPixelScale();
    // The scale is full-resolution pixels per display pixel, taken once the new path is set. At a
    // scale of 2, point 3000 becomes display pixel 1500.
    const int32_t x = Vb::CLng(point.x / scale);
    const int32_t y = Vb::CLng(point.y / scale);
    if (overview)
      ReloadChart(x, y);
    else
      CentreChartAt(x, y, 0);
  });
}

void ShowHiResAtPosition(const PositionRecord& record) {
  if (IsNoChart()) return;
  // The highest plan that shows the position, whatever the chart's first plan.
  int16_t plan = ChartDisplay::HighestMarkedPlan(record);
  if (plan < 0) plan = GetFirstPlan();
  S().rasterPath = WithExtension(S().rasterPath, "CHR");
  const auto p = static_cast<std::size_t>(plan);
  std::optional<ChartPixelPoint> centre;
  if (plan >= 0 && p < record.pixels.size()) {
    const double scale = GetChartPixelScale();
    const double x = record.pixels[p].x / scale, y = record.pixels[p].y / scale;
    // Checked before the conversion because a position far off the plan can give a pixel beyond 32
    // bits. Such a value, like a plan with no entry in the record, leaves the centre unset and the
    // chart's own centre is used.
    if (x >= INT32_MIN && x <= INT32_MAX && y >= INT32_MIN && y <= INT32_MAX)
      centre = ChartPixelPoint{Vb::CLng(x), Vb::CLng(y)};
  }
  if (!centre) GetChartCentre(centre.emplace().x, centre->y);
  ReloadChart(centre->x, centre->y);
}

void ShowLoResChart() {
  if (IsNoChart()) return;
  Platform::ErrorTail("ShowLoResChart", [] {
    int w = 0, h = 0;
    PictureSize(w, h);
    int32_t horizontal = 0, vertical = 0;
    ChartViewServices::GetScrollValues(horizontal, vertical);
    const double scale = GetChartPixelScale();
    // The middle of the picture goes from display pixels to full-resolution pixels at the old
    // scale, then to overview pixels at the new one. A picture 800 wide scrolled to 1200 at scale
    // 1 has its middle at 1600, which an overview scale of 4 turns into 400.
    const double x = (w / 2.0 + horizontal) * scale;
    const double y = (h / 2.0 + vertical) * scale;
    // Size and path both change before the scale is asked for again. If the load then fails,
    // ReloadChart puts both back.
    S().pixelSize = 128;
    S().rasterPath = WithExtension(S().rasterPath, "LOR");
    const double overview = GetChartPixelScale();
    ReloadChart(Vb::CLng(x / overview), Vb::CLng(y / overview));
  });
}

void PixelZoomIn() {
  if (IsNoChart() || S().pixelSize >= 512) return;
  Platform::ErrorTail("PixelZoomIn", [] {
    // The raster grows with the pixel size, so the centre must double too to stay on the same
    // place: from 128 to 256, centre 500 becomes 1000.
    S().pixelSize = static_cast<int16_t>(S().pixelSize * 2);
    CentreChartAt(Vb::CLng(S().centreX * 2.0), Vb::CLng(S().centreY * 2.0), 0);
  });
}

void PixelZoomOut() {
  if (IsNoChart() || S().pixelSize <= 32) return;
  Platform::ErrorTail("PixelZoomOut", [] {
    // The reverse of PixelZoomIn: from 256 to 128, centre 1000 becomes 500.
    S().pixelSize = static_cast<int16_t>(S().pixelSize / 2);
    CentreChartAt(Vb::CLng(S().centreX / 2.0), Vb::CLng(S().centreY / 2.0), 0);
  });
}

void ScrollChartAtEdge(int16_t mouseMode, const CursorRecord& cursor) {
  if (IsNoChart()) return;
  // Acts in the mouse modes other than 0, dialog and chart dragging; in mode 0 only while the zoom
  // rectangle is visible.
  const bool acts = (mouseMode != 0 && mouseMode != kMouseModeDialog && mouseMode != kMouseModeDragChart) ||
                    (mouseMode == 0 && ChartViewServices::IsZoomRectVisible());
  if (!acts) return;
  Platform::ErrorTail("ScrollChartAtEdge", [&] {
    int w = 0, h = 0;
    PictureSize(w, h);
    const double scale = GetChartPixelScale();
    const double dx = Vb::RoundEven(cursor.pixel.x / scale);
    const double dy = Vb::RoundEven(cursor.pixel.y / scale);
    const double cx = S().centreX, cy = S().centreY;
    int32_t nx = S().centreX, ny = S().centreY;
    bool moved = false;
    // The pointer counts as near the edge when it is over 15/32 of the picture from the centre,
    // which leaves a band of 1/32 on each side. In a picture 960 wide that is the outer 30 pixels,
    // and the step is 40. The axes are tested separately, so a corner moves the chart diagonally.
    if (dx < cx - w * 15 / 32.0) {
      nx = Vb::CLng(cx - w / 24.0), moved = true;
    } else if (dx > cx + w * 15 / 32.0) {
      nx = Vb::CLng(cx + w / 24.0), moved = true;
    }
    if (dy < cy - h * 15 / 32.0) {
      ny = Vb::CLng(cy - h / 24.0), moved = true;
    } else if (dy > cy + h * 15 / 32.0) {
      ny = Vb::CLng(cy + h / 24.0), moved = true;
    }
    if (!moved) return;
    ClampChartCentre(nx, ny);
    // At the raster's border the clamp keeps giving the same target, so comparing it with the last
    // one avoids redrawing the chart on each pointer move there.
    if (nx != V().edgeCentre.x || ny != V().edgeCentre.y) CentreChartAt(nx, ny, 0);
    V().edgeCentre = ChartPixelPoint{nx, ny};
  });
}

void SelectPlan() {
  if (IsNoChart()) return;
  Platform::ErrorTail("SelectPlan", [] {
    const int16_t count = GetLastPlan();
    if (count == 0) {
      Tell("There are no plans on this chart.", Platform::Mb::Information);
      return;
    }
    std::vector<std::string> titles;
    // Plan 0 is left out, so list row 0 is plan 1; the choice below adds 1 to get back to the plan
    // number.
    for (int plan = 1; plan <= count && static_cast<std::size_t>(plan) < S().header.plans.size(); ++plan)
      titles.push_back(S().header.plans[static_cast<std::size_t>(plan)].title);
    Common::FrmList form;
    form.setWindowTitle("Plans");
    WINHELP::SetHelpContext(&form, kPlansHelpContext);
    form.Fill(titles);
    form.SelectionList()->setCurrentRow(0);
    // In this mode ScrollChartAtEdge and ShowCursorPosition leave the chart and the labels alone.
    MainWindowServices::SetMouseMode(kMouseModeDialog);
    for (;;) {
      Platform::GetPrompter().ShowModal(&form, "FrmList");
      const int index = form.ListIndex();
      if (index < 0) break;
      const auto plan = static_cast<int16_t>(index + 1);
      MainWindowServices::RefreshMainWindow();
      const std::vector<OutlinePoint> outline = GetPlanOutline(plan);
      SetCaptionPlan(plan);
      // A plan without an outline has no centre to show.
      if (!outline.empty()) {
        // Summed in 64 bits so that many large pixel values cannot overflow. The centre is the
        // mean of the outline's points: corners (0,0), (100,0), (100,60) and (0,60) give (50,30).
        int64_t sx = 0, sy = 0;
        for (const OutlinePoint& p : outline) {
          sx += p.pixel.x;
          sy += p.pixel.y;
        }
        const auto n = static_cast<double>(outline.size());
        CentreHiResChart(ChartPixelPoint{Vb::CLng(static_cast<double>(sx) / n),
                                         Vb::CLng(static_cast<double>(sy) / n)});
      }
      int left = 0, top = 0;
      MainWindowServices::MainWindowOrigin(left, top);
      // Places the list by the main window's corner for its next showing; the loop reuses the same
      // form.
      form.move(left + 10, top + 80);
    }
  });
}

}  // namespace Chart
