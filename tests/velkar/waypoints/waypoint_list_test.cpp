// The waypoint list window shown as the program shows it, on the demo chart
// with the dialogs answered by scripted users: rows with gaps, the mouse and
// the keys choosing what the buttons act on, the datum options, the
// activation caption, deletions, the upload button's vessel modes and the
// scroll bar. A picture of the window is saved in the build folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <filesystem>
#include <string>

#include "velkar/foundation/ui/picture_box.h"
#include "velkar/waypoints/waypoint_list.h"
#include "waypoint_chart_env.h"

namespace {

namespace Mb = Platform::Mb;

std::string OutputPath(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::path(TEST_BINARY_DIR) / "tests" / "velkar" / "waypoints";
  std::filesystem::create_directories(folder);
  return (folder / name).string();
}

class WaypointListTest : public WaypointChartEnv {
 protected:
  void SetUp() override {
    WaypointChartEnv::SetUp();
    auto& h = Waypoints::H();
    h.FillWaypointList = Waypoints::FillWaypointList;
    h.SelectListRowAbove = Waypoints::SelectWaypointRowAbove;
    Waypoints::InitWaypointList();
  }
  void TearDown() override {
    Waypoints::UnloadWaypointListWindow();
    WaypointChartEnv::TearDown();
  }
  static std::string Cell(int column, int row) { return Waypoints::WaypointList().Item(column, row); }
  static std::string Caption(QPushButton* b) { return b->text().toStdString(); }
  // A press and release of the left button on a table row (row 0 is the heading).
  static void ClickRow(Waypoints::FrmWayPointDB& f, int row) {
    const QPoint at(20, row * Common::cListBox::RowHeight + 10);
    QMouseEvent press(QEvent::MouseButtonPress, at, f.PicWaypoints()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.PicWaypoints(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, f.PicWaypoints()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f.PicWaypoints(), &release);
  }
  // Shows the window with `body` run on it; false when it did not open.
  bool View(const std::function<void(Waypoints::FrmWayPointDB&)>& body) {
    bool shown = false;
    Prompter().QueueForm([&](QDialog* dialog) {
      auto* f = qobject_cast<Waypoints::FrmWayPointDB*>(dialog);
      EXPECT_NE(f, nullptr);
      if (!f) return 0;
      shown = true;
      body(*f);
      return 0;
    });
    Waypoints::ViewWaypointDB();
    return shown;
  }
};

TEST_F(WaypointListTest, RowsFollowTheSlotsAndTheHighlightChoosesWhatTheButtonsActOn) {
  AddAt(0, 1100, 1000, 1);
  AddAt(0, 1200, 1000, 3);
  AddAt(0, 1300, 1000, 4);
  Table(3).HasShiftData = 1;
  VesselAt(1400, 900);
  Vessel::S().vessel.Mode = Vessel::kDeadReckoning;
  EXPECT_TRUE(View([&](Waypoints::FrmWayPointDB& f) {
    EXPECT_EQ(f.windowTitle().toStdString(), "Trip");
    ASSERT_EQ(Waypoints::WaypointList().Rows(), 3);
    EXPECT_EQ(Cell(1, 1), "001");
    EXPECT_EQ(Cell(1, 2), "003");
    EXPECT_EQ(Cell(1, 3), "004");
    EXPECT_EQ(Cell(2, 2), "WP003");
    EXPECT_EQ(Waypoints::S().SelectedWaypoint, 1);
    EXPECT_TRUE(f.ComExport()->isEnabled());
    f.grab().save(QString::fromStdString(OutputPath("waypoint_list_window.png")));
    // The datum options: the stored WGS84 texts, the chart datum's, and back.
    std::string lat, lon;
    GenFuncs::FormatLatLong(lat, lon, Table(3).Position, 1, 1);
    EXPECT_EQ(Cell(3, 2), lat);
    f.OptDatum(1)->click();
    EXPECT_NE(Cell(3, 2), lat);
    GenFuncs::FormatLatLong(lat, lon, Table(3).Position, 0, 1);
    EXPECT_EQ(Cell(3, 2), lat);
    EXPECT_EQ(Cell(4, 2), lon);
    f.OptDatum(0)->click();
    GenFuncs::FormatLatLong(lat, lon, Table(3).Position, 1, 1);
    EXPECT_EQ(Cell(3, 2), lat);
    // A click on the second row chooses slot 3; activating it turns the
    // button; a release on another row turns it back, on slot 3 again over.
    ClickRow(f, 2);
    EXPECT_EQ(Waypoints::S().SelectedWaypoint, 3);
    EXPECT_EQ(Caption(f.ComActivate()), "&Activate");
    f.ComActivate()->click();
    EXPECT_EQ(Waypoints::S().ActiveWaypointIndex, 3);
    EXPECT_EQ(Caption(f.ComActivate()), "&De-activate");
    ClickRow(f, 3);
    EXPECT_EQ(Waypoints::S().SelectedWaypoint, 4);
    EXPECT_EQ(Caption(f.ComActivate()), "&Activate");
    ClickRow(f, 2);
    EXPECT_EQ(Caption(f.ComActivate()), "&De-activate");
    f.ComActivate()->click();
    EXPECT_EQ(Waypoints::S().ActiveWaypointIndex, 0);
    EXPECT_EQ(Caption(f.ComActivate()), "&Activate");
    // Keys, then "&Delete": the highlighted waypoint goes (End: slot 4),
    // and the row above it is chosen.
    Waypoints::WaypointListKeyDown(35);
    EXPECT_EQ(Waypoints::S().SelectedWaypoint, 4);
    Prompter().QueueMsgBox(Mb::OK);
    f.ComDelete()->click();
    EXPECT_EQ(Waypoints::S().WaypointCount, 3);
    EXPECT_EQ(Table(3).Number, 3);
    EXPECT_EQ(Waypoints::WaypointList().Rows(), 2);
    EXPECT_EQ(Waypoints::S().SelectedWaypoint, 3);
    EXPECT_EQ(Waypoints::WaypointList().Selected(), 2);
    // Deleting the first row chooses the first remaining one.
    Waypoints::WaypointListKeyDown(36);
    Prompter().QueueMsgBox(Mb::OK);
    f.ComDelete()->click();
    EXPECT_EQ(Table(1).Number, 0);
    ASSERT_EQ(Waypoints::WaypointList().Rows(), 1);
    EXPECT_EQ(Cell(1, 1), "003");
    EXPECT_EQ(Waypoints::S().SelectedWaypoint, 3);
    // The last one: every button disabled.
    Prompter().QueueMsgBox(Mb::OK);
    f.ComDelete()->click();
    EXPECT_EQ(Waypoints::WaypointList().Rows(), 0);
    for (QPushButton* b : {f.ComProperties(), f.ComActivate(), f.ComZoom(), f.ComDelete(), f.ComExport()})
      EXPECT_FALSE(b->isEnabled()) << Caption(b);
  }));
  EXPECT_EQ(Waypoints::S().SelectedWaypoint, 0);
}

TEST_F(WaypointListTest, UploadButtonFollowsTheVesselModeAndLongNumbersShowWhole) {
  AddAt(0, 1100, 1000, 1000);
  for (const auto& [mode, enabled] : {std::pair{Vessel::kOffLine, true}, {Vessel::kDeadReckoning, true},
                                       {Vessel::kGps, false}, {Vessel::kGpsConnecting, false}}) {
    Vessel::S().vessel.Mode = mode;
    EXPECT_TRUE(View([&](Waypoints::FrmWayPointDB& f) {
      ASSERT_EQ(Waypoints::WaypointList().Rows(), 1);
      EXPECT_EQ(Cell(1, 1), "1000");
      EXPECT_EQ(f.ComExport()->isEnabled(), enabled) << mode;
      EXPECT_TRUE(f.ComProperties()->isEnabled());
    }));
  }
}

TEST_F(WaypointListTest, ScrollingRefillsAndKeepsTheKeysWorking) {
  for (int i = 1; i <= 40; ++i) AddAt(0, 1000 + 5 * i, 1000, i);
  EXPECT_TRUE(View([&](Waypoints::FrmWayPointDB& f) {
    Table(20).Name = "Renamed";
    f.show();  // as the modal showing does
    ASSERT_GE(f.VScroll1()->maximum(), 15);
    f.VScroll1()->setValue(15);
    // The refill shows the new name; the focus is back on the table.
    EXPECT_EQ(Cell(2, 20), "Renamed");
    EXPECT_TRUE(f.PicWaypoints()->hasFocus() || !f.isActiveWindow());
    Waypoints::WaypointListKeyDown(34);  // Page Down
    const int16_t after = Waypoints::S().SelectedWaypoint;
    EXPECT_GT(after, 1);
    Waypoints::WaypointListKeyDown(40);
    EXPECT_EQ(Waypoints::S().SelectedWaypoint, after + 1);
    // "&Properties" opens the highlighted waypoint.
    const std::string wanted = Table(static_cast<int16_t>(after + 1)).Name;
    std::string shownName;
    AnswerDialog(false, [&](Waypoints::FrmWayPoint& d) { shownName = d.TxtName()->text().toStdString(); });
    f.ComProperties()->click();
    EXPECT_EQ(shownName, wanted);
  }));
}

TEST_F(WaypointListTest, NoDatabaseAndNoneChosenOpensNothing) {
  Waypoints::S().WaypointDBName.clear();
  bool shown = false;
  for (int i = 0; i < 2; ++i)
    Prompter().QueueForm([&](QDialog* d) {
      shown = shown || qobject_cast<Waypoints::FrmWayPointDB*>(d) != nullptr;
      return 0;
    });
  Waypoints::ViewWaypointDB();
  EXPECT_FALSE(shown);
}

}  // namespace
