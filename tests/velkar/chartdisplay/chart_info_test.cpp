// Chart information and the chart popup commands at a point: the details
// window of each plan, magnetic variation, tidal stream, charts available,
// and scale in and out over kit charts of several scales.
#include <gtest/gtest.h>

#include <fstream>

#include "../foundation_ui/ui_test_env.h"
#include "chart_commands_env.h"
#include "velkar/navcalc/mag_var.h"
#include "velkar/navcalc/tides.h"

namespace {

using ChartInfo::FrmChartInfo;

// Runs the chart information window and the popup commands against kit charts and fake services,
// then checks what the user would see. A test prepares the charts or the data source, sets the
// popup point or opens a chart, and runs one command. Windows are answered by a callback that must
// be queued before the command, since the command opens the window itself. Messages are read from
// the prompter, and the order of placing and showing a chart from the recorded calls. Clock,
// variation model and stream source are replaced by the tests, so the texts do not depend on the
// day of the run.
class ChartInfoTest : public ChartCommandsEnv {
 protected:
  // Every label of the next information window, by name, and its notice lists.
  void OnInfo(std::map<std::string, std::string>& labels, const std::string& render = "") {
    // The callback runs later, inside the command that opens the window. The map is held by
    // reference and must outlive that command, while the render name is copied.
    Prompter().QueueForm([&labels, render](QDialog* d) {
      auto* form = dynamic_cast<FrmChartInfo*>(d);
      EXPECT_NE(form, nullptr);
      if (!form) return 0;
      // Labels without an object name are skipped, because the name is the key of the map.
      for (QLabel* l : form->findChildren<QLabel*>())
        if (!l->objectName().isEmpty()) labels[l->objectName().toStdString()] = l->text().toStdString();
      // The notices are appended to one string, each closed by a semicolon, so the map must be new
      // for each window or the texts would add up.
      for (int i = 0; i < form->ListChartNM()->count(); ++i)
        labels["ListChartNM"] += form->ListChartNM()->item(i)->text().toStdString() + ";";
      labels["tabs"] = std::to_string(form->Tabs()->count());
      if (!render.empty())
        for (int t = 0; t < form->Tabs()->count(); ++t) {
          // Each tab is made current before it is rendered, since a tab widget shows one page at a
          // time.
          form->Tabs()->setCurrentIndex(t);
          UiTest::SaveRendered(form, render + "_" + std::to_string(t));
        }
      return 0;
    });
  }
};

TEST_F(ChartInfoTest, DetailsOfEachPlan) {
  ChartKit::ChartDescription c = ThreePlanChart("4000");
  c.latestNotice = "202600017";
  c.editionDate = "20260315";
  c.specialWarnings = "Kit chart: not for navigation";
  const ChartKit::WrittenChart w = Write(c);
  ChartKit::ChartDescription quiet = ThreePlanChart("4100");
  // A latest notice of all zeros means that none has been issued; the second window below checks
  // the wording.
  quiet.latestNotice = "000000000";
  const ChartKit::WrittenChart wq = Write(quiet);
  ChartKit::WriteCatalogue({{c, w}, {quiet, wq}}, Root());
  auto& lib = ChartLibraryServices::H();
  lib.GetPubDateText = [] { return std::string("03/12/2026"); };
  lib.GetCorrectionState = [](const std::string& n) { return "Chart correct to week 26/49 (" + n + ")"; };
  // The service adds to the list through the form held in the shared state, so the form must be
  // stored there before the service is called.
  lib.ListTPNM = [] { ChartInfo::S().form->ListChartNM()->addItem(QStringLiteral("T 26/17")); };

  ChartInfo::ShowChartInfo();
  EXPECT_TRUE(Prompter().Records().empty()) << "nothing without a chart";

  Chart::NewChart("4000");
  ASSERT_FALSE(Chart::IsNoChart());
  struct Case {
    int16_t plan;
    std::string title, scale, datum, ns, ew, source;
  };
  const std::string none = "No shift data available, satellite positions cannot be accurately related to this chart.";
  // These are the values that change with the plan. Plan 2 has no scale number, which leaves "1:",
  // and no shift to WGS 84, so both shifts read "N/A" and the source gives way to the warning. The
  // other labels belong to the chart and must be the same for all three plans.
  const std::vector<Case> cases = {
      {0, "Whole", "1:50000", "World Geodetic System 1984", "0.1 minutes of latitude South",
       "0.2 minutes of longitude East", "VOZE Dataset"},
      {1, "Upper", "1:25000", "Ordnance Survey of GB 1936", "0.052 minutes of latitude North",
       "0.083 minutes of longitude West", "VOZE Dataset"},
      {2, "Lower", "1:", "European 1950", "N/A", "N/A", none},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.plan);
    // Emptied for each plan, so that the comparison below shows the mouse mode being set exactly
    // once per window.
    calls.clear();
    Chart::SetCurrentPlan(k.plan);
    std::map<std::string, std::string> l;
    OnInfo(l, k.plan == 0 ? "chart_info" : "");
    ChartInfo::ShowChartInfo();
    EXPECT_EQ(calls, (std::vector<std::string>{"mouse 1"}));
    EXPECT_EQ(l["tabs"], "4");
    EXPECT_EQ(l["LabTitle"], k.title);
    EXPECT_EQ(l["LabScale"], k.scale);
    EXPECT_EQ(l["LabDepthUnits"], "METRES");
    EXPECT_EQ(l["LabSpecialWarnings"], "Kit chart: not for navigation");
    EXPECT_EQ(l["LabCountry"], "United Kingdom");
    EXPECT_EQ(ChartFields::Trim(l["LabNumber"]), "4000");
    // The stored date 20260315 is split into year, month and day.
    EXPECT_EQ(l["LabEditionDate"], "2026/03/15");
    EXPECT_EQ(l["LabPubDate"], "03/12/2026");
    // The notice 202600017 is the year 2026 followed by number 00017, shown without its leading
    // zeros.
    EXPECT_EQ(l["LabLatestNMNO"], "No. 17 of 2026");
    // The service receives the number padded to eight characters, hence the blanks inside the
    // brackets.
    EXPECT_EQ(l["LabWeekNo"], "Chart correct to week 26/49 (4000    )");
    EXPECT_EQ(l["LabHorizDatum"], k.datum);
    EXPECT_EQ(l["LabDepthDatum"], "Approx Lowest AstronomicalTide");
    EXPECT_EQ(l["LabWGSShiftNS"], k.ns);
    EXPECT_EQ(l["LabWGSShiftEW"], k.ew);
    EXPECT_EQ(l["LabShiftSource"], k.source);
    EXPECT_EQ(l["ListChartNM"], "T 26/17;");
  }

