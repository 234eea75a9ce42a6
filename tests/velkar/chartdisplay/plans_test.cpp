// Plan records of the open chart: the descriptive record of each plan file,
// the shift with its sign rule, and the plan under a chart point as the
// engine answers it.
#include <gtest/gtest.h>

#include "chartdisplay_env.h"
#include "oravel/binding/oravel_binding.h"
#include "velkar/foundation/tables.h"

namespace {

// These tests skip the full opening: they read the chart's files straight into the shared state.
// The engine knows nothing of the chart until a test opens it there as well.
class PlansTest : public ChartDisplayEnv {
 protected:
  // Reads header and plans of a written chart into the open-chart state.
  void Open(const ChartKit::WrittenChart& w, int16_t firstPlan = 0) {
    ChartHeaderRecord h;
    h.firstPlan = firstPlan;
    // A failed assertion leaves only this helper. The calling test goes on, with the shared state
    // not filled from these files.
    ASSERT_TRUE(Chart::ReadHeaderFile(w.headerPath, h));
    ASSERT_TRUE(Chart::ReadPlanFiles(w.headerPath, h));
    Chart::S().header = h;
    // The raster path is what marks a chart as open: with it empty, IsShiftData answers 0 even for
    // a plan that has a shift.
    Chart::S().rasterPath = w.File("LOR");
  }
};

TEST_F(PlansTest, DescriptiveRecordsAndGetters) {
  ChartKit::WrittenChart w = Write(ThreePlanChart());
  Open(w);
  EXPECT_EQ(Chart::GetPlanTitle(0), "Whole");
  // -1 is accepted here and answers as plan 0.
  EXPECT_EQ(Chart::GetPlanTitle(-1), "Whole");
  EXPECT_EQ(Chart::GetPlanTitle(2), "Lower");
  // The scale stays text in a field of ten characters with its blanks kept, so a plan without a
  // scale gives ten blanks and not an empty string.
  EXPECT_EQ(Chart::GetPlanScale(0), "   50000  ");
  EXPECT_EQ(Chart::GetPlanScale(2), std::string(10, ' '));
  Chart::SetCurrentPlan(1);
  EXPECT_EQ(Chart::GetCurrentPlanScale(), "   25000  ");
  EXPECT_DOUBLE_EQ(Chart::GetPlanSkew(1), 2.5);
  EXPECT_DOUBLE_EQ(Chart::GetPlanSkew(0), 0.0);  // blank skew
  EXPECT_EQ(Chart::S().header.plans[1].horizontalDatum, "OGB");
  EXPECT_EQ(Chart::GetPlanDatumName(2), Tables::HorizontalDatumName("EUR"));
  EXPECT_EQ(Chart::S().header.plans[0].depthUnits, "1");
  EXPECT_EQ(Chart::S().header.plans[0].verticalDatum, "11");
  EXPECT_EQ(Chart::S().header.plans[1].zoneNumber, 1);
  EXPECT_EQ(Chart::S().header.plans[1].zoneCount, 1);
  EXPECT_EQ(Chart::GetHeaderTransform()[2], 0.0F);
}

TEST_F(PlansTest, ShiftSignRuleAndNoShiftMarker) {
  ChartKit::WrittenChart w = Write(ThreePlanChart());
  Open(w);
  // Plan 1: north and west as the kit wrote them (chart datum = WGS84 + shift).
  const WGS84ShiftRecord one = Chart::GetWGS84(1);
  EXPECT_EQ(one.present, 1);
  // The record keeps the signed text beside the number in minutes; plus is north and minus is
  // west.
  EXPECT_EQ(one.latShift, "+0.0520");
  EXPECT_EQ(one.lonShift, "-0.0830");
  EXPECT_DOUBLE_EQ(one.latMinutes, 0.052);
  EXPECT_DOUBLE_EQ(one.lonMinutes, -0.083);
  const WGS84ShiftRecord zero = Chart::GetWGS84(0);
  EXPECT_DOUBLE_EQ(zero.latMinutes, -0.1);
  EXPECT_DOUBLE_EQ(zero.lonMinutes, 0.2);
  // Plan 2: "9999999", no shift data.
  EXPECT_EQ(Chart::IsShiftData(2), 0);
  // The marker text stays in the record, so a caller has to ask IsShiftData before using the shift
  // as a number.
  EXPECT_EQ(Chart::GetWGS84(2).latShift, "9999999");
  // Outside the plans, and without a chart: the empty record, no message.
  EXPECT_EQ(Chart::IsShiftData(3), 0);
  // Unlike GetPlanTitle, this getter does not take -1 for a plan.
  EXPECT_TRUE(Chart::GetWGS84(-1).latShift.empty());
  Chart::S().rasterPath.clear();
  EXPECT_EQ(Chart::IsShiftData(1), 0);
  EXPECT_TRUE(Prompter().Records().empty());
}

TEST_F(PlansTest, ShiftAgreesWithTheEnginesWgs84Transform) {
  ChartKit::WrittenChart w = Write(ThreePlanChart());
  Open(w);
  const ChartHeaderRecord& h = Chart::S().header;
  // Open fills only the program's state, so the engine is given the same chart here, with the tile
  // layout taken from the header just read.
  ASSERT_EQ(Oravel::OpenChart(w.headerPath, OravelChartTileLayout{h.planCount, h.fullColumns, h.fullRows,
                                                                   h.lowColumns, h.lowRows},
                              h.headerLineLength),
            1);
  const OravelChartPixelPoint pixel{120, 100};
  OravelGeoPosition chartDatum{}, wgs84{};
  // The first argument chooses the datum: 0 for chart datum, 1 for WGS84. Both calls use the same
  // pixel of plan 1.
  Oravel::GetLatLong(0, 1, chartDatum, pixel);
  Oravel::GetLatLong(1, 1, wgs84, pixel);
  const WGS84ShiftRecord s = Chart::GetWGS84(1);
  // The engine answers in seconds and the shift is in minutes, hence the factor 60: 0.052 gives
  // 3.12 seconds of latitude and -0.083 gives -4.98 of longitude.
  EXPECT_NEAR(chartDatum.latitude - wgs84.latitude, s.latMinutes * 60, 0.01);
  EXPECT_NEAR(chartDatum.longitude - wgs84.longitude, s.lonMinutes * 60, 0.01);
  // The engine holds its chart apart from the program's state, so it is closed here and not left
  // open for the next test.
  Oravel::CloseChart();
}

TEST_F(PlansTest, FindPlanAtChartPtTakesTheHighestPlan) {
  for (bool frame : {false, true}) {
    ChartKit::ChartDescription c = ThreePlanChart(frame ? "4100" : "4000");
    c.firstPlanIsFrame = frame;
    ChartKit::WrittenChart w = Write(c);
    Open(w, frame ? 1 : 0);
    const ChartHeaderRecord& h = Chart::S().header;
    ASSERT_EQ(Oravel::OpenChart(w.headerPath, OravelChartTileLayout{h.planCount, h.fullColumns, h.fullRows,
                                                                     h.lowColumns, h.lowRows},
                                h.headerLineLength),
              1);
    // This point lies in plan 0 as well as in plan 1, and the higher number wins.
    EXPECT_EQ(Chart::FindPlanAtChartPt({100, 100}), 1) << frame;
    EXPECT_EQ(Chart::FindPlanAtChartPt({400, 300}), 2) << frame;
    // Outside plans 1 and 2 only plan 0 is left. As a mere frame it is below the first plan and
    // does not count, so the answer is -1.
    EXPECT_EQ(Chart::FindPlanAtChartPt({400, 100}), frame ? -1 : 0) << frame;
    EXPECT_EQ(Chart::FindPlanAtChartPt({-50, 900}), -1) << frame;
    if (frame) {
      // Plan 0 is only the frame: it carries the chart title.
      EXPECT_EQ(Chart::GetPlanTitle(0), ChartFields::Trim(c.title));
      EXPECT_EQ(Chart::IsShiftData(0), 0);
    }
    Oravel::CloseChart();
  }
}

TEST_F(PlansTest, MissingPlanFileLeavesThePlanEmpty) {
  ChartKit::ChartDescription c = ThreePlanChart();
  c.faults.push_back(ChartKit::FileFault::Remove("P01"));
  // Cutting the file to 60 bytes leaves the 40-byte line and a little more. Such a plan is treated
  // like a missing one: reading still succeeds and the other plans keep their data.
  c.faults.push_back(ChartKit::FileFault::Truncate("P02", 60));
  ChartKit::WrittenChart w = Write(c);
  Open(w);
  EXPECT_EQ(Chart::GetPlanTitle(1), "");
  EXPECT_EQ(Chart::IsShiftData(1), 0);
  EXPECT_EQ(Chart::GetPlanTitle(2), "");
  EXPECT_EQ(Chart::GetPlanTitle(0), "Whole");
  EXPECT_TRUE(Prompter().Records().empty());
}

TEST_F(PlansTest, ZoneDigitsAreReadStrictly) {
  ChartKit::ChartDescription c = ThreePlanChart();
  // The zone number of plan 1 (first character after the 40-byte line) becomes "1" ^ 0x11 = " ".
  c.faults.push_back(ChartKit::FileFault::Corrupt("P01", 40, false, '1' ^ ' '));
  ChartKit::WrittenChart w = Write(c);
  ChartHeaderRecord h;
  ASSERT_TRUE(Chart::ReadHeaderFile(w.headerPath, h));
  // A blank digit is not read as zero. It fails the whole read and is reported, while a missing or
  // shortened plan file only leaves its plan empty.
  EXPECT_FALSE(Chart::ReadPlanFiles(w.headerPath, h));
  EXPECT_TRUE(ReportedUnder("ReadPlanFiles"));
}

TEST_F(PlansTest, LfOnlySetReadsAlike) {
  ChartKit::ChartDescription c = ThreePlanChart();
  // With one-byte line ends the fields after a line start one byte earlier, so a reader counting
  // on two bytes would get the title and shift wrong.
  c.lfOnly = true;
  c.lfOnlyIdentificationLines = true;
  ChartKit::WrittenChart w = Write(c);
  Open(w);
  EXPECT_EQ(Chart::GetPlanTitle(1), "Upper");
  EXPECT_EQ(Chart::GetWGS84(1).lonShift, "-0.0830");
}

TEST_F(PlansTest, OutlineOfAMissingPlanIsAnError) {
  ChartKit::WrittenChart w = Write(ThreePlanChart());
  Open(w);
  // A single made-up corner, position first and pixel second, shows that the outline is answered
  // from the header and not from the engine.
  Chart::S().header.plans[1].outline = {{{10, 20}, {3, 4}}};
  ASSERT_EQ(Chart::GetPlanOutline(1).size(), 1u);
  EXPECT_EQ(Chart::GetPlanOutline(1)[0].pixel.y, 4);
  // The last plan is 2. Asking for the outline of plan 3 raises an error, where the shift getters
  // quietly answer with an empty record.
  EXPECT_THROW(Chart::GetPlanOutline(3), Platform::VbError);
}

}  // namespace
