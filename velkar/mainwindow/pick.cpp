/*
 * Collects the chart objects under the pointer into one shared PickRecord and lets the user choose
 * among them. PickObjects empties the record and has the hit tests of the owning subsystems fill
 * it. SelectionRows turns it into list texts, each row remembering the hit it came from, and
 * ChoosePickedObject shows them and brings the chosen hit to the front of its list, so a pick has
 * to come before a choice. The two selected targets are held outside the record and survive
 * ClearPick.
 */
#include "velkar/mainwindow/pick.h"

#include <QPushButton>
#include <QListWidget>

#include <algorithm>
#include <cstdlib>

#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/text.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/fixed_fields.h"
#include "velkar/foundation/ui/frm_list.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/mouse_modes.h"

namespace Selection {

namespace {

struct State {
  PickRecord pick;
  int16_t selectedArpa = 0;
  int16_t selectedTracked = 0;
};
State& G() {
  static State state;
  return state;
}

// A hit test of an owner: what it finds is kept, a failure inside it ends
// only that test.
void RunHitTest(const ChartObjects::HitTest& test, PickRecord& pick) {
  if (!test) return;
  try {
    test(pick);
  } catch (...) {
  }
}

std::string N(int value) { return Vb::Str(value); }

// Copies the chosen entry over the first one and does not swap them: {5, 7, 9} with entry 2
// becomes {9, 7, 9}. An index past the end, as any index is for an empty list, changes nothing.
template <class T>
void MoveToFront(std::vector<T>& list, std::size_t entry) {
  if (entry < list.size()) list.front() = list[entry];
}

}  // namespace

PickRecord& Pick() { return G().pick; }

int32_t PickTolerance(double displayPixels) {
  // At scale 2.5 a tolerance of 6 display pixels becomes 15 chart pixels, so the catch area keeps
  // its size on the screen.
  return Vb::CLng(displayPixels * Chart::GetChartPixelScale());
}

bool IsPointHit(const ChartPixelPoint& object, const ChartPixelPoint& cursor, int32_t tolerance) {
  // Widened before subtracting so that far-apart coordinates cannot overflow. The edge counts as a
  // hit: with tolerance 5 and an object at 100, a cursor at 105 hits and one at 106 does not.
  return std::llabs(static_cast<long long>(object.x) - cursor.x) <= tolerance &&
         std::llabs(static_cast<long long>(object.y) - cursor.y) <= tolerance;
}

void PickObjects(int16_t button, const CursorRecord& cursor) {
  if (cursor.plan == -1) return;
  PickRecord& p = G().pick;
  p = PickRecord{};
  p.Button = button;
  p.Cursor = cursor;
  const int16_t mode = ChartMouse::GetMouseMode();
  // The record is already emptied and holds only button and cursor, so a right press during route
  // or boundary entry yields Kinds 0.
  if ((mode == ChartMouse::kModeRouteEntry || mode == ChartMouse::kModeBoundaryEntry) && button == 2)
    return;
  const auto& h = ChartObjects::H();
  const bool vessel = VesselServices::IsVesselActive();
  const bool idle = mode == ChartMouse::kModeNone;
  const bool right = button == 2;

  if (right && vessel && idle) {
    RunHitTest(h.HitTestARPATargets, p);
    if (!p.ArpaHits.empty()) G().selectedArpa = p.ArpaHits.front();
  }
  if (right && idle) {
    RunHitTest(h.HitTestTargets, p);
    if (!p.TrackedHits.empty()) G().selectedTracked = p.TrackedHits.front();
  }
  if (vessel && idle) {
    RunHitTest(h.HitTestVessel, p);
    RunHitTest(h.HitTestAisTargets, p);
  }
  if (!ChartObjects::Ask(h.GetWaypointDBName, std::string{}).empty()) RunHitTest(h.HitTestWaypoints, p);
  RunHitTest(h.HitTestRoutePoints, p);
  // Points and legs share RouteHits, so legs are tried only when no point was hit, and a point
  // wins over the legs that meet in it. Boundary marks and lines below follow the same rule.
  if (right && p.RouteHits.empty()) RunHitTest(h.HitTestRouteLegs, p);
  RunHitTest(h.HitTestBoundaryMarks, p);
  if (right && p.BoundaryHits.empty()) RunHitTest(h.HitTestBoundaryLines, p);
  RunHitTest(h.HitTestDividers, p);
  if (vessel) RunHitTest(h.HitTestVectors, p);
  if (button == 1 && p.CoastHits.empty()) RunHitTest(h.HitTestCoastData, p);

  // Gives a right click on bare chart something to act on. A left press keeps Kinds 0, which is
  // what lets Press in mouse_modes.cpp begin a chart drag.
  if (p.Kinds == 0 && right) {
    p.Kinds = kPickChart;
    p.ChartHit = true;
  }
}

int16_t GetPickKinds() { return G().pick.Kinds; }

void ClearPick() {
  G().pick = PickRecord{};
  G().pick.Cursor.plan = 0;
}

std::vector<SelectionRow> SelectionRows() {
  const PickRecord& p = G().pick;
  const auto& h = ChartObjects::H();
  std::vector<SelectionRow> rows;
  auto add = [&](std::string text, int16_t kind, std::size_t entry) {
    rows.push_back(SelectionRow{std::move(text), kind, entry});
  };
  if (p.Kinds & kPickVessel) add("Vessel", kPickVessel, 0);
  if (p.Kinds & kPickWaypoint)
    for (std::size_t i = 0; i < p.WaypointHits.size(); ++i) add("Waypoint" + N(p.WaypointHits[i]), kPickWaypoint, i);
  if (p.Kinds & kPickRoutePoint)
    for (std::size_t i = 0; i < p.RouteHits.size(); ++i)
      if (p.RouteHits[i].Point != 0)
        add("Route" + N(p.RouteHits[i].Route) + " - Point" + N(p.RouteHits[i].Point), kPickRoutePoint, i);
  if (p.Kinds & kPickRouteLeg)
    for (std::size_t i = 0; i < p.RouteHits.size(); ++i)
      if (p.RouteHits[i].Leg != 0)
        add("Route" + N(p.RouteHits[i].Route) + " - Leg" + N(p.RouteHits[i].Leg), kPickRouteLeg, i);
  if (p.Kinds & kPickBoundaryMark)
    for (std::size_t i = 0; i < p.BoundaryHits.size(); ++i)
      add("Boundary" + N(p.BoundaryHits[i].Boundary) + " - Mark" + N(p.BoundaryHits[i].Mark),
          kPickBoundaryMark, i);
  if (p.Kinds & kPickBoundaryLine)
    for (std::size_t i = 0; i < p.BoundaryHits.size(); ++i)
      add("Boundary" + N(p.BoundaryHits[i].Boundary), kPickBoundaryLine, i);
  if (p.Kinds & kPickDivider)
    for (std::size_t i = 0; i < p.DividerHits.size(); ++i) add("Divider" + N(p.DividerHits[i].Divider), kPickDivider, i);
  if (p.Kinds & kPickVector)
    for (std::size_t i = 0; i < p.VectorHits.size(); ++i) add("RBL" + N(p.VectorHits[i].Vector), kPickVector, i);
  if (p.Kinds & kPickTracked)
    for (std::size_t i = 0; i < p.TrackedHits.size(); ++i)
      add("Vessel - " + ChartObjects::Ask(h.TrackedVesselName, std::string{}, p.TrackedHits[i]), kPickTracked, i);
  if (p.Kinds & kPickAis)
    for (std::size_t i = 0; i < p.AisHits.size(); ++i) {
      std::string name, mmsi;
      // A target that cannot be looked up gets no row, so row numbers and hit numbers can differ;
      // Entry keeps the hit's own index.
      if (!h.GetAisTarget || !h.GetAisTarget(p.AisHits[i], name, mmsi)) continue;
      name = ChartFields::Trim(name);
      add("AIS - " + (name.empty() ? ChartFields::Trim(mmsi) : name), kPickAis, i);
    }
  if (p.Kinds & kPickArpa)
    for (std::size_t i = 0; i < p.ArpaHits.size(); ++i)
      add("ARPA - " + ChartObjects::Ask(h.ArpaTargetName, std::string{}, p.ArpaHits[i]), kPickArpa, i);
  if (p.Kinds & kPickCoast)
    for (std::size_t i = 0; i < p.CoastHits.size(); ++i) {
      std::string text = "NAP - " + p.CoastHits[i].Label;
      // Coast hits with the same label share one row, and choosing it acts on the first of them.
      if (std::none_of(rows.begin(), rows.end(), [&](const SelectionRow& r) { return r.Text == text; }))
        add(std::move(text), kPickCoast, i);
    }
  return rows;
}

int16_t ChoosePickedObject() {
  int16_t chosen = 0;
  const bool done = Platform::ErrorTail("ChoosePickedObject", [&] {
    const std::vector<SelectionRow> rows = SelectionRows();
    // A record holding only kPickChart produces no rows, and 1 is that same kind, so bare chart is
    // the result without a list being shown.
    if (rows.empty()) {
      chosen = 1;
      return;
    }
    Common::FrmList form;
    form.setWindowTitle(QStringLiteral("Selection"));
    std::vector<std::string> texts;
    for (const SelectionRow& r : rows) texts.push_back(r.Text);
    form.Fill(texts);
    form.SelectionList()->setCurrentRow(0);
    // Idle is set before the dialog opens, so that SetMouseMode first puts back an object still
    // being moved.
    ChartMouse::SetMouseMode(ChartMouse::kModeIdle);
    Platform::GetPrompter().ShowModal(&form, "FrmList");
    const int index = form.ListIndex();
    // A negative index means that no row was chosen, and the result stays 0.
    if (index < 0 || index >= static_cast<int>(rows.size())) return;
    MainWindowServices::RefreshMainWindow();
    const SelectionRow& row = rows[static_cast<std::size_t>(index)];
    PickRecord& p = G().pick;
    switch (row.Kind) {
      case kPickWaypoint: MoveToFront(p.WaypointHits, row.Entry); break;
      case kPickRoutePoint:
        MoveToFront(p.RouteHits, row.Entry);
        // Keeps the rule that a point hit has Leg 0; the leg case below clears Point in the same
        // way.
        p.RouteHits.front().Leg = 0;
        break;
      case kPickRouteLeg:
        MoveToFront(p.RouteHits, row.Entry);
        p.RouteHits.front().Point = 0;
        break;
      case kPickBoundaryMark:
      case kPickBoundaryLine: MoveToFront(p.BoundaryHits, row.Entry); break;
      case kPickDivider: MoveToFront(p.DividerHits, row.Entry); break;
      case kPickVector: MoveToFront(p.VectorHits, row.Entry); break;
      case kPickTracked: MoveToFront(p.TrackedHits, row.Entry); break;
      case kPickAis: MoveToFront(p.AisHits, row.Entry); break;
      case kPickArpa: MoveToFront(p.ArpaHits, row.Entry); break;
      case kPickCoast: MoveToFront(p.CoastHits, row.Entry); break;
      // The vessel has no list to reorder, but its kind is still returned.
      default: break;
    }
    chosen = row.Kind;
  });
  // A failure in the body counts as no choice, even if chosen was already set.
  return done ? chosen : 0;
}

int16_t SelectedARPATarget() { return G().selectedArpa; }
int16_t SelectedTrackedVessel() { return G().selectedTracked; }

void Reset() { G() = State{}; }

}  // namespace Selection
