// The chart catalogue on kit catalogues: look-ups by number, entries with
// their plans, outlines and notices, the position indexes and the chart list.
#include <gtest/gtest.h>

#include <QListWidget>

#include <cstdio>
#include <filesystem>

#include "chartdisplay_env.h"
#include "platform/fs.h"
#include "velkar/foundation/ui/frm_chart_errors.h"

namespace {

namespace fs = std::filesystem;

// Tests the chart catalogue against catalogue files that the kit writes afresh for each test. The
// fixture describes three charts, writes the chart files of two of them and one catalogue for all
// three, and the tests then compare what the catalogue returns with those same descriptions.
// Faults are provoked by removing, renaming or overwriting the files, and the outcome is read from
// return values, recorded prompts, the chart error list or the error report. The kit works in
// degrees while the catalogue takes seconds of arc, so positions are converted on the way: 50N 1W
// becomes lon -3600, lat 180000.
GeoPosition Seconds(ChartKit::LatLon p) { return {p.lon * 3600.0, p.lat * 3600.0}; }

// Moves every zone of a chart by whole degrees.
void Move(ChartKit::ChartDescription& c, double dLat, double dLon) {
  // The projection reference and the border must move by the same amount. Otherwise a position
  // computed through the projection would no longer fall inside the outline that the catalogue is
  // written from.
  for (auto& plan : c.plans)
    for (auto& zone : plan.zones) {
      zone.projection.reference.lat += dLat;
      zone.projection.reference.lon += dLon;
      for (auto& p : zone.border) p.lat += dLat, p.lon += dLon;
    }
}

// Gives eight upper-case digits padded with zeros, the form in which the catalogue returns its
// check values: 0x1A2B becomes "00001A2B".
std::string Hex8(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "%08X", v);
  return b;
}

// The three charts differ where the catalogue has to branch: 4000 has notices, the first plan of
// 4100 is a frame, and L5000 has one plan, no scale and a position in another quadrant. Their
// order in m_charts matters, because tests rely on 4000 being the first record and L5000 the last.
class CatalogueTest : public ChartDisplayEnv {
 protected:
  void SetUp() override {
    ChartDisplayEnv::SetUp();
    ChartKit::ChartDescription a = ThreePlanChart("4000");
    a.latestNotice = "202600123";
    a.notices = {"202600101", "202600123"};
    ChartKit::ChartDescription frame = ThreePlanChart("4100");
    frame.firstPlanIsFrame = true;
    frame.cdIdentifier = "RC7";
    ChartKit::ChartDescription south = ThreePlanChart("L5000");
    south.plans.resize(1);
    // A scale of 0 stands for a chart without a scale; the chart list shows it as "SoP".
    south.plans[0].scale = 0;
    south.title = "Southern chart";
    Move(south, -55.0, 111.0);  // around 5S 110E
    m_a = Write(a);
    m_frame = Write(frame);
    // The southern chart gets an empty WrittenChart because its own files are never written. It
    // can be looked up in the catalogue, but its check values belong to no real chart, so tests of
    // those values use 4000.
    m_charts = {{a, m_a}, {frame, m_frame}, {south, ChartKit::WrittenChart{}}};
    ChartKit::WriteCatalogue(m_charts, Root());
    // Pixel positions passed to At are measured in plan 0 of chart 4000, whichever chart a test is
    // about.
    m_centre = a.plans[0].zones[0].projection;
  }
  int32_t Find(const std::string& number, bool batch = false) {
    return ChartCat::FindChartCatRecord(Root(), number, batch);
  }
  GeoPosition At(double x, double y) const { return Seconds(m_centre.ToLatLon(QPointF(x, y))); }
  std::vector<std::string> Select(const GeoPosition& p) {
    // The list starts with leftovers so that each comparison also proves that the search replaces
    // the old contents instead of adding to them.
    std::vector<std::string> list{"stale", "9999    "};
    ChartCat::ChartSelectFromLL(p, list);
    return list;
  }

  ChartKit::WrittenChart m_a, m_frame;
  std::vector<std::pair<ChartKit::ChartDescription, ChartKit::WrittenChart>> m_charts;
  ChartKit::Projection m_centre;
};

