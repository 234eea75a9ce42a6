// Placing and moving the own vessel with the mouse on the demo chart in an
// offscreen main window: the refusals and questions, dragging, dropping as
// the new dead-reckoning base, Escape, and the pointer put back.
#include <QCursor>
#include <QWidget>

#include "platform/prompter.h"
#include "vessel_view_env.h"

namespace {

using namespace VesselViewTest;
namespace Mb = Platform::Mb;

class PlaceVesselTest : public VesselViewEnv {
 protected:
  void SetUp() override {
    VesselViewEnv::SetUp();
    if (HasFatalFailure()) return;
    HiResAt({1265, 885});
    VesselHooks::H().ShowVesselProperties = [this](int tab) {
      dialogTabs.push_back(tab);
      return false;
    };
  }
  // The pointer's record over a full-resolution pixel of the open chart.
  static CursorRecord At(const ChartPixelPoint& p) { return GenFuncs::CursorAtChartPixel(p); }
  std::vector<int> dialogTabs;
};

TEST_F(PlaceVesselTest, GpsModeRefusesWhateverTheAnswer) {
  for (const int answer : {Mb::OK, Mb::Cancel}) {
    Prompter().Clear();
    PlaceVessel(Vessel::kGps, {1200, 800});
    Prompter().QueueMsgBox(answer);
    Vessel::StartPlaceVessel();
    ASSERT_EQ(Prompter().Records().size(), 1u);
    EXPECT_EQ(Prompter().Records()[0].text, "The vessel cannot be dragged while in GPS mode.");
    EXPECT_EQ(Prompter().Records()[0].flags, Mb::OKCancel);
    EXPECT_EQ(Prompter().Records()[0].title, Globals::S().ProgramTitle);
    EXPECT_EQ(ChartMouse::GetMouseMode(), 0);
    EXPECT_EQ(Vessel::GetVesselMode(), Vessel::kGps);
  }
}

// FILE DR answered Yes is DR before the move question; a No there stops
// with the mouse mode unchanged. No to FILE DR stops at once.
TEST_F(PlaceVesselTest, FileDrIsCancelledBeforeTheMoveQuestion) {
  PlaceVessel(Vessel::kFileDR, {1200, 800});
  Prompter().QueueMsgBox(Mb::No);
  Vessel::StartPlaceVessel();
  EXPECT_EQ(Vessel::GetVesselMode(), Vessel::kFileDR);
  ASSERT_EQ(Messages(), std::vector<std::string>{"Do you wish to cancel FILE DR mode."});

  Prompter().Clear();
  Prompter().QueueMsgBox(Mb::Yes);
  Prompter().QueueMsgBox(Mb::No);
  Vessel::StartPlaceVessel();
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Do you wish to cancel FILE DR mode.", "Do you wish to move this Vessel."}));
  EXPECT_EQ(Vessel::GetVesselMode(), Vessel::kDeadReckoning);
  EXPECT_EQ(ChartMouse::GetMouseMode(), 0);
}

// After the question the pointer is back where the command began (in the
// chart picture), wherever the question box left it.
TEST_F(PlaceVesselTest, ThePointerIsPutBackAfterTheQuestion) {
  PlaceVessel(Vessel::kDeadReckoning, {1200, 800});
  ChartViewServices::H().CursorClientPosition = [](int32_t& x, int32_t& y) {
    x = 210;
    y = 145;
  };
  QCursor::setPos(3, 4);
  Prompter().QueueMsgBox(Mb::Yes);
  Vessel::StartPlaceVessel();
  EXPECT_EQ(ChartMouse::GetMouseMode(), ChartMouse::kModePlaceVessel);
  const QWidget* picture = ChartViewServices::PictureWindow();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(QCursor::pos(), picture->mapToGlobal(QPoint(210, 145)));
}

// Dragging off every plan leaves the vessel at its last point inside; the
// drop there still sets the dead-reckoning base, and the next update moves
// the vessel there. Escape then puts it back and reckons afresh from there.
TEST_F(PlaceVesselTest, DragDropAndEscape) {
  PlaceVessel(Vessel::kDeadReckoning, {1200, 800});
  const PositionRecord start = Vessel::S().vessel.Position;
  Prompter().QueueMsgBox(Mb::Yes);
  ChartMouse::SetMouseMode(0);
  Vessel::StartPlaceVessel();
  ASSERT_EQ(ChartMouse::GetMouseMode(), ChartMouse::kModePlaceVessel);

  Vessel::DragVessel(At({1300, 900}));
  const PositionRecord inside = Vessel::S().vessel.Position;
  EXPECT_EQ(inside.pixels.at(0).x, 1300);
  EXPECT_EQ(inside.pixels.at(0).y, 900);
  // Off the sheet, left of plan 0's neatline.
  const CursorRecord off = At({10, 900});
  ASSERT_EQ(off.plan, -1);
  Vessel::DragVessel(off);
  EXPECT_EQ(Vessel::S().vessel.Position.wgs84.lon, inside.wgs84.lon);
  Clock().AdvanceSeconds(30);
  Vessel::DropVessel(off);
  EXPECT_EQ(ChartMouse::GetMouseMode(), 0);
  EXPECT_EQ(Vessel::S().vessel.Position.wgs84.lon, inside.wgs84.lon);
  EXPECT_EQ(Vessel::S().vessel.DRBaseLongitude, off.wgs84.lon);
  EXPECT_EQ(Vessel::S().vessel.DRBaseTime, Clock().Timer());
  EXPECT_TRUE(dialogTabs.empty()) << "a drop in DR mode opens no dialog";
  VesselUpdate::UpdateVesselPos();
  EXPECT_EQ(Vessel::S().vessel.Position.wgs84.lon, off.wgs84.lon);
  EXPECT_EQ(Vessel::S().vessel.Position.wgs84.lat, off.wgs84.lat);

  // A second move, cancelled with Escape: back where it started, in DR
  // from there and now.
  const PositionRecord before = Vessel::S().vessel.Position;
  Prompter().QueueMsgBox(Mb::Yes);
  Vessel::StartPlaceVessel();
  Vessel::DragVessel(At({1400, 700}));
  Clock().AdvanceSeconds(20);
  ChartMouse::HandleChartKey(27);
  EXPECT_EQ(ChartMouse::GetMouseMode(), 0);
  const Vessel::OwnVesselRecord& v = Vessel::S().vessel;
  EXPECT_EQ(v.Position.wgs84.lon, before.wgs84.lon);
  EXPECT_EQ(v.Position.wgs84.lat, before.wgs84.lat);
  EXPECT_EQ(v.DRBaseLongitude, before.wgs84.lon);
  EXPECT_EQ(v.DRBaseTime, Clock().Timer());
  EXPECT_EQ(v.Mode, Vessel::kDeadReckoning);
  (void)start;
}

// A first placement from off line: no question, Escape restores nothing
// and leaves the vessel off line.
TEST_F(PlaceVesselTest, EscapeOnAFirstPlacementRestoresNothing) {
  Vessel::StartPlaceVessel();
  EXPECT_TRUE(Prompter().Records().empty());
  ASSERT_EQ(ChartMouse::GetMouseMode(), ChartMouse::kModePlaceVessel);
  Vessel::DragVessel(At({1300, 900}));
  const GeoPosition dragged = Vessel::S().vessel.Position.wgs84;
  Vessel::CancelPlaceVessel();
  EXPECT_EQ(ChartMouse::GetMouseMode(), 0);
  EXPECT_EQ(Vessel::GetVesselMode(), Vessel::kOffLine);
  EXPECT_EQ(Vessel::S().vessel.Position.wgs84.lon, dragged.lon);
  EXPECT_EQ(Vessel::S().vessel.DRBaseTime, 0);
}

// Dropping: modes 1, 4 and 5 only redraw; 0, 2 and 3 switch to DR and open
// the vessel dialog on tab 1.
TEST_F(PlaceVesselTest, ADropFromOffLineOrGpsSwitchesToDrAndOpensTheDialog) {
  struct Case {
    int16_t mode, after;
    bool dialog;
  };
  const Case cases[] = {{0, 1, true}, {1, 1, false}, {2, 1, true}, {3, 1, true}, {4, 4, false}, {5, 5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    dialogTabs.clear();
    PlaceVessel(c.mode, {1200, 800});
    ChartMouse::SetMouseMode(ChartMouse::kModePlaceVessel);
    Vessel::DropVessel(At({1250, 820}));
    EXPECT_EQ(ChartMouse::GetMouseMode(), 0);
    EXPECT_EQ(Vessel::GetVesselMode(), c.after);
    EXPECT_EQ(dialogTabs, c.dialog ? std::vector<int>{1} : std::vector<int>{});
    EXPECT_EQ(Vessel::S().vessel.Position.pixels.at(0).x, 1250);
  }
}

}  // namespace
