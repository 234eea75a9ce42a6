// The chart context menus: what a resolved click does per kind, button and
// mouse mode; the run-time captions, enabling and visibility of each menu;
// the chosen command reaching the owner while its object is selected.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include <map>

#include "chart_mouse_env.h"
#include "platform/errors.h"
#include "velkar/foundation/ui/frm_list.h"

#include <QPushButton>

namespace {

using namespace Selection;
using ChartMouse::GetMouseMode;

// Menu texts keep their "&" mnemonic marks, so the captions compared and chosen below must contain
// them too.
std::string Text(const QAction* a) { return a->text().toStdString(); }

// Fixture that turns the owner hooks into a log in call order and stands in for the opening of a
// menu. A test sets `choose`, resolves one pick with Act, then compares the log, the opened menus
// and the recorded item states.
class FrmPopupsTest : public ChartMouseEnv {
 protected:
  void SetUp() override {
    ChartMouseEnv::SetUp();
    auto& h = ChartObjects::H();
    // Builds a hook that logs its name and one index, such as "SelectVector 1". The name is
    // captured by value because the returned function outlives this call.
    auto rec1 = [this](const std::string& name) {
      return [this, name](int16_t a) { log.push_back(name + " " + std::to_string(a)); };
    };
    auto rec2 = [this](const std::string& name) {
      return [this, name](int16_t a, int16_t b) {
        log.push_back(name + " " + std::to_string(a) + "," + std::to_string(b));
      };
    };
    h.StartPlaceVessel = Rec("StartPlaceVessel");
    h.SetSelectedWaypoint = rec1("SetSelectedWaypoint");
    h.StartMoveWaypoint = Rec("StartMoveWaypoint");
    h.ActivateWaypoint = Rec("ActivateWaypoint");
    h.DeactivateWaypoint = rec1("DeactivateWaypoint");
    h.DeleteWaypoint = rec1("DeleteWaypoint");
    h.SetSelectedRoute = [this](int16_t r, int16_t p, int16_t l) {
      log.push_back("SetSelectedRoute " + std::to_string(r) + "," + std::to_string(p) + "," + std::to_string(l));
    };
    h.StartMoveRoutePoint = Rec("StartMoveRoutePoint");
    h.ActivateRoute = Rec("ActivateRoute");
    // Unlike the plain recorders, this one also sets a mouse mode, as a command does that waits
    // for further clicks. RoutePointCaptionsAndAddToRoute uses it to check that mode 18 is still
    // set when the click is done.
    h.StartAppendToRoute = [this] {
      log.push_back("StartAppendToRoute");
      ChartMouse::SetMouseMode(18);
    };
    h.SetRoutePopupPosition = [this](const GeoPosition&) { log.push_back("SetRoutePopupPosition"); };
    h.ToggleLegType = Rec("ToggleLegType");
    h.SetSelectedBoundaryMark = rec2("SetSelectedBoundaryMark");
    h.StartMoveBoundaryMark = Rec("StartMoveBoundaryMark");
    h.SetBoundaryPopupPosition = [this](const GeoPosition&) { log.push_back("SetBoundaryPopupPosition"); };
    h.InsertBoundaryMark = Rec("InsertBoundaryMark");
    h.SelectDivider = rec2("SelectDivider");
    h.ToggleDividerLabel = Rec("ToggleDividerLabel");
    h.SelectVector = rec1("SelectVector");
    h.SetActiveAisTarget = rec1("SetActiveAisTarget");
    h.SetChartPopupPoint = [this](const CursorRecord&) { log.push_back("SetChartPopupPoint"); };
    h.ShowMessage = [this](const std::string& text, const std::string& title) {
      log.push_back("Message " + text + " / " + title);
    };
    h.SetActiveARPATarget = rec1("SetActiveARPATarget");
    h.ShowARPAConsole = Rec("ShowARPAConsole");
    h.GetActiveARPATarget = [this] { return activeArpa; };
    h.GetActiveTrackedVessel = [this] { return activeTracked; };
    h.TrackedVesselDRFlag = [this](int16_t) { return drFlag; };
    h.TrackedVesselReports = [this](int16_t) { return reports; };
    // Replaces the interactive opening of a menu: it notes the menu, records its items and answers
    // with the action whose text equals `choose`. A null answer means that the menu was closed
    // without a choice.
    FrmPopups::SetMenuRunner([this](QMenu* menu) -> QAction* {
      opened.push_back(menu->objectName().toStdString());
      log.push_back("open " + opened.back());
      for (QAction* a : menu->actions()) {
        // States are taken while the menu is open, after its run-time adjustments. An action is
        // recorded before it is compared, but the search returns at the match, so items after the
        // chosen one keep what an earlier opening left or have no entry.
        states[Text(a)] = {a->isEnabled(), a->isVisible()};
        if (a->menu())
          for (QAction* s : a->menu()->actions()) states[Text(s)] = {s->isEnabled(), s->isVisible()};
        if (!choose.empty() && Text(a) == choose) return a;
        if (a->menu())
          for (QAction* s : a->menu()->actions())
            if (!choose.empty() && Text(s) == choose) return s;
      }
      return nullptr;
    });
  }

