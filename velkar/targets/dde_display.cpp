/*
 * Draws the feed's table on the chart view and on a print page, fills the console panel and finds
 * a target by name. InstallDde binds these operations to the hooks of the redraw, the print job
 * and the menus. The table in Dde() is shared with the feed, which may change it while window
 * events run, so entries are looked up afresh after such a point. Drawing also writes to the
 * table: it sets an entry's placement, colour and predictor end, and printing takes the colour
 * from there.
 */
#include "velkar/targets/dde_display.h"

#include <QCoreApplication>
#include <QLabel>

#include <cmath>
#include <vector>

#include "oravel/binding/oravel_binding.h"
#include "platform/dc.h"
#include "platform/prompter.h"
#include "platform/text.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/chartdisplay/zoom_to_chart.h"
#include "velkar/foundation/gen_funcs.h"
#include "velkar/foundation/globals.h"
#include "velkar/mainwindow/console.h"
#include "velkar/mainwindow/menu_services.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/navcalc/rlgc.h"
#include "velkar/navlines/chart_lines.h"
#include "velkar/navlines/line_support.h"
#include "velkar/targets/frm_find_target.h"
#include "velkar/targets/target_places.h"

namespace Targets {

namespace {

constexpr int kConsolePanel = 6;  // LabDDE
constexpr int32_t kPrintBlack = 0x000000;

// An unset hook is passed over, so drawing also works before InstallDde has run.
void Events() {
  if (DdeH().ProcessEvents) DdeH().ProcessEvents();
}

void SetLabel(int index, const std::string& text) {
  if (DdeH().SetLabDDE) DdeH().SetLabDDE(index, text);
}

// The entry at a checked index when a command has brought its position.
DdeTargetRecord* Received(int index) {
  // An active index of -1, or a list closed with no row chosen, ends here as no target.
  if (index < 0 || index >= kDdeSlots) return nullptr;
  DdeTargetRecord& t = Dde().Targets[static_cast<std::size_t>(index)];
  return t.Received ? &t : nullptr;
}

// HighestDde starts at 0, so loops visit index 0 even before a command has come; Received passes
// over such an entry.
int Highest() { return std::min<int>(Dde().HighestDde, kDdeSlots - 1); }

}  // namespace

DdeHooks& DdeH() {
  static DdeHooks hooks;
  return hooks;
}

// The minutes are one setting shared by the whole feed, not a value kept with the target.
PositionRecord DdePredictorEnd(const DdeTargetRecord& t) {
  return PlacedPredictorEnd(t.Position.wgs84, t.Course, t.Speed, Dde().PredictorMinutes);
}

void DrawAllDDETargets(OravelDc* target) {
  if (!Dde().Online) return;
  // Window events run after every index: a command of the feed may change
  // the table meanwhile, so each step takes its entry afresh.
  for (int i = 0; i <= Highest(); ++i) {
    // Without a device nothing is drawn, but the events still run for each index and the console
    // is still filled. Highest() is asked again on each turn, so a target added meanwhile is drawn
    // in the same pass.
    if (DdeTargetRecord* t = Received(i); t && target && target->device) {
      ChartDisplay::PlaceWGS84Position(t->Position);
      const bool active = i == Dde().ActiveDde;
      // The last colour serves as the memory for the blinking: with an error shown, a yellow
      // target turns red, the next redraw finds it red and makes it yellow (green when active),
      // and the one after makes it red again.
      if (t->ErrorFlag == 0 || t->Colour == kDdeRed)
        t->Colour = active ? kDdeGreen : kDdeYellow;
      else
        t->Colour = kDdeRed;
      Platform::Dc dc(target->device, target->painter);
      if (dc.IsValid()) {
        const Platform::ColourRef text = NavLines::GetPaletteColour(0);
        dc.SetForeColour(text);
        dc.SetBackMode(Platform::BackMode::Transparent);
        dc.SetTextAlign(Platform::Ta::Left | Platform::Ta::Top);
        for (int k = Chart::GetFirstPlan(); k <= Chart::GetLastPlan(); ++k) {
          if (!InPlan(t->Position, k)) continue;
          const ChartPixelPoint at = GenFuncs::ChartPixelToScreen(PixelIn(t->Position, k));
          // Symbol, label and predictor are separate steps, so that skipping one leaves the others
          // to be drawn.
          NavLines::SkippableStep([&] {
            OravelDc engine{dc.Device(), dc.Painter()};
            Oravel::DrawTarget(&engine, OravelDisplayPoint{at.x, at.y}, static_cast<float>(t->Course), t->Colour);
          });
          if (Dde().Labels)
            NavLines::SkippableStep([&] { DrawTargetName(dc, at, t->Name, active, text, 8, true); });
          if (Dde().Predictors) {
            NavLines::SkippableStep([&] {
              t->Predictor.EndPosition = DdePredictorEnd(*t);
              DrawPredictorLine(dc, t->Position, t->Predictor.EndPosition, t->Course, k, text);
            });
          }
        }
      }
    }
    Events();
  }
  ShowDDEConsole();
}

void ShowDDEConsole() {
  // The panel does not depend on the online flag: the last data of the active target stay readable
  // after the feed has gone offline.
  const DdeTargetRecord* t = Received(Dde().ActiveDde);
  if (!t) {
    for (int i = 0; i < 5; ++i) SetLabel(i, "N/A");
    return;
  }
  std::string latitude, longitude;
  GenFuncs::FormatLatLong(latitude, longitude, t->Position, Globals::S().ForceWGS84Display != 0 ? 1 : 0, 1);
  SetLabel(0, t->Name);
  SetLabel(1, latitude);
  SetLabel(2, longitude);
  SetLabel(3, Vb::Format(t->Speed, "##0.0"));
  SetLabel(4, Vb::Format(t->Course, "##0.0"));
}

void PrintChartAllDDETargets(int32_t unitX, int32_t unitY) {
  if (!Dde().Online) return;
  // The arrow head's stroke grows with the page's symbol unit: a unitY of 4 gives 10 pixels.
  const int32_t stroke = Vb::CLng(unitY * 2.5);
  auto& print = NavLines::Print();
  for (int i = 0; i <= Highest(); ++i) {
    const DdeTargetRecord* t = Received(i);
    if (!t) continue;
    for (int k = Chart::GetFirstPlan(); k <= Chart::GetLastPlan(); ++k) {
      if (!InPlan(t->Position, k)) continue;
      const ChartPixelPoint at = PixelIn(t->Position, k);
      NavLines::SkippableStep([&] {
        print.PrintChartTarget(at.x, at.y, static_cast<float>(t->Course), t->Colour, unitX, unitY);
      });
      if (Dde().Labels) {
        NavLines::SkippableStep([&] {
          print.PrintTextOnChart(1, at.x, at.y, t->Name, 66, i == Dde().ActiveDde ? kDdeRed : kPrintBlack);
        });
      }
      if (!Dde().Predictors) continue;
      // The end is worked out here, from the position printed, never taken
      // from a drawing that may be older than the last command.
      PositionRecord end;
      NavLines::SkippableStep([&] {
        end = DdePredictorEnd(*t);
        RLGC::PrintRhumbLine(0x1200, t->Position, end, false, 0, 0, kPrintBlack);
      });
      // The end may lie on another plan than the target itself, so each plan is tried for the
      // arrow head.
      for (int e = Chart::GetFirstPlan(); e <= Chart::GetLastPlan(); ++e)
        if (InPlan(end, e)) PrintArrowHead(PixelIn(end, e), t->Course, e, stroke, kPrintBlack);
    }
  }
}

// Adds an entry for each index, even an empty one, so that the chosen row is the table index. The
// entry is looked up again after the dialog closes, so the zoom goes to the latest position and
// not to the one at opening.
void FindTarget() {
  std::vector<std::string> entries;
  for (int i = 0; i <= Highest(); ++i) {
    const DdeTargetRecord* t = Received(i);
    entries.push_back(t ? t->Name : std::string());
  }
  FrmFindTarget form;
  form.Fill(entries);
  Platform::GetPrompter().ShowModal(&form, "FrmFindTarget");
  if (form.Tag() != "OK") return;
  // A line of a target never sent does nothing.
  if (const DdeTargetRecord* t = Received(form.Selected())) Zooming::ZoomToChart(PositionRecord(t->Position));
}

void InstallDde() {
  TargetServices::H().DrawAllDDETargets = [](OravelDc* dc) { DrawAllDDETargets(dc); };
  ChartPrintServices::H().PrintChartAllDDETargets = [](int32_t h, int32_t v) { PrintChartAllDDETargets(h, v); };
  auto& m = MenuServices::H();
  m.SetDdeOnline = [](bool online) { SetDdeOnline(online); };
  m.FindActiveDdeTarget = [] { FindTarget(); };
  m.ShowDDEOptions = [] { ShowDDEOptions(); };
  MainModules::H().LoadDdeForm = [] { StartDdeFeed(); };
  DdeH().SetLabDDE = [](int index, const std::string& text) {
    // A panel without this label is passed over.
    if (QLabel* label = Console::ValueLabel(kConsolePanel, index))
      label->setText(Platform::Text::FromCp1252(text));
  };
  DdeH().ProcessEvents = [] { QCoreApplication::processEvents(); };
}

}  // namespace Targets
