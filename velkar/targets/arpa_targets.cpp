/*
 * Works out where the ARPA targets lie from their range and bearing off the own vessel, and draws,
 * prints, lists and hit-tests them. The entries live in ArpaInput's table; PlaceARPATarget writes
 * position, colour and predictor settings into them, and the other paths read those back, so they
 * see a target where it was last placed. A redraw places and draws each named entry in turn, then
 * refreshes the console. Window events run in between and may change the table, so an entry
 * pointer must be taken again after each pause. The console labels and the event pauses work
 * through hooks that InstallArpa fills.
 */
#include "velkar/targets/arpa_targets.h"

#include <QCoreApplication>
#include <QLabel>

#include <cmath>
#include <cstdio>
#include <vector>

#include "oravel/binding/oravel_binding.h"
#include "platform/dc.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/chartdisplay/fixed_fields.h"
#include "velkar/chartdisplay/zoom_to_chart.h"
#include "velkar/foundation/gen_funcs.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/ui/common.h"
#include "velkar/foundation/ui/frm_list.h"
#include "velkar/foundation/units.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/console.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/mainwindow/pick.h"
#include "velkar/navcalc/rlgc.h"
#include "velkar/navlines/chart_lines.h"
#include "velkar/navlines/line_support.h"
#include "velkar/ports/comm.h"
#include "velkar/ports/ports_hooks.h"
#include "velkar/targets/target_places.h"
#include "velkar/vessel/vessel.h"

