/*
 * Turns a resolved chart click into a move, a direct action or a context menu, and runs the
 * command chosen there. The constructor builds the menu trees once; an item's position in its
 * array, separators counted, links its caption to its command in RunItem or RunSubItem.
 * SelectedItemAction reads the shared pick, selects the hit object through the hooks, adjusts
 * captions and visibility, and calls Open, which returns after the chosen command has run. Only
 * then is a menu's selection undone and the pick cleared, so commands can work on the current
 * selection without being passed it.
 */
#include "velkar/mainwindow/frm_popups.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include <memory>

#include "platform/errors.h"
#include "platform/text.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/mainwindow/pick.h"

namespace {

using ChartObjects::Ask;
using ChartObjects::Call;
using namespace Selection;

// Owns the form. The menus are its children, so resetting this pointer deletes them too, and a
// form, menu or action pointer taken earlier dangles afterwards.
std::unique_ptr<FrmPopups>& Instance() {
  static std::unique_ptr<FrmPopups> form;
  return form;
}

// Kept apart from the form, so a runner set before the first Get, or left in place across Destroy,
// still applies.
FrmPopups::MenuRunner& Runner() {
  static FrmPopups::MenuRunner runner;
  return runner;
}

void Redraw() { ChartDisplay::RedrawChartView(); }

QString Q(const char* text) { return Platform::Text::FromCp1252(text); }
// Converts back to code page 1252 with the ampersand kept, so the result compares directly with
// literals such as A&ctivate.
std::string Caption(const QAction* action) { return Platform::Text::ToCp1252(action->text()); }

}  // namespace

FrmPopups& FrmPopups::Get() {
  if (!Instance()) Instance().reset(new FrmPopups());
  return *Instance();
}

void FrmPopups::Destroy() { Instance().reset(); }

void FrmPopups::SetMenuRunner(MenuRunner runner) { Runner() = std::move(runner); }

FrmPopups::FrmPopups() : QWidget(nullptr) {
  setObjectName("FrmPopups");
  setWindowTitle("Popup menus");
  // Positions count separators: here Properties is 0, Course to Steer 1, the separator 2, Anchor
  // Alarm 3 and Charts 5. Moving or inserting an entry shifts the numbers used by AddSubmenu,
  // RunItem and the Item calls in SelectedItemAction, so all of them must change together.
  AddMenu(kVessel, "MVesselMain", "Vessel",
          {"&Properties", "Course to &Steer", "-", "&Anchor Alarm", "-", "&Charts"});
  AddSubmenu(kVessel, 3, "MAnchor", {"&Create", "&Delete"});
  AddMenu(kChart, "MChartMain", "Chart",
          {"&Properties", "-", "&Magnetic Variation", "&Tidal Stream", "-", "C&entre On ....", "-",
           "&Charts Available", "Chart Scale &In", "Chart Scale &Out"});
  AddSubmenu(kChart, 5, "MChartCentre",
             {"&Vessel", "&AIS Target", "Arpa &Target", "&Waypoint", "&Route", "&Boundary"});
  // The text of item 2 is a starting value here and in the two route menus: SelectedItemAction
  // replaces it with A&ctivate or DeA&ctivate before opening, and RunItem compares against that
  // spelling.
  AddMenu(kWaypoints, "MWayPointsMain", "WayPoints",
          {"&Properties", "-", "&Activate", "&Zoom", "-", "&Delete", "-", "A&ttachment"});
  AddSubmenu(kWaypoints, 7, "MAttachmentW", {"&Add/Change", "&View"});
  AddMenu(kRoutePoints, "MRoutePointsMain", "RoutePoints",
          {"&Properties", "-", "&Activate", "&Zoom", "-", "&Delete", "-", "Add to &Route", "-",
           "A&ttachment"});
  AddSubmenu(kRoutePoints, 7, "MAddToRoute", {"By &Mouse", "By &Keyboard"});
  AddSubmenu(kRoutePoints, 9, "MAttachmentR", {"&Add/Change", "&View"});
  AddMenu(kRoutes, "MRoutesMain", "Routes",
          {"&Properties", "-", "&Activate ", "&Hide", "&Delete", "&Reverse", "-",
           "&Change leg to Great Circle", "&Insert Route Point"});
  AddMenu(kBoundaries, "MBoundariesMain", "Boundaries",
          {"&Properties", "-", "&Delete", "-", "&Insert Boundary Mark"});
  AddMenu(kBoundaryMark, "MBoundaryMarkMain", "Boundary Mark",
          {"&Properties", "-", "&Zoom", "-", "&Delete"});
  AddMenu(kDividers, "MDividersMain", "Dividers",
          {"&Delete", "-", "&Reverse", "&Change to Great Circle", "&Position Label Off"});
  AddMenu(kVectors, "MVectorsMain", "Vectors", {"&Delete", "-", "&Position Label Off"});
  AddMenu(kConsole, "MConsoleMain", "Console", {"&Customize"});
  AddMenu(kTargets, "MTargetsMain", "Targets", {"&Activate", "&Deactivate", "DR &Mode", "&Last Update"});
  AddMenu(kArpa, "MARPAMain", "ARPA", {"&Activate", "&Deactivate"});
}

