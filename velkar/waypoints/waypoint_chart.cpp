/*
 * Turns mouse, keyboard and menu commands on single waypoints into changes of the slot table in
 * S(), then redraws the chart. Slot numbers are 1-based and 0 means no waypoint; SelectedWaypoint
 * names the slot that most commands act on, so it is set before they are called. Adding and moving
 * with the mouse span several calls: a start call sets the mouse mode, MoveWaypointWithMouse
 * follows the cursor, and a click or a cancel ends it. The mode decides whether NewWaypointIndex
 * or SelectedWaypoint is the slot in hand. Edits touch only the table in memory until the database
 * is saved.
 */
#include "velkar/waypoints/waypoint_chart.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/prompter.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_options.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/chartdisplay/zoom_to_chart.h"
#include "velkar/foundation/gen_funcs.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/ui/frm_list.h"
#include "velkar/foundation/ui/small_dialogs.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/mainwindow/pick.h"
#include "velkar/navcalc/mag_var.h"
#include "velkar/ports/comm.h"
#include "velkar/vessel/autoscroll.h"
#include "velkar/vessel/place_vessel.h"
#include "velkar/vessel/vessel.h"
#include "velkar/waypoints/frm_way_point.h"
#include "velkar/waypoints/waypoint_db.h"

namespace Waypoints {

namespace {

using ChartMouse::kModeAddWaypoint;
using ChartMouse::kModeDropWaypoint;
using ChartMouse::kModeIdle;
using ChartMouse::kModeNone;

// Slot 1 is element 0. Index 0 wraps to a huge size_t and at() throws, so test an uncertain index
// with IsSlot first. The reference does not survive a table that grows or shrinks.
PointRecord& Slot(int16_t index) { return S().WaypointTable.at(static_cast<std::size_t>(index - 1)); }
// A range check only: a free slot inside the table also passes.
bool IsSlot(int16_t index) { return index >= 1 && index <= S().WaypointCount; }

// A plan beyond either array counts as not inside, so a true answer also guarantees that
// pixels[plan] exists.
bool InsidePlan(const PositionRecord& p, int16_t plan) {
  if (plan < 0) return false;
  const auto k = static_cast<std::size_t>(plan);
  return k < p.inside.size() && k < p.pixels.size() && p.inside[k];
}

void Redraw() { ChartDisplay::RedrawChartView(); }

int Message(const std::string& text, int flags) {
  return Platform::GetPrompter().MsgBox(text, flags, Globals::S().ProgramTitle);
}

// The sign is kept: a negative range makes the drawing show the alarm circle, and its size alone
// is the distance.
float DefaultAlarmRange() {
  return static_cast<float>(Vb::Val(Registry::ReadSetting(Registry::Setting::WaypointAlarmRange)));
}

// A new slot with a new waypoint's defaults (its position still empty).
int16_t NewWaypoint(int16_t shiftData) {
  // This call may append to the table and move its records, so the reference is taken after it.
  const int16_t index = NewWaypointSlot();
  PointRecord& p = Slot(index);
  // A free slot is known only by its zero Number and may still carry other data from a file, so it
  // is wiped before reuse.
  p = PointRecord{};
  p.Name = NewWaypointName(index);
  // A Number other than 0 marks the slot as used; until then NewWaypointSlot would hand it out
  // again.
  p.Number = index;
  p.Icon = 0;
  p.LabelMode = ChartDisplay::GetWaypointLabelMode();
  p.AlarmRange = DefaultAlarmRange();
  p.HasShiftData = shiftData;
  ChartDisplay::InitPositionPlans(p.Position);
  return index;
}

// Edits the record in place. On false the callers give the slot back, and on either answer they
// end the idle mode set here.
bool AskNewWaypoint(PointRecord& record) {
  ChartMouse::SetMouseMode(kModeIdle);
  return EditPointProperties("New Waypoint", "Database:", S().WaypointDBName, record, false);
}

}  // namespace

// Slot 7 gives "WP007" and slot 1234 gives "WP1234".
std::string NewWaypointName(int16_t index) { return "WP" + Vb::Format(index, "000"); }

// Fills gaps first: with slots 1 and 3 used and 2 free, the answer is 2 and the table does not
// grow. The slot stays free until the caller sets its Number.
int16_t NewWaypointSlot() {
  State& s = S();
  for (int i = 1; i <= s.WaypointCount; ++i)
    if (Slot(i).Number == 0) return i;
  // The count is an int16_t, so one more slot after 32767 would turn it negative.
  if (s.WaypointCount == INT16_MAX) Platform::Raise(6, "Overflow");
  s.WaypointTable.emplace_back();
  s.WaypointCount = static_cast<int16_t>(s.WaypointTable.size());
  return s.WaypointCount;
}

// A slot in the middle is cleared instead of erased, because erasing would shift the later records
// and the stored selected, active and new indices would name other waypoints. Only one slot is
// popped at the end: with 5 slots of which 4 is free, removing 5 leaves a count of 4.
void RemoveWaypointSlot(int16_t index) {
  State& s = S();
  if (!IsSlot(index)) return;
  if (index == s.WaypointCount) {
    s.WaypointTable.pop_back();
    s.WaypointCount = static_cast<int16_t>(s.WaypointTable.size());
  } else {
    Slot(index) = PointRecord{};
  }
}

// Adds at most one hit: where waypoints overlap, the lowest slot number wins.
void HitTestWaypoints(Selection::PickRecord& pick) {
  const State& s = S();
  if (s.WaypointDBName.empty()) return;
  // The drawing divides chart pixels by this scale to get screen pixels, so the hit radius is 8
  // screen pixels whatever the zoom: 16 chart pixels at a scale of 2.
  const int16_t r = Vb::CInt(Chart::GetChartPixelScale() * 8.0);
  const int16_t plan = pick.Cursor.plan;
  for (int i = 1; i <= s.WaypointCount; ++i) {
    const PointRecord& p = s.WaypointTable[static_cast<std::size_t>(i - 1)];
    if (p.Number == 0 || !InsidePlan(p.Position, plan)) continue;
    if (!Selection::IsPointHit(p.Position.pixels[static_cast<std::size_t>(plan)], pick.Cursor.pixel, r)) continue;
    pick.WaypointHits.push_back(i);
    // Or-ed in, so the kinds already found by other hit tests stay set.
    pick.Kinds = static_cast<int16_t>(pick.Kinds | Selection::kPickWaypoint);
    return;
  }
}

// An index outside the table becomes 0, no selection. The table can shrink afterwards, so the
// commands still test IsSlot.
void SetSelectedWaypoint(int16_t index) {
  S().SelectedWaypoint = (index < 0 || index > S().WaypointCount) ? int16_t{0} : index;
}

// Also true when both are 0, with nothing selected and nothing active.
bool IsSelectedWaypointActive() { return S().SelectedWaypoint == S().ActiveWaypointIndex; }

void AddWaypointByMouse() {
  if (Chart::IsNoChart()) return;
  if (S().WaypointDBName.empty()) {
    const int answer = Common::ShowFrmTwoChoices("No Waypoint database open",
                                                 "Open existing database file or create a new one?",
                                                 "Open Existing", "Create New");
    if (answer == 1) OpenExistingWaypointDB();
    if (answer == 2) CreateNewWaypointDB();
    // The name tells whether a database is open now; the answer does not, as either command can
    // end without opening one.
    if (S().WaypointDBName.empty()) return;
  }
  // The slot is ready before the mode changes, because MoveWaypointWithMouse reads
  // NewWaypointIndex as soon as the mode is kModeAddWaypoint.
  S().NewWaypointIndex = NewWaypoint(0);
  ChartMouse::SetMouseMode(kModeAddWaypoint);
}

void MoveWaypointWithMouse(const CursorRecord& cursor) {
  // Off the plans the waypoint keeps its last place.
  if (cursor.plan == -1) return;
  const int16_t index = ChartMouse::GetMouseMode() == kModeAddWaypoint ? S().NewWaypointIndex : S().SelectedWaypoint;
  if (!IsSlot(index)) return;
  ChartDisplay::PlaceChartDatumPosition(Slot(index).Position, cursor);
  Redraw();
}

void PlaceWaypointAtClick(const CursorRecord& cursor) {
  // A click off the plans leaves mode and slot alone, so the user can click again.
  if (cursor.plan == -1) {
    Redraw();
    return;
  }
  State& s = S();
  if (ChartMouse::GetMouseMode() == kModeAddWaypoint) {
    const int16_t index = s.NewWaypointIndex;
    if (IsSlot(index)) {
      PointRecord& p = Slot(index);
      ChartDisplay::PlaceChartDatumPosition(p.Position, cursor);
      p.HasShiftData = Chart::IsShiftData(cursor.plan);
      MagVar::GetMagVar(p.Position.wgs84, p.MagVar);
      // Removal may pop the record that p refers to, so p must not be used after this.
      if (!AskNewWaypoint(p)) RemoveWaypointSlot(index);
    }
    s.NewWaypointIndex = 0;
  } else {
    const int16_t index = s.SelectedWaypoint;
    if (IsSlot(index)) {
      PointRecord& p = Slot(index);
      ChartDisplay::PlaceChartDatumPosition(p.Position, cursor);
      MagVar::GetMagVar(p.Position.wgs84, p.MagVar);
      // Dropped on a plan: the plan's own word on its WGS84 shift.
      p.HasShiftData = Chart::IsShiftData(cursor.plan);
    }
    // Clearing the start makes the move final: a later CancelMoveWaypoint finds index 0 and
    // restores nothing.
    s.MoveStart = State::MovedWaypoint{};
    s.SelectedWaypoint = 0;
  }
  ChartMouse::SetMouseMode(kModeNone);
  Redraw();
}

// With no new waypoint the index is 0, which RemoveWaypointSlot ignores.
void CancelNewWaypoint() {
  RemoveWaypointSlot(S().NewWaypointIndex);
  S().NewWaypointIndex = 0;
  Redraw();
  ChartMouse::SetMouseMode(kModeNone);
}

void CancelMoveWaypoint() {
  // Copied and cleared first, so a second cancel has nothing left to put back.
  const State::MovedWaypoint start = S().MoveStart;
  S().MoveStart = State::MovedWaypoint{};
  // Restored only while the same waypoint is still selected and its slot exists; otherwise the old
  // position could land on another waypoint.
  if (start.index != 0 && IsSlot(start.index) && start.index == S().SelectedWaypoint) {
    PointRecord& p = Slot(start.index);
    p.Position = start.position;
    p.MagVar = start.magVar;
    p.HasShiftData = start.hasShiftData;
  }
  S().SelectedWaypoint = 0;
  Redraw();
}

void AddWaypointByKeyboardOrGPS(int16_t mode) {
  if (S().WaypointDBName.empty()) return;
  const int16_t index = NewWaypoint(1);
  if (mode == 2) {
    Slot(index).Position = Vessel::GetVesselPosition();
    Redraw();
  }
  PointRecord& p = Slot(index);
  // The variation follows the dialog because it depends on the position, which in keyboard mode is
  // still empty before it.
  if (AskNewWaypoint(p))
    MagVar::GetMagVar(p.Position.wgs84, p.MagVar);
  else
    RemoveWaypointSlot(index);
  ChartMouse::SetMouseMode(kModeNone);
  Redraw();
}

void StartMoveWaypoint() {
  State& s = S();
  if (s.ActiveWaypointIndex != 0 && s.ActiveWaypointIndex == s.SelectedWaypoint) {
    Message("An active waypoint cannot be moved.\r\nYou must de-activate it first.",
            Platform::Mb::OKOnly | Platform::Mb::Information);
    s.SelectedWaypoint = 0;
    return;
  }
  // Noted before the question, since answering it can move the mouse; the pointer is then put back
  // here.
  const ChartPixelPoint noted = GenFuncs::ChartPixelToScreen(GenFuncs::GetCursorChartPixel());
  if (GenFuncs::ConfirmMove(1) == 0 && IsSlot(s.SelectedWaypoint)) {
    Vessel::MovePointerTo(noted);
    const PointRecord& p = Slot(s.SelectedWaypoint);
    // Taken before the mode changes, as cursor moves overwrite the slot's position from then on.
    s.MoveStart = State::MovedWaypoint{s.SelectedWaypoint, p.Position, p.MagVar, p.HasShiftData};
    ChartMouse::SetMouseMode(kModeDropWaypoint);
  } else {
    s.SelectedWaypoint = 0;
  }
}

void EditWaypoint() {
  State& s = S();
  if (s.WaypointCount == 0 || !IsSlot(s.SelectedWaypoint)) return;
  ChartMouse::SetMouseMode(kModeIdle);
  // The dialog gets a copy, so declining leaves the slot as it was.
  PointRecord copy = Slot(s.SelectedWaypoint);
  const bool accepted = EditPointProperties("Edit Way Point", "Database:", s.WaypointDBName, copy, false);
  ChartMouse::SetMouseMode(kModeNone);
  if (!accepted) return;
  Slot(s.SelectedWaypoint) = copy;
  if (H().FillWaypointList) H().FillWaypointList();
  // The sign only switches the circle: -0.5 and 0.5 both give an arrival radius of 0.5.
  if (s.SelectedWaypoint == s.ActiveWaypointIndex) Vessel::SetArrivalRadius(std::fabs(copy.AlarmRange));
  Redraw();
}

void DeleteWaypoint(int16_t fromList) {
  State& s = S();
  if (s.WaypointCount != 0) {
    if (GenFuncs::ConfirmDeletion(1) == Platform::Mb::OK && IsSlot(s.SelectedWaypoint)) {
      // Done while the slot still exists, so the vessel is not left steering to a removed
      // waypoint.
      if (s.SelectedWaypoint == s.ActiveWaypointIndex) DeactivateWaypoint(0);
      RemoveWaypointSlot(s.SelectedWaypoint);
    }
    Redraw();
  }
  if (fromList != 0) {
    // Asked before the refill, while the list still shows the rows from before the deletion.
    s.SelectedWaypoint = H().SelectListRowAbove ? H().SelectListRowAbove() : int16_t{0};
    if (H().FillWaypointList) H().FillWaypointList();
  }
}

void ActivateWaypoint() {
  if (Chart::IsNoChart()) return;
  if (Vessel::IsVesselActive() == 0) {
    Vessel::CentreOnVessel();
    return;
  }
  State& s = S();
  if (IsSlot(s.SelectedWaypoint) && !IsPositionOnGlobe(Slot(s.SelectedWaypoint).Position.wgs84)) {
    Message("The point's position is impossible. It cannot be activated.", Platform::Mb::Exclamation);
    return;
  }
  // ActiveWaypointIndex changes only after this, so a refusal keeps the present target.
  if (!Comm::ConfirmAutopilotChange()) return;
  s.ActiveWaypointIndex = s.SelectedWaypoint;
  // The route ends before the new target is set, so nothing done in ending it can undo that
  // target.
  ChartObjects::Call(ChartObjects::H().DeactivateRoute, int16_t{0});
  if (s.ActiveWaypointIndex != 0 && IsSlot(s.ActiveWaypointIndex)) {
    const PointRecord& p = Slot(s.ActiveWaypointIndex);
    const PositionRecord vessel = Vessel::GetVesselPosition();
    Vessel::ActiveWaypointRecord target;
    target.Name = p.Name;
    target.OriginName = "000";
    target.Kind = Vessel::kWaypoint;
    target.Position = p.Position;
    target.HasShiftData = p.HasShiftData;
    // The leg starts where the vessel is at this moment, and its variation is taken there too.
    target.LegStartLongitude = vessel.wgs84.lon;
    target.LegStartLatitude = vessel.wgs84.lat;
    MagVar::GetMagVar(vessel.wgs84, target.LegStartVariation);
    target.ArrivalRadius = std::fabs(p.AlarmRange);
    Vessel::SetActiveWaypoint(target);
  }
  Redraw();
}

void DeactivateWaypoint(int16_t noRedraw) {
  S().ActiveWaypointIndex = 0;
  Vessel::SetActiveWaypoint(Vessel::ActiveWaypointRecord{});
  if (noRedraw == 0) Redraw();
}

// Any value other than 0 goes to 0, and 0 goes to -1; the drawing only tests for non-zero.
void ToggleActiveWaypointFlash() { S().ActiveWaypointFlash = S().ActiveWaypointFlash != 0 ? int16_t{0} : int16_t{-1}; }

void ZoomToWaypoint(int16_t fromPopup) {
  if (!IsSlot(S().SelectedWaypoint)) return;
  Zooming::CentreOnPosition(Slot(S().SelectedWaypoint).Position);
  if (fromPopup == 0 && H().MoveWaypointListWindow) H().MoveWaypointListWindow();
}

void CentreOnWaypoint() {
  const State& s = S();
  if (Chart::IsNoChart() || s.WaypointDBName.empty() || s.WaypointCount == 0) return;
  std::vector<std::string> entries;
  for (int i = 1; i <= s.WaypointCount; ++i) {
    const PointRecord& p = s.WaypointTable[static_cast<std::size_t>(i - 1)];
    // The slot number leads the entry so that CentreOnListedSlot can read it back: "0012 - Buoy"
    // gives 12. Free slots are left out, so a row's place in the list is not its slot number.
    if (p.Number > 0) entries.push_back(Vb::Format(i, "0000") + " - " + p.Name);
  }
  CentreOnListedSlot("Select Waypoint To Centre On", entries, [](int16_t index) -> const PositionRecord* {
    return IsSlot(index) ? &Slot(index).Position : nullptr;
  });
}

void CentreOnListedSlot(const std::string& caption, const std::vector<std::string>& entries,
                        const std::function<const PositionRecord*(int16_t slot)>& positionOf) {
  if (entries.empty()) return;
  ChartMouse::SetMouseMode(kModeIdle);
  const int chosen = Common::ShowFrmList(caption, entries);
  // An answer outside the list means nothing was chosen; the mouse mode and the picture are still
  // restored below.
  if (chosen >= 0 && chosen < static_cast<int>(entries.size())) {
    const auto index = static_cast<int16_t>(Vb::Val(entries[static_cast<std::size_t>(chosen)]));
    if (const PositionRecord* position = positionOf(index)) Zooming::CentreInFirstPlan(*position);
  }
  ChartMouse::SetMouseMode(kModeNone);
  ChartViewServices::RefreshPicture();
}

void SetWaypointAttachment() {
  if (!IsSlot(S().SelectedWaypoint)) return;
  PointRecord& p = Slot(S().SelectedWaypoint);
  const std::string chosen = SelectAttachmentFile(p.Attachment);
  // An empty answer keeps the present attachment.
  if (!chosen.empty()) p.Attachment = chosen;
}

void ViewWaypointAttachment() {
  if (!IsSlot(S().SelectedWaypoint)) return;
  ShowAttachment(Slot(S().SelectedWaypoint).Attachment);
}

}  // namespace Waypoints