  // A pick of one object of a kind with a button.
  void PickOne(int16_t kind, int16_t button) {
    // Pick() is the shared record that SelectedItemAction reads. It is reset as a whole so that
    // hits of an earlier pick cannot join this one.
    PickRecord& p = Pick();
    p = PickRecord{};
    p.Kinds = kind;
    p.Button = button;
    p.Cursor.plan = 2;
    switch (kind) {
      case kPickWaypoint: p.WaypointHits = {3}; break;
      // The three numbers are route, point and leg. A point pick leaves the leg 0 and a leg pick
      // leaves the point 0; for the leg pick {2, 0, 4} the owner is then called with 2,4,4.
      case kPickRoutePoint: p.RouteHits = {{2, 5, 0}}; break;
      case kPickRouteLeg: p.RouteHits = {{2, 0, 4}}; break;
      // Marks and lines share the same hit, so only Kinds tells them apart.
      case kPickBoundaryMark:
      case kPickBoundaryLine: p.BoundaryHits = {{1, 6}}; break;
      // The second number differs by button: the left click yields "SelectDivider 2,1", the right
      // click "SelectDivider 2,0". The int16_t braces are needed because a conditional int would
      // be a narrowing conversion inside this initializer.
      case kPickDivider: p.DividerHits = {{2, button == 1 ? int16_t{1} : int16_t{0}}}; break;
      case kPickVector: p.VectorHits = {{1, button == 1 ? int16_t{-1} : int16_t{0}}}; break;
      case kPickAis: p.AisHits = {9}; break;
      case kPickArpa: p.ArpaHits = {4}; break;
      case kPickTracked: p.TrackedHits = {6}; break;
      case kPickCoast: p.CoastHits = {{1, "Wreck 1890"}}; break;
      // The vessel, the chart and kind 0 have no hit list; Kinds alone describes them.
      default: break;
    }
  }
  // Resolves one click from a known mouse mode and returns whether it was handled. The log and the
  // opened menus are cleared just before the action, so they hold this click only; `states` is not
  // cleared and gathers entries over several calls.
  bool Act(int16_t kind, int16_t button, int16_t mode = 0) {
    ChartMouse::SetMouseMode(mode);
    PickOne(kind, button);
    log.clear();
    opened.clear();
    const bool handled = FrmPopups::SelectedItemAction(mode);
    // Each call also checks that the pick is used up, whether the click was handled, refused by
    // the mode or stopped by an error.
    EXPECT_EQ(GetPickKinds(), 0);
    EXPECT_TRUE(Pick().RouteHits.empty());
    return handled;
  }
  FrmPopups& F() { return FrmPopups::Get(); }