  Chart::NewChart("4100");
  std::map<std::string, std::string> l;
  OnInfo(l);
  ChartInfo::ShowChartInfo();
  EXPECT_EQ(l["LabLatestNMNO"], "None issued since chart edition date.");
  // This chart sets no edition date of its own, so the date is the default of the kit chart.
  EXPECT_EQ(l["LabEditionDate"], "2026/01/01");
}

// The model needs degree 2; its terms are zero here.
constexpr const char* kZeroDegree2 = "2,0,0,0\r\n2,1,0,0\r\n2,2,0,0\r\n";

// A model whose only terms are g10 and h11 at lat 0, lon 0 gives the
// declination atan2(-h11, -g10): 9.46 degrees west for h11 = 5000.
TEST_F(ChartInfoTest, MagneticVariationAtThePoint) {
  const std::filesystem::path dat = ProgramDir() / "dat";
  std::filesystem::create_directories(dat);
  // The date is one year past the model's epoch of 2025. The yearly rates written below are zero,
  // so the field does not change in that year and the expected angle stays exact.
  Clock().Set(QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC));
  auto model = [&](double h11) {
    // The model is reset before its files are rewritten, so that values loaded for the previous
    // case cannot be used again.
    MagVar::Reset();
    std::ofstream(dat / "DGRF25.DAT", std::ios::binary)
        << "test\r\n2 6371.2 2025\r\n1,0,-30000,0\r\n1,1,0," << h11 << "\r\n" << kZeroDegree2;
    std::ofstream(dat / "IGRF25.DAT", std::ios::binary)
        << "rates\r\n2 6371.2 2025\r\n1,0,0,0\r\n1,1,0,0\r\n" << kZeroDegree2;
  };
  ChartInfo::SetChartPopupPoint(GeoPosition{0, 0});
  // The two cases mirror each other. With h11 = 5000, atan2(-5000, 30000) is -9.46 degrees, shown
  // as "9.5 W"; the opposite sign gives "9.5 E".
  for (const auto& [h11, text] : std::vector<std::pair<double, std::string>>{{5000, "9.5 W"}, {-5000, "9.5 E"}}) {
    model(h11);
    Prompter().Clear();
    ChartInfo::ShowMagVarAtPoint();
    ASSERT_EQ(Prompter().Records().size(), 1u);
    EXPECT_EQ(Prompter().Last().text, "The magnetic variation at this point is " + text);
    EXPECT_EQ(Prompter().Last().title, "Magnetic Variation");
    EXPECT_EQ(Prompter().Last().flags, Platform::Mb::Information);
  }
  // Without a model the user has been told why by the model; nothing more here.
  std::filesystem::remove_all(dat);
  MagVar::Reset();
  Prompter().Clear();
  ChartInfo::ShowMagVarAtPoint();
  // Other messages are allowed here, because the model may report its missing files. Only the
  // variation text must not appear.
  for (const auto& r : Prompter().Records()) EXPECT_EQ(r.text.find("The magnetic variation"), std::string::npos);
  MagVar::Reset();
}

