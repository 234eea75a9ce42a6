// The tide view over the tide kit's year, on the manual clock: the height
// axis, the labels, the start of the plot, the steps of a span, the keys and
// colours, the caption under the pointer, the kept heights and the present
// moment's line; one drawing saved as tide_view.png in the build folder.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRegularExpression>

#include "common/clock_functions.h"
#include "common/common_test.h"
#include "common/settings.h"
#include "outside/controls/colour_select.h"
#include "platform/messages.h"
#include "tide/engine/clearance.h"
#include "tide/engine/np159.h"
#include "tide/tide_view.h"
#include "tools/tidekit/tidekit.h"

namespace {

constexpr int kYear = 2026;

class TideViewTest : public CommonTest {
 protected:
  void SetUp() override {
    CommonTest::SetUp();
    Clock().Set(QDateTime(QDate(kYear, 3, 5), QTime(5, 17), QTimeZone::utc()));
    std::string error;
    ASSERT_TRUE(TideKit::WriteYear(GetTideDataPath(), kYear, &error)) << error;
    m_engine = std::make_unique<CNP159>();
    ASSERT_EQ(m_engine->m_Year, kYear);
    m_engine->SetTimeZoneMode(0);  // UTC
    m_engine->SelectPort(0);
  }
  // A view of 800 x 400 in a parent that records its messages.
  CTideView* MakeView(CClearance* clearance = nullptr) {
    m_parent = std::make_unique<QWidget>();
    auto* view = new CTideView(m_parent.get());
    view->resize(800, 400);
    view->SetData(m_engine.get(), clearance);
    return view;
  }
  std::unique_ptr<CNP159> m_engine;
  std::unique_ptr<QWidget> m_parent;
};

TEST(TideViewAxisTest, HeightAxisFromHeightsAndClearance) {
  const double gap = kNoHeight;
  const std::vector<double> tide = {1.4, 2.7, 3.2, gap, 2.0};
  struct Case {
    const char* name;
    std::vector<double> heights;
    double span;
    bool clearance;
    double e;
    double bottom, top;
  } cases[] = {
      {"twelve hours: the floor of the lowest", tide, 43200, false, 0, 1, 4},
      {"a day starts at 0", tide, 86400, false, 0, 0, 4},
      {"a day goes below 0 for negative heights", {1.2, -0.4}, 86400, false, 0, -1, 2},
      {"a negative first height too", {-0.4, 1.2}, 86400, false, 0, -1, 2},
      {"clearance 4.5 m", tide, 43200, true, 4.5, 1, 5},
      {"clearance of exactly 5 m", tide, 43200, true, 5.0, 1, 6},
      {"clearance 4 m", tide, 43200, true, 4.0, 1, 4},
      {"clearance below the curve", tide, 43200, true, 0.5, 0, 4},
      {"clearance at the bottom itself", tide, 43200, true, 1.0, 1, 4},
      {"clearance of exactly 0 m below", tide, 43200, true, 0.0, -1, 4},
      {"a gap never pulls the axis to 0", {gap, 5.5, 6.1}, 43200, false, 0, 5, 7},
      {"no data at all", {gap, gap}, 43200, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const auto r = CTideView::HeightAxis(c.heights, c.span, c.clearance, c.e);
    EXPECT_EQ(r.minimum, c.bottom) << c.name;
    EXPECT_EQ(r.maximum, c.top) << c.name;
  }
}

TEST(TideViewAxisTest, Labels) {
  const double march5 = DateToSeconds(DayOfYear(5, 3, kYear), kYear, 0);
  EXPECT_EQ(CTideView::TimeAxisLabel(march5), "05 Mar");
  EXPECT_EQ(CTideView::TimeAxisLabel(march5 + 13.5 * 3600), "13:30");
  EXPECT_EQ(CTideView::TimeAxisLabel(march5 + 14 * 3600), "14");
  EXPECT_EQ(CTideView::TimeAxisLabel(march5 + 86400 - 0.2), "06 Mar");  // rounds to the next midnight
  EXPECT_EQ(CTideView::HeightAxisLabel(1000), "---");
  EXPECT_EQ(CTideView::HeightAxisLabel(-100), "---");
  EXPECT_EQ(CTideView::HeightAxisLabel(999), "999");
  EXPECT_EQ(CTideView::HeightAxisLabel(-99), "-99");
}

TEST_F(TideViewTest, PlotFromTheClientSizeAndTheStartOfTheSpan) {
  CTideView* view = MakeView();
  EXPECT_EQ(view->m_PenWidth, 2);
  EXPECT_EQ(view->m_PlotRect, QRect(QPoint(40, 40), QPoint(759, 359)));
  // 24 hours from 05:17: the plot starts on the major step of 3 hours.
  EXPECT_EQ(view->m_DisplayStartTime, DateToSeconds(DayOfYear(5, 3, kYear), kYear, 3 * 3600));
  // Near the year's end the start is pulled back so the plot ends there.
  m_engine->SetDisplayTime(DateToSeconds(DayOfYear(31, 12, kYear), kYear, 20 * 3600));
  view->UpdateStartTime();
  EXPECT_EQ(view->m_StartTime, m_engine->m_YearEnd - 86400);
  view->resize(300, 1000);
  view->OnDraw();
  EXPECT_EQ(view->m_PenWidth, 1);
}

// Held at the year's end in the port's zone, the labels still stand on the
// zone's midnights with their dates, and the hour labels on whole steps.
TEST_F(TideViewTest, LabelsStayOnTheZonesMidnightsAtTheYearsEnd) {
  CTideView* view = MakeView();
  m_engine->SelectPort(0);  // 9001, zone -0100: an hour ahead of UTC
  m_engine->SetTimeZoneMode(2);
  struct Case {
    int range;
    int december;  // the day shown, at 20:00
    std::vector<std::pair<double, std::string>> labels;
  };
  std::vector<std::pair<double, std::string>> days;
  for (int d = 26; d <= 31; ++d) days.emplace_back((d - 26) * 86400.0 + 23 * 3600, std::to_string(d) + " Dec");
  days.emplace_back(6 * 86400.0 + 23 * 3600, "01 Jan");
  const Case cases[] = {
      {TIME_RANGE_7D, 28, days},
      // 24 hours from 31 Dec 01:00: the three-hour steps from 03:00.
      {TIME_RANGE_24H, 31, {{2 * 3600.0, "03"}, {5 * 3600.0, "06"}, {8 * 3600.0, "09"}, {11 * 3600.0, "12"},
                        {14 * 3600.0, "15"}, {17 * 3600.0, "18"}, {20 * 3600.0, "21"}, {23 * 3600.0, "01 Jan"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    m_engine->SetDisplayTime(DateToSeconds(DayOfYear(c.december, 12, kYear), kYear, 20 * 3600));
    view->SetTimeRange(c.range);
    EXPECT_EQ(view->m_StartTime, m_engine->m_YearEnd - view->m_TimeSpan);
    EXPECT_EQ(view->TimeAxisLabels(), c.labels);
  }
  // Away from the ends nothing moves: the labels start at the start.
  m_engine->SetDisplayTime(DateToSeconds(DayOfYear(5, 3, kYear), kYear, 12 * 3600));
  view->SetTimeRange(TIME_RANGE_7D);
  ASSERT_FALSE(view->TimeAxisLabels().empty());
  EXPECT_EQ(view->TimeAxisLabels()[0], (std::pair<double, std::string>{0, "05 Mar"}));
}

TEST_F(TideViewTest, StoredSpanStepsAndZoomLimits) {
  ASSERT_TRUE(CSettings::WriteDouble("TideWnd", "TimeSpan", 5000));
  CTideView* view = MakeView();
  EXPECT_EQ(view->GetTimeSpan(), 5000);
  EXPECT_EQ(view->m_MajorStep, 3600);
  EXPECT_EQ(view->m_MinorStep, 900);
  EXPECT_EQ(view->GetTimeRange(), 3);
  EXPECT_EQ(view->GetTimeSpan(), 86400);
  EXPECT_EQ(CSettings::GetDouble("TideWnd", "TimeSpan", 0), 86400);
  view->SetTimeRange(0);
  view->ZoomIn();
  EXPECT_EQ(view->GetTimeSpan(), 10800);
  view->SetTimeRange(6);
  view->ZoomOut();
  EXPECT_EQ(view->GetTimeSpan(), 604800);
  EXPECT_EQ(view->m_MajorStep, 86400);
  EXPECT_EQ(view->m_MinorStep, 43200);
  view->SetTimeRange(7);  // not a range
  EXPECT_EQ(view->GetTimeSpan(), 604800);
}

TEST_F(TideViewTest, KeysPostTheirCodesAndColoursAreStoredAtOnce) {
  CTideView* view = MakeView();
  std::vector<quintptr> codes;
  Platform::Messages::Handle(m_parent.get(), TideViewMessage(),
                             [&](const Platform::Messages::MessageEvent& e) { codes.push_back(e.WParam()); });
  const double time = m_engine->m_Time;
  view->OnKeyDown(Qt::Key_Left);
  EXPECT_EQ(m_engine->m_Time, time - 10800);
  EXPECT_FALSE(view->TimeDisplayFollowsNow());
  view->OnKeyDown(Qt::Key_Up);
  EXPECT_EQ(view->GetTimeSpan(), 43200);
  view->OnKeyDown(Qt::Key_PageDown);
  view->OnKeyDown(Qt::Key_Home);
  EXPECT_TRUE(view->TimeDisplayFollowsNow());
  view->OnKeyDown(Qt::Key_Escape);
  view->OnKeyDown(Qt::Key_A);  // not the view's
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(codes, (std::vector<quintptr>{1, 2, 2, 1, 3}));

  view->SetTideCurveColour(0x123456);
  EXPECT_EQ(CSettings::GetDWord("TideWnd", "TideCurveColour", 0), 0x123456u);
  view->SetClearanceColour(0x00FF00);
  EXPECT_EQ(CSettings::GetDWord("TideWnd", "ClearanceColour", 0), 0x00FF00u);
  CTideView second;
  EXPECT_EQ(second.GetTideCurveColour(), 0x123456u);
  EXPECT_EQ(second.GetBackgroundColour(), 0u);
}

TEST_F(TideViewTest, ColourDialogSetsTheViewsColoursAtOnce) {
  CTideView* view = MakeView();
  Prompter().QueueForm([](QDialog* dialog) {
    auto* curve = dialog->findChild<CColourSelect*>("19489");
    EXPECT_EQ(curve->GetColour(), 0xFFFF00u);  // the view's cyan
    curve->Choose(0x0000C0);
    QCoreApplication::sendPostedEvents();
    return static_cast<int>(QDialog::Accepted);
  });
  view->OnKeyDown(Qt::Key_Insert);
  EXPECT_EQ(Prompter().Last().text, "CTideColoursDlg");
  EXPECT_EQ(view->GetTideCurveColour(), 0x0000C0u);
  EXPECT_EQ(CSettings::GetDWord("TideWnd", "TideCurveColour", 0), 0x0000C0u);
}

TEST_F(TideViewTest, CaptionUnderThePointer) {
  CTideView* view = MakeView();
  EXPECT_EQ(view->Caption(), "Times in UTC. Heights in metres");
  view->OnMouseMove({400, 200});
  const QRegularExpression form("^05 Mar 2026  (\\d\\d):(\\d\\d) UTC   Height:-?\\d+\\.\\d metres$");
  const auto m = form.match(QString::fromStdString(view->Caption()));
  ASSERT_TRUE(m.hasMatch()) << view->Caption();
  // The middle of a day from 03:00 is 15:00 (within a pixel's time).
  EXPECT_EQ(m.captured(1), "15");
  view->OnMouseMove({5, 5});
  EXPECT_EQ(view->Caption(), "Times in UTC. Heights in metres");
}

TEST_F(TideViewTest, HeightsAreKeptUntilWhatTheyHangOnChanges) {
  CTideView* view = MakeView();
  view->OnDraw();
  const int runs = view->HeightComputations();
  ASSERT_GE(runs, 1);
  EXPECT_EQ(view->Heights().size(), 721u);  // one per pixel column and the end
  for (int i = 0; i < 5; ++i) view->OnTimer();
  view->OnMouseMove({400, 200});
  view->SetGridColour(0x404040);
  EXPECT_EQ(view->HeightComputations(), runs);
  view->resize(900, 400);
  view->OnDraw();
  EXPECT_EQ(view->HeightComputations(), runs + 1);
  view->OnRight();
  EXPECT_EQ(view->HeightComputations(), runs + 2);
  m_engine->SelectPort(1);
  view->OnDraw();
  EXPECT_EQ(view->HeightComputations(), runs + 3);
}

// The now line: a column of the time-now colour inside the plot.
bool HasNowLine(const QImage& image, const QRect& plot) {
  for (int x = plot.left() + 1; x < plot.right(); ++x)
    if (image.pixelColor(x, plot.center().y()) == QColor(255, 0, 255)) return true;
  return false;
}

TEST_F(TideViewTest, NowLineOnlyWhenNowIsInTheSpanAndTheDrawingSaved) {
  CClearance clearance;
  clearance.m_Use = true;
  clearance.m_Draught = 4.0;
  clearance.m_Depth = 1.0;
  clearance.m_Keel = 0.5;  // 3.5 m of tide needed
  CTideView* view = MakeView(&clearance);
  view->SetTimeRange(TIME_RANGE_2D);
  view->OnDraw();
  EXPECT_TRUE(HasNowLine(view->Bitmap(), view->m_PlotRect));
  EXPECT_TRUE(view->Bitmap().save(QString(TEST_BINARY_DIR) + "/tide_view.png"));
  view->OnRight();
  view->OnRight();  // two days on: now is before the plot
  view->OnDraw();
  EXPECT_FALSE(HasNowLine(view->Bitmap(), view->m_PlotRect));
}

}  // namespace