// Separators get a slot in m_items as well, so an item's index equals its place in the list passed
// in.
QMenu* FrmPopups::AddMenu(Menu menu, const char* name, const char* caption,
                          const std::vector<const char*>& items) {
  auto* top = new QMenu(Q(caption), this);
  top->setObjectName(name);
  std::vector<QAction*>& actions = m_items[menu];
  for (const char* item : items) {
    // A separator keeps no text: the style would draw it as a label.
    actions.push_back(std::string(item) == "-" ? top->addSeparator() : top->addAction(Q(item)));
  }
  m_menus[menu] = top;
  return top;
}

// Converts a plain entry made by AddMenu into a submenu, so AddMenu must have run for that menu
// first; the at calls throw for an unknown menu or an index past the end. A dash in items would
// become an ordinary entry here, not a separator.
QMenu* FrmPopups::AddSubmenu(Menu menu, int index, const char* name,
                             const std::vector<const char*>& items) {
  QMenu* top = m_menus.at(menu);
  QAction* entry = m_items.at(menu).at(static_cast<std::size_t>(index));
  auto* sub = new QMenu(entry->text(), top);
  sub->setObjectName(name);
  std::vector<QAction*>& actions = m_subItems[name];
  for (const char* item : items) actions.push_back(sub->addAction(Q(item)));
  // The submenu takes the item's place in the menu and in its item array.
  top->insertMenu(entry, sub);
  top->removeAction(entry);
  delete entry;
  // Until this assignment the slot still points at the deleted entry. Storing the submenu's own
  // action keeps the later indexes unchanged and lets callers enable or disable the whole submenu
  // through Item.
  m_items[menu][static_cast<std::size_t>(index)] = sub->menuAction();
  return sub;
}

// An index outside the array gives nullptr, but a menu that was never added, such as kMenuCount,
// makes at throw.
QAction* FrmPopups::Item(Menu menu, int index) const {
  const auto& items = m_items.at(menu);
  return index >= 0 && index < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(index)]
                                                             : nullptr;
}

// Uses find, not the map's index operator, so an unknown submenu name gives nullptr and adds no
// empty entry.
QAction* FrmPopups::SubItem(const std::string& submenu, int index) const {
  const auto found = m_subItems.find(submenu);
  if (found == m_subItems.end() || index < 0 || index >= static_cast<int>(found->second.size()))
    return nullptr;
  return found->second[static_cast<std::size_t>(index)];
}

