// The port boxes, the list of ports and the two bars over the tide kit's
// year: flags by country, the capitals mark, a filled box left alone, the
// port bar refilled after a reload, the zone and summer-time boxes, and a
// month shorter than the shown day.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "common/clock_functions.h"
#include "common/common_test.h"
#include "common/controls/date_combos.h"
#include "outside/controls/list_ctrl.h"
#include "tide/engine/np159.h"
#include "tide/engine/tidal_port.h"
#include "tide/port_boxes.h"
#include "tide/tide_bars.h"
#include "tide/tide_view.h"
#include "tools/tidekit/np159_writer.h"
#include "tools/tidekit/tidekit.h"

namespace {

// Exercises the port boxes, the port list and the two bars against an engine that has loaded a
// small generated year of tide data. The fixture sets the clock, writes the data files and then
// builds the engine, which the controls reach through raw pointers. The bar tests move a box and
// then call the bar's handler themselves, so control runs from box to handler to engine, and the
// checks look at the engine, the other boxes and the view.
constexpr int kYear = 2026;

// Unknown and empty names fall back to image 0. Svalbard shares Norway's 12 and holland the
// Netherlands' 16, but a replacement needs its exact spelling, so svalbard gives 0.
TEST(PortBoxesTest, FlagsByCountryAndTheCapitalsMark) {
  struct Case {
    const char* country;
    int image;
  } cases[] = {{"Svalbard", 12},   {"Norway", 12},  {"Netherlands", 16}, {"holland", 16}, {"Atlantis", 0},
               {"", 0},            {"Corsica", 18}, {"Alaska (North)", 71}, {"Viking", 95},
               {"svalbard", 0}};  // replacements compare exactly
  for (const Case& c : cases) EXPECT_EQ(CountryImageIndex(c.country), c.image) << c.country;
  CTidalPort dover, mixed;
  dover.m_Name = "DOVER";
  mixed.m_Name = "Dover";
  EXPECT_EQ(PortNameImage(dover), 1);
  EXPECT_EQ(PortNameImage(mixed), 0);
}

class PortBarsTest : public CommonTest {
 protected:
  void SetUp() override {
    CommonTest::SetUp();
    // 30 January is a day February lacks, which the shorter-month test relies on; 10:20 comes back
    // there as 37200 seconds.
    Clock().Set(QDateTime(QDate(kYear, 1, 30), QTime(10, 20), QTimeZone::utc()));
    std::string error;
    // A fatal failure in SetUp makes gtest skip the test body, so no test goes on with a null
    // m_engine.
    ASSERT_TRUE(TideKit::WriteYear(GetTideDataPath(), kYear, &error)) << error;
    m_engine = std::make_unique<CNP159>();
    m_engine->SetTimeZoneMode(0);
    m_engine->SelectPort(1);
  }
  std::unique_ptr<CNP159> m_engine;
};

TEST_F(PortBarsTest, FilledBoxIsLeftAloneButTheBarRefillsAfterAReload) {
  CPortNumberComboBoxEx numbers;
  numbers.SetPorts(&m_engine->m_Ports);
  ASSERT_EQ(numbers.count(), 3);
  // The empty array is the telling input: had the box refilled from it, the count would be 0
  // instead of 3.
  TidalPortArray other;
  numbers.SetPorts(&other);
  EXPECT_EQ(numbers.count(), 3);  // unchanged
  numbers.SetPorts(nullptr);
  EXPECT_EQ(numbers.count(), 0);
  EXPECT_FALSE(numbers.isEnabled());

  QWidget frame;
  CNP159Bar bar;
  ASSERT_TRUE(bar.Create(&frame, m_engine.get()));
  EXPECT_EQ(bar.NameBox()->currentIndex(), 1);
  EXPECT_EQ(bar.NumberBox()->currentIndex(), 1);
  // New data: one port more.
  auto files = TideKit::MakeYear(kYear);
  files["Part3"] += Np159Files::Port("9100", "NEWPORT", "Netherlands", 4.5, 52.0, {}, 100);
  Np159Files::Write(kYear, "Part3", files["Part3"]);
  m_engine->ReloadYear();
  ASSERT_EQ(m_engine->m_Ports.size(), 4u);
  // Update has to refill boxes that already hold three entries, the case in which SetPorts with
  // another array changed nothing above.
  bar.Update();
  ASSERT_EQ(bar.NameBox()->count(), 4);
  EXPECT_EQ(bar.NameBox()->itemText(3), "NEWPORT");
  EXPECT_EQ(bar.NumberBox()->itemText(3), "9100");
  bar.NameBox()->setCurrentIndex(3);
  bar.OnSelchangePortNameComboboxex();
  EXPECT_EQ(m_engine->GetPort()->m_Name, "NEWPORT");
  EXPECT_EQ(bar.NumberBox()->currentIndex(), 3);
}

TEST_F(PortBarsTest, PortListRows) {
  CListPortsDlg dialog;
  dialog.SetData(&m_engine->m_Ports);
  std::vector<std::string> viewed;
  // ViewTidalPort() gives access to the stored callable itself, so assigning to it swaps the
  // viewer. This copy is what the last line puts back, because the lambda refers to the local
  // vector and must not outlive it.
  const auto installed = CListPortsDlg::ViewTidalPort();
  CListPortsDlg::ViewTidalPort() = [&](CTidalPort* port) { viewed.push_back(port->m_Name); };
  dialog.OnInitDialog();
  CMyListCtrl* list = dialog.List();
  ASSERT_EQ(list->GetItemCount(), 3);
  EXPECT_EQ(list->GetColumnCount(), 6);
  EXPECT_EQ(list->GetItemText(1, 0), m_engine->m_Ports[1]->m_Number);
  EXPECT_EQ(list->GetItemText(1, 1), m_engine->m_Ports[1]->m_Name);
  EXPECT_EQ(list->GetItemImage(1), PortNameImage(*m_engine->m_Ports[1]));
  dialog.OnDblclkPorts(2);
  dialog.OnDblclkPorts(-1);  // no row hit
  EXPECT_EQ(viewed, std::vector<std::string>{m_engine->m_Ports[2]->m_Name});
  CListPortsDlg::ViewTidalPort() = installed;
}

TEST_F(PortBarsTest, ZoneAndSummerTimeBoxes) {
  QWidget frame;
  // The view belongs to frame as its Qt parent and is not deleted here. Since frame is declared
  // before bar, both outlive the bar.
  auto* view = new CTideView(&frame);
  view->resize(600, 300);
  view->SetData(m_engine.get(), nullptr);
  CTideBar bar;
  ASSERT_TRUE(bar.Create(&frame, m_engine.get(), view));
  EXPECT_EQ(bar.YearText()->text(), "2026");
  ASSERT_EQ(bar.SpanBox()->count(), 7);
  EXPECT_EQ(bar.SpanBox()->itemText(6), " 7 Days");
  m_engine->SetTimeZoneMode(1);
  m_engine->SetDaylightSavingMode(2);  // Local, Auto
  // The modes were set on the engine directly, so the boxes are brought in line by this call.
  bar.SetTime();
  EXPECT_EQ(bar.DstBox()->count(), 3);
  EXPECT_EQ(bar.DstBox()->currentText(), "Auto");
  bar.ZoneBox()->setCurrentIndex(2);  // Port
  bar.OnSelchangeTimezoneCb();
  // The port's zone offers two choices instead of three, and Auto gives way to Off.
  EXPECT_EQ(bar.DstBox()->count(), 2);
  EXPECT_EQ(bar.DstBox()->currentText(), "Off");
  EXPECT_TRUE(bar.DstBox()->isEnabled());
  bar.ZoneBox()->setCurrentIndex(0);  // UTC
  bar.OnSelchangeTimezoneCb();
  EXPECT_FALSE(bar.DstBox()->isEnabled());
  EXPECT_EQ(bar.DstBox()->currentText(), "Off");
  EXPECT_EQ(view->Caption(), "Times in UTC. Heights in metres");
}

TEST_F(PortBarsTest, AShorterMonthKeepsTheDayInsideIt) {
  QWidget frame;
  auto* view = new CTideView(&frame);
  view->resize(600, 300);
  view->SetData(m_engine.get(), nullptr);
  CTideBar bar;
  ASSERT_TRUE(bar.Create(&frame, m_engine.get(), view));
  bar.SetTime();
  EXPECT_EQ(bar.DayBox()->GetSelection(), 30);
  EXPECT_EQ(bar.MonthBox()->GetSelection(), 1);
  // Select takes the month's number, counted from 1, unlike setCurrentIndex further down, where
  // index 4 means day 5.
  bar.MonthBox()->Select(2);
  bar.OnSelchangeMonthCombo();
  int day = 0, year = 0;
  double seconds = 0;
  SecondsToDate(m_engine->m_DisplayTime, &day, &year, &seconds);
  EXPECT_EQ(day, DayOfYear(28, 2, kYear));  // the last day of February
  EXPECT_EQ(seconds, 10 * 3600 + 20 * 60);  // the same time of day
  EXPECT_EQ(bar.DayBox()->GetSelection(), 28);
  EXPECT_FALSE(view->TimeDisplayFollowsNow());
  bar.DayBox()->setCurrentIndex(4);
  bar.OnSelchangeDayCombo();
  SecondsToDate(m_engine->m_DisplayTime, &day, &year, &seconds);
  EXPECT_EQ(day, DayOfYear(5, 2, kYear));
}

}  // namespace
