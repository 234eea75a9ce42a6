/*
 * Lets the user draw, pick, move, edit and delete closed outlines of marks on the chart, all kept
 * in the slot table of the shared State. NewBoundaryIndex names the boundary being entered;
 * SelectedBoundary and SelectedMark name what the move, edit, insert, zoom and delete commands
 * work on, 0 meaning none. Entry runs from CreateNewBoundary through one AddBoundaryMark per mark
 * to FinishNewBoundary or CancelNewBoundary. A move runs from StartMoveBoundaryMark to
 * DropBoundaryMark or CancelMoveBoundaryMark. Slots and marks count from 1 but their vectors from
 * 0, so an index is checked before it is used.
 */
#include "velkar/waypoints/boundary_chart.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_options.h"
#include "velkar/chartdisplay/zoom_to_chart.h"
#include "velkar/foundation/gen_funcs.h"
#include "velkar/foundation/ui/small_dialogs.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/mainwindow/pick.h"
#include "velkar/navcalc/mag_var.h"
#include "velkar/navlines/chart_lines.h"
#include "velkar/vessel/place_vessel.h"
#include "velkar/waypoints/boundary_db.h"
#include "velkar/waypoints/frm_way_point.h"
#include "velkar/waypoints/waypoint_chart.h"

namespace Boundaries {

namespace {

using ChartMouse::kModeBoundaryEntry;
using ChartMouse::kModeDropBoundaryMark;
using ChartMouse::kModeIdle;
using ChartMouse::kModeNone;

void Redraw() { ChartDisplay::RedrawChartView(); }

bool IsShown(const BoundaryRecord& b) { return b.Number > 0 && b.Displayed != 0; }

// The marks a boundary really holds.
std::size_t MarksHeld(const BoundaryRecord& b) {
  // PointCount and the vector are separate and may disagree, so the smaller wins and a negative
  // count is 0: a count of 5 with 3 marks stored gives 3. Indices below the result are thus valid
  // in Marks.
  return std::min(static_cast<std::size_t>(std::max<int16_t>(b.PointCount, 0)), b.Marks.size());
}

// Mark 0, which SetSelectedBoundaryMark accepts for a boundary selected without a mark, fails
// here.
bool IsMark(int16_t boundary, int16_t mark) {
  return IsBoundarySlot(boundary) && mark >= 1 && static_cast<std::size_t>(mark) <= MarksHeld(Slot(boundary));
}

// Callers check IsMark first; with mark 0 the subtraction would give a huge index and at() would
// throw.
PointRecord& SelectedMarkRecord() {
  return Slot(S().SelectedBoundary).Marks.at(static_cast<std::size_t>(S().SelectedMark - 1));
}

// Null means the position has no pixel on that plan. The cursor's plan of -1 for "on no plan" is
// covered too.
const ChartPixelPoint* PixelOnPlan(const PositionRecord& position, int16_t plan) {
  if (plan < 0) return nullptr;
  const auto k = static_cast<std::size_t>(plan);
  if (k >= position.inside.size() || k >= position.pixels.size() || !position.inside[k]) return nullptr;
  return &position.pixels[k];
}

// An edge with both ends in the plan is straight there: a pixel beyond the
// reach of the box of its ends is never within reach of the edge.
bool FarFromEdge(const PositionRecord& from, const PositionRecord& to, int16_t plan, const ChartPixelPoint& pixel,
                 float reach) {
  const ChartPixelPoint* a = PixelOnPlan(from, plan);
  const ChartPixelPoint* b = PixelOnPlan(to, plan);
  // With an end off the plan there is no box to compare, so the edge counts as near and the
  // rhumb-line test decides.
  if (!a || !b) return false;
  const double x = pixel.x, y = pixel.y;
  // With ends at x 100 and 300 and a reach of 10, a pixel at x 311 is ruled out, while one at 310
  // still goes to the full test.
  return x < std::min(a->x, b->x) - reach || x > std::max(a->x, b->x) + reach || y < std::min(a->y, b->y) - reach ||
         y > std::max(a->y, b->y) + reach;
}

// Strips spaces only, not tabs. Text made up of spaces becomes empty, which CreateNewBoundary
// treats as no name given.
std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Boundary 3, mark 2 gives "B3.BM2". InsertBoundaryMark searches names for the same stem, so the
// two forms must change together.
std::string MarkName(int16_t boundary, std::size_t mark) {
  return "B" + std::to_string(boundary) + ".BM" + std::to_string(mark);
}

// A free slot keeps its colour and pattern; everything else goes.
void FreeSlot(BoundaryRecord& b) {
  BoundaryRecord freed;
  freed.Colour = b.Colour;
  freed.Pattern = b.Pattern;
  b = std::move(freed);
}

}  // namespace

bool IsBoundarySlot(int16_t index) {
  return index >= 1 && index <= S().BoundaryCount && static_cast<std::size_t>(index) <= S().BoundaryTable.size();
}

// Only finds the number; the caller has to grow the table when the result lies past BoundaryCount.
// With slots 1 to 3 and 2 free it gives 2, with none free 4.
int16_t NewBoundarySlot() {
  State& s = S();
  // The counter is an int because an int16_t could not step past a BoundaryCount of 32767 to end
  // the loop.
  for (int i = 1; i <= s.BoundaryCount; ++i)
    if (IsBoundarySlot(i) && Slot(i).Number == 0) return i;
  if (s.BoundaryCount == INT16_MAX) Platform::Raise(6, "Overflow");
  return static_cast<int16_t>(s.BoundaryCount + 1);
}

// Later boundaries keep their numbers, since a slot in the middle is freed and not erased. Of
// slots 1 to 3, removing 3 leaves a count of 2, while removing 2 leaves it at 3. An index outside
// the table is ignored.
void RemoveBoundarySlot(int16_t index) {
  State& s = S();
  if (!IsBoundarySlot(index)) return;
  if (index == s.BoundaryCount) {
    s.BoundaryTable.resize(static_cast<std::size_t>(index - 1));
    s.BoundaryCount = static_cast<int16_t>(index - 1);
  } else {
    FreeSlot(Slot(index));
  }
}

void CreateNewBoundary() {
  State& s = S();
  if (Chart::IsNoChart()) return;
  // A boundary still being entered is ended before another one starts.
  EndBoundaryEntry();
  if (s.BoundaryDBName.empty()) {
    const int answer = Common::ShowFrmTwoChoices("No Boundary database open",
                                                 "Open existing database file or create a new one?",
                                                 "Open Existing", "Create New");
    if (answer == 1) OpenExistingBoundaryDB();
    if (answer == 2) CreateNewBoundaryDB();
    // Still no name means that neither choice led to an open database, so there is nothing to add
    // a boundary to.
    if (s.BoundaryDBName.empty()) return;
  }
  // Taken only now because ending the former entry or opening a database can change which slot is
  // free.
  const int16_t index = NewBoundarySlot();
  ChartMouse::SetMouseMode(kModeIdle);
  const std::string answer = Trimmed(Platform::GetPrompter().InputBox(
      "Enter name of new boundary.", "Boundary:  " + Vb::Format(index, "000"), "BA" + Vb::Format(index, "000")));
  // The table has not been touched yet, so giving no name leaves no empty slot behind; the mouse
  // mode stays idle.
  if (answer.empty()) return;
  if (index > s.BoundaryCount) {
    s.BoundaryTable.resize(static_cast<std::size_t>(index));
    s.BoundaryCount = index;
  }
  BoundaryRecord& b = Slot(index);
  // A reused slot still holds its old colour and pattern, so the whole record is reset before the
  // defaults are set.
  b = BoundaryRecord{};
  b.Number = index;
  b.Name = answer;
  b.Displayed = -1;
  b.Filled = 1;
  b.Pattern = 2;
  b.Colour = 0;
  // From here AddBoundaryMark appends to this slot, until the entry ends and the index returns to
  // 0.
  s.NewBoundaryIndex = index;
  ChartMouse::SetMouseMode(kModeBoundaryEntry);
}

void AddBoundaryMark(const CursorRecord& cursor) {
  State& s = S();
  if (cursor.plan == -1 || !IsBoundarySlot(s.NewBoundaryIndex)) return;
  BoundaryRecord& b = Slot(s.NewBoundaryIndex);
  const std::size_t n = MarksHeld(b) + 1;
  if (n > static_cast<std::size_t>(INT16_MAX)) Platform::Raise(6, "Overflow");
  PointRecord& t = s.NewMarkTemplate;
  // The position goes into the template first because the variation below is looked up from it.
  // The finished template is then copied into the boundary and stays in use for the next mark.
  ChartDisplay::PlaceChartDatumPosition(t.Position, cursor);
  t.HasShiftData = Chart::IsShiftData(cursor.plan);
  MagVar::GetMagVar(t.Position.wgs84, t.MagVar);
  t.Name = MarkName(s.NewBoundaryIndex, n);
  t.Number = static_cast<int16_t>(n);
  t.LabelMode = ChartDisplay::GetBoundaryLabelMode();
  // Cuts off marks stored beyond PointCount, so that the new one lands exactly at number n.
  b.Marks.resize(n - 1);
  b.Marks.push_back(t);
  b.PointCount = static_cast<int16_t>(n);
  Redraw();
}

void MoveBoundaryMarkWithMouse(const CursorRecord& cursor) {
  State& s = S();
  if (cursor.plan != -1) {
    // During entry only the template follows the pointer. In a move the mark in the table itself
    // is changed at each step, which is why StartMoveBoundaryMark saves its starting state.
    if (ChartMouse::GetMouseMode() == kModeBoundaryEntry)
      ChartDisplay::PlaceChartDatumPosition(s.NewMarkTemplate.Position, cursor);
    else if (IsMark(s.SelectedBoundary, s.SelectedMark))
      ChartDisplay::PlaceChartDatumPosition(SelectedMarkRecord().Position, cursor);
  }
  Redraw();
}

void EndBoundaryEntry() {
  State& s = S();
  if (s.NewBoundaryIndex == 0) return;
  // An index no longer in the table also comes here; the removal then does nothing and only the
  // entry is cleared.
  if (!IsBoundarySlot(s.NewBoundaryIndex) || MarksHeld(Slot(s.NewBoundaryIndex)) < 3)
    CancelNewBoundary();
  s.NewBoundaryIndex = 0;
  Redraw();
}

void FinishNewBoundary() {
  EndBoundaryEntry();
  ChartMouse::SetMouseMode(kModeNone);
  Redraw();
}

void CancelNewBoundary() {
  State& s = S();
  RemoveBoundarySlot(s.NewBoundaryIndex);
  s.NewBoundaryIndex = 0;
  Redraw();
}

// Marks go first: an edge is tried only for button 2 and only when no mark was hit, so a click
// near a corner picks the mark and not the two edges meeting there.
void HitTestBoundaries(Selection::PickRecord& pick) {
  HitTestBoundaryMarks(pick);
  if (pick.Button == 2 && pick.BoundaryHits.empty()) HitTestBoundaryEdges(pick);
}

void HitTestBoundaryMarks(Selection::PickRecord& pick) {
  const State& s = S();
  const int32_t t = Selection::PickTolerance(5);
  const int16_t first = Chart::GetFirstPlan(), last = Chart::GetLastPlan();
  for (int slot = 1; slot <= s.BoundaryCount && static_cast<std::size_t>(slot) <= s.BoundaryTable.size(); ++slot) {
    const BoundaryRecord& b = s.BoundaryTable[static_cast<std::size_t>(slot - 1)];
    if (!IsShown(b)) continue;
    const std::size_t n = MarksHeld(b);
    for (std::size_t m = 0; m < n; ++m) {
      for (int plan = first; plan <= last; ++plan) {
        const ChartPixelPoint* p = PixelOnPlan(b.Marks[m].Position, plan);
        if (!p || !Selection::IsPointHit(*p, pick.Cursor.pixel, t)) continue;
        pick.BoundaryHits.push_back({static_cast<int16_t>(slot), static_cast<int16_t>(m + 1)});
        pick.Kinds = static_cast<int16_t>(pick.Kinds | Selection::kPickBoundaryMark);
        // One hit per mark is enough, even when the mark shows on several plans.
        break;
      }
    }
  }
}

void HitTestBoundaryEdges(Selection::PickRecord& pick) {
  const State& s = S();
  const auto t = static_cast<float>(Selection::PickTolerance(10));
  for (int slot = 1; slot <= s.BoundaryCount && static_cast<std::size_t>(slot) <= s.BoundaryTable.size(); ++slot) {
    const BoundaryRecord& b = s.BoundaryTable[static_cast<std::size_t>(slot - 1)];
    if (!IsShown(b)) continue;
    const std::size_t n = MarksHeld(b);
    for (std::size_t j = 0; j < n; ++j) {
      const PositionRecord& from = b.Marks[j].Position;
      // The modulo closes the outline: with 4 marks, j = 3 joins mark 4 to mark 1. Without marks
      // the loop never runs, so n is never 0 here.
      const PositionRecord& to = b.Marks[(j + 1) % n].Position;
      // The cheap box comparison spares most distant edges the rhumb-line test.
      if (FarFromEdge(from, to, pick.Cursor.plan, pick.Cursor.pixel, t)) continue;
      if (!RLGC::HitTestRhumbLine(pick.Cursor.plan, from, to, pick.Cursor.pixel, t)) continue;
      // An edge is recorded under the number of its starting mark, which lets InsertBoundaryMark
      // put a new mark right after it.
      pick.BoundaryHits.push_back({static_cast<int16_t>(slot), static_cast<int16_t>(j + 1)});
      pick.Kinds = static_cast<int16_t>(pick.Kinds | Selection::kPickBoundaryLine);
    }
  }
}

void SetBoundaryPopupPosition(const GeoPosition& wgs84) {
  PositionRecord& p = S().BoundaryPopupPosition;
  // Emptied first so that nothing from the previous popup place remains. InsertBoundaryMark later
  // copies this record as the new mark's position.
  p = PositionRecord{};
  p.wgs84 = wgs84;
  ChartDisplay::PlaceWGS84Position(p);
}

// Mark 0 selects the boundary alone. A pair that does not fit the table clears both numbers, so no
// stale selection is left.
void SetSelectedBoundaryMark(int16_t boundary, int16_t mark) {
  State& s = S();
  if (IsBoundarySlot(boundary) && mark >= 0 && static_cast<std::size_t>(mark) <= MarksHeld(Slot(boundary))) {
    s.SelectedBoundary = boundary;
    s.SelectedMark = mark;
  } else {
    s.SelectedBoundary = 0;
    s.SelectedMark = 0;
  }
}

void StartMoveBoundaryMark() {
  State& s = S();
  // Noted before the confirmation, so that the pointer can be put back there once the user has
  // agreed.
  const ChartPixelPoint noted = GenFuncs::ChartPixelToScreen(GenFuncs::GetCursorChartPixel());
  if (GenFuncs::ConfirmMove(2) != 0 || !IsMark(s.SelectedBoundary, s.SelectedMark)) {
    s.SelectedBoundary = 0;
    s.SelectedMark = 0;
    return;
  }
  Vessel::MovePointerTo(noted);
  const PointRecord& m = SelectedMarkRecord();
  // Position, variation and shift flag are saved together because a drop changes all three and a
  // cancel must restore them as a set.
  s.MoveStart = State::MovedMark{s.SelectedBoundary, s.SelectedMark, m.Position, m.MagVar, m.HasShiftData};
  ChartMouse::SetMouseMode(kModeDropBoundaryMark);
}

void DropBoundaryMark(const CursorRecord& cursor) {
  State& s = S();
  // A click off the plans is ignored and the move goes on, with selection and saved start
  // untouched.
  if (cursor.plan == -1) return;
  if (IsMark(s.SelectedBoundary, s.SelectedMark)) {
    PointRecord& m = SelectedMarkRecord();
    ChartDisplay::PlaceChartDatumPosition(m.Position, cursor);
    // Its new place's variation and shift flag, as a new mark gets them.
    MagVar::GetMagVar(m.Position.wgs84, m.MagVar);
    m.HasShiftData = Chart::IsShiftData(cursor.plan);
  }
  // Forgotten once dropped, so that a later cancel cannot pull the mark back.
  s.MoveStart = State::MovedMark{};
  s.SelectedBoundary = 0;
  s.SelectedMark = 0;
  ChartMouse::SetMouseMode(kModeNone);
  Redraw();
}

void CancelMoveBoundaryMark() {
  State& s = S();
  const State::MovedMark start = s.MoveStart;
  s.MoveStart = State::MovedMark{};
  // The saved state is put back only if the same mark is still selected and still exists;
  // otherwise it could overwrite another mark.
  if (start.boundary != 0 && start.boundary == s.SelectedBoundary && start.mark == s.SelectedMark &&
      IsMark(start.boundary, start.mark)) {
    PointRecord& m = SelectedMarkRecord();
    m.Position = start.position;
    m.MagVar = start.magVar;
    m.HasShiftData = start.hasShiftData;
  }
  s.SelectedBoundary = 0;
  s.SelectedMark = 0;
  Redraw();
}

void DeleteBoundary(int16_t fromList) {
  State& s = S();
  if (s.BoundaryCount != 0) {
    if (GenFuncs::ConfirmDeletion(0) == Platform::Mb::OK) RemoveBoundarySlot(s.SelectedBoundary);
    Redraw();
  }
  // The list is refilled even if the deletion was declined. Without a hook to name the row above,
  // the selection becomes 0.
  if (fromList != 0) {
    s.SelectedBoundary = H().SelectListRowAbove ? H().SelectListRowAbove() : int16_t{0};
    if (H().FillBoundaryList) H().FillBoundaryList();
  }
}

void InsertBoundaryMark() {
  State& s = S();
  const int16_t slot = s.SelectedBoundary, j = s.SelectedMark;
  if (!IsMark(slot, j)) return;
  BoundaryRecord& b = Slot(slot);
  const std::size_t held = MarksHeld(b);
  if (held >= static_cast<std::size_t>(INT16_MAX)) Platform::Raise(6, "Overflow");
  PointRecord mark;
  mark.Position = s.BoundaryPopupPosition;
  MagVar::GetMagVar(mark.Position.wgs84, mark.MagVar);
  mark.LabelMode = ChartDisplay::GetBoundaryLabelMode();
  // The shift flag comes from the first plan on which the popup position has a pixel.
  for (int plan = Chart::GetFirstPlan(); plan <= Chart::GetLastPlan(); ++plan) {
    if (!PixelOnPlan(mark.Position, plan)) continue;
    mark.HasShiftData = Chart::IsShiftData(plan);
    break;
  }
  mark.Name = MarkName(slot, static_cast<std::size_t>(j) + 1);
  b.Marks.resize(held);
  // Offset j from 0 is the place just after mark j counted from 1. With j = 2 of 4 the new mark
  // becomes 3 and the old 3 and 4 become 4 and 5; with j = 4 it is appended, on the closing edge.
  b.Marks.insert(b.Marks.begin() + j, std::move(mark));
  b.PointCount = static_cast<int16_t>(b.Marks.size());
  // Marks named by the rule follow their new numbers; renamed ones keep their names.
  const std::string stem = "B" + std::to_string(slot) + ".BM";
  for (std::size_t k = 1; k <= b.Marks.size(); ++k) {
    PointRecord& m = b.Marks[k - 1];
    m.Number = static_cast<int16_t>(k);
    if (m.Name.find(stem) != std::string::npos) m.Name = MarkName(slot, k);
  }
  Redraw();
}

void EditBoundaryMarkProperties() {
  State& s = S();
  if (!IsMark(s.SelectedBoundary, s.SelectedMark)) return;
  ChartMouse::SetMouseMode(kModeIdle);
  const BoundaryRecord& b = Slot(s.SelectedBoundary);
  // The dialog works on a copy, so declining it leaves the mark in the table as it was.
  PointRecord copy = SelectedMarkRecord();
  const std::string caption =
      "Boundary " + Vb::Format(s.SelectedBoundary, "000") + "   Boundary Mark " + Vb::Format(s.SelectedMark, "000");
  if (!Waypoints::EditPointProperties(caption, "Boundary:", b.Name, copy, true)) return;
  // The dialog ran its own events: the selection may have gone meanwhile.
  if (!IsMark(s.SelectedBoundary, s.SelectedMark)) return;
  SelectedMarkRecord() = copy;
  Redraw();
}

void ZoomToBoundaryMark() {
  if (!IsMark(S().SelectedBoundary, S().SelectedMark)) return;
  Zooming::CentreOnPosition(SelectedMarkRecord().Position);
}

void DeleteBoundaryMark() {
  State& s = S();
  if (!IsMark(s.SelectedBoundary, s.SelectedMark)) return;
  BoundaryRecord& b = Slot(s.SelectedBoundary);
  const std::size_t held = MarksHeld(b);
  // A boundary is not left without marks: removing its only one goes through DeleteBoundary, which
  // asks for confirmation first.
  if (held == 1) {
    DeleteBoundary(0);
  } else {
    b.Marks.resize(held);
    b.Marks.erase(b.Marks.begin() + (s.SelectedMark - 1));
    // Only marks from the gap onward get new numbers: deleting 2 of 4 turns 3 and 4 into 2 and 3.
    // Names stay as they are, unlike after an insertion.
    for (std::size_t k = static_cast<std::size_t>(s.SelectedMark); k <= b.Marks.size(); ++k)
      b.Marks[k - 1].Number = static_cast<int16_t>(k);
    b.PointCount = static_cast<int16_t>(b.Marks.size());
  }
  Redraw();
}

void CentreOnBoundary() {
  const State& s = S();
  if (Chart::IsNoChart() || s.BoundaryDBName.empty() || s.BoundaryCount == 0) return;
  std::vector<std::string> entries;
  for (int i = 1; i <= s.BoundaryCount && static_cast<std::size_t>(i) <= s.BoundaryTable.size(); ++i) {
    const BoundaryRecord& b = s.BoundaryTable[static_cast<std::size_t>(i - 1)];
    if (IsShown(b) && MarksHeld(b) > 0) entries.push_back(Vb::Format(i, "0000") + " - " + b.Name);
  }
  // The slot is checked again when chosen. The view centres on the boundary's first mark, not on
  // the middle of its outline.
  Waypoints::CentreOnListedSlot("Select Boundary To Centre On", entries, [](int16_t index) -> const PositionRecord* {
    if (!IsBoundarySlot(index) || MarksHeld(Slot(index)) == 0) return nullptr;
    return &Slot(index).Marks.front().Position;
  });
}

PositionRecord GetLastNewBoundaryMark() {
  const State& s = S();
  if (!IsBoundarySlot(s.NewBoundaryIndex)) return PositionRecord{};
  const BoundaryRecord& b = Slot(s.NewBoundaryIndex);
  const std::size_t n = MarksHeld(b);
  // A default position stands for "no mark yet", both without an entry and before its first mark.
  return n > 0 ? b.Marks[n - 1].Position : PositionRecord{};
}

}  // namespace Boundaries
