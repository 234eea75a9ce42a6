/*
 * Keeps a table of two-ended measuring lines and places, drags, picks, edits, draws and prints
 * them. The mouse handlers change the state held by S() and then ask for a chart redraw, and
 * DrawDividers reads that state together with the mouse mode. A new divider takes two calls of
 * PlaceDividerPoint, with `placing` true between them. A drag expects SelectDivider to have named
 * the divider and its end beforehand, and TrackDividerEnd then moves that end until DropDividerEnd
 * or CancelDivider closes the drag.
 */
#include "velkar/navlines/dividers.h"

#include <cstdlib>
#include <utility>

#include "oravel/draw_target.h"
#include "platform/dc.h"
#include "platform/errors.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/units.h"
#include "velkar/navcalc/mag_var.h"
#include "velkar/navcalc/nav_types.h"
#include "velkar/navcalc/rlgc.h"
#include "velkar/navlines/chart_lines.h"
#include "velkar/navlines/end_marks.h"
#include "velkar/navlines/line_support.h"

namespace Dividers {

State& S() {
  static State state;
  return state;
}

// A fresh State still holds the unused element 0, so numbering from 1 works at once. The mouse
// mode lies outside S() and is not changed here.
void Reset() { S() = State{}; }

namespace {

// Dividers are numbered from 1 and 0 means none: with a count of 3, the indices 1 to 3 pass and 0
// and 4 fail.
bool Valid(int16_t index) { return index >= 1 && index <= S().count; }
// Does no range check, so callers test with Valid or loop from 1 to count. The reference must not
// be kept across a push or erase on the table.
DividerRecord& At(int16_t index) { return S().table[static_cast<std::size_t>(index)]; }

void Redraw() { ChartDisplay::RedrawChartView(); }

// The variation at an end; a failing model keeps the value held before.
void TakeVariation(const PositionRecord& end, float& variation) {
  // The model writes into a copy, so whatever it leaves there on failure does not reach the
  // record.
  float v = variation;
  if (MagVar::GetMagVar(end.wgs84, v)) variation = v;
}

// The size tests come first because they guard the indexing. A negative plan cast to size_t
// becomes a huge number and fails the first test.
bool Inside(const PositionRecord& r, std::size_t plan) {
  return plan < r.inside.size() && r.inside[plan] && plan < r.pixels.size();
}

// The reach is a square, not a circle: with t = 4, a pointer 4 pixels off on both axes hits, and
// one 5 off on either axis misses. Widening to 64 bits keeps the subtraction from overflowing.
bool NearEnd(const PositionRecord& end, std::size_t plan, const ChartPixelPoint& c, int64_t t) {
  if (!Inside(end, plan)) return false;
  const ChartPixelPoint& p = end.pixels[plan];
  return std::llabs(static_cast<int64_t>(c.x) - p.x) <= t &&
         std::llabs(static_cast<int64_t>(c.y) - p.y) <= t;
}

// A numbered end mark at a chart pixel, with the end's position when asked.
void DrawEndMark(Platform::Dc& dc, const ChartPixelPoint& pixel, const char* number,
                 const PositionRecord& end, bool positionLabel) {
  // The end's pixel is on the chart raster, while the box and the texts below need screen
  // coordinates.
  const ChartPixelPoint at = GenFuncs::ChartPixelToScreen(pixel);
  Platform::Rect box{at.x - 8, at.y - 8, at.x + 8, at.y + 8};
  dc.Ellipse(box);
  dc.DrawText(number, box,
              Platform::Dt::Center | Platform::Dt::VCenter | Platform::Dt::SingleLine |
                  Platform::Dt::NoClip);
  dc.SetForeColour(NavLines::GetPaletteColour(0));
  // The box reaches 8 pixels above the centre, so the text tops at 38 and 24 lie 30 and 16 pixels
  // above the mark.
  if (positionLabel)
    NavLines::DrawEndPositionTexts(dc, at.x, end, Globals::S().ForceWGS84Display != 0, at.y - 38,
                                   at.y - 24);
}

// The label flag as the labels choice of the View menu makes it.
bool EffectiveLabel(bool own) {
  // 1 shows the label whatever the end's own flag says, 0 leaves it to that flag, and any other
  // value hides it.
  const int16_t o = NavLines::LabelOverride();
  return o == 1 || (o == 0 && own);
}

bool MagneticBearings() { return Units::GetBearingUnits() != 0; }

}  // namespace

// Changes only the mouse mode. The record is made by the first PlaceDividerPoint, so a cancel
// before that click has nothing to remove.
void StartDividers() { MainWindowServices::SetMouseMode(kModePlace); }

void PlaceDividerPoint(const CursorRecord& cursor) {
  if (cursor.plan < 0) return;
  if (!S().placing) {
    DividerRecord record;
    ChartDisplay::PlaceChartDatumPosition(record.start, cursor);
    // Both ends start on the same point, so the divider can be drawn before the pointer has moved.
    record.finish = record.start;
    TakeVariation(record.start, record.startVariation);
    // The setting is read once, here. Changing it later leaves this divider alone; ToggleDividerGC
    // is what changes it.
    record.greatCircle = NavLines::UseGreatCircle(3);
    record.startLabel = true;
    // The table and the count must change together: the table holds count + 1 elements because
    // element 0 is no divider.
    S().table.push_back(std::move(record));
    ++S().count;
    S().placing = true;
  } else {
    // The divider being placed was appended last, so its index equals the count.
    DividerRecord& last = At(S().count);
    ChartDisplay::PlaceChartDatumPosition(last.finish, cursor);
    TakeVariation(last.finish, last.finishVariation);
    last.finishLabel = true;
    // Mode and flag both change before the redraw. With mode 15 still set and `placing` false,
    // DrawDividers would draw another first mark under the pointer.
    MainWindowServices::SetMouseMode(0);
    S().placing = false;
  }
  Redraw();
}

// Serves both placing and dragging, and moves the position only. The variation of the moving end
// stays as it was until PlaceDividerPoint or DropDividerEnd looks it up.
void TrackDividerEnd(const CursorRecord& cursor) {
  if (cursor.plan < 0) return;
  const int16_t mode = ChartViewServices::GetMouseMode();
  if (mode == kModePlace && S().placing && Valid(S().count)) {
    ChartDisplay::PlaceChartDatumPosition(At(S().count).finish, cursor);
  } else if (mode == kModeDrag && Valid(S().selected)) {
    DividerRecord& d = At(S().selected);
    // The copy is taken on the first move of a drag, before the end is overwritten, and later
    // moves keep it. Taking it on each move would leave CancelDivider nothing older to go back to.
    if (!S().dragOrigin || S().dragIndex != S().selected) {
      S().dragOrigin = d;
      S().dragIndex = S().selected;
    }
    // Part 1 moves the start; any other part, 0 included, moves the finish.
    ChartDisplay::PlaceChartDatumPosition(S().selectedPart == 1 ? d.start : d.finish, cursor);
  }
  Redraw();
}

void DropDividerEnd(const CursorRecord& cursor) {
  if (cursor.plan < 0) return;
  if (Valid(S().selected)) {
    DividerRecord& d = At(S().selected);
    // The dropped end takes the variation where it now lies.
    if (S().selectedPart == 1) {
      ChartDisplay::PlaceChartDatumPosition(d.start, cursor);
      TakeVariation(d.start, d.startVariation);
    } else {
      ChartDisplay::PlaceChartDatumPosition(d.finish, cursor);
      TakeVariation(d.finish, d.finishVariation);
    }
  }
  S().selected = 0;
  S().selectedPart = 0;
  // Clearing the copy makes the next drag take a new one. Otherwise a later drag of the same
  // divider, if cancelled, would jump back to a position from before this drop.
  S().dragOrigin.reset();
  MainWindowServices::SetMouseMode(0);
  Redraw();
}

// The mode is read first because it is set to 0 before the branches need it. A cancelled drag
// restores the whole record, not just the moved end.
void CancelDivider() {
  const bool dragging = ChartViewServices::GetMouseMode() == kModeDrag;
  // The mode ends before the redraw: in mode 15 the redraw would draw the
  // mark that follows the pointer again.
  MainWindowServices::SetMouseMode(0);
  if (S().placing) {
    if (S().count > 0) {
      S().table.pop_back();
      --S().count;
    }
    S().placing = false;
  } else if (dragging) {
    // The dragged end goes back to where the drag began.
    if (S().dragOrigin && Valid(S().dragIndex)) At(S().dragIndex) = *S().dragOrigin;
    S().dragOrigin.reset();
    S().selected = 0;
    S().selectedPart = 0;
  }
  Redraw();
}

void HitTestDividers(SelectionRecord& selection) {
  if (selection.plan < 0) return;
  const double scale = Chart::GetChartPixelScale();
  // Both tolerances grow with the chart's pixel scale: at scale 2 an end is caught within 8 raster
  // pixels and a line within 20.
  const int64_t t = Vb::CLng(4.0 * scale);
  const auto lineTolerance = static_cast<float>(Vb::CLng(10.0 * scale));
  const auto plan = static_cast<std::size_t>(selection.plan);
  // Stores the hit and sets the kind's bit together, so the bit is not set here without an entry
  // in dividerHits.
  auto append = [&](int16_t index, int16_t part) {
    selection.dividerHits.push_back(SelectionHit{index, part});
    selection.kindsFound = static_cast<int16_t>(selection.kindsFound | SelectionKind::Divider);
  };
  for (int i = 1; i <= S().count; ++i) {
    const DividerRecord& d = At(i);
    const bool end1 = NearEnd(d.start, plan, selection.pixel, t);
    const bool end2 = NearEnd(d.finish, plan, selection.pixel, t);
    if (end1) append(i, 1);
    if (end2) append(i, 2);
    // The line is tested only for the right button and only when neither end was hit. One divider
    // can thus give two end hits, but never an end and its line in the same pick.
    if (selection.button == 2 && !end1 && !end2) {
      const bool hit = d.greatCircle ? RLGC::HitTestGreatCircle(selection.plan, d.start, d.finish,
                                                                selection.pixel, lineTolerance)
                                     : RLGC::HitTestRhumbLine(selection.plan, d.start, d.finish,
                                                              selection.pixel, lineTolerance);
      if (hit) append(i, 0);
    }
  }
}

// Index 0 is accepted and means no divider. An index or part out of range clears both fields, so
// Valid then fails for the editing methods.
void SelectDivider(int16_t index, int16_t part) {
  if (index >= 0 && index <= S().count && part >= 0 && part <= 2) {
    S().selected = index;
    S().selectedPart = part;
  } else {
    S().selected = 0;
    S().selectedPart = 0;
  }
}

void DeleteDivider() {
  if (!Valid(S().selected)) return;
  // The placeholder at element 0 lets the index serve directly as the offset. Later dividers move
  // down by one: deleting 2 of 4 turns 3 and 4 into 2 and 3.
  S().table.erase(S().table.begin() + S().selected);
  --S().count;
  Redraw();
}

// The variations travel with their positions, since the start's variation is the one used for the
// bearing. The label flags stay with the end numbers. A rhumb line that read 045 reads 225
// afterwards.
void ReverseDivider() {
  if (!Valid(S().selected)) return;
  DividerRecord& d = At(S().selected);
  std::swap(d.start, d.finish);
  std::swap(d.startVariation, d.finishVariation);
  Redraw();
}

void ToggleDividerGC() {
  if (!Valid(S().selected)) return;
  At(S().selected).greatCircle = !At(S().selected).greatCircle;
  Redraw();
}

bool IsDividerGC() { return Valid(S().selected) && At(S().selected).greatCircle; }

// The label belongs to an end, so a pick of the line itself (part 0) answers false.
bool IsDividerLabelOn() {
  if (!Valid(S().selected)) return false;
  if (S().selectedPart == 1) return At(S().selected).startLabel;
  if (S().selectedPart == 2) return At(S().selected).finishLabel;
  return false;
}

void ToggleDividerLabel() {
  if (!Valid(S().selected)) return;
  DividerRecord& d = At(S().selected);
  if (S().selectedPart == 1) d.startLabel = !d.startLabel;
  if (S().selectedPart == 2) d.finishLabel = !d.finishLabel;
  Redraw();
}

// Runs up to the count, so a divider still being placed is projected along with the finished ones.
void ProjectDividers() {
  if (Chart::IsNoChart()) return;
  for (int i = 1; i <= S().count; ++i) {
    ChartDisplay::PlaceWGS84Position(At(i).start);
    ChartDisplay::PlaceWGS84Position(At(i).finish);
  }
}

// The course and distance passed back feed the drawing call, so the course is left as computed;
// only the bearing in the text is turned to magnetic.
std::string GreatCircleLabel(const DividerRecord& divider, bool magnetic, double& course,
                             double& distance) {
  RLGC::CourseDistance(true, divider.start.wgs84, divider.finish.wgs84, course, distance);
  // Adding 360 keeps the value from going negative: course 10 with variation 15 east gives 355,
  // not -5.
  const double bearing =
      magnetic ? NavCalc::WholeDegrees360(course - divider.startVariation + 360.0) : course;
  // B0 is the degree sign in Windows-1252. The escape ends there because M and T are no hex
  // digits; a letter from A to F would be read as part of it.
  return RLGC::DistanceText(distance) + " " + Vb::Format(bearing, "000") + " " +
         (magnetic ? "\xB0M" : "\xB0T") + " GC";
}

void DrawDividers(OravelDc* target) {
  if (Chart::IsNoChart()) return;
  const int16_t mode = ChartViewServices::GetMouseMode();
  // In mode 15 an empty table still needs drawing, for the mark that follows the pointer before
  // the first click.
  if (S().count == 0 && mode != kModePlace) return;
  if (!target || !target->device) return;
  Platform::ErrorTail("DrawDividers", [&] {
    Platform::Dc dc(target->device, target->painter);
    if (!dc.IsValid()) return;
    NavLines::SetMarkColours(dc);
    const bool magnetic = MagneticBearings();
    // The end that follows the mouse, if any: (divider, part).
    int16_t draggedIndex = 0, draggedPart = 0;
    // Outside a drag or placing the pair stays 0, 0 and matches no divider, as the loop starts at
    // 1. While placing, the moving end is the finish of the last divider.
    if (mode == kModeDrag) {
      draggedIndex = S().selected;
      draggedPart = S().selectedPart;
    } else if (mode == kModePlace && S().placing) {
      draggedIndex = S().count;
      draggedPart = 2;
    }
    const bool active = NavLines::IsActivePositionDisplay();
    for (int i = 1; i <= S().count; ++i) {
      const DividerRecord& d = At(i);
      // The line and each mark are separate steps, so an overflow in one still lets the others be
      // drawn.
      NavLines::SkippableStep([&] {
        if (d.greatCircle) {
          double course = 0, distance = 0;
          const std::string label = GreatCircleLabel(d, magnetic, course, distance);
          RLGC::DrawGreatCircle(dc, d.start, d.finish, course, distance, label);
        } else {
          RLGC::DrawRhumbLine(dc, d.start, d.finish, true, magnetic ? 1 : 0, d.startVariation);
        }
      });
      // The end under the mouse follows the active position setting alone, ignoring both its own
      // flag and the View menu's choice.
      auto shown = [&](int16_t part, bool own) {
        return (i == draggedIndex && part == draggedPart) ? active : EffectiveLabel(own);
      };
      // An end may lie inside several plans and gets a mark on each. The marks come after the
      // line, so their solid fill covers its ends.
      for (int k = Chart::GetFirstPlan(); k <= Chart::GetLastPlan(); ++k) {
        const auto p = static_cast<std::size_t>(k);
        if (Inside(d.start, p))
          NavLines::SkippableStep(
              [&] { DrawEndMark(dc, d.start.pixels[p], "1", d.start, shown(1, d.startLabel)); });
        if (Inside(d.finish, p))
          NavLines::SkippableStep(
              [&] { DrawEndMark(dc, d.finish.pixels[p], "2", d.finish, shown(2, d.finishLabel)); });
      }
    }
    // No record exists before the first click, so the mark is drawn from a temporary position at
    // the pointer.
    if (mode == kModePlace && !S().placing) {
      PositionRecord cursor;
      ChartDisplay::PlaceChartDatumPosition(cursor, GenFuncs::GetCursorLatLong());
      for (int k = Chart::GetFirstPlan(); k <= Chart::GetLastPlan(); ++k) {
        const auto p = static_cast<std::size_t>(k);
        if (Inside(cursor, p))
          NavLines::SkippableStep([&] { DrawEndMark(dc, cursor.pixels[p], "1", cursor, active); });
      }
    }
  });
}

// Follows DrawDividers but passes raster pixels to the print calls without converting them to
// screen coordinates, and has no special case for an end being moved.
void PrintChartDividers() {
  if (Chart::IsNoChart() || S().count == 0) return;
  Platform::ErrorTail("PrintChartDividers", [&] {
    const bool magnetic = MagneticBearings();
    const bool wgs84 = Globals::S().ForceWGS84Display != 0;
    for (int i = 1; i <= S().count; ++i) {
      const DividerRecord& d = At(i);
      NavLines::SkippableStep([&] {
        if (d.greatCircle) {
          double course = 0, distance = 0;
          const std::string label = GreatCircleLabel(d, magnetic, course, distance);
          RLGC::PrintGreatCircle(4608, d.start, d.finish, course, distance, label, 0);
        } else {
          RLGC::PrintRhumbLine(4608, d.start, d.finish, true, magnetic ? 1 : 0, d.startVariation,
                               0);
        }
      });
      auto printEnd = [&](const PositionRecord& end, std::size_t p, const char* number, bool own) {
        std::string latitude, longitude;
        NavLines::EndPositionTexts(end, wgs84, latitude, longitude);
        // With the label off both texts are emptied, yet the mark is still sent with its number.
        if (!EffectiveLabel(own)) latitude.clear(), longitude.clear();
        NavLines::Print().PrintDividerOnChart(end.pixels[p].x, end.pixels[p].y, number, latitude,
                                              longitude, 0);
      };
      for (int k = Chart::GetFirstPlan(); k <= Chart::GetLastPlan(); ++k) {
        const auto p = static_cast<std::size_t>(k);
        if (Inside(d.start, p)) NavLines::SkippableStep([&] { printEnd(d.start, p, "1", d.startLabel); });
        if (Inside(d.finish, p)) NavLines::SkippableStep([&] { printEnd(d.finish, p, "2", d.finishLabel); });
      }
    }
  });
}

}  // namespace Dividers