namespace Targets {

namespace {

constexpr int kConsolePanel = 5;  // LabARPA
constexpr int kConsoleLabels = 8;
// Entries that can hold a drawn target: 0 to 99 (entry 100 is never counted).
constexpr int16_t kCountedEntries = ArpaInput::kEntries - 1;

ArpaInput::State& Table() { return ArpaInput::S(); }

// The entry at a checked index, or null. Callers that let events run take
// it again after every pause.
ArpaTargetRecord* Entry(int index) {
  // The pointer leads into the live table, so writing through it changes the stored target.
  if (index < 0 || index >= kCountedEntries) return nullptr;
  return &Table().targets[static_cast<std::size_t>(index)];
}

// The highest counted index, read afresh: a TTM may have changed it.
int16_t Highest() {
  // An empty table's -1 passes through unchanged, so loops running up to this value do nothing. A
  // stored 100 is cut to 99.
  const int16_t h = Table().highestUsed;
  return h < kCountedEntries ? h : static_cast<int16_t>(kCountedEntries - 1);
}

bool HasPredictor(const ArpaTargetRecord& t) {
  // Either value is enough: a target heading due north has course 0 but still gets its line if it
  // has speed.
  return t.Predictor.Enabled != 0 && (t.Course != 0 || t.Speed != 0);
}

int16_t LabelsSetting() { return Comm::S().settings.ARPALabels; }

void Events() {
  // Does nothing until the hook is set. Any entry pointer taken before this call may describe a
  // different target after it.
  if (ArpaH().ProcessEvents) ArpaH().ProcessEvents();
}

void SetLabel(int index, const std::string& text) {
  if (ArpaH().SetLabARPA) ArpaH().SetLabARPA(index, text);
}

}  // namespace

ArpaHooks& ArpaH() {
  static ArpaHooks hooks;
  return hooks;
}

ArpaState& Arpa() {
  static ArpaState state;
  return state;
}

// Clears the label and event hooks too, so the console stays silent until InstallArpa runs again.
// The target table is not touched.
void ResetArpa() {
  Arpa() = ArpaState{};
  ArpaH() = ArpaHooks{};
}

int16_t GetActiveARPATarget() { return Arpa().ActiveARPATarget; }
// Takes any value; the range is checked where the index is used, by Entry.
void SetActiveARPATarget(int16_t index) { Arpa().ActiveARPATarget = index; }

std::string ArpaTargetName(int16_t index) {
  // Checks against the whole table, so unlike Entry it also answers for the last, uncounted one.
  if (index < 0 || index >= ArpaInput::kEntries) return {};
  return Table().targets[static_cast<std::size_t>(index)].Name;
}

std::string PlainNumber(float value) {
  // Seven significant digits, as a single-precision value reads.
  char text[32];
  // Formatting as a float keeps the noise of the wider type out: 0.1F is 0.10000000149 as a
  // double, but seven digits give "0.1", which then goes through the program's own number
  // conversion.
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
  return Vb::CStr(Vb::Val(text));
}

// Used by both the drawing and the printing, so the two agree. The target's position must have
// been placed first.
PositionRecord PredictorEnd(const ArpaTargetRecord& target) {
  return PlacedPredictorEnd(target.Position.wgs84, target.Course, target.Speed, target.Predictor.Minutes);
}

void PlaceARPATarget(int16_t index) {
  ArpaTargetRecord* t = Entry(index);
  if (!t) return;
  // Targets have no predictor settings of their own: the vessel's are copied at each placing, so
  // their lines cover the same number of minutes as its own.
  const Vessel::PredictorRecord own = Vessel::GetVesselPredictor();
  t->Predictor.Enabled = own.Enabled;
  t->Predictor.Minutes = own.Minutes;
  const PositionRecord vessel = VesselServices::GetVesselPosition();
  constexpr double kRadian = 0.017453292519944444;
  // The vessel's position is in seconds of arc: dividing by 3600 gives degrees, and the factor
  // turns those into radians.
  const RLGC::RadianPosition from{vessel.wgs84.lon / 3600.0 * kRadian,
                                  vessel.wgs84.lat / 3600.0 * kRadian};
  RLGC::RadianPosition to;
  // The range is turned from nautical miles into metres, so 2.5 becomes 4630. The bearing is used
  // as it stands, with no vessel heading added.
  RLGC::PositionFromRangeBearing(from, t->Range * 1852.0F,
                                 static_cast<float>(t->Bearing * kRadian), to);
  // Back from radians to degrees to seconds of arc, the unit the chart placing works from.
  t->Position.wgs84 = GeoPosition{to.lon * 57.29577951307855 * 3600.0,
                                  to.lat * 57.29577951307855 * 3600.0};
  ChartDisplay::PlaceWGS84Position(t->Position);
  // Lost is tested first, so an active target that is lost shows red, not yellow.
  if (t->Lost != 0)
    t->Colour = kArpaRed;
  else if (index == Arpa().ActiveARPATarget)
    t->Colour = kArpaYellow;
  else
    t->Colour = kArpaBlue;
}

void DrawARPAObject(int16_t index, OravelDc* target) {
  if (!VesselServices::IsVesselActive() || !target || !target->device) return;
  Platform::ErrorTail("Draw ARPA Object", [&] {
    ArpaTargetRecord* t = Entry(index);
    // Leaves the lambda only; an index outside the counted entries draws nothing.
    if (!t) return;
    Platform::Dc dc(target->device, target->painter);
    if (!dc.IsValid()) return;
    const Platform::ColourRef text = NavLines::GetPaletteColour(0);
    dc.SetForeColour(text);
    dc.SetBackMode(Platform::BackMode::Transparent);
    dc.SetTextAlign(Platform::Ta::Left | Platform::Ta::Top);
    const bool names = LabelsSetting() == 1;
    const bool active = index == Arpa().ActiveARPATarget;
    for (int k = Chart::GetFirstPlan(); k <= Chart::GetLastPlan(); ++k) {
      // Also skips the predictor, so a line is drawn only in plans that hold the target itself,
      // not in one that holds just its end.
      if (!InPlan(t->Position, k)) continue;
      const ChartPixelPoint at = GenFuncs::ChartPixelToScreen(PixelIn(t->Position, k));
      // Symbol, name and predictor are separate steps, so that one failing does not take the
      // others with it.
      NavLines::SkippableStep([&] {
        // Built from the dc's own painter, so the symbol and the texts go onto the same picture.
        OravelDc engine{dc.Device(), dc.Painter()};
        Oravel::DrawTarget(&engine, OravelDisplayPoint{at.x, at.y}, t->Heading, t->Colour);
      });
      if (names) NavLines::SkippableStep([&] { DrawTargetName(dc, at, t->Name, active, text); });
      if (HasPredictor(*t)) {
        NavLines::SkippableStep([&] {
          // Worked out afresh, because the course, speed or minutes may have changed since the
          // last drawing, and stored in the table entry.
          t->Predictor.EndPosition = PredictorEnd(*t);
          DrawPredictorLine(dc, t->Position, t->Predictor.EndPosition, t->Course, k, text);
        });
      }
    }
  });
}

void DrawAllARPATargets(OravelDc* dc) {
  // Events run after every index: the table is read afresh at each step.
  for (int i = 0; i <= Highest(); ++i) {
    const ArpaTargetRecord* t = Entry(i);
    if (t && !t->Name.empty()) {
      // Must come before the drawing, which uses the position and the colour set here.
      PlaceARPATarget(i);
      DrawARPAObject(i, dc);
    }
    // Runs for empty entries too, and t is not used after it.
    Events();
  }
  ShowARPAConsole();
}

void ShowARPAConsole() {
  // Comes before the active index is read, since the events may change it.
  Events();
  const int16_t active = Arpa().ActiveARPATarget;
  const ArpaTargetRecord* entry = Entry(active);
  // An active entry that has lost its name counts as no target and shows "N/A" like a missing one.
  if (entry && !entry->Name.empty()) {
    // A copy: the labels below hold nothing of the table.
    const ArpaTargetRecord t = *entry;
    std::string latitude, longitude;
    GenFuncs::FormatLatLong(latitude, longitude, t.Position,
                            Globals::S().ForceWGS84Display != 0 ? 1 : 0, 1);
    SetLabel(0, ChartFields::Trim(t.Name));
    SetLabel(1, latitude);
    SetLabel(2, longitude);
    // Bearing and course are shown as plain numbers; range and speed below go through the user's
    // units and carry the unit's label.
    SetLabel(3, PlainNumber(t.Bearing));
    SetLabel(4, Units::FormatInUnits(Units::KindDistance, t.Range, NavLines::GetRangeFormat()) +
                    "  " + Units::UnitsLabel(Units::KindDistance));
    SetLabel(5, PlainNumber(t.Course));
    SetLabel(6, Units::FormatInUnits(Units::KindSpeed, t.Speed, "##0.00") + " " +
                    Units::UnitsLabel(Units::KindSpeed));
    // A heading of -1 stands for not available, while 0 is a real heading and is shown.
    SetLabel(7, t.Heading == -1 ? std::string("N/A") : PlainNumber(t.Heading));
    Events();
  } else {
    // Events may run between the labels here because nothing in this loop reads the table.
    for (int i = 0; i < kConsoleLabels; ++i) {
      SetLabel(i, "N/A");
      Events();
    }
  }
}

void HitTestARPATargets(Selection::PickRecord& pick) {
  if (!VesselServices::IsVesselActive() || ChartViewServices::GetMouseMode() != 0) return;
  // A tolerance around the click, compared in chart pixels with the position stored at the last
  // placing; nothing is placed anew here.
  const int32_t reach = Selection::PickTolerance(8.0);
  const int16_t plan = pick.Cursor.plan;
  for (int i = 0; i <= Highest(); ++i) {
    const ArpaTargetRecord* t = Entry(i);
    if (!t || t->Name.empty() || !InPlan(t->Position, plan)) continue;
    if (Selection::IsPointHit(PixelIn(t->Position, plan), pick.Cursor.pixel, reach)) {
      pick.ArpaHits.push_back(i);
      pick.Kinds = static_cast<int16_t>(pick.Kinds | Selection::kPickArpa);
      // The first hit ends the search, so of two overlapping targets only the lower index is
      // reported.
      return;
    }
  }
}

void CentreOnARPATarget() {
  // Returns before the mouse mode is changed, as does the check for an empty list below.
  if (Chart::IsNoChart() || Table().highestUsed == -1) return;
  std::vector<std::string> entries;
  for (int i = 0; i <= Highest(); ++i) {
    const ArpaTargetRecord* t = Entry(i);
    if (t && !t->Name.empty()) entries.push_back(Vb::Format(i, "0000") + " - " + t->Name);
  }
  if (entries.empty()) return;
  MainWindowServices::SetMouseMode(1);
  const int chosen = Common::ShowFrmList("Select ARPA Target To Centre On", entries);
  if (chosen >= 0 && static_cast<std::size_t>(chosen) < entries.size()) {
    // Unnamed entries have no row, so the index is read from the text: the second row may be "0004
    // - NAME", which gives 4.
    const int16_t index = Vb::CInt(Vb::Val(entries[static_cast<std::size_t>(chosen)]));
    // The list was modal: take the entry again, and only while it still
    // holds a target.
    const ArpaTargetRecord* t = Entry(index);
    if (t && !t->Name.empty()) {
      // A copy is passed on, so a change to the table during the centring cannot move the position
      // being used.
      CentreOnPosition(PositionRecord(t->Position));
      Arpa().ActiveARPATarget = index;
    }
  }
  // Reached after a cancelled list too, so the mode set before the list does not stay on.
  MainWindowServices::SetMouseMode(0);
  MainWindowServices::RefreshMainWindow();
}

void PrintChartAllARPAObjects(int32_t unitX, int32_t unitY) {
  Platform::ErrorTail("PrintChartAllARPAObjects", [&] {
    // The arrow head's stroke follows the printer's vertical unit: a unit of 4 gives 10.
    const int32_t stroke = Vb::CLng(unitY * 2.5);
    const int16_t mode = NavLines::LabelOverride();
    // The override beats the setting both ways: mode 1 prints the names even when labels are off,
    // mode 2 leaves them out even when they are on, and any other mode follows the setting.
    const bool names = (LabelsSetting() == 1 && mode != 2) || mode == 1;
    auto& print = NavLines::Print();
    // The vessel is checked again before each target, so printing stops once it is no longer
    // active.
    for (int i = 0; i <= Highest() && VesselServices::IsVesselActive(); ++i) {
      const ArpaTargetRecord* t = Entry(i);
      if (!t || t->Name.empty()) continue;
      for (int k = Chart::GetFirstPlan(); k <= Chart::GetLastPlan(); ++k) {
        if (!InPlan(t->Position, k)) continue;
        const ChartPixelPoint at = PixelIn(t->Position, k);
        NavLines::SkippableStep(
            [&] { print.PrintChartTarget(at.x, at.y, t->Heading, t->Colour, unitX, unitY); });
        if (names) {
          NavLines::SkippableStep([&] {
            const int32_t colour = i == Arpa().ActiveARPATarget ? kArpaRed : kArpaBlack;
            // The name goes three units below the target: at y 200 with a unit of 4 it is printed
            // at 212. On paper the active target is marked by a red name.
            print.PrintTextOnChart(1, at.x, Vb::CLng(at.y + 3.0 * unitY), t->Name, 18, colour);
          });
        }
        if (!HasPredictor(*t)) continue;
        // The end is worked out here, from the position printed, never
        // taken from a drawing that may be older than the target.
        PositionRecord end;
        // The end is declared outside this step because the arrow heads below need it after the
        // line is printed.
        NavLines::SkippableStep([&] {
          end = PredictorEnd(*t);
          RLGC::PrintRhumbLine(0x1200, t->Position, end, false, 0, 0, kArpaBlack);
        });
        // Searches all plans again, since the predictor may end in a different plan from the one
        // holding the target.
        for (int e = Chart::GetFirstPlan(); e <= Chart::GetLastPlan(); ++e)
          if (InPlan(end, e)) PrintArrowHead(PixelIn(end, e), t->Course, e, stroke, kArpaBlack);
      }
    }
  });
}

// Until this has run, the display, print and main window tables have no ARPA entries from here,
// and SetLabel and Events do nothing.
void InstallArpa() {
  TargetServices::H().DrawAllARPATargets = [](OravelDc* dc) { DrawAllARPATargets(dc); };
  ChartPrintServices::H().PrintChartAllARPAObjects = [](int32_t h, int32_t v) {
    PrintChartAllARPAObjects(h, v);
  };
  auto& o = ChartObjects::H();
  o.HitTestARPATargets = [](Selection::PickRecord& pick) { HitTestARPATargets(pick); };
  o.ArpaTargetName = [](int16_t index) { return ArpaTargetName(index); };
  o.GetActiveARPATarget = [] { return GetActiveARPATarget(); };
  o.SetActiveARPATarget = [](int16_t index) { SetActiveARPATarget(index); };
  o.ShowARPAConsole = [] { ShowARPAConsole(); };
  o.CentreOnARPATarget = [] { CentreOnARPATarget(); };
  MainModules::H().ShowARPAConsole = [] { ShowARPAConsole(); };
  ArpaH().SetLabARPA = [](int index, const std::string& text) {
    // An index without a label in the panel gives null, and the text is dropped.
    if (QLabel* label = Console::ValueLabel(kConsolePanel, index))
      label->setText(Platform::Text::FromCp1252(text));
  };
  ArpaH().ProcessEvents = [] { QCoreApplication::processEvents(); };
}

}  // namespace Targets
