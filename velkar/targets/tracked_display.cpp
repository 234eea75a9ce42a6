/*
 * Shows the table of tracked vessels on the screen chart, in the console and on the printout, and
 * lets the user pick or centre on one. A redraw goes through DrawAllTargets:
 * PrepareTargetForDrawing writes placement, range, bearing and colour into a record, DrawTarget
 * then reads them, and the console is refreshed last. Window events run in between and may change
 * the table, so a record is looked up again by index, or copied, rather than held across them.
 * InstallTracking connects these routines to the hooks through which the rest of the program calls
 * them.
 */
#include "velkar/targets/tracked_display.h"

#include <QCoreApplication>
#include <QDate>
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
#include "velkar/targets/target_places.h"
#include "velkar/vessel/autoscroll.h"
#include "velkar/vessel/vessel.h"

namespace Targets {

namespace {

constexpr int kConsolePanel = 7;  // LabTarget
constexpr int kConsoleLabels = 12;
// Red sits in the low byte, so 0x0000FF is red and not blue.
constexpr int32_t kPrintRed = 0x0000FF;
constexpr int32_t kPrintBlack = 0x000000;
const char* const kNA = "N/A";

// The handlers run here may read the tracking file and free or refill slots, so a record obtained
// before this call must be taken again from TrackedVessel.
void Events() {
  if (TrackedH().ProcessEvents) TrackedH().ProcessEvents();
}

void SetLabel(int index, const std::string& text) {
  if (TrackedH().SetLabTarget) TrackedH().SetLabTarget(index, text);
}

// A vessel's first report stores course and speed made good as 0, so no predictor appears until a
// later report shows a movement.
bool HasPredictor(const TrackedVesselRecord& v) {
  return v.Predictor.Enabled != 0 && (v.DRCourse != 0 || v.DRSpeed != 0);
}

// The plan shows the vessel: its position, or in DR mode its last report.
bool ShownIn(const TrackedVesselRecord& v, int plan) {
  return InPlan(v.Position, plan) || (v.DRMode != 0 && InPlan(v.LastReport, plan));
}

// 0xB0 is the degree sign in code page 1252, from which the label hook converts.
std::string Degrees(float value) { return Vb::Format(value, "##0.0") + "\xB0"; }

// The serial counts days from 30 December 1899 with the time of day as its fraction: 1.5 is noon
// on 31 December 1899.
QDateTime SerialToLocal(double serial) {
  const double days = std::floor(serial);
  // Rounded to the millisecond, not cut: a fraction a hair below 10:20:30 would otherwise show as
  // 10:20:29.
  const auto ms = static_cast<qint64>(std::llround((serial - days) * 86400000.0));
  return QDateTime(QDate(1899, 12, 30).addDays(static_cast<qint64>(days)), QTime(0, 0)).addMSecs(ms);
}

}  // namespace

// Built on first use and shared by all callers. Until a hook is bound, Events and SetLabel do
// nothing.
TrackedHooks& TrackedH() {
  static TrackedHooks hooks;
  return hooks;
}

// The one place that fixes the console's named formats.
std::string ReportDateText(double reportTime) {
  // Fixed English names keep the text the same under every system locale.
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const QDate d = SerialToLocal(reportTime).date();
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%s-%02d", d.day(), kMonths[d.month() - 1], d.year() % 100);
  return text;
}

std::string ReportTimeText(double reportTime) {
  const QTime t = SerialToLocal(reportTime).time();
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour(), t.minute(), t.second());
  return text;
}

PositionRecord TrackedPredictorEnd(const TrackedVesselRecord& v) {
  return PlacedPredictorEnd(v.Position.wgs84, v.DRCourse, v.DRSpeed, v.Predictor.Minutes);
}

// Must run before DrawTarget, which relies on the placement and colour left in the record. It is
// repeated at each redraw because the own vessel, the open chart and the active target may have
// changed since the last one.
void PrepareTargetForDrawing(int16_t index) {
  TrackedVesselRecord* v = TrackedVessel(index);
  if (!v) return;
  const Vessel::PredictorRecord own = Vessel::GetVesselPredictor();
  v->Predictor.Enabled = own.Enabled;
  v->Predictor.Minutes = own.Minutes;
  if (VesselServices::IsVesselActive()) {
    double course = 0, distance = 0;
    RLGC::CourseDistance(NavLines::UseGreatCircle(0), VesselServices::GetVesselPosition().wgs84,
                         v->Position.wgs84, course, distance);
    v->Bearing = static_cast<float>(course);
    v->Range = static_cast<float>(distance);
  } else {
    // -1 marks range and bearing as not known; the console then shows N/A for both.
    v->Bearing = -1;
    v->Range = -1;
  }
  ChartDisplay::PlaceWGS84Position(v->Position);
  // The last report is placed as well, since DR mode draws it beside the dead-reckoned position.
  ChartDisplay::PlaceWGS84Position(v->LastReport);
  v->Colour = index == Tracking().ActiveTarget ? kTrackedYellow : kTrackedBlue;
}