TEST_F(CatalogueTest, FindChartCatRecord) {
  // The number is given here with its blanks to eight characters and below without them; both
  // forms must match.
  const int32_t first = Find("4000    ");
  // Positions are returned one higher than the offset, which keeps 0 free for "no such chart" and
  // -1 for "no catalogue".
  EXPECT_EQ(first, 1);  // offset 0 + 1
  EXPECT_GT(Find("4100"), first);
  EXPECT_TRUE(Prompter().Records().empty());

  EXPECT_EQ(Find("4001"), 0);
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_EQ(Prompter().Last().text,
            "There is no record of chart 4001 in the latest chart\r\ncatalogue installed on your hard drive.\r\n");
  EXPECT_EQ(Prompter().Last().flags, Platform::Mb::Exclamation);
  EXPECT_EQ(Prompter().Last().title, Globals::S().ProgramTitle);

  // The error list is shared, so it is emptied first; otherwise the count of two below could
  // include earlier entries.
  Common::ClearChartErrors();
  // In batch mode the failure goes to the error list and no prompt is raised.
  EXPECT_EQ(Find("4001", true), 0);
  fs::remove(Platform::Fs::Resolve(Root(), "ChartCat\\Chart.PTR"));
  EXPECT_EQ(Find("4000", true), -1);
  QListWidget* errors = Common::ChartErrors().ErrList();
  ASSERT_EQ(errors->count(), 2);
  EXPECT_EQ(errors->item(0)->text(), "Chart 4001 is not in your chart catalogue.");
  EXPECT_EQ(errors->item(1)->text(), "There is no catalogue information installed on your system!");
  EXPECT_EQ(Find("4000"), -1);
  EXPECT_EQ(Prompter().Last().text, "There is no catalogue information installed on your system.");
  // Only the two calls without batch mode have prompted: one for the unknown chart, one for the
  // missing catalogue.
  EXPECT_EQ(Prompter().Records().size(), 2u);
}

TEST_F(CatalogueTest, FoldersMatchWhateverTheirCase) {
  fs::rename(Root() + "/ChartCat", Root() + "/CHARTCAT");
  EXPECT_EQ(Find("4000"), 1);
  // Element 0 of a successful search is an empty filler, so the first chart is at index 1.
  EXPECT_EQ(Select(At(400, 100))[1], "4000    ");
  fs::rename(Root() + "/CHARTCAT", Root() + "/chartcat");
  EXPECT_TRUE(ChartCat::CheckChartCatFiles());
  EXPECT_TRUE(Prompter().Records().empty());
}

TEST_F(CatalogueTest, ReadChartCatEntryWithPlansOutlinesAndNotices) {
  ChartCatRecord r;
  // The one-based position from the look-up is passed on as it is; the caller must not subtract 1.
  ASSERT_TRUE(ChartCat::ReadChartCatEntry(Root(), Find("4000"), r, true));
  EXPECT_EQ(r.firstPlan, 0);
  EXPECT_EQ(r.prefix, "GB");
  EXPECT_EQ(r.chartNumber, "4000    ");
  EXPECT_EQ(r.eightA, "20261203");
  EXPECT_EQ(ChartFields::Trim(r.title), "Kit chart of three plans");
  EXPECT_EQ(r.latestNotice, "202600123");
  // Plan 0 is the chart itself and is not counted, so a chart of three plans has a count of 2. In
  // the same way plans[0] holds plan 1 and plans[1] holds plan 2.
  EXPECT_EQ(r.planCount, 2);
  EXPECT_EQ(ChartFields::Trim(r.cdIdentifier), "RC1");
  EXPECT_EQ(ChartFields::Trim(r.scale), "50000");
  EXPECT_EQ(r.rasterCheck, Hex8(m_a.rasterCrc));
  EXPECT_EQ(r.indexCheck, Hex8(m_a.indexCrc));
  ASSERT_EQ(r.plans.size(), 2u);
  EXPECT_EQ(ChartFields::Trim(r.plans[1].title), "Lower");
  EXPECT_EQ(r.plans[0].planIndex, 1);
  EXPECT_EQ(ChartFields::Trim(r.plans[0].scale), "25000");
  ASSERT_EQ(r.outline.size(), 4u);
  const ChartKit::LatLon nw = m_charts[0].first.plans[0].zones[0].border[0];
  // One thousandth of a minute is 0.06 seconds of arc, so the tolerance allows for the last stored
  // digit.
  EXPECT_NEAR(r.outline[0].pos.lat, nw.lat * 3600, 0.06);  // thousandths of a minute
  EXPECT_NEAR(r.outline[0].pos.lon, nw.lon * 3600, 0.06);
  EXPECT_EQ(r.plans[0].outline.size(), 4u);
  EXPECT_EQ(r.notices, (std::vector<std::string>{"202600101", "202600123"}));

  // Without outlines: the plans still, no vertices, no notices.
  ChartCatRecord bare;
  ASSERT_TRUE(ChartCat::ReadChartCatEntry(Root(), Find("4100"), bare, false));
  // With a frame as its first plan the chart starts at plan 1, while the number of listed plans
  // stays at two.
  EXPECT_EQ(bare.firstPlan, 1);
  EXPECT_EQ(bare.plans.size(), 2u);
  EXPECT_TRUE(bare.outline.empty());
  EXPECT_TRUE(bare.plans[0].outline.empty());
}

