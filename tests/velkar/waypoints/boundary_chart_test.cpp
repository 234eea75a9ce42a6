// Boundaries edited on the demo chart (two plans): entering with its slot and
// name rules and every way mode 11 ends, inserting and deleting marks, the
// mark dialog, moving with Escape and drop, the two hit tests at three
// display scales, and centring on a chosen boundary.
#include <gtest/gtest.h>

#include <QLineEdit>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "dialog_answers.h"
#include "boundary_chart_env.h"
#include "velkar/waypoints/boundary_chart.h"
#include "velkar/waypoints/boundary_db.h"

namespace {

namespace Mb = Platform::Mb;
using ChartMouse::kModeBoundaryEntry;
using ChartMouse::kModeDropBoundaryMark;
using ChartMouse::kModeIdle;
using ChartMouse::kModeNone;

class BoundaryChartTest : public BoundaryChartEnv {
 protected:
  void SetUp() override {
    BoundaryChartEnv::SetUp();
    // The main window's mode handling reaches the module as the program wires it.
    auto& o = ChartObjects::H();
    o.EndBoundaryEntry = [] { Boundaries::EndBoundaryEntry(); };
    o.FinishNewBoundary = [] { Boundaries::FinishNewBoundary(); };
    o.CancelNewBoundary = [] { Boundaries::CancelNewBoundary(); };
    o.CancelMoveBoundaryMark = [] { Boundaries::CancelMoveBoundaryMark(); };
  }
  static int16_t Count() { return Boundaries::S().BoundaryCount; }
  static CursorRecord OffChart() { return CursorRecord{}; }
  // A shown boundary on plan 0, under another name when one is given.
  static void Put(int16_t slot, const Pixels& pixels, const std::string& name = "") {
    Boundaries::BoundaryRecord& b = BoundaryChartEnv::Put(slot, 0, pixels);
    if (!name.empty()) b.Name = name;
  }
  // Starts a boundary named `name` and clicks its marks.
  void Enter(const std::string& name, const std::vector<std::pair<int, int>>& pixels) {
    Prompter().QueueText(name);
    Boundaries::CreateNewBoundary();
    ASSERT_EQ(ChartMouse::GetMouseMode(), kModeBoundaryEntry);
    for (const auto& [x, y] : pixels) Boundaries::AddBoundaryMark(CursorAt(x, y));
  }
  static std::vector<std::string> Names(int16_t slot) {
    std::vector<std::string> out;
    for (const PointRecord& m : B(slot).Marks) out.push_back(m.Name + "#" + std::to_string(m.Number));
    return out;
  }
  static Selection::PickRecord Pick(int x, int y, int16_t button) {
    Selection::PickRecord pick;
    pick.Button = button;
    pick.Cursor = CursorAt(x, y);
    Boundaries::HitTestBoundaries(pick);
    return pick;
  }
  static std::vector<std::pair<int, int>> Hits(const Selection::PickRecord& pick) {
    std::vector<std::pair<int, int>> out;
    for (const auto& h : pick.BoundaryHits) out.emplace_back(h.Boundary, h.Mark);
    return out;
  }
  static bool SameWgs84(const PositionRecord& a, const PositionRecord& b) {
    return std::memcmp(&a.wgs84, &b.wgs84, sizeof(GeoPosition)) == 0;
  }
};

const std::vector<std::pair<int, int>> kTriangle = {{1150, 1000}, {1300, 1000}, {1200, 1150}};

TEST_F(BoundaryChartTest, EnteringTakesSlotsAndNamesAndEndsEveryWay) {
  Enter("  BA001 ", {});
  const auto& ask = Prompter().Records().at(0);
  EXPECT_EQ(ask.kind, "InputBox");
  EXPECT_EQ(ask.text, "Enter name of new boundary.");
  EXPECT_EQ(ask.title, "Boundary:  001");
  EXPECT_EQ(ask.defaultText, "BA001");
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(B(1).Name, "BA001");
  EXPECT_EQ(B(1).Displayed, -1);
  EXPECT_EQ(B(1).Filled, 1);
  EXPECT_EQ(B(1).Pattern, 2);
  // Outside every plan nothing is added; each click adds a named mark there.
  Boundaries::AddBoundaryMark(OffChart());
  EXPECT_EQ(B(1).PointCount, 0);
  EXPECT_EQ(Boundaries::GetLastNewBoundaryMark().pixels.size(), 0u);
  for (const auto& [x, y] : kTriangle) Boundaries::AddBoundaryMark(CursorAt(x, y));
  EXPECT_EQ(Names(1), (std::vector<std::string>{"B1.BM1#1", "B1.BM2#2", "B1.BM3#3"}));
  EXPECT_EQ(B(1).Marks[2].HasShiftData, 1);  // the demo plans carry shift data
  EXPECT_EQ(B(1).Marks[2].LabelMode, 0);     // setting 33's default
  EXPECT_EQ(B(1).Marks[2].Position.pixels.at(0).x, 1200);
  EXPECT_TRUE(SameWgs84(Boundaries::GetLastNewBoundaryMark(), B(1).Marks[2].Position));
  if (haveModel) {
    EXPECT_NE(B(1).Marks[0].MagVar, 0.0F);
  }
  ChartMouse::HandleChartKey(13);
  EXPECT_EQ(ChartMouse::GetMouseMode(), kModeNone);
  EXPECT_EQ(Boundaries::S().NewBoundaryIndex, 0);
  EXPECT_EQ(B(1).PointCount, 3);

  // Slot 2 of 3 freed: the next takes it as BA002; two marks and Enter free it again.
  Put(2, kTriangle);
  Put(3, kTriangle);
  Boundaries::RemoveBoundarySlot(2);
  B(2).Colour = 5;
  Enter("BA002", {{1150, 1000}, {1300, 1000}});
  EXPECT_EQ(Prompter().Last().title, "Boundary:  002");
  EXPECT_EQ(Prompter().Last().defaultText, "BA002");
  EXPECT_EQ(B(2).Colour, 0);
  ChartMouse::HandleChartKey(13);
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(B(2).Number, 0);
  EXPECT_TRUE(B(2).Marks.empty());

  // Every end of mode 11 keeps a boundary of 3 marks or more and drops a
  // shorter one, whose last slot then goes.
  struct Case {
    const char* how;
    std::size_t marks;
    int16_t countAfter;
  };
  Put(2, kTriangle);
  const Case cases[] = {
      {"enter", 2, 3}, {"escape", 3, 3}, {"menu", 2, 3}, {"menu", 3, 4}, {"create", 1, 4}, {"double", 3, 5},
  };
  for (const Case& c : cases) {
    const int16_t slot = static_cast<int16_t>(Count() + 1);
    Enter("X", std::vector<std::pair<int, int>>(kTriangle.begin(), kTriangle.begin() + static_cast<long>(c.marks)));
    ASSERT_EQ(Boundaries::S().NewBoundaryIndex, slot) << c.how;
    const std::string how = c.how;
    if (how == "enter") ChartMouse::HandleChartKey(13);
    if (how == "escape") ChartMouse::HandleChartKey(27);
    if (how == "menu") ChartMouse::SetMouseMode(kModeIdle);  // as a menu opened does
    if (how == "create") {
      // Another boundary started: this one ends first, then the name is refused.
      Prompter().QueueText("");
      Boundaries::CreateNewBoundary();
      EXPECT_EQ(ChartMouse::GetMouseMode(), kModeIdle);
    }
    if (how == "double") Boundaries::FinishNewBoundary();
    EXPECT_EQ(Boundaries::S().NewBoundaryIndex, 0) << c.how;
    EXPECT_EQ(Count(), c.countAfter) << c.how << " " << c.marks;
    EXPECT_NE(ChartMouse::GetMouseMode(), kModeBoundaryEntry);
  }
  EXPECT_EQ(B(4).PointCount, 3);
  EXPECT_EQ(B(5).PointCount, 3);
}

TEST_F(BoundaryChartTest, InsertedAndDeletedMarksRenumberAndTheLastMarkAsks) {
  Put(1, {{1150, 1000}, {1300, 1000}, {1300, 1150}, {1150, 1150}});
  B(1).Marks[3].Name = "Rock";
  // Into the edge from mark 2 to mark 3.
  const PositionRecord popup = At(0, 1300, 1075);
  Boundaries::SetBoundaryPopupPosition(popup.wgs84);
  Boundaries::SetSelectedBoundaryMark(1, 2);
  Boundaries::InsertBoundaryMark();
  EXPECT_EQ(Names(1), (std::vector<std::string>{"B1.BM1#1", "B1.BM2#2", "B1.BM3#3", "B1.BM4#4", "Rock#5"}));
  EXPECT_EQ(B(1).PointCount, 5);
  EXPECT_TRUE(SameWgs84(B(1).Marks[2].Position, popup));
  EXPECT_EQ(B(1).Marks[2].Position.pixels.at(0).x, 1300);
  EXPECT_EQ(B(1).Marks[2].HasShiftData, 1);
  EXPECT_EQ(B(1).Marks[3].Position.pixels.at(0).y, 1150);  // the old third mark
  // Into the closing edge: appended as the last.
  Boundaries::SetBoundaryPopupPosition(At(0, 1150, 1075).wgs84);
  Boundaries::SetSelectedBoundaryMark(1, 5);
  Boundaries::InsertBoundaryMark();
  EXPECT_EQ(Names(1).back(), "B1.BM6#6");
  EXPECT_EQ(B(1).Marks.back().Position.pixels.at(0).y, 1075);

  // Mark 2 of 4 deleted: three marks numbered 1 to 3, names kept, nothing asked.
  Put(2, {{1150, 1000}, {1300, 1000}, {1300, 1150}, {1150, 1150}});
  Boundaries::SetSelectedBoundaryMark(2, 2);
  Boundaries::DeleteBoundaryMark();
  EXPECT_EQ(Names(2), (std::vector<std::string>{"B2.BM1#1", "B2.BM3#2", "B2.BM4#3"}));
  EXPECT_EQ(B(2).PointCount, 3);
  EXPECT_TRUE(Messages().empty());
  // The only mark: "Confirm deletion."; Cancel keeps it, OK removes the last slot.
  Put(3, {{1200, 1100}});
  for (int answer : {Mb::Cancel, Mb::OK}) {
    Prompter().QueueMsgBox(answer);
    Boundaries::SetSelectedBoundaryMark(3, 1);
    Boundaries::DeleteBoundaryMark();
  }
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Confirm deletion.", "Confirm deletion."}));
  EXPECT_EQ(Count(), 2);
  // A selection outside the table selects nothing; commands on it do nothing.
  Boundaries::SetSelectedBoundaryMark(3, 1);
  EXPECT_EQ(Boundaries::S().SelectedBoundary, 0);
  Boundaries::SetSelectedBoundaryMark(2, 4);
  EXPECT_EQ(Boundaries::S().SelectedMark, 0);
  Boundaries::InsertBoundaryMark();
  Boundaries::DeleteBoundaryMark();
  EXPECT_EQ(B(2).PointCount, 3);
}

TEST_F(BoundaryChartTest, MarkDialogAndMovingWithEscapeAndDrop) {
  Put(1, kTriangle);
  Boundaries::SetSelectedBoundaryMark(1, 2);
  AnswerDialog(true, [](Waypoints::FrmWayPoint& f) { f.TxtName()->setText("Spit"); });
  Boundaries::EditBoundaryMarkProperties();
  EXPECT_EQ(Prompter().Records().at(0).title, "Boundary 001   Boundary Mark 002");
  EXPECT_EQ(B(1).Marks[1].Name, "Spit");
  // Cancelled: nothing changes.
  AnswerDialog(false, [](Waypoints::FrmWayPoint& f) { f.TxtName()->setText("Other"); });
  Boundaries::EditBoundaryMarkProperties();
  EXPECT_EQ(B(1).Marks[1].Name, "Spit");

  // Declined: nothing selected, no mode.
  Prompter().Clear();
  Prompter().QueueMsgBox(Mb::No);
  Boundaries::StartMoveBoundaryMark();
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Do you wish to move this Boundary Mark."}));
  EXPECT_EQ(Boundaries::S().SelectedBoundary, 0);
  EXPECT_NE(ChartMouse::GetMouseMode(), kModeDropBoundaryMark);
  // Moved, then Escape: back where it started, to the bit.
  PointRecord& mark = B(1).Marks[1];
  mark.MagVar = 42.0F;
  mark.HasShiftData = 0;
  const PointRecord before = mark;
  for (int step = 0; step < 2; ++step) {
    Boundaries::SetSelectedBoundaryMark(1, 2);
    Prompter().QueueMsgBox(Mb::Yes);
    Boundaries::StartMoveBoundaryMark();
    ASSERT_EQ(ChartMouse::GetMouseMode(), kModeDropBoundaryMark);
    Boundaries::MoveBoundaryMarkWithMouse(CursorAt(1400, 1200));
    EXPECT_EQ(mark.Position.pixels.at(0).x, 1400);
    if (step == 0) ChartMouse::HandleChartKey(27);
    else ChartMouse::SetMouseMode(kModeIdle);  // a menu opened mid-move
    EXPECT_TRUE(SameWgs84(mark.Position, before.Position)) << step;
    EXPECT_EQ(mark.Position.pixels.at(0).x, 1300);
    EXPECT_EQ(mark.MagVar, 42.0F);
    EXPECT_EQ(Boundaries::S().SelectedMark, 0);
  }
  // Dropped: off the chart nothing; on a plan, its new place's variation and flag.
  Boundaries::SetSelectedBoundaryMark(1, 2);
  Prompter().QueueMsgBox(Mb::Yes);
  Boundaries::StartMoveBoundaryMark();
  Boundaries::DropBoundaryMark(OffChart());
  EXPECT_EQ(ChartMouse::GetMouseMode(), kModeDropBoundaryMark);
  Boundaries::DropBoundaryMark(CursorAt(1400, 1200));
  EXPECT_EQ(ChartMouse::GetMouseMode(), kModeNone);
  EXPECT_EQ(mark.Position.pixels.at(0).y, 1200);
  EXPECT_EQ(mark.HasShiftData, 1);
  EXPECT_NE(mark.MagVar, 42.0F);
  if (haveModel) {
    float expected = 0;
    MagVar::GetMagVar(mark.Position.wgs84, expected);
    EXPECT_EQ(mark.MagVar, expected);
  }
  EXPECT_EQ(Boundaries::S().SelectedBoundary, 0);
}

TEST_F(BoundaryChartTest, MarkSquareFollowsTheScaleAndEdgesAnswerOnlyTheRightButton) {
  // A, B 4 pixels apart, then C and D far off: edges A-B, B-C, C-D, D-A.
  Put(1, {{1150, 1000}, {1154, 1000}, {1400, 1000}, {1400, 1300}});
  Chart::CentreHiResChart(B(1).Marks[0].Position.pixels[0]);
  struct Case {
    int16_t pixelSize;  // 128 is one chart pixel to a display pixel
    int reach;          // 5 display pixels in chart pixels, halves to even
  } cases[] = {{128, 5}, {256, 2}, {64, 10}};
  for (const Case& c : cases) {
    Chart::S().pixelSize = c.pixelSize;
    EXPECT_EQ(Hits(Pick(1150 - c.reach, 1000 + c.reach, 1)), (std::vector<std::pair<int, int>>{{1, 1}})) << c.pixelSize;
    EXPECT_TRUE(Pick(1150 - c.reach - 1, 1000, 1).BoundaryHits.empty()) << c.pixelSize;
    EXPECT_TRUE(Pick(1150, 1000 - c.reach - 1, 1).BoundaryHits.empty()) << c.pixelSize;
    EXPECT_EQ(Hits(Pick(1154 + c.reach, 1000 - c.reach, 1)), (std::vector<std::pair<int, int>>{{1, 2}}));
    // Between the two: both are hits.
    EXPECT_EQ(Hits(Pick(1152, 1000, 1)), (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}})) << c.pixelSize;
  }
  Chart::S().pixelSize = 128;
  // On a mark the right button hits the mark only.
  const Selection::PickRecord onMark = Pick(1150, 1000, 2);
  EXPECT_EQ(Hits(onMark), (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}}));
  EXPECT_EQ(onMark.Kinds, Selection::kPickBoundaryMark);
  // Near an edge away from the marks: the right button hits it, the left never.
  const Selection::PickRecord onEdge = Pick(1408, 1150, 2);
  EXPECT_EQ(Hits(onEdge), (std::vector<std::pair<int, int>>{{1, 3}}));
  EXPECT_EQ(onEdge.Kinds, Selection::kPickBoundaryLine);
  EXPECT_EQ(Hits(Pick(1275, 1150, 2)), (std::vector<std::pair<int, int>>{{1, 4}}));  // the closing edge
  EXPECT_TRUE(Pick(1408, 1150, 1).BoundaryHits.empty());
  EXPECT_TRUE(Pick(1412, 1150, 2).BoundaryHits.empty());
  // Two boundaries sharing an edge give two edge hits; hidden ones none.
  Put(2, {{1400, 1000}, {1400, 1300}, {1600, 1150}});
  EXPECT_EQ(Hits(Pick(1401, 1150, 2)), (std::vector<std::pair<int, int>>{{1, 3}, {2, 1}}));
  B(1).Displayed = 0;
  B(2).Displayed = 0;
  EXPECT_TRUE(Pick(1401, 1150, 2).BoundaryHits.empty());
  EXPECT_TRUE(Pick(1150, 1000, 1).BoundaryHits.empty());
}