  std::vector<std::string> opened;
  // Keyed by item text, so a caption that has since changed keeps its old entry. Looking up a text
  // that was never recorded gives false for both values.
  std::map<std::string, std::pair<bool, bool>> states;  // enabled, visible
  // Must equal the item's full text at the time of opening; empty closes the menu without a
  // choice.
  std::string choose;
  // The value -1 stands for no active target in the first two, but for a set flag in drFlag.
  int16_t activeArpa = -1, activeTracked = -1, drFlag = 0;
  int32_t reports = 0;
};

TEST_F(FrmPopupsTest, SeparatorsCarryNoText) {
  // The style draws a separator's text as a label: a stray "-" in the menu.
  int separators = 0;
  // The cast relies on the menu values running from 0 up to kMenuCount without gaps.
  for (int m = 0; m < FrmPopups::kMenuCount; ++m)
    for (QAction* action : FrmPopups::Get().TopMenu(static_cast<FrmPopups::Menu>(m))->actions())
      if (action->isSeparator()) {
        ++separators;
        EXPECT_TRUE(action->text().isEmpty()) << m;
      }
  // Without this the test would also pass if no menu had a separator and nothing had been
  // compared.
  EXPECT_GT(separators, 0);
}

// Runs each row in mode 0 and in three other modes. In mode 0 the row's own results must appear;
// in the others the click must be left alone, apart from the kinds named in the loop.
TEST_F(FrmPopupsTest, EachKindButtonAndMode) {
  struct Case {
    int16_t kind, button;
    bool handled;
    const char* menu;   // in mode 0
    const char* first;  // first owner call in mode 0
  };
  const Case cases[] = {
      {kPickVessel, 1, true, "", "StartPlaceVessel"},
      {kPickVessel, 2, true, "MVesselMain", "open MVesselMain"},
      {kPickWaypoint, 1, true, "", "SetSelectedWaypoint 3"},
      {kPickWaypoint, 2, true, "MWayPointsMain", "SetSelectedWaypoint 3"},
      {kPickRoutePoint, 1, true, "", "SetSelectedRoute 2,5,0"},
      {kPickRoutePoint, 2, true, "MRoutePointsMain", "SetSelectedRoute 2,5,0"},
      {kPickRouteLeg, 2, true, "MRoutesMain", "SetSelectedRoute 2,4,4"},
      {kPickBoundaryMark, 1, true, "", "SetSelectedBoundaryMark 1,6"},
      {kPickBoundaryMark, 2, true, "MBoundaryMarkMain", "SetSelectedBoundaryMark 1,6"},
      {kPickBoundaryLine, 2, true, "MBoundariesMain", "SetBoundaryPopupPosition"},
      {kPickDivider, 1, true, "", "SelectDivider 2,1"},
      {kPickDivider, 2, true, "MDividersMain", "SelectDivider 2,0"},
      {kPickVector, 1, true, "", "SelectVector 1"},
      {kPickVector, 2, true, "MVectorsMain", "SelectVector 1"},
      {kPickAis, 1, true, "", "SetActiveAisTarget 9"},
      {kPickAis, 2, true, "", "SetActiveAisTarget 9"},
      {kPickArpa, 2, true, "MARPAMain", "open MARPAMain"},
      {kPickTracked, 2, true, "MTargetsMain", "open MTargetsMain"},
      {kPickCoast, 1, true, "", "Message Wreck 1890 / Coast Data Object"},
      {kPickChart, 2, true, "MChartMain", "SetChartPopupPoint"},
  };
  for (const Case& c : cases) {
    for (const int16_t mode : {0, 3, 11, 18}) {
      SCOPED_TRACE("kind " + std::to_string(c.kind) + " button " + std::to_string(c.button) + " mode " +
                   std::to_string(mode));
      const bool handled = Act(c.kind, c.button, mode);
      // Boundary lines and the chart act in every mode; an AIS target is
      // taken in every mode but handles the click only in mode 0.
      const bool everyMode = c.kind == kPickBoundaryLine || c.kind == kPickChart;
      if (mode == 0 || everyMode) {
        EXPECT_EQ(handled, c.handled);
        EXPECT_EQ(opened.empty() ? "" : opened.front(), c.menu);
        // An assertion that ends the test, since front() on an empty log would be undefined.
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), c.first);
      } else {
        EXPECT_FALSE(handled);
        EXPECT_TRUE(opened.empty());
        // The AIS target becomes active although the click is reported as unhandled, so the
        // current mode can still use the same click.
        EXPECT_EQ(log, c.kind == kPickAis ? std::vector<std::string>{"SetActiveAisTarget 9"}
                                          : std::vector<std::string>{});
      }
    }
  }
  // The left-button moves start their drop modes at once.
  Act(kPickDivider, 1);
  // Act set mode 0 before the click, so 17 here and 16 below come from the click itself.
  EXPECT_EQ(GetMouseMode(), 17);
  Act(kPickVector, 1);
  EXPECT_EQ(GetMouseMode(), 16);
  // A left click on empty chart is left to the mode.
  EXPECT_FALSE(Act(0, 1));
}