TEST_F(CatalogueTest, ReadChartCatEntryFailures) {
  ChartCatRecord r;
  // A position past the end of Chart.CAT: the error report.
  EXPECT_FALSE(ChartCat::ReadChartCatEntry(Root(), 10000000, r, true));
  EXPECT_TRUE(ReportedUnder("ReadChartCatEntry"));
  fs::remove(Platform::Fs::Resolve(Root(), "ChartCat\\Chart.CAT"));
  // Position 1 was valid until the file went, so this failure comes from the missing file alone.
  // It is told to the user in a prompt.
  EXPECT_FALSE(ChartCat::ReadChartCatEntry(Root(), 1, r, true));
  EXPECT_EQ(Prompter().Last().text, "There is no catalogue information installed on your hard drive.");
}

TEST_F(CatalogueTest, SingleFields) {
  std::string index, raster;
  // The index value comes before the raster value in the arguments; both are strings, so a swap
  // would still compile.
  ASSERT_TRUE(ChartCat::GetChartCatCheckValues("4000", index, raster));
  EXPECT_EQ(raster, Hex8(m_a.rasterCrc));
  EXPECT_EQ(index, Hex8(m_a.indexCrc));
  EXPECT_EQ(ChartCat::GetChartCDName(Root(), "4100", false), "RC7");
  EXPECT_EQ(ChartCat::GetChartCatLatestNotice(Root(), "4000"), "202600123");
  // A chart without notices gives the blank field of nine characters. An empty string means that
  // the entry could not be read, as at the end of this test.
  EXPECT_EQ(ChartCat::GetChartCatLatestNotice(Root(), "4100"), std::string(9, ' '));
  EXPECT_TRUE(Prompter().Records().empty());
  EXPECT_EQ(ChartCat::GetChartCDName(Root(), "4001", false), "");
  EXPECT_FALSE(ChartCat::GetChartCatCheckValues("4001", index, raster));

  const fs::path ptr = Platform::Fs::Resolve(Root(), "ChartCat\\Chart.PTR");
  // The pointer file is moved away and later put back, so that the loss of Chart.CAT can be tested
  // on its own.
  fs::rename(ptr, Home() / "ptr");
  // The last argument changes the answer only when the pointer file is missing. With Chart.CAT
  // missing, both forms give an empty string.
  EXPECT_EQ(ChartCat::GetChartCDName(Root(), "4000", true), "FATAL_ERROR");
  EXPECT_EQ(ChartCat::GetChartCDName(Root(), "4000", false), "");
  fs::rename(Home() / "ptr", ptr);
  fs::remove(Platform::Fs::Resolve(Root(), "ChartCat\\Chart.CAT"));
  // Cleared here so that the final check covers just the three calls made without Chart.CAT, which
  // must stay silent.
  Prompter().Clear();
  EXPECT_EQ(ChartCat::GetChartCDName(Root(), "4000", true), "");
  EXPECT_EQ(ChartCat::GetChartCDName(Root(), "4000", false), "");
  EXPECT_EQ(ChartCat::GetChartCatLatestNotice(Root(), "4000"), "");
  EXPECT_TRUE(Prompter().Records().empty());
}