void FrmPopups::Open(Menu menu) {
  ChartMouse::SetMouseMode(ChartMouse::kModeIdle);
  QMenu* top = m_menus.at(menu);
  // exec blocks in its own event loop until an item is chosen or the menu is dismissed, which
  // gives nullptr. Timers keep firing meanwhile.
  QAction* chosen = Runner() ? Runner()(top) : top->exec(QCursor::pos());
  // exec does not return a disabled or hidden item, but a runner set through SetMenuRunner can
  // hand back any action, so the same limits are applied here.
  if (!chosen || !chosen->isEnabled() || !chosen->isVisible()) return;
  const auto& items = m_items.at(menu);
  // The chosen action is found by pointer, not by text, because captions repeat between menus and
  // change at run time.
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i] == chosen) return RunItem(menu, static_cast<int>(i));
  // An action inside a submenu is not in the menu's own array, so the search goes on through the
  // submenus, whose names are unique across the menus.
  for (const auto& [name, subItems] : m_subItems)
    for (std::size_t i = 0; i < subItems.size(); ++i)
      if (subItems[i] == chosen) return RunSubItem(name, static_cast<int>(i));
}

// For the two-item submenus, index 0 runs the first command and any other index the second; the
// range is checked only for MChartCentre.
void FrmPopups::RunSubItem(const std::string& submenu, int index) {
  const auto& h = ChartObjects::H();
  const bool first = index == 0;
  if (submenu == "MAnchor") {
    first ? Call(h.StartAnchorAlarm) : Call(h.ClearAnchorAlarm);
  } else if (submenu == "MAttachmentW") {
    first ? Call(h.SetWaypointAttachment) : Call(h.ViewWaypointAttachment);
  } else if (submenu == "MAttachmentR") {
    first ? Call(h.SetRoutePointAttachment) : Call(h.ViewRoutePointAttachment);
  } else if (submenu == "MAddToRoute") {
    first ? Call(h.StartAppendToRoute) : Call(h.AddRoutePointByKeyboard);
  } else if (submenu == "MChartCentre") {
    // The order must follow the MChartCentre captions in the constructor: index 4 is Route there
    // and CentreOnRoute here.
    const ChartObjects::Action* actions[] = {&h.CentreOnTarget,   &h.CentreOnAisTarget,
                                             &h.CentreOnARPATarget, &h.CentreOnWaypoint,
                                             &h.CentreOnRoute,    &h.CentreOnBoundary};
    if (index >= 0 && index < 6) Call(*actions[index]);
  }
}