TEST_F(BoundaryChartTest, CentreListsShownBoundariesWithMarksAndOffersChartsForFarOnes) {
  Put(1, kTriangle);
  B(1).Displayed = 0;
  Put(3, kTriangle);
  Put(4, {});
  Put(5, kTriangle, "Far");
  B(5).Marks[0].Position.wgs84 = GeoPosition{-30 * 3600.0, 10 * 3600.0};  // mid-Atlantic, on no plan
  ChartDisplay::PlaceWGS84Position(B(5).Marks[0].Position);
  WaypointTest::ListSeen seen;
  WaypointTest::AnswerList(Prompter(), 0, &seen);
  Boundaries::CentreOnBoundary();
  EXPECT_EQ(seen.caption, "Select Boundary To Centre On");
  EXPECT_EQ(seen.entries, (std::vector<std::string>{"0003 - BA003", "0005 - Far"}));
  EXPECT_EQ(seen.preselected, 0);
  EXPECT_FLOAT_EQ(Chart::GetChartPixelScale(), 1.0F);
  EXPECT_EQ(ChartMouse::GetMouseMode(), kModeNone);
  Prompter().Clear();
  WaypointTest::AnswerList(Prompter(), 1);
  Boundaries::CentreOnBoundary();
  bool zoomList = false;
  for (const auto& r : Prompter().Records()) zoomList |= r.kind == "Form" && r.text == "FrmZoomToChart";
  EXPECT_TRUE(zoomList);
  // No database: no list.
  Prompter().Clear();
  Boundaries::S().BoundaryDBName.clear();
  Boundaries::CentreOnBoundary();
  EXPECT_TRUE(Prompter().Records().empty());
}

}  // namespace