TEST_F(FrmPopupsTest, WaypointActivateCaptionAndCommandWhileSelected) {
  bool active = true;
  ChartObjects::H().IsSelectedWaypointActive = [&] { return active; };
  choose = "DeA&ctivate";
  EXPECT_TRUE(Act(kPickWaypoint, 2));
  EXPECT_EQ(Text(F().Item(FrmPopups::kWaypoints, 2)), "DeA&ctivate");
  // The order is the point: the waypoint is selected before the menu opens and released with index
  // 0 only after the command, which therefore acts on waypoint 3.
  EXPECT_EQ(log, (std::vector<std::string>{"SetSelectedWaypoint 3", "open MWayPointsMain", "DeactivateWaypoint 0",
                                           "SetSelectedWaypoint 0"}));
  EXPECT_EQ(GetMouseMode(), 1);
  active = false;
  // The runner finds this text only if the caption was changed back before opening; otherwise
  // ActivateWaypoint would be missing from the log.
  choose = "A&ctivate";
  Act(kPickWaypoint, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"SetSelectedWaypoint 3", "open MWayPointsMain", "ActivateWaypoint",
                                           "SetSelectedWaypoint 0"}));
}

TEST_F(FrmPopupsTest, RoutePointCaptionsAndAddToRoute) {
  bool routeActive = true, pointActive = false, last = false;
  auto& h = ChartObjects::H();
  h.IsSelectedRouteActive = [&] { return routeActive; };
  h.IsSelectedRoutePointActive = [&] { return pointActive; };
  h.IsLastRoutePointSelected = [&] { return last; };
  // `choose` is still empty, so this opening only sets the caption and records the states. The
  // route is active but the picked point is not, and the point is not the route's last.
  Act(kPickRoutePoint, 2);
  EXPECT_EQ(Text(F().Item(FrmPopups::kRoutePoints, 2)), "A&ctivate");  // another point of the active route
  EXPECT_FALSE(states["Add to &Route"].first);
  pointActive = true;
  last = true;
  choose = "By &Mouse";
  Act(kPickRoutePoint, 2);
  EXPECT_EQ(Text(F().Item(FrmPopups::kRoutePoints, 2)), "DeA&ctivate");
  EXPECT_TRUE(states["Add to &Route"].first);
  EXPECT_EQ(log, (std::vector<std::string>{"SetSelectedRoute 2,5,0", "open MRoutePointsMain", "StartAppendToRoute",
                                           "SetSelectedRoute 0,0,0"}));
  EXPECT_EQ(GetMouseMode(), 18);  // the command's own mode stays
}

TEST_F(FrmPopupsTest, RouteLegCaptions) {
  bool gc = true;
  ChartObjects::H().IsSelectedLegGreatCircle = [&] { return gc; };
  // The caption names the type the leg would change to, so a great circle leg offers the rhumb
  // line.
  choose = "&Change leg to Rhumb Line";
  Act(kPickRouteLeg, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"SetSelectedRoute 2,4,4", "SetRoutePopupPosition", "open MRoutesMain",
                                           "ToggleLegType", "SetSelectedRoute 0,0,0"}));
  EXPECT_EQ(Text(F().Item(FrmPopups::kRoutes, 2)), "A&ctivate");
  gc = false;
  // `choose` still holds the rhumb line text, which no item has now, so the menu closes without a
  // command and only the caption is checked.
  Act(kPickRouteLeg, 2);
  EXPECT_EQ(Text(F().Item(FrmPopups::kRoutes, 7)), "&Change leg to Great Circle");
}

