/*
 * Runs the route list window and the route window on plain state: the panels and lists in W(), the
 * selection in S() and the hooks in H(). The Fill functions rebuild a list from the selected data
 * and match its highlight to the selection, while the mouse and key handlers go the other way and
 * turn the highlighted row into the selection. EditRouteProperties ties the route window together:
 * it sets the panel up, shows the window and, once that is closed, stores the panel in the route.
 * The passage inputs are checked here before the calculation is handed to a hook.
 */
#include "velkar/routes/route_window.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>

#include "platform/prompter.h"
#include "platform/text.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_options.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/units.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/navlines/chart_lines.h"
#include "velkar/routes/route_activation.h"
#include "velkar/routes/route_editing.h"
#include "velkar/routes/route_operations.h"
#include "velkar/routes/route_picking.h"
#include "velkar/routes/route_table.h"
#include "velkar/vessel/vessel.h"

namespace Routes {

namespace {

// These captions are also the state of the buttons: the handlers compare the panel's caption with
// kActivate to choose between activating and de-activating. The panels' default caption must stay
// the same text.
constexpr const char* kActivate = "&Activate";
constexpr const char* kDeactivate = "&De-activate";

// A list draws only on a canvas; between openings the route window's lists
// have none.
void DrawList(Common::cListBox& list) {
  if (list.Canvas() && list.VScrollBar()) list.Draw();
}

// Reads the number back from the text of column 1, so "007" gives 7. Lists that use this must keep
// their number in that column; 0 means that no row is there, and callers then leave the selection
// alone.
int16_t RowNumber(const Common::cListBox& list, int row) {
  if (row < 1 || row > list.Rows()) return 0;
  return static_cast<int16_t>(Vb::RoundEven(Vb::Val(list.Item(1, row))));
}

// The row whose first column shows `number`, 0 when none does.
int RowOf(const Common::cListBox& list, int16_t number) {
  for (int row = 1; row <= list.Rows(); ++row)
    if (RowNumber(list, row) == number) return row;
  return 0;
}

// The GPS port is held by the vessel in GPS mode (2) and while it connects (3).
bool GpsPortFree() {
  const int16_t mode = Vessel::GetVesselMode();
  return mode != 2 && mode != 3;
}

// Without a planner hook the state is 0, which PrintPassageClick treats as no plan.
int16_t PlanState() { return H().GetPassagePlanState ? H().GetPassagePlanState() : int16_t{0}; }

void Message(const std::string& text, const std::string& focus) {
  Platform::GetPrompter().MsgBox(text, Platform::Mb::OKOnly, Globals::S().ProgramTitle);
  Panel().focus = focus;
}

// Written in the locale's short format, the first one that ReadTime tries when the text comes
// back.
std::string ShortTime(const QTime& time) {
  return Platform::Text::ToCp1252(QLocale().toString(time, QLocale::ShortFormat));
}
std::string ShortDate(const QDate& date) {
  return Platform::Text::ToCp1252(QLocale().toString(date, QLocale::ShortFormat));
}

// Tries the user's locale first and then the fixed formats, and keeps the first one that fits. The
// result is an invalid time when none does, so callers must test it.
QTime ReadTime(const std::string& text) {
  const QString t = Platform::Text::FromCp1252(text).trimmed();
  QTime time = QLocale().toTime(t, QLocale::ShortFormat);
  if (!time.isValid()) time = QLocale().toTime(t, QLocale::LongFormat);
  for (const char* format : {"H:mm", "H:mm:ss", "h:mm AP", "h:mm:ss AP"})
    if (!time.isValid()) time = QTime::fromString(t, QString::fromLatin1(format));
  return time;
}

// Works like ReadTime. The fixed formats with slashes put the day first, so 3/4/2024 is 3 April
// unless the locale has already read it another way.
QDate ReadDate(const std::string& text) {
  const QString t = Platform::Text::FromCp1252(text).trimmed();
  QDate date = QLocale().toDate(t, QLocale::ShortFormat);
  if (!date.isValid()) date = QLocale().toDate(t, QLocale::LongFormat);
  for (const char* format : {"yyyy-MM-dd", "d/M/yyyy", "d/M/yy", "d.M.yyyy"})
    if (!date.isValid()) date = QDate::fromString(t, QString::fromLatin1(format));
  return date;
}

// Selects a listed route: its first point and leg, or, for a route without
// points, the route alone (the selection check would clear it to nothing).
void SelectListedRoute(int16_t slot) {
  SetSelectedRoute(slot, 1, 1);
  State& s = S();
  const RouteRecord* r = Route(slot);
  if (s.SelectedRoute == 0 && r && r->Number > 0) {
    s.SelectedRoute = slot;
    s.SelectedRoutePoint = 0;
    s.SelectedLeg = 0;
  }
}

void RouteListCaptions() {
  RouteListPanel& p = W().list;
  const State& s = S();
  // The test for 0 matters when no route is selected and none is active: the two zeros would match
  // and the button would offer to de-activate.
  p.activateCaption = s.SelectedRoute != 0 && s.SelectedRoute == s.ActiveRoute ? kDeactivate : kActivate;
  const RouteRecord* r = Route(s.SelectedRoute);
  p.displayCaption = r && r->Displayed == -1 ? "&Hide" : "&Display";
}

void EnableRouteListButtons(bool on) {
  RouteListPanel& p = W().list;
  p.propertiesEnabled = p.displayEnabled = p.activateEnabled = p.deleteEnabled = on;
  // Export also needs the GPS port, so it can stay off while the other buttons are on.
  p.exportEnabled = on && GpsPortFree();
}

// The route selection follows the route list's highlighted row.
void FollowRouteListRow() {
  const int16_t slot = RowNumber(W().routeList, W().routeList.Selected());
  // Selecting the same route again would put its point and leg back to the first, so an unchanged
  // row is left alone.
  if (slot != 0 && slot != S().SelectedRoute) SelectListedRoute(slot);
  RouteListCaptions();
}

void RoutePointCaption() {
  // The button belongs to the point: in the active route a point that is not the active one still
  // shows "&Activate".
  Panel().activateCaption = IsSelectedRouteActive() && IsSelectedRoutePointActive() ? kDeactivate : kActivate;
}

void FollowRoutePointRow() {
  const int16_t point = RowNumber(W().pointList, W().pointList.Selected());
  if (point != 0) S().SelectedRoutePoint = point;
  RoutePointCaption();
}

void FollowLegRow() {
  const int16_t leg = RowNumber(W().legList, W().legList.Selected());
  if (leg != 0) S().SelectedLeg = leg;
}

// Keeps a list's highlight on the row of `number` when it is listed.
void HighlightNumber(Common::cListBox& list, int16_t number) {
  const int row = RowOf(list, number);
  if (row != 0) list.Selected(row);
}

void ReplaceList(Common::cListBox& list) {
  // The canvas and the scroll bar are fetched before the assignment below overwrites them, and are
  // then given to the new list. Starting from a fresh list keeps the columns added next from
  // piling up on those of an earlier call.
  Common::PictureBox* canvas = list.Canvas();
  QScrollBar* bar = list.VScrollBar();
  list = Common::cListBox();
  list.Canvas(canvas);
  list.VScrollBar(bar);
  list.RowLines(true);
  list.ColumnLines(true);
}

}  // namespace

WindowState& W() {
  static WindowState state;
  return state;
}

// Unlike ReplaceList this does not give the lists their canvases and scroll bars back, so a form
// has to attach them again before anything is drawn.
void ResetWindows() {
  WindowState& w = W();
  for (Common::cListBox* list : {&w.routeList, &w.pointList, &w.legList, &w.passageList}) {
    *list = Common::cListBox();
  }
  w.list = RouteListPanel();
  w.window = RouteWindowPanel();
  w.windowRoute = 0;
}

bool IsListKey(int16_t keyCode) {
  // Virtual key codes in the order Home, End, Page Up, Page Down, Up, Down. The left and right
  // arrows, 37 and 39, are not among them, so the key handlers ignore those.
  static constexpr int16_t kKeys[] = {36, 35, 33, 34, 38, 40};
  return std::find(std::begin(kKeys), std::end(kKeys), keyCode) != std::end(kKeys);
}

// The unit names in the leg list's headings are read here, so a change of units shows once the
// lists are created again. The route list is emptied along with the others and needs FillRouteList
// afterwards.
void CreateRouteLists() {
  WindowState& w = W();
  ReplaceList(w.routeList);
  w.routeList.AddColumn("No.", 44);
  w.routeList.AddColumn("Name", 150);
  w.routeList.AddColumn("Display", 64);
  w.routeList.AddColumn("Active", 60);
  ReplaceList(w.pointList);
  // Narrower than the leg list's: the picture leaves room for the buttons,
  // and the longitude (hemisphere letter and all) must stay clear of the
  // scroll bar.
  w.pointList.AddColumn("No.", 36);
  w.pointList.AddColumn("Name", 96);
  w.pointList.AddColumn("Latitude", 88);
  w.pointList.AddColumn("Longitude", 100);
  ReplaceList(w.legList);
  w.legList.AddColumn("Leg", 44);
  w.legList.AddColumn("RL/GC", 60);
  w.legList.AddColumn("Bearing (" + Units::UnitsLabel(Units::KindBearing) + ")", 90);
  w.legList.AddColumn("Range (" + Units::UnitsLabel(Units::KindDistance) + ")", 100);
  ReplaceList(w.passageList);
}

// ---- the route list window

void FillRouteList() {
  Common::cListBox& list = W().routeList;
  const State& s = S();
  list.ClearRows();
  int rows = 0;
  // Slots and rows differ once a route is deleted: with slot 2 empty, slots 1 and 3 fill rows 1
  // and 2, which show 001 and 003. That is why the selection goes through RowNumber and RowOf and
  // not through the row index.
  for (int slot = 1; slot <= s.RouteCount; ++slot) {
    const RouteRecord* r = Route(slot);
    if (!r || r->Number <= 0) continue;
    ++rows;
    list.Item(1, rows, Vb::Format(slot, "000"));
    list.Item(2, rows, r->Name);
    list.Item(3, rows, r->Displayed != 0 ? "Yes" : "No");
    list.Item(4, rows, r->Number == s.ActiveRoute ? "Yes" : "No");
  }
  if (rows > 0) {
    // The highlight shows the selected route; a route not listed (or none)
    // gives way to the first row.
    const int row = s.SelectedRoute != 0 ? RowOf(list, s.SelectedRoute) : 0;
    if (row == 0) {
      list.Selected(1);
      SelectListedRoute(RowNumber(list, 1));
    } else {
      list.Selected(row);
    }
    EnableRouteListButtons(true);
    RouteListCaptions();
  } else {
    list.Selected(0);
    // With no rows the buttons go off, but the captions and the selection stay as they were.
    EnableRouteListButtons(false);
  }
  DrawList(list);
}

void RouteListMouseEvent(int16_t kind, int x, int y) {
  Common::cListBox& list = W().routeList;
  if (list.Rows() == 0) return;
  list.MouseEvent(kind, x, y);
  // Button up selects the row's route again even when it is already selected, which returns it to
  // its first point and leg. Button down goes through FollowRouteListRow and keeps them; a move
  // changes no selection here.
  if (kind == 2) {
    const int16_t slot = RowNumber(list, list.Selected());
    if (slot != 0) SelectListedRoute(slot);
    RouteListCaptions();
  } else if (kind == 0) {
    FollowRouteListRow();
  }
}

void RouteListKeyDown(int16_t keyCode) {
  Common::cListBox& list = W().routeList;
  if (list.Rows() == 0 || !IsListKey(keyCode)) return;
  list.KeyScroll(keyCode);
  FollowRouteListRow();
}

void RouteListProperties() {
  EditRouteProperties();
  // The refill is needed even when no property was changed, because setting up the route window
  // recreates the route list as well.
  FillRouteList();
}

void RouteListDisplay() {
  ToggleRouteDisplay();
  FillRouteList();
}

void RouteListActivate() {
  if (W().list.activateCaption == kActivate)
    ActivateRoute();
  else
    DeactivateRoute(false);
  // The refill also sets the caption from the route's real state, so an activation that did not
  // happen leaves "&Activate" on the button.
  FillRouteList();
}

void RouteListDelete() {
  DeleteRoute(1);
  FillRouteList();
}

void RouteListExport() {
  if (H().ExportRouteToGPS) H().ExportRouteToGPS();
}

int16_t RouteListRowAbove() {
  Common::cListBox& list = W().routeList;
  if (list.Rows() == 0) return 0;
  // Row 3 moves to row 2. Row 1 stays where it is, and a highlight of 0 goes to row 1 too.
  const int row = std::max(1, list.Selected() - 1);
  list.Selected(row);
  return RowNumber(list, row);
}

void ClearRouteList() {
  Common::cListBox& list = W().routeList;
  list.ClearRows();
  list.Selected(0);
  EnableRouteListButtons(false);
  DrawList(list);
}

// ---- the route window

void EditRouteProperties() {
  State& s = S();
  if (s.RouteCount == 0) return;
  ChartMouse::SetMouseMode(ChartMouse::kModeIdle);
  SetUpRouteWindow();
  WindowState& w = W();
  // Set before the window is shown, because RouteWindowDelete uses it while the window is open.
  // The selection may move in that time; this number does not follow it.
  w.windowRoute = s.SelectedRoute;
  RouteWindowPanel& p = Panel();
  p.visible = true;
  // What follows is the closing part, so the hook must not return before the window has closed.
  if (H().ShowRouteWindow) H().ShowRouteWindow();
  p.visible = false;
  // The properties go back into the route the window showed; nothing when
  // that route was deleted meanwhile. Without a selected colour entry the
  // route keeps its colour.
  RouteRecord* r = Route(w.windowRoute);
  // The route is looked up again by its number and no pointer is kept across the hook, since
  // routes can be deleted while the window is open.
  if (r && r->Number > 0) {
    r->Name = p.name;
    r->ShowLegText = p.displayLegText;
    r->Description = p.description;
    if (p.colour >= 0 && p.colour <= 15) r->Colour = static_cast<int16_t>(p.colour);
  }
  w.windowRoute = 0;
  ChartDisplay::RedrawChartView();
  ChartMouse::SetMouseMode(ChartMouse::kModeIdle);
}

void RouteWindowLoad() {
  RouteWindowPanel& p = Panel();
  const QDateTime now = QDateTime::currentDateTime();
  p.startTime = ShortTime(now.time());
  p.startDate = ShortDate(now.date());
  // The tide fields follow useTides as the panel holds it, so SetUpRouteWindow resets the panel
  // before it calls this.
  p.tidalGainVisible = p.useTides;
  p.bestDepTimeEnabled = p.useTides;
  p.printEnabled = true;
  p.exportEnabled = GpsPortFree();
}

void SetUpRouteWindow() {
  RouteWindowPanel& p = Panel();
  p = RouteWindowPanel();
  RouteWindowLoad();
  State& s = S();
  RouteRecord* r = Route(s.SelectedRoute);
  // Without a route the panel keeps its design values, and the lists are neither created nor
  // filled.
  if (!r) return;
  p.caption = "Route " + Vb::Format(r->Number, "000");
  p.name = r->Name;
  const auto count = static_cast<size_t>(std::max<int16_t>(r->PointCount, 0));
  // Legs count from 1 like the points, so the table needs a slot 0 as well. It must have its size
  // before ComputeLeg runs, as the distance is read from it right after.
  if (r->Legs.size() < count + 1) r->Legs.resize(count + 1);
  float total = 0.0F;
  // A route has one leg fewer than points: five points give legs 1 to 4. The legs are computed
  // anew here, and FillLegList further down shows these results.
  for (int j = 1; j < r->PointCount; ++j) {
    ComputeLeg(*r, j);
    total += static_cast<float>(r->Legs[static_cast<size_t>(j)].Distance);
  }
  p.totalDistance = Units::FormatInUnits(Units::KindDistance, total, ChartDisplay::GetRangeFormat());
  p.totalDistanceUnits = Units::UnitsLabel(Units::KindDistance);
  p.displayLegText = r->ShowLegText;
  p.setSpeedUnits = Units::UnitsLabel(Units::KindSpeed);
  const float speed = H().GetPassageSpeed ? H().GetPassageSpeed() : 0.0F;
  // Without a passage speed the design value of the panel stays in the box.
  if (speed > 0) p.setSpeed = Units::FormatInUnits(Units::KindSpeed, speed, "##0.0");
  p.legScrollMax = r->PointCount - 1;
  p.pointScrollMax = r->PointCount;
  p.passageScrollMax = 24;
  const auto& regions = ChartObjects::H().GetTideStreamRegionCount;
  // Without tidal stream regions there is nothing to calculate tides from, so the option goes off
  // and is locked. UseTidesClick runs in between to hide the gain field and to drop any earlier
  // plan.
  if ((regions ? regions() : int16_t{0}) == 0) {
    if (p.useTides) {
      p.useTides = false;
      UseTidesClick();
    }
    p.useTidesEnabled = false;
    p.bestDepTime = false;
    p.bestDepTimeEnabled = false;
  }
  // The lists come after the leg calculation and before the fills: creating them later would throw
  // the rows away.
  CreateRouteLists();
  FillRoutePointList();
  FillLegList();
  DrawList(W().passageList);
  p.description = r->Description;
  // A colour outside 0 to 15 shows as no selection, and EditRouteProperties then leaves the
  // route's own colour untouched.
  p.colour = r->Colour >= 0 && r->Colour <= 15 ? r->Colour : -1;
}

void FillRoutePointList() {
  Common::cListBox& list = W().pointList;
  RouteWindowPanel& p = Panel();
  State& s = S();
  // The mode runs opposite to the option's index: WGS84, index 0, gives 1 and chart datum, index
  // 1, gives 0.
  const int16_t mode = p.datum == 0 ? 1 : 0;
  list.ClearRows();
  const RouteRecord* r = s.RouteCount > 0 ? Route(s.SelectedRoute) : nullptr;
  // Takes the smaller of the stored count and what the table holds after slot 0. An empty table
  // gives -1, which the test below treats as no points.
  const int16_t count = r ? std::min<int16_t>(r->PointCount, static_cast<int16_t>(r->Points.size() - 1)) : 0;
  if (count > 0) {
    for (int i = 1; i <= count; ++i) {
      const PointRecord& point = r->Points[static_cast<size_t>(i)];
      std::string lat, lon;
      GenFuncs::FormatLatLong(lat, lon, point.Position, mode, point.HasShiftData);
      // FollowRoutePointRow takes this number as the selected point, and the GPS export uses that
      // as an index into Points. A point's Number must therefore equal its position.
      list.Item(1, i, Vb::Format(point.Number, "000"));
      list.Item(2, i, point.Name);
      list.Item(3, i, lat);
      list.Item(4, i, lon);
    }
    // Falls back to the first row when nothing is highlighted, nothing is selected or the selected
    // point is not listed. Otherwise the highlight follows the selection, so a refill keeps the
    // user's place.
    if (list.Selected() == 0 || s.SelectedRoutePoint == 0 || RowOf(list, s.SelectedRoutePoint) == 0) {
      s.SelectedRoutePoint = RowNumber(list, 1);
      list.Selected(1);
    } else {
      HighlightNumber(list, s.SelectedRoutePoint);
    }
    p.pointButtonsEnabled = true;
  } else {
    list.Selected(0);
    p.pointButtonsEnabled = false;
  }
  DrawList(list);
}

void FillLegList() {
  Common::cListBox& list = W().legList;
  State& s = S();
  // Bearing units of 0 win before the compass setting is asked; after that 2 stands for compass
  // bearings and 1 for the rest.
  const int16_t unit = Units::GetBearingUnits() == 0 ? int16_t{0} : Units::IsCompassBearings() ? int16_t{2} : int16_t{1};
  list.ClearRows();
  if (s.RouteCount == 0) {
    DrawList(list);
    return;
  }
  const RouteRecord* r = Route(s.SelectedRoute);
  // The smallest of three limits, so that each leg has a record and both of its points. With five
  // points and six entries in both tables these are 4, 5 and 4, giving 4 legs. The tests around
  // the subtractions keep the unsigned sizes from wrapping below zero.
  const int16_t legs =
      r ? static_cast<int16_t>(std::min<size_t>({static_cast<size_t>(std::max<int16_t>(r->PointCount, 1)) - 1,
                                                 r->Legs.size() > 0 ? r->Legs.size() - 1 : 0,
                                                 r->Points.size() > 1 ? r->Points.size() - 2 : 0}))
        : int16_t{0};
  for (int j = 1; j <= legs; ++j) {
    const PassageLegRecord& leg = r->Legs[static_cast<size_t>(j)];
    // The bearing from the leg's first point's variation, in whole degrees
    // within 0 to 359 for magnetic and compass units.
    std::string unitText;
    const double bearing = RLGC::LabelCourse(static_cast<float>(leg.Course), unit,
                                             r->Points[static_cast<size_t>(j)].MagVar, unitText);
    list.Item(1, j, Vb::Format(j, "000"));
    list.Item(2, j, leg.LegType != 0 ? "GC" : "RL");
    list.Item(3, j, Vb::Format(bearing, "000"));
    list.Item(4, j, Units::FormatInUnits(Units::KindDistance, static_cast<float>(leg.Distance),
                                         ChartDisplay::GetRangeFormat()));
  }
  if (list.Selected() == 0 || s.SelectedLeg == 0 || RowOf(list, s.SelectedLeg) == 0) {
    if (legs > 0) s.SelectedLeg = 1;
    list.Selected(1);
  } else {
    HighlightNumber(list, s.SelectedLeg);
  }
  DrawList(list);
}

void RedrawRoutePointList() { DrawList(W().pointList); }
void RedrawLegList() { DrawList(W().legList); }

void RoutePointListMouseEvent(int16_t kind, int x, int y) {
  Common::cListBox& list = W().pointList;
  if (list.Rows() == 0) return;
  list.MouseEvent(kind, x, y);
  // A move goes to the list but leaves the selected point as it is.
  if (kind == 0 || kind == 2) FollowRoutePointRow();
}

void LegListMouseEvent(int16_t kind, int x, int y) {
  Common::cListBox& list = W().legList;
  if (list.Rows() == 0) return;
  list.MouseEvent(kind, x, y);
  if (kind == 0 || kind == 2) FollowLegRow();
}

void PassageListMouseEvent(int16_t kind, int x, int y) {
  Common::cListBox& list = W().passageList;
  if (list.Rows() == 0) return;
  // Kind 4 is the double click and does not reach the list. It goes to the planner, and only while
  // the plan state is 2, the best departure search, with a real row highlighted.
  if (kind != 4) {
    list.MouseEvent(kind, x, y);
    return;
  }
  // The planner takes the row's trial departure from its own table.
  if (PlanState() != 2 || list.Selected() < 1 || list.Selected() > list.Rows()) return;
  if (H().PassageGridDoubleClick) H().PassageGridDoubleClick();
}

void RoutePointListKeyDown(int16_t keyCode) {
  Common::cListBox& list = W().pointList;
  if (list.Rows() == 0 || !IsListKey(keyCode)) return;
  list.KeyScroll(keyCode);
  FollowRoutePointRow();
}

void LegListKeyDown(int16_t keyCode) {
  Common::cListBox& list = W().legList;
  if (list.Rows() == 0 || !IsListKey(keyCode)) return;
  list.KeyScroll(keyCode);
  FollowLegRow();
}

void PassageListKeyDown(int16_t keyCode) {
  Common::cListBox& list = W().passageList;
  if (list.Rows() == 0 || !IsListKey(keyCode)) return;
  // No selection is kept for the passage list, so nothing has to follow the highlight here.
  list.KeyScroll(keyCode);
}

void RouteWindowActivate() {
  if (Panel().activateCaption == kActivate)
    ActivateRoute();
  else
    DeactivateRoute(false);
  // The caption says what the button will do next: a refused activation
  // leaves "&Activate".
  RoutePointCaption();
  FillRoutePointList();
}

void RouteWindowDelete() {
  DeleteRoutePoint(1);
  // Deleting the last point deletes the route: its window closes.
  const RouteRecord* r = Route(W().windowRoute);
  // Hiding the window lets EditRouteProperties go on, and its own test of the route's number then
  // skips the storing. With windowRoute at 0 no window is open and nothing is hidden.
  if (W().windowRoute != 0 && (!r || r->Number <= 0) && H().HideRouteWindow) H().HideRouteWindow();
}

int16_t RoutePointListSelection(bool rowUp) {
  Common::cListBox& list = W().pointList;
  if (list.Rows() == 0) return 0;
  // From row 3 the answer is the number in row 2; on row 1 the highlight stays.
  if (rowUp && list.Selected() > 1) list.Selected(list.Selected() - 1);
  return RowNumber(list, list.Selected());
}

void UseTidesClick() {
  RouteWindowPanel& p = Panel();
  p.tidalGainVisible = p.useTides;
  p.bestDepTimeEnabled = p.useTides;
  // A plan made with the other tide setting no longer holds. State 0 makes PrintPassageClick print
  // the plain route listing, and the result fields below are emptied with it.
  if (H().SetPassagePlanState) H().SetPassagePlanState(0);
  p.totTime.clear();
  p.arrDate.clear();
  p.arrTime.clear();
}

void CalcBasisClick(int index) {
  RouteWindowPanel& p = Panel();
  p.calcBasis = index;
  // The current time basis takes the clock anew at each click and locks the fields. A set
  // departure unlocks them and keeps the texts as a starting point.
  if (index == 0) {
    p.startEnabled = false;
    p.startTimeCaption = "Start Time";
    p.startDateCaption = "Start Date";
    const QDateTime now = QDateTime::currentDateTime();
    p.startDate = ShortDate(now.date());
    p.startTime = ShortTime(now.time());
  } else {
    p.startEnabled = true;
    p.startTimeCaption = "Dep Time";
    p.startDateCaption = "Dep Date";
  }
  p.etaCaption = "ETA at last Waypoint";
}

void CalcRouteClick() {
  RouteWindowPanel& p = Panel();
  // The start fields are checked only when the user can type in them; otherwise CalcBasisClick or
  // RouteWindowLoad has filled them from the clock. The first check that fails shows its message
  // and ends the click, so the calculation does not start.
  if (p.startEnabled) {
    if (p.startTime.empty()) return Message("Must enter a time", "TxtStartTime");
    if (p.startDate.empty()) return Message("Must enter a date", "TxtStartDate");
    if (!ReadTime(p.startTime).isValid() && !ReadDate(p.startTime).isValid())
      return Message("Invalid Time Format", "TxtStartTime");
    if (!ReadDate(p.startDate).isValid()) return Message("Invalid Time Format", "TxtStartTime");
  }
  // Both tests are needed: Val alone reads "5x" as 5 and would accept it, while IsNumeric alone
  // would let 0 or a negative speed pass.
  if (!Vb::IsNumeric(p.setSpeed) || Vb::Val(p.setSpeed) <= 0) return Message("Must enter a Speed", "TxtSetSpeed");
  if (p.useCurrVesPos && !Vessel::IsVesselActive())
    return Message("Cannot Calculate From Vessel Without an Active Vessel.", "ChkUseCurrVesPos");
  if (H().CalcRoute) H().CalcRoute();
}

void PrintPassageClick() {
  // What is printed follows the last calculation: 1 for a passage plan, 2 for a best departure
  // search, and the route listing for anything else.
  switch (PlanState()) {
    case 1:
      if (H().PrintPassagePlan) H().PrintPassagePlan();
      break;
    case 2:
      if (H().PrintBestDeparture) H().PrintBestDeparture();
      break;
    default:
      if (H().PrintSelectedRouteListing) H().PrintSelectedRouteListing();
  }
}

char FilterTypedChar(char c) { return c == '"' ? '\'' : c; }

}  // namespace Routes