void DrawTarget(int16_t index, OravelDc* target) {
  if (!target || !target->device) return;
  Platform::ErrorTail("DrawTarget", [&] {
    TrackedVesselRecord* v = TrackedVessel(index);
    if (!v) return;
    Platform::Dc dc(target->device, target->painter);
    if (!dc.IsValid()) return;
    const Platform::ColourRef text = NavLines::GetPaletteColour(0);
    dc.SetForeColour(text);
    dc.SetBackMode(Platform::BackMode::Transparent);
    // DrawTargetName shifts the text by half its width and so needs left alignment.
    dc.SetTextAlign(Platform::Ta::Left | Platform::Ta::Top);
    const bool active = index == Tracking().ActiveTarget;
    // PixelIn does not check the plan, so each call below comes after an InPlan test of the same
    // position.
    auto symbol = [&](const PositionRecord& at, int plan) {
      const ChartPixelPoint p = GenFuncs::ChartPixelToScreen(PixelIn(at, plan));
      OravelDc engine{dc.Device(), dc.Painter()};
      Oravel::DrawTarget(&engine, OravelDisplayPoint{p.x, p.y}, v->Heading, v->Colour);
    };
    for (int k = Chart::GetFirstPlan(); k <= Chart::GetLastPlan(); ++k) {
      if (!ShownIn(*v, k)) continue;
      if (v->DRMode != 0 && InPlan(v->LastReport, k)) NavLines::SkippableStep([&] { symbol(v->LastReport, k); });
      if (InPlan(v->Position, k)) {
        const ChartPixelPoint at = GenFuncs::ChartPixelToScreen(PixelIn(v->Position, k));
        NavLines::SkippableStep([&] { symbol(v->Position, k); });
        NavLines::SkippableStep([&] { DrawTargetName(dc, at, v->VesselID, active, text); });
        if (HasPredictor(*v)) {
          NavLines::SkippableStep([&] {
            // Worked out afresh, because dead reckoning or a new report may have moved the vessel
            // since the last drawing.
            v->Predictor.EndPosition = TrackedPredictorEnd(*v);
            DrawPredictorLine(dc, v->Position, v->Predictor.EndPosition, v->DRCourse, k, text);
          });
        }
      }
      if (v->DRMode != 0) {
        NavLines::SkippableStep([&] {
          dc.SetDrawWidth(2);
          dc.SetForeColour(static_cast<Platform::ColourRef>(v->Colour));
          RLGC::DrawRhumbLine(dc, v->LastReport, v->Position, false, 0, 0);
        });
        // Put back outside the step: DrawPredictorLine sets no width, so a predictor in the next
        // plan could otherwise come out 2 wide.
        dc.SetForeColour(text);
        dc.SetDrawWidth(1);
      }
    }
  });
}

void DrawAllTargets(OravelDc* dc) {
  // Events run after every index: the table is read afresh at each step.
  for (int i = 0; i <= Tracking().HighestTracked && i < kTrackedVessels; ++i) {
    if (TrackedVessel(i)) {
      PrepareTargetForDrawing(i);
      DrawTarget(i, dc);
    }
    Events();
  }
  ShowTrackingConsole();
}