TEST_F(CatalogueTest, CheckChartCatFilesNamesTheFirstMissing) {
  EXPECT_TRUE(ChartCat::CheckChartCatFiles());
  const std::string root = Root() + "/";
  fs::remove(Platform::Fs::Resolve(Root(), "ChartCat\\Chart.PTR"));
  EXPECT_FALSE(ChartCat::CheckChartCatFiles());
  EXPECT_EQ(Prompter().Last().text, "Could not find file: " + root + "ChartCat/Chart.PTR");
  EXPECT_EQ(Prompter().Last().flags, Platform::Mb::OKOnly);
  fs::remove(Platform::Fs::Resolve(Root(), "ChartCat\\Chart.CAT"));
  EXPECT_FALSE(ChartCat::CheckChartCatFiles());
  // Both files are gone by now and Chart.CAT is the one named, so it is checked before Chart.PTR.
  // The folder comes before either.
  EXPECT_EQ(Prompter().Last().text, "Could not find file: " + root + "ChartCat/Chart.CAT");
  fs::remove_all(Platform::Fs::Resolve(Root(), "ChartCat"));
  EXPECT_FALSE(ChartCat::CheckChartCatFiles());
  EXPECT_EQ(Prompter().Last().text, "Could not find directory: " + root + "chartcat");
}

TEST_F(CatalogueTest, SubFolderOfAWeeklyIssue) {
  ChartKit::CatalogueOptions weekly;
  weekly.subFolder = "26_50";
  // The weekly catalogue holds just the southern chart. It is third in the main catalogue, so
  // finding it at position 1 shows that the sub folder was read.
  std::vector<std::pair<ChartKit::ChartDescription, ChartKit::WrittenChart>> one{m_charts[2]};
  ChartKit::WriteCatalogue(one, Root(), weekly);
  ASSERT_TRUE(ChartCat::SetChartCatSubFolder("26_50\\"));
  EXPECT_EQ(Find("L5000"), 1);
  EXPECT_EQ(ChartCat::GetChartCatSubFolder(), "26_50\\");
  // A valid name is a plain folder with one closing backslash. A parent folder, a forward slash or
  // a missing backslash is refused, and a refusal also clears the folder set before.
  for (const char* bad : {"..\\", "a/b\\", "26_50"}) {
    EXPECT_FALSE(ChartCat::SetChartCatSubFolder(bad)) << bad;
    EXPECT_EQ(ChartCat::GetChartCatSubFolder(), "") << bad;
  }
}

TEST_F(CatalogueTest, PositionIndexNames) {
  // The quadrant follows the signs, with zero counted as north and east. The square is the tens of
  // the whole degrees cut towards zero, and the cell is the units of latitude, then of longitude.
  // For 33.9S 71.6W that gives SW, S30W070 and cell 31. At 0.5S the degrees are zero, but the sign
  // still selects the south.
  struct Case {
    double lat, lon;
    const char *quadrant, *square, *cell;
  } cases[] = {
      {0, 0, "NE", "N00E000", "00"},        {-0.5, 0, "SE", "S00E000", "00"},
      {-5, 110, "SE", "S00E110", "50"},     {50.5, -1.5, "NW", "N50W000", "01"},
      {-33.9, -71.6, "SW", "S30W070", "31"}, {59.99, 179.99, "NE", "N50E170", "99"},
  };
  for (const Case& c : cases) {
    const ChartCat::PositionIndexName n = ChartCat::PositionIndexOf({c.lon * 3600, c.lat * 3600});
    EXPECT_EQ(n.quadrant, c.quadrant) << c.lat << " " << c.lon;
    EXPECT_EQ(n.square, c.square) << c.lat << " " << c.lon;
    EXPECT_EQ(n.cellKey, c.cell) << c.lat << " " << c.lon;
    // The kit writes the index files under the same names.
    EXPECT_EQ(ChartKit::PositionIndexPath({c.lat, c.lon}),
              std::string("ChartCat/") + c.quadrant + "/" + c.square + ".PTR");
  }
}

TEST_F(CatalogueTest, ChartSelectFromLL) {
  // In plan 1 of both charts; in plan 0 of 4000 only (4100's plan 0 is a frame).
  EXPECT_EQ(Select(At(100, 100)), (std::vector<std::string>{"", "4000    ", "4100    "}));
  // Chart numbers come back padded to eight characters, and the empty first element is there
  // whenever at least one chart is found.
  EXPECT_EQ(Select(At(400, 100)), (std::vector<std::string>{"", "4000    "}));
  // Outside every chart of the square, then a square without an index file.
  EXPECT_EQ(Select(At(-2000, 100)), std::vector<std::string>{"None found"});
  // Positions are given longitude first, so this is 10N 10W. A square without an index file is a
  // normal empty result and not an error, as the check for no prompts confirms.
  EXPECT_EQ(Select({-10 * 3600.0, 10 * 3600.0}), std::vector<std::string>{"None found"});
  // 5S 110E-ish: the southern chart.
  const ChartKit::LatLon south = m_charts[2].first.plans[0].zones[0].projection.reference;
  EXPECT_EQ(Select(Seconds(south)), (std::vector<std::string>{"", "L5000   "}));
  EXPECT_TRUE(Prompter().Records().empty());
}