// A stream source that returns preset values and records what it was asked. Rate and set are
// filled in even when found is false, so a caller has to go by the return value.
class FakeStreams : public Tides::TideStreamSource {
 public:
  void SetTideStreamTime(double when) override { times.push_back(when); }
  bool GetTideStream(const GeoPosition& position, float& rate, float& set) override {
    asked.push_back(position);
    rate = nextRate;
    set = nextSet;
    return found;
  }
  std::vector<double> times;
  std::vector<GeoPosition> asked;
  float nextRate = 0, nextSet = 0;
  bool found = true;
};

TEST_F(ChartInfoTest, TidalStreamNowAtThePoint) {
  ChartInfo::ShowTidalStreamAtPoint();  // no stream source: nothing
  EXPECT_TRUE(Prompter().Records().empty());
  // The source is shared with the test, which can therefore change the answers and read the
  // records after handing it over.
  auto streams = std::make_shared<FakeStreams>();
  Tides::SetTideStreamSource(streams);
  Clock().Set(QDateTime(QDate(2026, 12, 17), QTime(6, 0)));
  ChartInfo::SetChartPopupPoint(GeoPosition{-3600, 180000});
  // The text shows the size of the rate to one decimal and the direction in whole degrees: -1.26
  // becomes 1.3 and 47.4 becomes 47.
  streams->nextRate = -1.26F;
  streams->nextSet = 47.4F;
  ChartInfo::ShowTidalStreamAtPoint();
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_EQ(Prompter().Last().text, "The Tidal Stream at this point now is 1.3 Kts at 47 Deg T");
  EXPECT_EQ(Prompter().Last().title, "Tidal Stream");
  EXPECT_EQ(Prompter().Last().flags, Platform::Mb::Information);
  ASSERT_EQ(streams->times.size(), 1u);
  // The time is passed once, as a serial date taken from the clock, in which 06:00 is a quarter of
  // a day.
  EXPECT_DOUBLE_EQ(streams->times[0], Platform::ToSerialDate(QDateTime(QDate(2026, 12, 17), QTime(6, 0))));
  EXPECT_EQ(streams->asked[0].lat, 180000);
  EXPECT_EQ(streams->asked[0].lon, -3600);

  streams->found = false;
  ChartInfo::ShowTidalStreamAtPoint();
  // The count is still 1 from the first message, so the second call has added nothing.
  EXPECT_EQ(Prompter().Records().size(), 1u) << "no stream there: nothing shown";
  // The source is global and is removed again, as this test itself begins by relying on there
  // being none.
  Tides::SetTideStreamSource(nullptr);
}