void ShowTrackingConsole() {
  Events();
  // Looked up after the events above, which may have freed the active slot. An active index of -1
  // gives null too, and then all labels are overwritten so that no value of an earlier vessel
  // stays.
  const TrackedVesselRecord* entry = TrackedVessel(Tracking().ActiveTarget);
  if (!entry) {
    for (int i = 0; i < kConsoleLabels; ++i) {
      SetLabel(i, kNA);
      Events();
    }
    return;
  }
  // A copy: the labels below hold nothing of the table.
  const TrackedVesselRecord v = *entry;
  std::string latitude, longitude;
  GenFuncs::FormatLatLong(latitude, longitude, v.Position, Globals::S().ForceWGS84Display != 0 ? 1 : 0, 1);
  auto speed = [](float knots) {
    return Units::FormatInUnits(Units::KindSpeed, knots, "##0.00") + " " + Units::UnitsLabel(Units::KindSpeed);
  };
  // Course and speed made good are measured between two reports. With a single one they are N/A,
  // and label 7 reads "Last Position" even if DRMode is set.
  const bool twoReports = v.ReportCount >= 2;
  // StoreVesselReport also sets both to -1, so a new report shows N/A here until the next redraw
  // prepares the vessel.
  const bool placed = v.Range != -1 && v.Bearing != -1;
  SetLabel(0, ChartFields::Trim(v.VesselID));
  SetLabel(1, ReportDateText(v.ReportTime));
  SetLabel(2, ReportTimeText(v.ReportTime));
  SetLabel(3, latitude);
  SetLabel(4, longitude);
  // A speed or heading of -1 means that the report did not know it.
  SetLabel(5, v.Speed == -1 ? std::string(kNA) : speed(v.Speed));
  SetLabel(6, v.Heading == -1 ? std::string(kNA) : Degrees(v.Heading));
  SetLabel(7, v.DRMode != 0 && twoReports ? "DR Mode" : "Last Position");
  SetLabel(8, twoReports ? speed(v.DRSpeed) : std::string(kNA));
  SetLabel(9, twoReports ? Degrees(v.DRCourse) : std::string(kNA));
  SetLabel(10, placed ? Units::FormatInUnits(Units::KindDistance, v.Range, NavLines::GetRangeFormat()) + "  " +
                            Units::UnitsLabel(Units::KindDistance)
                      : std::string(kNA));
  SetLabel(11, placed ? Degrees(v.Bearing) : std::string(kNA));
  Events();
}

void HitTestTargets(Selection::PickRecord& pick) {
  if (ChartViewServices::GetMouseMode() != 0) return;
  const int32_t reach = Selection::PickTolerance(8.0);
  const int16_t plan = pick.Cursor.plan;
  for (int i = 0; i <= Tracking().HighestTracked && i < kTrackedVessels; ++i) {
    const TrackedVesselRecord* v = TrackedVessel(i);
    if (!v || !InPlan(v->Position, plan)) continue;
    // The search ends at the lowest index within reach, so overlapping vessels give one hit. Only
    // the current position is tested, not the last-report symbol of DR mode.
    if (Selection::IsPointHit(PixelIn(v->Position, plan), pick.Cursor.pixel, reach)) {
      pick.TrackedHits.push_back(i);
      // Or-ed in, so that kinds already found for this pick stay set.
      pick.Kinds = static_cast<int16_t>(pick.Kinds | Selection::kPickTracked);
      return;
    }
  }
}

void CentreOnTarget() {
  if (Chart::IsNoChart() || Tracking().HighestTracked == -1) return;
  std::vector<std::string> entries = {"Default Vessel"};
  // Free slots are left out, so list positions differ from table indexes and each text carries its
  // own. With slots 0 and 3 in use, list position 2 reads "03 - " and the name.
  for (int i = 0; i <= Tracking().HighestTracked && i < kTrackedVessels; ++i)
    if (const TrackedVesselRecord* v = TrackedVessel(i)) entries.push_back(Vb::Format(i, "00") + " - " + v->VesselID);
  if (entries.size() == 1) {
    Vessel::CentreOnVessel();
    return;
  }
  // Any mode but 0 makes HitTestTargets return at once, so no vessel is picked while the list is
  // open. Both ways out below set the mode back to 0.
  MainWindowServices::SetMouseMode(1);
  const int chosen = Common::ShowFrmList("Select Target To Centre On", entries);
  if (chosen == 0) {
    MainWindowServices::SetMouseMode(0);
    Vessel::CentreOnVessel();
    return;
  }
  // A result outside the list leaves the active target alone; only the mouse mode and the window
  // are restored.
  if (chosen > 0 && static_cast<std::size_t>(chosen) < entries.size()) {
    // Val reads the leading number and stops at the dash, so "03 - " and a name gives 3.
    const auto index = static_cast<int16_t>(Vb::Val(entries[static_cast<std::size_t>(chosen)]));
    // The list was modal: the vessel is taken again, and only while it is
    // still in the table.
    if (const TrackedVesselRecord* v = TrackedVessel(index)) {
      // Active before the centring's redraw, so that it draws the vessel
      // yellow and fills the console with it.
      Tracking().ActiveTarget = index;
      // A copy is passed because a redraw during the centring may place or move the record's own
      // position while it is in use.
      CentreOnPosition(PositionRecord(v->Position));
    }
  }
  MainWindowServices::SetMouseMode(0);
  MainWindowServices::RefreshMainWindow();
}