TEST_F(CatalogueTest, ChartListedSquareWideAndInItsCellComesOnce) {
  const ChartKit::LatLon p = m_centre.ToLatLon(QPointF(400, 100));
  const fs::path index = Platform::Fs::Resolve(Root(), ChartKit::PositionIndexPath(p));
  const std::string key = ChartKit::PositionIndexCellKey(p);
  // The same record stands once before the line with the cell key and twice after it. The point
  // lies in that cell, so both parts apply, and the chart must still be returned once.
  Platform::Fs::AtomicWrite(index, "00001\r\n20000000\r\n1" + key + "02\r\n20000000\r\n20000000\r\n");
  EXPECT_EQ(Select(Seconds(p)), (std::vector<std::string>{"", "4000    "}));
}

TEST_F(CatalogueTest, MalformedIndexIsReported) {
  const ChartKit::LatLon p = m_centre.ToLatLon(QPointF(400, 100));
  const fs::path index = Platform::Fs::Resolve(Root(), ChartKit::PositionIndexPath(p));
  Platform::Fs::AtomicWrite(index, "00001\r\n29999999\r\n");
  // Set before the failing search to show that the caller's sub folder is still in place after the
  // error.
  ChartCat::SetChartCatSubFolder("26_50\\");
  EXPECT_EQ(Select(Seconds(p)), std::vector<std::string>{"None found"});
  EXPECT_TRUE(ReportedUnder("ChartSelectFromLL"));
  EXPECT_EQ(ChartCat::GetChartCatSubFolder(), "26_50\\");
}

TEST_F(CatalogueTest, ChartManagerList) {
  std::vector<ChartListRecord> list;
  ChartCat::GetChartCatChartManInfo(1, list);
  // Element 0 is a filler here too, so three charts make four entries. Numbers keep their padding
  // while titles are trimmed.
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[1].prefix, "GB");
  EXPECT_EQ(list[1].chartNumber, "4000    ");
  EXPECT_EQ(list[1].title, "Kit chart of three plans");
  EXPECT_EQ(list[1].scaleText, "1:50000");
  EXPECT_EQ(list[3].chartNumber, "L5000   ");
  EXPECT_EQ(list[3].scaleText, "SoP");

  // Refresh: the entries found are filled again, the others kept.
  std::vector<ChartListRecord> refresh(3);
  refresh[1].chartNumber = "L5000";
  refresh[2].chartNumber = "9999";
  refresh[2].title = "kept";
  ChartCat::GetChartCatChartManInfo(0, refresh);
  EXPECT_EQ(refresh[1].title, "Southern chart");
  EXPECT_EQ(refresh[2].title, "kept");
  EXPECT_TRUE(Prompter().Records().empty());
}

TEST_F(CatalogueTest, ChartManagerListCutAtAFault) {
  const fs::path ptr = Platform::Fs::Resolve(Root(), "ChartCat\\Chart.PTR");
  std::string text = Platform::Fs::ReadAll(ptr);
  // Each pointer record takes 18 characters and starts with the chart number in 8, so the position
  // of the second chart begins at 26. Seven digits replace seven, which leaves the record length
  // intact.
  text.replace(18 + 8, 7, "9999999");  // the second chart points past the end
  Platform::Fs::AtomicWrite(ptr, text);
  std::vector<ChartListRecord> list;
  ChartCat::GetChartCatChartManInfo(1, list);
  // The filler and the first chart remain: entries read before the fault are kept, and reading
  // stops there.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].chartNumber, "4000    ");
  EXPECT_TRUE(ReportedUnder("GetChartCatChartManInfo"));
}

TEST_F(CatalogueTest, LfOnlyCatalogueReadsAlike) {
  ChartKit::CatalogueOptions lf;
  // Without the carriage return every line is one character shorter, so a reader that assumed a
  // fixed line end would drift further off with each record.
  lf.lfOnly = true;
  ChartKit::WriteCatalogue(m_charts, Root(), lf);
  std::vector<ChartListRecord> list;
  ChartCat::GetChartCatChartManInfo(1, list);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[2].chartNumber, "4100    ");
  EXPECT_EQ(Select(At(100, 100)).size(), 3u);
}

}  // namespace
