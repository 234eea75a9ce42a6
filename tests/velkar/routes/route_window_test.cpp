// The route list window and the route window, through their forms on the
// offscreen platform with the prompter acting inside the modal windows, and
// a fake passage planner recording what the window asks of it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLocale>
#include <QTextCursor>
#include <QMouseEvent>

#include <functional>
#include <string>
#include <vector>

#include "platform/text.h"
#include "routes_env.h"
#include "velkar/foundation/units.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/navcalc/deviation.h"
#include "velkar/routes/route_operations.h"
#include "velkar/routes/route_window.h"
#include "velkar/routes/ui/route_forms.h"
#include "velkar/vessel/vessel.h"

namespace RouteTest {
namespace {

namespace Mb = Platform::Mb;

// Delivers the press straight to the target through sendEvent, so it is handled before Key returns
// and no window focus is needed. Text fields insert the text argument, not the key code, so it
// must be given when typing; navigation keys leave it empty. No release is sent.
void Key(QWidget* target, Qt::Key key, const QString& text = QString()) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(target, &press);
}

// A click on a list's row (rows are 20 pixels high below a 21-pixel header).
void ClickRow(QWidget* canvas, int row) {
  // Rows count from 1 and the click lands mid-row: row 1 gives y = 21 + 0 + 10 = 31, row 2 gives
  // 51.
  const QPointF at(30, 21 + 20 * (row - 1) + 10);
  QMouseEvent down(QEvent::MouseButtonPress, at, canvas->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(canvas, &down);
  // The release names the left button as the cause but reports no button still held, as Qt does
  // for a real click.
  QMouseEvent up(QEvent::MouseButtonRelease, at, canvas->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(canvas, &up);
}

// Keeps a picture beside the test binary for looking at by eye. The result of save is not checked,
// so a failed write does not fail a test.
void SavePicture(QWidget* widget, const std::string& name) {
  const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/route_window_pictures");
  QDir().mkpath(folder);
  widget->grab().save(folder + "/" + QString::fromStdString(name) + ".png");
}

// The fixture's hooks read and write its own members, so a test steers the window by setting
// planState or regions before opening it, and reads what the window did from calls.
class RouteWindowTest : public RouteEnv {
 protected:
  void SetUp() override {
    RouteEnv::SetUp();
    Vessel::Reset();
    Units::Reset();
    Routes::InstallRouteForms();
    auto& h = Routes::H();
    h.GetPassagePlanState = [this] { return planState; };
    // Stores the state as well as recording it, so a later GetPassagePlanState answers with what
    // the window last wrote.
    h.SetPassagePlanState = [this](int16_t state) {
      planState = state;
      calls.push_back("PlanState(" + std::to_string(state) + ")");
    };
    h.CalcRoute = [this] { calls.push_back("CalcRoute"); };
    h.PrintSelectedRouteListing = [this] { calls.push_back("PrintListing"); };
    ChartObjects::H().GetTideStreamRegionCount = [this] { return regions; };
    // The chart hook is wired to the real deletion, so a delete confirmed in a test changes the
    // route table itself.
    ChartObjects::H().DeleteRoute = Routes::DeleteRoute;
    Routes::S().RouteDBName = "Trips";
  }
  void TearDown() override {
    ChartObjects::Reset();
    Vessel::Reset();
    Units::Reset();
    Deviation::Reset();
    RouteEnv::TearDown();
  }
  // Slots 1 and 3 in use, slot 2 free; route 3 has three points.
  static void SlotsOneAndThree() {
    // A default-constructed record stands for a free slot. The records are given in slot order
    // from 1, which puts Gamma at RouteTable[3]. Of its leg flags, 0 shows as RL and -1 as GC;
    // three points make two legs, so the third flag has no row in the leg list.
    RouteRecord free;
    SetTable({Route("Alpha", 1, {Point("R1.WP1", 1, 3000, 600)}, {}), free,
              Route("Gamma", 3, {Point("R3.WP1", 1, 3600, 600), Point("R3.WP2", 2, 4200, 900), Point("R3.WP3", 3, 4800, 1200)},
                    {0, -1, 0})});
  }
  // Runs `inside` while the route window is up, then closes it.
  void WithRouteWindow(const std::function<void(Routes::FrmRoute&)>& inside) {
    // The callback must be queued before EditRouteProperties, because that call is modal and
    // returns only once the window has gone. Closing the form is what stores its properties, so
    // checks on stored values belong after WithRouteWindow returns. A dialog of another type is
    // reported as a failure and not touched.
    Prompter().QueueForm([inside](QDialog* dialog) {
      auto* form = qobject_cast<Routes::FrmRoute*>(dialog);
      EXPECT_NE(form, nullptr);
      if (form) {
        inside(*form);
        form->close();
      }
      return 0;
    });
    Routes::EditRouteProperties();
  }
  // Works like WithRouteWindow, but does not call close on the form itself; the callback ends by
  // returning 0 to the prompter.
  void WithRouteList(const std::function<void(Routes::FrmRoutesDB&)>& inside) {
    Prompter().QueueForm([inside](QDialog* dialog) {
      auto* form = qobject_cast<Routes::FrmRoutesDB*>(dialog);
      EXPECT_NE(form, nullptr);
      if (form) inside(*form);
      return 0;
    });
    Routes::ViewRouteDB();
  }
  // Reads one column from top to bottom. Rows and columns both count from 1, and Item takes the
  // column before the row.
  static std::vector<std::string> Column(const Common::cListBox& list, int column) {
    std::vector<std::string> out;
    for (int row = 1; row <= list.Rows(); ++row) out.push_back(list.Item(column, row));
    return out;
  }

  // Backs the two plan state hooks. GoogleTest builds a new fixture for each test, so a state set
  // in one test does not reach the next.
  int16_t planState = 0;
  // Not zero by default, so the tide boxes are off only in the test that sets it to 0.
  int16_t regions = 3;
};

TEST_F(RouteWindowTest, RouteListListsUsedSlotsAndTheSelectionFollowsTheHighlight) {
  SlotsOneAndThree();
  // Gives the two routes different display states, so the third column reads Yes and No and the
  // button must change from Hide to Display as the highlight moves.
  Routes::S().RouteTable[3].Displayed = 0;
  // The export button checked below is enabled by vessel mode, so the mode is fixed before the
  // list opens.
  Vessel::S().vessel.Mode = Vessel::kDeadReckoning;
  WithRouteList([this](Routes::FrmRoutesDB& form) {
    const Common::cListBox& list = Routes::W().routeList;
    EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"001", "003"}));
    EXPECT_EQ(Column(list, 3), (std::vector<std::string>{"Yes", "No"}));
    // No route was selected: the first listed one is.
    EXPECT_EQ(Routes::S().SelectedRoute, 1);
    EXPECT_EQ(form.ComDisplay()->text().toStdString(), "&Hide");
    EXPECT_TRUE(form.ComExport()->isEnabled());
    SavePicture(&form, "route_list");
    // Other keys do nothing; the arrow moves the highlight and the selection.
    Key(form.PicRoutes(), Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(Routes::S().SelectedRoute, 1);
    Key(form.PicRoutes(), Qt::Key_Down);
    EXPECT_EQ(Routes::S().SelectedRoute, 3);
    EXPECT_EQ(form.ComDisplay()->text().toStdString(), "&Display");
    ClickRow(form.PicRoutes(), 1);
    EXPECT_EQ(Routes::S().SelectedRoute, 1);
    ClickRow(form.PicRoutes(), 2);
    EXPECT_EQ(Routes::S().SelectedRoute, 3);
    // Delete acts on the highlighted route.
    Prompter().QueueMsgBox(Mb::OK);
    // The OK queued just before answers the confirmation that the click raises; queued later it
    // would come too late. The highlight is on route 3 here, and after the deletion the selection
    // falls back to route 1.
    form.ComDelete()->click();
    EXPECT_EQ(Column(list, 2), (std::vector<std::string>{"Alpha"}));
    EXPECT_EQ(Routes::S().SelectedRoute, 1);
  });
  // The slot is given up, not just hidden from the list: looking the route up by number now finds
  // nothing.
  EXPECT_EQ(Routes::Route(3), nullptr);
}

TEST_F(RouteWindowTest, ExportToGpsFollowsTheVesselMode) {
  SlotsOneAndThree();
  const struct {
    int16_t mode;
    bool enabled;
  } cases[] = {{1, true}, {2, false}, {3, false}};
  for (const auto& c : cases) {
    Vessel::S().vessel.Mode = c.mode;
    // Called without opening a window: filling the list also works out whether export is allowed,
    // and leaves the answer in the window state.
    Routes::FillRouteList();
    EXPECT_EQ(Routes::W().list.exportEnabled, c.enabled) << c.mode;
  }
}

TEST_F(RouteWindowTest, ActivateWithoutVesselKeepsActivateAndARouteWithoutPointsStaysSelected) {
  // Named and numbered but without points, so it is still listed as a used slot and can be
  // highlighted and deleted.
  RouteRecord empty;
  empty.Name = "Empty";
  empty.Number = 2;
  SetTable({Route("Alpha", 1, {Point("R1.WP1", 1, 3000, 600)}, {}), empty});
  WithRouteList([this](Routes::FrmRoutesDB& form) {
    // With a raster path set, activation gets past the chart question, and the single message
    // counted below comes from the missing vessel.
    Chart::S().rasterPath = "open";  // activation asks for a chart first
    form.ComActivate()->click();
    // Cleared at once so that the selection and deletion steps run without an open chart.
    Chart::S().rasterPath.clear();
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(form.ComActivate()->text().toStdString(), "&Activate");
    EXPECT_EQ(Routes::S().ActiveRoute, 0);
    ClickRow(form.PicRoutes(), 2);
    EXPECT_EQ(Routes::S().SelectedRoute, 2);
    Prompter().QueueMsgBox(Mb::OK);
    form.ComDelete()->click();
  });
  EXPECT_EQ(Routes::S().RouteCount, 1);
  EXPECT_EQ(Routes::S().RouteTable[1].Name, "Alpha");
}

TEST_F(RouteWindowTest, OpeningRecomputesTheLegsAndFillsTheTabs) {
  SlotsOneAndThree();
  Routes::S().SelectedRoute = 3;
  // A value the recalculation cannot give, so finding 90.0 after the window closes proves that the
  // leg was worked out again and written to the table.
  Routes::S().RouteTable[3].Legs[1].Course = 123.0;  // stale
  Routes::S().RouteTable[3].Description = "Round the buoy";
  Routes::S().RouteTable[3].Colour = 4;
  WithRouteWindow([this](Routes::FrmRoute& form) {
    EXPECT_EQ(form.windowTitle().toStdString(), "Route 003");
    EXPECT_EQ(form.TxtName()->text().toStdString(), "Gamma");
    EXPECT_EQ(form.ColourCombo()->currentText().toStdString(), "Red");
    EXPECT_EQ(Column(Routes::W().pointList, 2), (std::vector<std::string>{"R3.WP1", "R3.WP2", "R3.WP3"}));
    EXPECT_EQ(Column(Routes::W().legList, 2), (std::vector<std::string>{"RL", "GC"}));
    // The fake gives 90 by rhumb line and 45 by great circle, 10 NM a leg.
    EXPECT_EQ(Column(Routes::W().legList, 3), (std::vector<std::string>{"090", "045"}));
    // Two legs of 10 NM each, shown with three decimals.
    EXPECT_EQ(form.TxtTotalDistance()->text().toStdString(), "20.000");
    for (int tab = 0; tab < 5; ++tab) {
      form.SSTab1()->setCurrentIndex(tab);
      SavePicture(&form, "route_tab" + std::to_string(tab));
    }
  });
  EXPECT_EQ(Routes::S().RouteTable[3].Legs[1].Course, 90.0);
}

TEST_F(RouteWindowTest, RoutesWithoutPointsAndWithOnePoint) {
  RouteRecord empty;
  empty.Name = "Empty";
  empty.Number = 1;
  // Points are used from index 1, so a vector of one element holds only the unused element 0 and
  // the route has no points.
  empty.Points.resize(1);
  SetTable({empty, Route("Single", 2, {Point("R2.WP1", 1, 3000, 600)}, {})});
  Routes::S().SelectedRoute = 1;
  WithRouteWindow([](Routes::FrmRoute& form) {
    EXPECT_EQ(Routes::W().pointList.Rows(), 0);
    EXPECT_EQ(Routes::W().legList.Rows(), 0);
    for (QPushButton* b : {form.ComProperties(), form.ComActivate(), form.ComZoom(), form.ComDelete()})
      EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(form.TxtTotalDistance()->text().toStdString(), "0.000");
    // The two scroll limits differ for an empty route: 0 for points, but -1 for legs.
    EXPECT_EQ(Routes::Panel().pointScrollMax, 0);
    EXPECT_EQ(Routes::Panel().legScrollMax, -1);
  });
  Routes::S().SelectedRoute = 2;
  Routes::S().SelectedLeg = 0;
  WithRouteWindow([](Routes::FrmRoute& form) {
    EXPECT_EQ(Routes::W().pointList.Rows(), 1);
    EXPECT_EQ(Routes::W().legList.Rows(), 0);
    EXPECT_TRUE(form.ComDelete()->isEnabled());
  });
  // One point makes no leg, so opening the window must leave the leg selection at 0 and not move
  // it to a first row that does not exist.
  EXPECT_EQ(Routes::S().SelectedLeg, 0);
}

TEST_F(RouteWindowTest, PointAndLegListsSelectTheHighlightedRow) {
  SlotsOneAndThree();
  Routes::S().SelectedRoute = 3;
  WithRouteWindow([this](Routes::FrmRoute& form) {
    // Tab index 2 carries the point list and index 1 the leg list.
    form.SSTab1()->setCurrentIndex(2);
    EXPECT_EQ(Routes::S().SelectedRoutePoint, 1);
    Key(form.PicRoutePts(), Qt::Key_Down);
    EXPECT_EQ(Routes::S().SelectedRoutePoint, 2);
    Key(form.PicRoutePts(), Qt::Key_End);
    EXPECT_EQ(Routes::S().SelectedRoutePoint, 3);
    ClickRow(form.PicRoutePts(), 2);
    EXPECT_EQ(Routes::S().SelectedRoutePoint, 2);
    form.SSTab1()->setCurrentIndex(1);
    Key(form.PicLegs(), Qt::Key_Down);
    EXPECT_EQ(Routes::S().SelectedLeg, 2);
    // A refused activation (no vessel) leaves the button reading "&Activate".
    Chart::S().rasterPath = "open";
    form.ComActivate()->click();
    Chart::S().rasterPath.clear();
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(form.ComActivate()->text().toStdString(), "&Activate");
    // Delete removes the point shown highlighted.
    Prompter().QueueMsgBox(Mb::OK);
    // The highlight was left on row 2 by the click above, and the moves in the leg list do not
    // change it, so R3.WP2 is the point that goes.
    form.ComDelete()->click();
  });
  std::vector<std::string> names;
  for (int i = 1; i <= Routes::S().RouteTable[3].PointCount; ++i)
    names.push_back(Routes::S().RouteTable[3].Points[static_cast<size_t>(i)].Name);
  EXPECT_EQ(names, (std::vector<std::string>{"R3.WP1", "R3.WP3"}));
}

TEST_F(RouteWindowTest, LegBearingsInTrueMagneticAndCompassUnits) {
  // All 36 entries get the same deviation, so the compass case does not depend on which entry a
  // heading picks.
  for (int i = 0; i <= 35; ++i) Deviation::SetDeviationEntry(i, 2.0F);
  // Entries are set in a work copy; they count in the bearings only after this copy.
  Deviation::CopyWorkCopyToDeviation();
  // Variation is subtracted from the true course and the result is brought into 0 to 360: 2.5 - 10
  // = -7.5 becomes 352.5, and 5 - (-3) = 8. For compass, deviation is then added: 359 - 0 + 2 =
  // 361 becomes 1.
  const struct {
    int16_t unit;
    double course;
    float variation;
    const char* shown;
  } cases[] = {
      {0, 47.0, 10.0F, "047"},   // true: the course as it is
      {1, 2.5, 10.0F, "352"},    // magnetic: 352.5 halves to even
      {1, 5.0, -3.0F, "008"},
      {2, 359.0, 0.0F, "001"},   // compass 359 + 2 comes back to 1
  };
  for (const auto& c : cases) {
    SetTable({Route("Legs", 1, {Point("A", 1, 3000, 600), Point("B", 2, 3600, 600)}, {0})});
    Routes::S().RouteTable[1].Legs[1].Course = c.course;
    // The leg takes its variation from the point it starts at.
    Routes::S().RouteTable[1].Points[1].MagVar = c.variation;
    Routes::S().RouteTable[1].Points[2].MagVar = 40.0F;  // the leg's second point counts for nothing
    Routes::S().SelectedRoute = 1;
    Units::UnitsRecord units;
    units.bearing = c.unit;
    // The unit must be set before FillLegList, which formats the bearings as it fills the rows.
    Units::SetUnits(units);
    Routes::FillLegList();
    EXPECT_EQ(Column(Routes::W().legList, 3), std::vector<std::string>{c.shown}) << c.unit << " " << c.course;
  }
}

TEST_F(RouteWindowTest, ClosingStoresTheFourPropertiesIntoItsRoute) {
  SlotsOneAndThree();
  Routes::S().SelectedRoute = 3;
  WithRouteWindow([](Routes::FrmRoute& form) {
    form.TxtName()->clear();
    form.TxtName()->setFocus();
    // A typed double quote is stored as an apostrophe. Here it arrives with an unknown key code
    // and below with its real one, and both must be turned, giving My's' in the end.
    for (const char* t : {"M", "y", "\"", "s"}) Key(form.TxtName(), Qt::Key_unknown, QString::fromLatin1(t));
    Key(form.TxtName(), Qt::Key_QuoteDbl, QStringLiteral("\""));
    form.TxtDescription()->setPlainText(QStringLiteral("Out"));
    // setPlainText leaves the cursor at the start; without this move the quote would land before
    // the text and the check on the last character would fail.
    form.TxtDescription()->moveCursor(QTextCursor::End);
    Key(form.TxtDescription(), Qt::Key_QuoteDbl, QStringLiteral("\""));
    // The combo's index is itself the colour number stored in the route.
    form.ColourCombo()->setCurrentIndex(9);
    form.ChkDisplayLegText()->setChecked(false);
  });
  const RouteRecord& r = Routes::S().RouteTable[3];
  EXPECT_EQ(r.Name, "My's'");
  EXPECT_EQ(r.Description.back(), '\'');
  EXPECT_EQ(r.Colour, 9);
  EXPECT_FALSE(r.ShowLegText);
  EXPECT_EQ(Routes::S().RouteTable[1].Name, "Alpha");
  // A colour outside the list opens with no entry selected and stays.
  Routes::S().RouteTable[3].Colour = 16;
  // Closing must not write the combo's -1 back over the stored colour, which is why 16 is expected
  // to survive.
  WithRouteWindow([](Routes::FrmRoute& form) { EXPECT_EQ(form.ColourCombo()->currentIndex(), -1); });
  EXPECT_EQ(Routes::S().RouteTable[3].Colour, 16);
}

TEST_F(RouteWindowTest, DeletingTheOnlyPointDeletesTheRouteAndRenamesNoOther) {
  SetTable({Route("Alpha", 1, {Point("R1.WP1", 1, 3000, 600)}, {}),
            Route("Beta", 2, {Point("R2.WP1", 1, 3600, 600)}, {})});
  // From the list window: the deletion moves the list's selection to the
  // row above, route 1, which must not take the typed name.
  WithRouteList([this](Routes::FrmRoutesDB& list) {
    Key(list.PicRoutes(), Qt::Key_Down);
    // Queued from inside the list's callback, because the route window opens modally on top of the
    // list when Properties is clicked.
    Prompter().QueueForm([this](QDialog* dialog) {
      auto* form = qobject_cast<Routes::FrmRoute*>(dialog);
      if (!form) return 0;
      // Leaves an unsaved name in the window, which closing would normally store into the window's
      // route.
      form->TxtName()->setText(QStringLiteral("Typed"));
      Prompter().QueueMsgBox(Mb::OK);  // the point
      Prompter().QueueMsgBox(Mb::OK);  // the route
      // Removing the last point asks a second question, about the route itself, so two answers are
      // waiting in that order. The window then closes by itself, which is why the callback does
      // not call close.
      form->ComDelete()->click();
      EXPECT_FALSE(form->isVisible());
      return 0;
    });
    list.ComProperties()->click();
    EXPECT_EQ(Column(Routes::W().routeList, 2), std::vector<std::string>{"Alpha"});
  });
  EXPECT_EQ(Routes::Route(2), nullptr);
  EXPECT_EQ(Routes::S().RouteTable[1].Name, "Alpha");
}

TEST_F(RouteWindowTest, CalcChecksRunInTheirOrder) {
  SlotsOneAndThree();
  Routes::S().SelectedRoute = 3;
  // Prepares the panel without showing a dialog; the cases then set its fields directly.
  Routes::SetUpRouteWindow();
  // Each row fails at one check, and the rows show the order: with time and date both empty, the
  // time is asked for first. A date that cannot be read gives the same message as a bad time, so
  // only the focus tells them apart. The last row passes every check.
  const struct {
    bool setDeparture;
    const char* time;
    const char* date;
    const char* speed;
    bool fromVessel;
    const char* message;
    const char* focus;
  } cases[] = {
      {true, "", "", "5", false, "Must enter a time", "TxtStartTime"},
      {true, "10:30", "", "5", false, "Must enter a date", "TxtStartDate"},
      {true, "half past", "2026-12-17", "5", false, "Invalid Time Format", "TxtStartTime"},
      {true, "10:30", "someday", "5", false, "Invalid Time Format", "TxtStartTime"},
      {false, "", "", "0", false, "Must enter a Speed", "TxtSetSpeed"},
      {false, "", "", "fast", false, "Must enter a Speed", "TxtSetSpeed"},
      {false, "", "", "5", true, "Cannot Calculate From Vessel Without an Active Vessel.", "ChkUseCurrVesPos"},
      {true, "10:30", "2026-12-17", "6.5", false, nullptr, ""},
  };
  for (const auto& c : cases) {
    Routes::CalcBasisClick(c.setDeparture ? 1 : 0);
    auto& p = Routes::Panel();
    if (c.setDeparture) {
      p.startTime = c.time;
      p.startDate = c.date;
    }
    p.setSpeed = c.speed;
    p.useCurrVesPos = c.fromVessel;
    // Focus, messages and calls are emptied for each case, so what is checked comes from this
    // click alone.
    p.focus.clear();
    Prompter().Clear();
    calls.clear();
    Routes::CalcRouteClick();
    if (c.message) {
      EXPECT_EQ(Messages(), std::vector<std::string>{c.message}) << c.message;
      // A failed check stops the click before the planner is asked to calculate.
      EXPECT_TRUE(calls.empty());
    } else {
      EXPECT_TRUE(Messages().empty());
      EXPECT_EQ(calls, std::vector<std::string>{"CalcRoute"});
    }
    EXPECT_EQ(p.focus, c.focus);
  }
}

TEST_F(RouteWindowTest, WithoutTidalRegionsTheTideBoxesAreOff) {
  SlotsOneAndThree();
  Routes::S().SelectedRoute = 3;
  regions = 0;
  // Starts at 1 so that the 0 expected at the end can only come from the window resetting the plan
  // state when there are no tidal regions.
  planState = 1;
  WithRouteWindow([](Routes::FrmRoute& form) {
    EXPECT_FALSE(form.ChkUseTides()->isChecked());
    EXPECT_FALSE(form.ChkUseTides()->isEnabled());
    EXPECT_FALSE(form.ChkBestDepTime()->isChecked());
    EXPECT_FALSE(form.ChkBestDepTime()->isEnabled());
  });
  EXPECT_EQ(planState, 0);
}

// The window hands a double click on a best-departure row to the planner,
// which takes the trial's departure from its own table; nothing without a
// table or a selected row.
TEST_F(RouteWindowTest, BestDepartureDoubleClickGoesToThePlanner) {
  SlotsOneAndThree();
  Routes::S().SelectedRoute = 3;
  Routes::SetUpRouteWindow();
  Routes::H().PassageGridDoubleClick = [this] { calls.push_back("PassageGridDoubleClick"); };
  Common::cListBox& passage = Routes::W().passageList;
  passage.AddColumn("Departure Time", 136);
  // With a third argument Item writes a cell, in the order column, row, text.
  passage.Item(1, 1, "17 Dec 2026  07:00:00");
  passage.Item(1, 2, "17 Dec 2026  08:00:00");
  // State 1 has a row selected but no departure table, and state 2 with row 0 has a table but no
  // selection; only state 2 with a real row reaches the planner.
  struct Case {
    int16_t state;
    int selected;
    bool handedOver;
  } cases[] = {{1, 2, false}, {2, 0, false}, {2, 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " row " << c.selected);
    planState = c.state;
    passage.Selected(c.selected);
    calls.clear();
    Routes::PassageListMouseEvent(4, 0, 0);
    EXPECT_EQ(calls, c.handedOver ? std::vector<std::string>{"PassageGridDoubleClick"} : std::vector<std::string>{});
  }
}

TEST_F(RouteWindowTest, PrintFollowsThePlanState) {
  auto& h = Routes::H();
  h.PrintPassagePlan = [this] { calls.push_back("PrintPlan"); };
  h.PrintBestDeparture = [this] { calls.push_back("PrintBest"); };
  // The calls are not cleared between states, so the final comparison checks both which printer
  // each state picks and that each click prints once. State 0 falls to the plain listing set up by
  // the fixture.
  for (int16_t state : {0, 1, 2}) {
    planState = state;
    Routes::PrintPassageClick();
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"PrintListing", "PrintPlan", "PrintBest"}));
}

}  // namespace
}  // namespace RouteTest