// An index without a command, such as a separator or a submenu's own entry, falls through and does
// nothing. The commands take their object from the current selection, so that must be set before
// the call.
void FrmPopups::RunItem(Menu menu, int index) {
  const auto& h = ChartObjects::H();
  switch (menu) {
    case kVessel:
      if (index == 0) Call(h.ShowVesselProperties, int16_t{0});
      if (index == 1) Call(h.ShowCourseToSteer);
      if (index == 5) {
        // Read when the item is chosen, so the charts are looked up for the vessel's position at
        // that moment, not for the point clicked.
        const PositionRecord position = VesselServices::GetVesselPosition();
        Call(h.ZoomToChart, position);
      }
      break;
    case kChart: {
      // One slot per chart menu item. The nulls stand for the separators at 1, 4 and 6 and for the
      // Centre On submenu at 5, whose items go through RunSubItem.
      const ChartObjects::Action* actions[] = {&h.ShowChartInfo, nullptr, &h.ShowMagVarAtPoint,
                                               &h.ShowTidalStreamAtPoint, nullptr, nullptr, nullptr,
                                               &h.ZoomToChartAtPoint, &h.ChartScaleIn, &h.ChartScaleOut};
      if (index >= 0 && index < 10 && actions[index]) Call(*actions[index]);
      break;
    }
    case kWaypoints:
      if (index == 0) Call(h.EditWaypoint);
      if (index == 2) {
        // The caption carries the state: SelectedItemAction wrote it from the active flag just
        // before opening, so A&ctivate means inactive now. Changing the spelling in one place only
        // would send both cases to the deactivate branch.
        if (Caption(Item(menu, 2)) == "A&ctivate") {
          Call(h.ActivateWaypoint);
        } else {
          Call(h.DeactivateWaypoint, int16_t{0});
          Redraw();
        }
      }
      if (index == 3) Call(h.ZoomToWaypoint, int16_t{-1});
      if (index == 5) Call(h.DeleteWaypoint, int16_t{0});
      break;
    case kRoutePoints:
    case kRoutes:
      // Item 2 activates or deactivates the route in both menus, so it is handled before the menus
      // part; from there on the same index can mean different commands.
      if (index == 2) {
        if (Caption(Item(menu, 2)) == "A&ctivate") {
          Call(h.ActivateRoute);
        } else {
          Call(h.DeactivateRoute, int16_t{0});
          Redraw();
        }
      } else if (menu == kRoutePoints) {
        if (index == 0) Call(h.EditRoutePointProperties);
        if (index == 3) Call(h.ZoomToRoutePoint, int16_t{-1});
        if (index == 5) Call(h.DeleteRoutePoint, int16_t{0});
      } else {
        if (index == 0) Call(h.EditRouteProperties);
        if (index == 3) Call(h.ToggleRouteDisplay);
        if (index == 4) Call(h.DeleteRoute, int16_t{0});
        if (index == 5) Call(h.ReverseRoute);
        if (index == 7) Call(h.ToggleLegType);
        if (index == 8) Call(h.InsertRoutePoint);
      }
      break;
    case kBoundaries:
      if (index == 0) Call(h.EditBoundaryProperties);
      if (index == 2) Call(h.DeleteBoundary, int16_t{0});
      if (index == 4) Call(h.InsertBoundaryMark);
      break;
    case kBoundaryMark:
      if (index == 0) Call(h.EditBoundaryMarkProperties);
      if (index == 2) Call(h.ZoomToBoundaryMark, int16_t{-1});
      if (index == 4) Call(h.DeleteBoundaryMark);
      break;
    case kDividers:
      if (index == 0) Call(h.DeleteDivider);
      if (index == 2) Call(h.ReverseDivider);
      if (index == 3) Call(h.ToggleDividerGC);
      if (index == 4) Call(h.ToggleDividerLabel);
      break;
    case kVectors:
      if (index == 0) Call(h.DeleteVector);
      if (index == 2) Call(h.ToggleVectorLabel);
      break;
    case kConsole:
      if (index == 0) Call(h.ShowConsoleOptions);
      break;
    case kTargets: {
      const int16_t vessel = SelectedTrackedVessel();
      // Compared afresh when the command runs, so activating an already active vessel or
      // deactivating an inactive one does nothing. Deactivating stores -1 as the active vessel.
      const bool active = Ask(h.GetActiveTrackedVessel, int16_t{-1}) == vessel;
      if (index == 0 && !active) {
        Call(h.SetActiveTrackedVessel, vessel);
        Call(h.ShowTrackingConsole);
        Redraw();
      } else if (index == 1 && active) {
        Call(h.SetActiveTrackedVessel, int16_t{-1});
        Call(h.ShowTrackingConsole);
        Redraw();
      } else if (index == 2 && Ask(h.TrackedVesselReports, int32_t{0}, vessel) > 1) {
        // Needs at least two reports, the same limit that decides in SelectedItemAction whether
        // the item is shown. The console is refreshed only if this vessel is the active one.
        Call(h.SetTrackedVesselDR, vessel);
        if (active) Call(h.ShowTrackingConsole);
        Redraw();
      } else if (index == 3) {
        Call(h.SetTrackedVesselLastUpdate, vessel);
        if (active) Call(h.ShowTrackingConsole);
        Redraw();
      }
      break;
    }
    case kArpa: {
      const int16_t target = SelectedARPATarget();
      // Follows the tracked vessel logic above: only a real change of the active target refreshes
      // the console and the chart.
      const bool active = Ask(h.GetActiveARPATarget, int16_t{-1}) == target;
      if (index == 0 && !active) {
        Call(h.SetActiveARPATarget, target);
        Call(h.ShowARPAConsole);
        Redraw();
      } else if (index == 1 && active) {
        Call(h.SetActiveARPATarget, int16_t{-1});
        Call(h.ShowARPAConsole);
        Redraw();
      }
      break;
    }
    default: break;
  }
}