void PrintChartAllTargets(int32_t unitX, int32_t unitY) {
  Platform::ErrorTail("PrintChartAllTargets", [&] {
    // CLng rounds halves to the even number: a unitY of 4 gives strokes of 10, and 3 gives 7.5 and
    // so 8.
    const int32_t stroke = Vb::CLng(unitY * 2.5);
    const bool names = NavLines::LabelOverride() != 2;
    auto& print = NavLines::Print();
    for (int i = 0; i <= Tracking().HighestTracked && i < kTrackedVessels; ++i) {
      const TrackedVesselRecord* v = TrackedVessel(i);
      if (!v) continue;
      for (int k = Chart::GetFirstPlan(); k <= Chart::GetLastPlan(); ++k) {
        // A vessel is printed once in each plan that shows it, so one lying in two overlapping
        // plans appears in both.
        if (!ShownIn(*v, k)) continue;
        if (v->DRMode != 0 && InPlan(v->LastReport, k)) {
          const ChartPixelPoint at = PixelIn(v->LastReport, k);
          NavLines::SkippableStep(
              [&] { print.PrintChartTarget(at.x, at.y, v->Heading, v->Colour, unitX, unitY); });
        }
        if (InPlan(v->Position, k)) {
          const ChartPixelPoint at = PixelIn(v->Position, k);
          NavLines::SkippableStep(
              [&] { print.PrintChartTarget(at.x, at.y, v->Heading, v->Colour, unitX, unitY); });
          if (names) {
            NavLines::SkippableStep([&] {
              const int32_t colour = i == Tracking().ActiveTarget ? kPrintRed : kPrintBlack;
              // The name goes 3 symbol units below the position: 12 pixels down for a unitY of 4.
              print.PrintTextOnChart(1, at.x, Vb::CLng(at.y + 3.0 * unitY), v->VesselID, 18, colour);
            });
          }
          if (HasPredictor(*v)) {
            // The end is worked out here, from the position printed, never
            // taken from a drawing that may be older than the report.
            PositionRecord end;
            NavLines::SkippableStep([&] {
              end = TrackedPredictorEnd(*v);
              RLGC::PrintRhumbLine(0x1200, v->Position, end, false, 0, 0, kPrintBlack);
            });
            // The line is printed even when its end lies outside this plan; only the head is left
            // off.
            if (InPlan(end, k)) PrintArrowHead(PixelIn(end, k), v->DRCourse, k, stroke, kPrintBlack);
          }
        }
        // Needs no InPlan test of its own: ShownIn has already found one of the two ends in this
        // plan.
        if (v->DRMode != 0)
          NavLines::SkippableStep(
              [&] { RLGC::PrintRhumbLine(0x1400, v->LastReport, v->Position, false, 0, 0, v->Colour); });
      }
    }
  });
}

// The lambdas capture nothing, so they stay valid however long the hooks are kept. Each assignment
// replaces what its hook held before, so a fake put into TrackedH must be set after this call.
void InstallTracking() {
  MainModules::H().ReadTrackingFile = [] { ReadTrackingFile(); };
  MainModules::H().ShowTrackingConsole = [] { ShowTrackingConsole(); };
  TargetServices::H().DrawAllTargets = [](OravelDc* dc) { DrawAllTargets(dc); };
  ChartPrintServices::H().PrintChartAllTargets = [](int32_t h, int32_t v) { PrintChartAllTargets(h, v); };
  auto& o = ChartObjects::H();
  o.HitTestTargets = [](Selection::PickRecord& pick) { HitTestTargets(pick); };
  o.TrackedVesselName = [](int16_t index) { return TrackedVesselName(index); };
  o.TrackedVesselDRFlag = [](int16_t index) { return TrackedVesselDRFlag(index); };
  o.TrackedVesselReports = [](int16_t index) { return TrackedVesselReports(index); };
  o.SetTrackedVesselDR = [](int16_t index) { SetTrackedVesselDR(index); };
  o.SetTrackedVesselLastUpdate = [](int16_t index) { SetTrackedVesselLastUpdate(index); };
  o.GetActiveTrackedVessel = [] { return GetActiveTrackedVessel(); };
  o.SetActiveTrackedVessel = [](int16_t index) { SetActiveTrackedVessel(index); };
  o.ShowTrackingConsole = [] { ShowTrackingConsole(); };
  o.CentreOnTarget = [] { CentreOnTarget(); };
  TrackedH().SetLabTarget = [](int index, const std::string& text) {
    // An index for which the console has no label is passed over.
    if (QLabel* label = Console::ValueLabel(kConsolePanel, index))
      label->setText(Platform::Text::FromCp1252(text));
  };
  TrackedH().ProcessEvents = [] { QCoreApplication::processEvents(); };
}

}  // namespace Targets