TEST_F(ChartInfoTest, ChartsAvailableAtThePoint) {
  WriteCharts({{"4100", 50000}, {"4200", 10000}});
  ChartInfo::SetChartPopupPoint(Centre());
  // Starts at -1 so that a window that never opened cannot be mistaken for an empty list.
  int rows = -1;
  Prompter().QueueForm([&](QDialog*) {
    rows = Zooming::S().grid.Rows();
    return 0;
  });
  ChartInfo::ZoomToChartAtPoint();
  EXPECT_EQ(rows, 2);
  // The chart number after "place" is empty because no chart is open; the command works without
  // one.
  EXPECT_EQ(calls.front(), "place ");
  EXPECT_EQ(Zooming::S().stored.wgs84.lat, Centre().lat);
}

TEST_F(ChartInfoTest, ScaleInAndOutPickTheNextInstalledChart) {
  // 4600 is not installed; the list calls the open chart 1:40000.
  const std::vector<std::pair<std::string, int>> charts = {{"4000", 50000}, {"4100", 25000}, {"4200", 10000},
                                                           {"4300", 100000}, {"4400", 75000}, {"4500", 0},
                                                           {"4600", 30000}};
  WriteCharts(charts);
  installed.erase("4600");
  // Chart 4000 is written at 1:50000 but listed at 1:40000. Judged by the list alone it would be
  // the nearest larger scale to itself, so the search has to leave out the open chart by its
  // number.
  scaleOverride["4000"] = "1:40000";
  ChartInfo::SetChartPopupPoint(Centre());

  ChartInfo::ChartScaleIn();
  EXPECT_TRUE(Prompter().Records().empty()) << "nothing without a chart";

  struct Case {
    const char* name;
    bool out;
    std::vector<std::string> notInstalled;
    std::string opened;  // "" : the message
  };
  // A larger scale has a smaller number. From 1:50000 inwards the uninstalled 4600 at 30000 is
  // passed over and 4100 at 25000 wins over 4200 at 10000; outwards 4400 at 75000 wins over 4300
  // at 100000. Chart 4500 has no scale and is taken only outwards, when both of those are gone.
  const std::vector<Case> cases = {
      {"in: the nearest larger scale, not the open chart", false, {}, "4100"},
      {"out: the nearest smaller scale", true, {}, "4400"},
      {"out: a chart without scale text only when nothing else", true, {"4300", "4400"}, "4500"},
      {"in: never a chart without scale text", false, {"4100", "4200"}, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The installed set is rebuilt for each case, because the previous one may have removed charts
    // from it.
    installed.clear();
    for (const auto& [n, s] : charts)
      if (n != "4600") installed.insert(n);
    for (const auto& n : k.notInstalled) installed.erase(n);
    // A successful case leaves another chart open, so each one starts again from plan 0 of 4000.
    Chart::NewChart("4000");
    Chart::SetCurrentPlan(0);
    ASSERT_EQ(Chart::GetChartNumber(), "4000");
    calls.clear();
    Prompter().Clear();
    k.out ? ChartInfo::ChartScaleOut() : ChartInfo::ChartScaleIn();
    if (k.opened.empty()) {
      EXPECT_EQ(Chart::GetChartNumber(), "4000");
      ASSERT_EQ(Prompter().Records().size(), 1u);
      EXPECT_EQ(Prompter().Last().text, "There are no charts of a suitable scale curently installed.");
      EXPECT_EQ(Prompter().Last().title, "Chart Scale Out");
      EXPECT_EQ(Prompter().Last().flags, Platform::Mb::Information);
      // The point is not even placed when no chart fits, so a failed search leaves the view alone.
      EXPECT_TRUE(calls.empty());
    } else {
      EXPECT_EQ(Chart::GetChartNumber(), k.opened);
      ASSERT_GE(calls.size(), 3u);
      // The point is first placed on the old chart, then placed again on the new one before it is
      // shown there. Only the first and the last two calls are fixed; others may come between.
      EXPECT_EQ(calls.front(), "place 4000");
      EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
                (std::vector<std::string>{"place " + k.opened, "show " + k.opened + " at -3600,180000"}));
    }
  }

  // A plan without a numeric scale finds nothing.
  Chart::NewChart("4500");
  Prompter().Clear();
  ChartInfo::ChartScaleOut();
  // Chart 4500 was written with scale 0, which leaves nothing to compare with, so the chart stays
  // open although others are installed.
  EXPECT_EQ(Chart::GetChartNumber(), "4500");
  EXPECT_EQ(Prompter().Last().text, "There are no charts of a suitable scale curently installed.");
}

}  // namespace
