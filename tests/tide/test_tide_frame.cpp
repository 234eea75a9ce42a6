// The tide frame in its two uses and the tidal-stream clock bar, over the
// tide kit's year on the manual clock; a frame with its bars saved as
// tide_frame.png in the build folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QSlider>

#include "common/clock_functions.h"
#include "common/common_test.h"
#include "common/controls/date_combos.h"
#include "common/settings.h"
#include "platform/messages.h"
#include "tide/tide_frame.h"
#include "tide/tide_view.h"
#include "tools/tidekit/tidekit.h"

namespace {

// The frame and the stream bar are tested over a written year of tide data, with the clock held at
// 5 March 2026, 09:00 UTC. A frame is made either with Create over a caller's engine or with
// OnCreate as the main frame, while the stream bar runs alone under a plain widget that receives
// its messages. Changes may travel as posted messages, so the tests flush the event queue before
// they check the outcome. Time moves when a test advances the manual clock or steps the bar.
constexpr int kYear = 2026;

class TideFrameTest : public CommonTest {
 protected:
  void SetUp() override {
    CommonTest::SetUp();
    Clock().Set(QDateTime(QDate(kYear, 3, 5), QTime(9, 0), QTimeZone::utc()));
    std::string error;
    // A fatal failure in SetUp keeps the test body from running without its data.
    ASSERT_TRUE(TideKit::WriteYear(GetTideDataPath(), kYear, &error)) << error;
  }
};

TEST_F(TideFrameTest, PopupHidesOnCloseAndEscapeWithAnEngineOfItsOwn) {
  CNP159 engine;
  engine.SelectPort(1);
  CClearance clearance;
  CTideFrame frame;
  ASSERT_TRUE(frame.Create(nullptr, &engine, &clearance));
  EXPECT_FALSE(frame.isVisible());
  EXPECT_EQ(frame.windowTitle().toStdString(), engine.GetPort()->m_Number + "  -  " + engine.GetPort()->m_Name);
  EXPECT_NE(frame.GetNP159(), &engine);  // its own engine
  ASSERT_NE(frame.GetView(), nullptr);
  EXPECT_EQ(frame.GetView()->m_pNP159, &engine);  // the view draws the caller's
  frame.show();
  frame.close();
  EXPECT_FALSE(frame.isVisible());  // hidden, not gone
  frame.show();
  // The key goes to the view, not the frame; the queue is flushed next so that anything it posted
  // has reached the frame.
  frame.GetView()->OnKeyDown(Qt::Key_Escape);
  QCoreApplication::sendPostedEvents();
  EXPECT_FALSE(frame.isVisible());

  CTideFrame empty;
  CNP159 none;
  // With no ports and the index at -1 the engine has no current port, and the title falls back to
  // its fixed text.
  none.ClearPorts();
  none.m_PortIndex = -1;
  empty.Create(nullptr, &none, nullptr);
  EXPECT_EQ(empty.windowTitle(), "No Tidal Data");
}

TEST_F(TideFrameTest, MainFrameBarsStreamButtonsAndTheClearanceKeys) {
  {
    CTideFrame frame;
    // Zero means the frame was made, in the usual manner of OnCreate.
    ASSERT_EQ(frame.OnCreate(), 0);
    auto* view = new CTideView;
    frame.SetActiveView(view);
    frame.resize(900, 500);
    frame.show();
    EXPECT_EQ(view->m_pNP159, frame.GetNP159());
    EXPECT_EQ(frame.TideBar().YearText()->text(), "2026");
    frame.TidalStream(false);
    for (const int command : CTideToolBar::kCommands) {
      // Zero entries name no command, so there is no button to look up.
      if (command == 0) continue;
      // These five commands belong to the tidal stream: hidden with the others shown while it is
      // off.
      const bool stream = command == 40162 || command == 40000 || command == 40160 || command == 40164 ||
                          command == 19107;
      EXPECT_EQ(frame.ToolBar().Button(command)->isVisible(), !stream) << command;
    }
    frame.TidalStream(true);
    // A span changed in the view reaches the bar.
    view->OnKeyDown(Qt::Key_Up);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(frame.TideBar().SpanBox()->currentIndex(), 2);
    frame.Clearance().m_Draught = 2.5;
    QCoreApplication::processEvents();
    view->OnDraw();
    EXPECT_TRUE(frame.grab().save(QString(TEST_BINARY_DIR) + "/tide_frame.png"));
  }
  // The block above has ended the frame's life by now, so the draught of 2.5 must have reached the
  // settings before or during its destruction.
  EXPECT_EQ(CSettings::GetDouble("Clearance", "Draft", 0), 2.5);
  EXPECT_TRUE(CSettings::GetString("Clearance", "Use", "") != "");
}

TEST_F(TideFrameTest, StreamClockMovesAndReportsItsTime) {
  QWidget frame;
  std::vector<double> reported;
  // The message carries its own id as WParam and the clock time packed into LParam, which
  // ClockTimeOf unpacks.
  Platform::Messages::Handle(&frame, TideStreamClockMessage(), [&](const Platform::Messages::MessageEvent& e) {
    EXPECT_EQ(e.WParam(), TideStreamClockMessage());
    reported.push_back(ClockTimeOf(e.LParam()));
  });
  auto* bar = new CTidalStreamBar(&frame);
  ASSERT_TRUE(bar->Create(&frame, kYear));
  frame.show();
  const double start = bar->ClockTime();
  // DayOfYear takes the day before the month: 5, 3 is 5 March, day 31 + 28 + 5 = 64.
  EXPECT_EQ(start, DateToSeconds(DayOfYear(5, 3, kYear), kYear, 9 * 3600));
  // The slider counts minutes per step: at 15 two updates add 900 seconds twice, and at 0 the
  // third update reports the same time again.
  bar->Slider()->setValue(15);
  bar->OnPlayTides();
  bar->Update();
  bar->Update();
  bar->Slider()->setValue(0);
  bar->Update();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(reported, (std::vector<double>{start + 900, start + 1800, start + 1800}));

  // Hidden, or following the present: at most once a minute.
  reported.clear();
  // The updates come 30, 61 and 71 seconds after nine. The first is short of a minute, the second
  // reports 09:01:01, and the third is just 10 seconds after that report. The steps played before
  // are dropped in favour of the present.
  bar->hide();
  Clock().AdvanceSeconds(30);
  bar->Update();
  Clock().AdvanceSeconds(31);
  bar->Update();
  Clock().AdvanceSeconds(10);
  bar->Update();
  QCoreApplication::sendPostedEvents();
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], DateToSeconds(DayOfYear(5, 3, kYear), kYear, 9 * 3600 + 61));

  // A month shorter than the day keeps the day inside it.
  bar->show();
  bar->OnPauseTides();
  bar->MonthBox()->Select(1);
  // The day box needs January's length before 31 can be chosen. The handlers are called by hand
  // after the boxes are set; February 2026 then pulls the day back to 28, day 59 of the year.
  bar->DayBox()->SetMonth(1, kYear);
  bar->DayBox()->Select(31);
  bar->OnSelchangeDayCombo();
  bar->MonthBox()->Select(2);
  bar->OnSelchangeMonthCombo();
  int day = 0, year = 0;
  double seconds = 0;
  SecondsToDate(bar->ClockTime(), &day, &year, &seconds);
  EXPECT_EQ(day, DayOfYear(28, 2, kYear));
  EXPECT_FALSE(bar->FollowsNow());
}

}  // namespace