TEST_F(FrmPopupsTest, DividerAndVectorCaptions) {
  // Flags are int16_t with -1 for on and 0 for off. One label flag serves both the divider and the
  // vector hook.
  int16_t gc = -1, label = -1;
  auto& h = ChartObjects::H();
  h.IsDividerGC = [&] { return gc; };
  h.IsDividerLabelOn = [&] { return label; };
  h.IsVectorLabelOn = [&] { return label; };
  Act(kPickDivider, 2);
  EXPECT_EQ(Text(F().Item(FrmPopups::kDividers, 3)), "&Change to Rhumb Line");
  EXPECT_EQ(Text(F().Item(FrmPopups::kDividers, 4)), "&Position Label Off");
  Act(kPickVector, 2);
  EXPECT_EQ(Text(F().Item(FrmPopups::kVectors, 2)), "&Position Label Off");
  gc = 0;
  label = 0;
  choose = "&Position Label On";
  Act(kPickDivider, 2);
  EXPECT_EQ(Text(F().Item(FrmPopups::kDividers, 3)), "&Change to Great Circle");
  EXPECT_EQ(log, (std::vector<std::string>{"SelectDivider 2,0", "open MDividersMain", "ToggleDividerLabel",
                                           "SelectDivider 0,0"}));
  Act(kPickVector, 2);
  EXPECT_EQ(Text(F().Item(FrmPopups::kVectors, 2)), "&Position Label On");
}

TEST_F(FrmPopupsTest, ChartMenuTidalStreamFollowsTheRegions) {
  int16_t regions = 0;
  ChartObjects::H().GetTideStreamRegionCount = [&] { return regions; };
  Act(kPickChart, 2);
  // The item is disabled when there are no regions, so the enabled half of the state is checked,
  // not the visible one.
  EXPECT_FALSE(states["&Tidal Stream"].first);
  regions = 2;
  Act(kPickChart, 2);
  EXPECT_TRUE(states["&Tidal Stream"].first);
}

TEST_F(FrmPopupsTest, ArpaAndTrackedVesselMenus) {
  PickRecord& p = Pick();
  // The pick goes through PickObjects here, not PickOne, because the menu compares the active
  // target with the one remembered while picking. The hook adds its kind as a bit, as Kinds can
  // hold several.
  ChartObjects::H().HitTestARPATargets = [](PickRecord& r) {
    r.ArpaHits.push_back(4);
    r.Kinds |= kPickArpa;
  };
  VesselServices::H().IsVesselActive = [] { return true; };
  CursorRecord cursor;
  cursor.plan = 0;
  PickObjects(2, cursor);  // SelectedARPATarget becomes 4
  // A second kind in the record would lead to the selection list instead of straight to the ARPA
  // menu.
  ASSERT_EQ(p.Kinds, kPickArpa);
  activeArpa = 4;
  choose = "&Deactivate";
  log.clear();
  EXPECT_TRUE(FrmPopups::SelectedItemAction(0));
  // Activate and Deactivate take turns by being hidden, not disabled, hence the visible half of
  // the state.
  EXPECT_FALSE(states["&Activate"].second);
  EXPECT_TRUE(states["&Deactivate"].second);
  EXPECT_EQ(log, (std::vector<std::string>{"open MARPAMain", "SetActiveARPATarget -1", "ShowARPAConsole"}));

  struct Case {
    int16_t active, dr;
    int32_t reports;
    bool activate, deactivate, drMode, lastUpdate;
  };
  // Otherwise "&Deactivate" would match in the tracked vessel menu too, run its command and end
  // the recording early.
  choose.clear();
  // The picked vessel is 6. With none active, Activate is offered; with 6 active, Deactivate. One
  // report shows no DR Mode, two reports with the flag off do, and with the flag set Last Update
  // appears in its place.
  const Case cases[] = {
      {-1, 0, 1, true, false, false, false},
      {6, 0, 2, false, true, true, false},
      {-1, -1, 5, true, false, false, true},
  };
  for (const Case& c : cases) {
    activeTracked = c.active;
    drFlag = c.dr;
    reports = c.reports;
    Act(kPickTracked, 2);
    EXPECT_EQ(states["&Activate"].second, c.activate);
    EXPECT_EQ(states["&Deactivate"].second, c.deactivate);
    EXPECT_EQ(states["DR &Mode"].second, c.drMode);
    EXPECT_EQ(states["&Last Update"].second, c.lastUpdate);
  }
}