// Works in two stages: the first switch settles which kind of object is meant, the second acts on
// it. A branch that returns before setting handled reports the click as not dealt with, leaving it
// to the caller.
bool FrmPopups::SelectedItemAction(int16_t mode) {
  bool handled = false;
  const bool completed = Platform::ErrorTail("SelectedItemAction", [&] {
    PickRecord& p = Pick();
    const auto& h = ChartObjects::H();
    FrmPopups& f = Get();
    // idle holds for kModeNone only; kModeIdle, which Open sets, is a separate constant.
    const bool idle = mode == ChartMouse::kModeNone;
    // Any button other than 1 takes the menu path in the branches below.
    const bool left = p.Button == 1;
    auto single = [](std::size_t n) { return n == 1; };
    int16_t kind = 0;
    // With one kind and exactly one hit the kind is used as it is. Two waypoints under the
    // pointer, for example, go to ChoosePickedObject; the second switch then reads element 0 of
    // the hit list, so the chosen object has to be there.
    switch (p.Kinds) {
      case 0: return;
      case kPickChart:
      case kPickVessel: kind = p.Kinds; break;
      case kPickWaypoint: kind = single(p.WaypointHits.size()) ? p.Kinds : ChoosePickedObject(); break;
      case kPickRoutePoint:
      case kPickRouteLeg: kind = single(p.RouteHits.size()) ? p.Kinds : ChoosePickedObject(); break;
      case kPickBoundaryMark:
      case kPickBoundaryLine: kind = single(p.BoundaryHits.size()) ? p.Kinds : ChoosePickedObject(); break;
      case kPickDivider: kind = single(p.DividerHits.size()) ? p.Kinds : ChoosePickedObject(); break;
      case kPickVector: kind = single(p.VectorHits.size()) ? p.Kinds : ChoosePickedObject(); break;
      case kPickAis: kind = single(p.AisHits.size()) ? p.Kinds : ChoosePickedObject(); break;
      case kPickArpa: kind = single(p.ArpaHits.size()) ? p.Kinds : ChoosePickedObject(); break;
      case kPickTracked: kind = single(p.TrackedHits.size()) ? p.Kinds : ChoosePickedObject(); break;
      case kPickCoast: kind = single(p.CoastHits.size()) ? p.Kinds : ChoosePickedObject(); break;
      // Reached when Kinds equals none of the single kinds, so the choice has to be made between
      // kinds as well as between objects.
      default: kind = ChoosePickedObject(); break;
    }
    switch (kind) {
      case kPickVessel:
        if (!idle) return;
        left ? Call(h.StartPlaceVessel) : f.Open(kVessel);
        handled = true;
        return;
      case kPickWaypoint: {
        if (!idle) return;
        // Selected for both buttons. After a left click the selection stays, because the move that
        // starts here still needs it; only the menu path undoes it.
        Call(h.SetSelectedWaypoint, p.WaypointHits.at(0));
        if (left) {
          Call(h.StartMoveWaypoint);
        } else {
          // Set up before the captions are touched, so the deselection happens on every way out of
          // this block, including an exception. It runs after Open has returned, when the chosen
          // command is finished.
          Platform::ScopeGuard deselect([&] { Call(h.SetSelectedWaypoint, int16_t{0}); });
          f.Item(kWaypoints, 2)->setText(Ask(h.IsSelectedWaypointActive, false) ? "DeA&ctivate" : "A&ctivate");
          f.Open(kWaypoints);
        }
        handled = true;
        return;
      }
      case kPickRoutePoint: {
        if (!idle) return;
        // A copy, so the values stay the same even if the pick's lists change during the calls
        // below.
        const RouteHit hit = p.RouteHits.at(0);
        Call(h.SetSelectedRoute, hit.Route, hit.Point, int16_t{0});
        if (left) {
          Call(h.StartMoveRoutePoint);
        } else {
          Platform::ScopeGuard deselect([&] { Call(h.SetSelectedRoute, int16_t{0}, int16_t{0}, int16_t{0}); });
          // Both the route and the clicked point must be active for DeA&ctivate. On an active
          // route with another point clicked the item reads A&ctivate, and choosing it runs
          // ActivateRoute.
          const bool active = Ask(h.IsSelectedRouteActive, false) && Ask(h.IsSelectedRoutePointActive, false);
          f.Item(kRoutePoints, 2)->setText(active ? "DeA&ctivate" : "A&ctivate");
          // Item 7 is the Add to Route submenu's own action, so this disables both of its entries
          // unless the route's last point is selected.
          f.Item(kRoutePoints, 7)->setEnabled(Ask(h.IsLastRoutePointSelected, false));
          f.Open(kRoutePoints);
        }
        handled = true;
        return;
      }
      case kPickRouteLeg: {
        if (!idle) return;
        const RouteHit hit = p.RouteHits.at(0);
        // A leg is passed as both the second and third argument, while a point click passes the
        // point and 0. Either button opens the menu, as a leg has no move of its own.
        Call(h.SetSelectedRoute, hit.Route, hit.Leg, hit.Leg);
        Platform::ScopeGuard deselect([&] { Call(h.SetSelectedRoute, int16_t{0}, int16_t{0}, int16_t{0}); });
        // Stored before the menu opens, because InsertRoutePoint is called without a position.
        Call(h.SetRoutePopupPosition, p.Cursor.wgs84);
        f.Item(kRoutes, 2)->setText(Ask(h.IsSelectedRouteActive, false) ? "DeA&ctivate" : "A&ctivate");
        f.Item(kRoutes, 7)->setText(Ask(h.IsSelectedLegGreatCircle, false) ? "&Change leg to Rhumb Line"
                                                                          : "&Change leg to Great Circle");
        f.Open(kRoutes);
        handled = true;
        return;
      }
      case kPickBoundaryMark: {
        if (!idle) return;
        const BoundaryHit hit = p.BoundaryHits.at(0);
        Call(h.SetSelectedBoundaryMark, hit.Boundary, hit.Mark);
        if (left) {
          Call(h.StartMoveBoundaryMark);
        } else {
          Platform::ScopeGuard deselect([&] { Call(h.SetSelectedBoundaryMark, int16_t{0}, int16_t{0}); });
          f.Open(kBoundaryMark);
        }
        handled = true;
        return;
      }
      case kPickBoundaryLine: {
        const BoundaryHit hit = p.BoundaryHits.at(0);
        // Stored first for the same reason as with a route leg: InsertBoundaryMark takes no
        // position argument.
        Call(h.SetBoundaryPopupPosition, p.Cursor.wgs84);
        Call(h.SetSelectedBoundaryMark, hit.Boundary, hit.Mark);
        Platform::ScopeGuard deselect([&] { Call(h.SetSelectedBoundaryMark, int16_t{0}, int16_t{0}); });
        f.Open(kBoundaries);
        handled = true;
        return;
      }
      case kPickDivider: {
        if (!idle) return;
        const DividerHit hit = p.DividerHits.at(0);
        Call(h.SelectDivider, hit.Divider, hit.HitPart);
        if (left) {
          ChartMouse::SetMouseMode(ChartMouse::kModeDropDividerEnd);
        } else {
          Platform::ScopeGuard deselect([&] { Call(h.SelectDivider, int16_t{0}, int16_t{0}); });
          // The caption names the change on offer, not the present state: a great circle divider
          // offers Rhumb Line.
          f.Item(kDividers, 3)->setText(Ask(h.IsDividerGC, int16_t{0}) ? "&Change to Rhumb Line"
                                                                      : "&Change to Great Circle");
          // Only -1 counts as on; any other value, 1 included, offers Label On. The vector menu
          // below uses the same test.
          f.Item(kDividers, 4)->setText(Ask(h.IsDividerLabelOn, int16_t{0}) == -1 ? "&Position Label Off"
                                                                                 : "&Position Label On");
          f.Open(kDividers);
        }
        handled = true;
        return;
      }
      case kPickVector: {
        if (!idle) return;
        const VectorHit hit = p.VectorHits.at(0);
        Call(h.SelectVector, hit.Vector);
        if (left) {
          ChartMouse::SetMouseMode(ChartMouse::kModeDropVectorEnd);
        } else {
          Platform::ScopeGuard deselect([&] { Call(h.SelectVector, int16_t{0}); });
          f.Item(kVectors, 2)->setText(Ask(h.IsVectorLabelOn, int16_t{0}) == -1 ? "&Position Label Off"
                                                                               : "&Position Label On");
          f.Open(kVectors);
        }
        handled = true;
        return;
      }
      case kPickAis:
        if (!p.AisHits.empty()) Call(h.SetActiveAisTarget, p.AisHits.front());
        // The target is made active in any mouse mode, but the click counts as dealt with only
        // when idle, so otherwise the caller can still use it.
        handled = idle;
        return;
      case kPickArpa: {
        if (!idle) return;
        const int16_t target = p.ArpaHits.at(0);
        // A left click on a target does nothing but still counts as handled. For the menu, exactly
        // one of Activate and Deactivate is visible.
        if (!left) {
          const bool active = Ask(h.GetActiveARPATarget, int16_t{-1}) == target;
          f.Item(kArpa, 1)->setVisible(active);
          f.Item(kArpa, 0)->setVisible(!active);
          f.Open(kArpa);
        }
        handled = true;
        return;
      }
      case kPickTracked: {
        if (!idle) return;
        const int16_t vessel = p.TrackedHits.at(0);
        if (!left) {
          const bool active = Ask(h.GetActiveTrackedVessel, int16_t{-1}) == vessel;
          f.Item(kTargets, 1)->setVisible(active);
          f.Item(kTargets, 0)->setVisible(!active);
          // Both items are hidden first because the menu object is reused and keeps the visibility
          // of its last opening. Then at most one returns: Last Update when the DR flag is -1,
          // otherwise DR Mode with more than one report. Flag 0 and a single report leave both
          // hidden.
          f.Item(kTargets, 2)->setVisible(false);
          f.Item(kTargets, 3)->setVisible(false);
          if (Ask(h.TrackedVesselDRFlag, int16_t{0}, vessel) == -1)
            f.Item(kTargets, 3)->setVisible(true);
          else if (Ask(h.TrackedVesselReports, int32_t{0}, vessel) > 1)
            f.Item(kTargets, 2)->setVisible(true);
          f.Open(kTargets);
        }
        handled = true;
        return;
      }
      case kPickCoast:
        if (!idle || !left) return;
        ChartMouse::SetMouseMode(ChartMouse::kModeIdle);
        Call(h.ShowMessage, p.CoastHits.at(0).Label, std::string("Coast Data Object"));
        handled = true;
        return;
      case kPickChart: {
        // The plan and the popup point are set before opening, because the chart commands run from
        // RunItem are given no position.
        Chart::SetCurrentPlan(p.Cursor.plan);
        Call(h.SetChartPopupPoint, p.Cursor);
        // Tidal Stream stays visible but is greyed out when there are no regions to ask.
        f.Item(kChart, 3)->setEnabled(Ask(h.GetTideStreamRegionCount, int16_t{0}) != 0);
        f.Open(kChart);
        handled = true;
        return;
      }
      default: return;
    }
  });
  // Placed after the guarded body, so it also runs after early returns and failures. Clearing
  // earlier would take the hits away while a menu command is still running.
  ClearPick();
  // A failed step ends the click: nothing further acts on it.
  return completed ? handled : true;
}