TEST_F(FrmPopupsTest, AFailingStepStopsTheCommandAndIsReported) {
  ChartObjects::H().SetSelectedWaypoint = [this](int16_t index) {
    log.push_back("SetSelectedWaypoint " + std::to_string(index));
    // Only a real selection fails; index 0, the release, would succeed and show up in the log if
    // it were called.
    if (index != 0) throw Platform::VbError(9, "Subscript out of range");
  };
  choose = "&Delete";
  // A failed click still counts as handled. The menu never opens, so the chosen Delete cannot
  // reach whichever waypoint was selected before.
  EXPECT_TRUE(Act(kPickWaypoint, 2));
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(log, std::vector<std::string>{"SetSelectedWaypoint 3"});
  ASSERT_FALSE(Prompter().Records().empty());
  EXPECT_NE(Prompter().Last().text.find("SelectedItemAction"), std::string::npos);
  // The left click must stop at the same step: StartMoveWaypoint in the log would mean a move
  // begun without a selection.
  EXPECT_TRUE(Act(kPickWaypoint, 1));
  EXPECT_EQ(log, std::vector<std::string>{"SetSelectedWaypoint 3"});  // no move of another waypoint
}

TEST_F(FrmPopupsTest, SeveralObjectsGoThroughTheSelectionList) {
  PickOne(kPickWaypoint, 2);
  // Adding the second kind with "|=" keeps the waypoint, so the click is ambiguous and a choice
  // has to be asked for.
  Pick().Kinds |= kPickRoutePoint;
  Pick().RouteHits = {{2, 5, 0}};
  // The answer has to be queued before the action runs, because the list is shown and closed
  // inside that call.
  Prompter().QueueForm([](QDialog* d) {  // closed without a choice
    static_cast<Common::FrmList*>(d)->ComCancel()->click();
    return 0;
  });
  log.clear();
  EXPECT_FALSE(FrmPopups::SelectedItemAction(0));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(GetPickKinds(), 0);
}

TEST_F(FrmPopupsTest, MenuTreesAndDesignCaptions) {
  FrmPopups& f = F();
  EXPECT_EQ(f.windowTitle(), "Popup menus");
  EXPECT_EQ(f.TopMenu(FrmPopups::kRoutes)->title(), "Routes");
  // The trailing space belongs to the design caption. Opening the leg menu replaces it with
  // "A&ctivate", so this is read before a menu has been opened in the test.
  EXPECT_EQ(Text(f.Item(FrmPopups::kRoutes, 2)), "&Activate ");
  EXPECT_EQ(Text(f.Item(FrmPopups::kChart, 5)), "C&entre On ....");
  EXPECT_EQ(Text(f.SubItem("MChartCentre", 2)), "Arpa &Target");
  EXPECT_TRUE(f.Item(FrmPopups::kVessel, 2)->isSeparator());
  EXPECT_EQ(f.TopMenu(FrmPopups::kTargets)->actions().size(), 4);
  // The form serves as the holder of the menus; fetching it must not put a window on the screen.
  EXPECT_FALSE(f.isVisible());
}

}  // namespace
