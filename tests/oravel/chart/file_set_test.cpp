// Opening a chart's file set: palettes, decoding tables, tile indexes, plans.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine_test.h"
#include "oravel/file_set.h"

namespace {

using MiniChart::ColourRecord;
using MiniChart::PaletteRecord;
using OpenChartTest = EngineTest;

// Gives 2 x 1 full-resolution tiles and one low-resolution index entry, the smallest set here in
// which a tile index can be one entry short.
MiniChart::Recipe TwoByOne() { return MiniChart::Recipe{MiniChart::Picture(256, 128, 1)}; }

// A failed open must leave the same state as a close. The decoding tables and the extent are not
// checked, because a reset keeps them.
void ExpectReset() {
  const Oravel::ChartObject& chart = Oravel::TheChart();
  EXPECT_FALSE(chart.IsOpen());
  EXPECT_TRUE(chart.m_path.empty());
  EXPECT_EQ(chart.m_layout.lastPlan, 0);
  EXPECT_EQ(chart.m_layout.fullColumns, 0);
  EXPECT_TRUE(chart.m_fullIndex.empty());
  EXPECT_TRUE(chart.m_lowIndex.empty());
  for (const auto& palette : chart.m_palettes) EXPECT_TRUE(palette.isEmpty());
  for (int i = 0; i < Oravel::kPlanSlots; ++i) EXPECT_EQ(chart.PlanAt(i), nullptr);
}

// Both fixture decoding tables as palette records.
std::string DecodeRecords() {
  const std::string decode = MiniChart::FixtureDecodeBody();
  // Sub-kind 1 is the low-resolution table and sub-kind 2 the full-resolution one. Both records
  // have the same size, and a case below relies on this order when it cuts the string in half to
  // keep the second.
  return PaletteRecord(255, 1, static_cast<int>(8 + decode.size()), 0, decode) +
         PaletteRecord(255, 2, static_cast<int>(8 + decode.size()), 0, decode);
}

TEST_F(OpenChartTest, OpensAWholeSet) {
  MiniChart::Recipe recipe = TwoByOne();
  // This is the index of the last plan, not a count, so plans 0, 1 and 2 are loaded and slot 3
  // stays null.
  recipe.lastPlan = 2;
  MiniChart::Written w;
  ASSERT_EQ(Open(recipe, &w), 1);
  const Oravel::ChartObject& chart = Oravel::TheChart();
  EXPECT_EQ(chart.m_path, w.headerPath);
  EXPECT_EQ(chart.m_layout.fullColumns, 2);
  EXPECT_EQ(chart.m_layout.fullRows, 1);
  // The index has columns x rows entries, 2 x 1 here.
  EXPECT_EQ(chart.m_fullIndex.size(), 2u);
  EXPECT_EQ(chart.m_lowIndex.size(), 1u);
  for (int p = 0; p < 3; ++p) {
    ASSERT_EQ(chart.m_palettes[p].size(), 128);
    EXPECT_EQ(chart.m_palettes[p][37], MiniChart::FixtureColour(p, 37));
  }
  EXPECT_EQ(chart.m_fullDecode[5].type, 2);
  EXPECT_EQ(chart.m_fullDecode[5].a, 5);
  EXPECT_EQ(chart.m_lowDecode[128].type, 7);
  EXPECT_EQ(chart.m_fullDecode[129].type, 0);
  for (int i = 0; i <= 2; ++i) EXPECT_NE(chart.PlanAt(i), nullptr) << i;
  EXPECT_EQ(chart.PlanAt(3), nullptr);
}

TEST_F(OpenChartTest, MissingFilesAndBadLayoutsFailWithTheObjectReset) {
  // `change` alters the recipe before the files are written, `damage` the files afterwards. An
  // empty function means that the step is skipped.
  struct Case {
    const char* name;
    std::function<void(MiniChart::Recipe&)> change;
    std::function<void(const MiniChart::Written&)> damage;
  };
  const std::vector<Case> cases = {
      {"missing plan file", [](MiniChart::Recipe& s) { s.lastPlan = 2; s.missingPlans = {1}; }, {}},
      {"missing .CHI", {},
       [](const MiniChart::Written& w) { std::filesystem::remove(w.folder / "9001.CHI"); }},
      {"missing .LOI", {},
       [](const MiniChart::Written& w) { std::filesystem::remove(w.folder / "9001.LOI"); }},
      {"index shorter than columns x rows", [](MiniChart::Recipe& s) { s.fullIndexEntries = 1; }, {}},
      {"last plan index 12", [](MiniChart::Recipe& s) { s.lastPlan = 11; }, {}},
      {"plan file shorter than its header line", {},
       [](const MiniChart::Written& w) { std::filesystem::resize_file(w.folder / "9001.P00", 10); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A chart is open before each case: the failed open discards it too.
    ASSERT_EQ(Open(TwoByOne(), nullptr, "charts/previous"), 1);
    MiniChart::Recipe recipe = TwoByOne();
    if (c.change) c.change(recipe);
    MiniChart::Written w = MiniChart::Write(Home() / "charts" / "case", recipe);
    if (c.damage) c.damage(w);
    // The recipe goes up to plan 11 and the layout alone is raised to 12. The case is found by its
    // name, so this string and the one in the list must stay the same.
    if (std::string(c.name) == "last plan index 12") w.layout.lastPlan = 12;
    EXPECT_EQ(OpenChart(w.headerPath.c_str(), &w.layout, static_cast<int16_t>(w.headerLineLength)), 0);
    ExpectReset();
    // The next case writes to the same folder, where files left over from this one could stand in
    // for those it expects to be missing.
    std::filesystem::remove_all(Home() / "charts");
  }
}

TEST_F(OpenChartTest, MalformedPaletteRecordsFailTheOpen) {
  const std::string decode = MiniChart::FixtureDecodeBody();
  // The entries at the start of the fixture table take 2 bytes, so 100 bytes describe codes 0 to
  // 49.
  std::string truncatedTable = decode.substr(0, 100);  // codes 50 to 255 are missing
  std::string cutEntry = std::string("\x01\x05", 2);   // a type 1 entry needs 4 bytes
  // Record lengths include the 8-byte header, so 4 is too short even for that. The 525 entries of
  // 4 bytes match their 2,100-byte body, which leaves its size as the fault, while a 40-byte body
  // holds 10 entries where 128 are announced.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"length below 8", ColourRecord(0) + PaletteRecord(0, 1, 4, 0, "") + std::string(16, '\x11')},
      {"body above 2,047 bytes",
       PaletteRecord(0, 1, 8 + 2100, 525, std::string(2100, '\0')) + std::string(8, '\0')},
      {"palette entries past the body", PaletteRecord(0, 1, 8 + 40, 128, std::string(40, '\0'))},
      {"decode table ends before code 255",
       PaletteRecord(255, 2, static_cast<int>(8 + truncatedTable.size()), 0, truncatedTable)},
      {"decode entry cut by the body's end",
       PaletteRecord(255, 1, static_cast<int>(8 + cutEntry.size()), 0, cutEntry)},
  };
  for (const auto& [name, records] : cases) {
    SCOPED_TRACE(name);
    MiniChart::Recipe recipe = TwoByOne();
    recipe.paletteRecords = records;
    EXPECT_EQ(Open(recipe, nullptr, std::string("charts/") + name), 0);
    ExpectReset();
  }
}

TEST_F(OpenChartTest, PaletteFileEdgeCases) {
  {
    SCOPED_TRACE("no palette file: opens");
    MiniChart::Recipe recipe = TwoByOne();
    // A missing palette file is accepted, unlike a missing index or plan file, and unlike a
    // palette file that exists but holds nothing usable.
    recipe.writePalette = false;
    ASSERT_EQ(Open(recipe, nullptr, "charts/b"), 1);
  }
  {
    SCOPED_TRACE("second record of a sub-kind replaces the first; other sub-kinds ignored");
    // Two entries: index 5 with colour (1, 2, 3) and index 0x90 = 144 with (9, 9, 9). The second
    // lies beyond the 128 colours and must not enlarge the table.
    std::string second = PaletteRecord(0, 1, 8 + 8, 2, std::string("\x05\x01\x02\x03\x90\x09\x09\x09", 8));
    MiniChart::Recipe recipe = TwoByOne();
    // An ignored sub-kind is not read at all, whatever its entry count says.
    recipe.paletteRecords = ColourRecord(0) + second + PaletteRecord(0, 4, 8 + 4, 1, "\x05\x07\x07\x07") +
                          PaletteRecord(0, 9, 8 + 4, 300, "\x05\x07\x07\x07") +
                          PaletteRecord(7, 0, 8 + 3, 0, "abc") + ColourRecord(2) + DecodeRecords();
    ASSERT_EQ(Open(recipe, nullptr, "charts/c"), 1);
    const auto& chart = Oravel::TheChart();
    ASSERT_EQ(chart.m_palettes[0].size(), 128);
    EXPECT_EQ(chart.m_palettes[0][5], qRgb(1, 2, 3));
    // Index 6 had a colour in the first record and is black now: the second record starts from an
    // empty table and does not merge with the first.
    EXPECT_EQ(chart.m_palettes[0][6], qRgb(0, 0, 0));
    EXPECT_TRUE(chart.m_palettes[1].isEmpty());
    EXPECT_EQ(chart.m_palettes[2][6], MiniChart::FixtureColour(2, 6));  // read past the skipped record
  }
  {
    SCOPED_TRACE("a record of length 0 ends the file");
    MiniChart::Recipe recipe = TwoByOne();
    // The record after the empty one has length 4, which would fail the open if it were read, so
    // success shows that reading stopped.
    recipe.paletteRecords = ColourRecord(0) + DecodeRecords() + PaletteRecord(0, 1, 0, 0, "") +
                            PaletteRecord(0, 1, 4, 0, "");
    ASSERT_EQ(Open(recipe, nullptr, "charts/d"), 1);
  }
  {
    SCOPED_TRACE("a record cut short by the end of the file ends the reading");
    MiniChart::Recipe recipe = TwoByOne();
    // The incomplete record is dropped whole: palette 0 stays empty instead of keeping the entries
    // that did arrive, and the records before it remain valid.
    recipe.paletteRecords = ColourRecord(1) + DecodeRecords() + ColourRecord(0).substr(0, 100);
    ASSERT_EQ(Open(recipe, nullptr, "charts/e"), 1);
    EXPECT_EQ(Oravel::TheChart().m_palettes[1].size(), 128);
    EXPECT_TRUE(Oravel::TheChart().m_palettes[0].isEmpty());
  }
}

TEST_F(OpenChartTest, PaletteFileWithNothingUsableFailsTheOpen) {
  const std::string text = MiniChart::Recipe().headerLine;
  std::string records;
  for (int p = 0; p < 3; ++p) records += ColourRecord(p);
  records += DecodeRecords();
  struct Case {
    const char* name;
    std::string file;  // the whole palette file
  };
  // An open needs at least one colour palette and both decoding tables from this very file. The
  // cases take away the one or the other, or shift the reading so that no record is recognised.
  const std::vector<Case> cases = {
      // A lone CR where the header file has CR LF: read one byte into the
      // first record, nothing of the file is found.
      {"header line one byte short", text + "\r" + records},
      {"only the header line", text + "\r\n"},
      {"shorter than the header line", text.substr(0, 10)},
      {"colour palettes without decoding tables",
       text + "\r\n" + ColourRecord(0) + ColourRecord(1) + ColourRecord(2)},
      {"decoding tables without colour palettes", text + "\r\n" + DecodeRecords()},
      {"a decoding table without a code",
       text + "\r\n" + ColourRecord(0) + DecodeRecords() +
           PaletteRecord(255, 2, 8 + 2, 0, std::string("\x09\x01", 2))},
      {"only the full-resolution decoding table",
       text + "\r\n" + ColourRecord(0) + DecodeRecords().substr(DecodeRecords().size() / 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A chart open before: its tables are not taken for the next one's.
    ASSERT_EQ(Open(TwoByOne(), nullptr, "charts/previous"), 1);
    MiniChart::Written w = MiniChart::Write(Home() / "charts" / "case", TwoByOne());
    {
      // The palette file alone is overwritten and the rest of the set stays good, so the failure
      // can come from nothing else.
      std::ofstream out(w.folder / "9001.PAL", std::ios::binary | std::ios::trunc);
      out << c.file;
    }
    EXPECT_EQ(OpenChart(w.headerPath.c_str(), &w.layout, static_cast<int16_t>(w.headerLineLength)), 0);
    ExpectReset();
    std::filesystem::remove_all(Home() / "charts");
  }
}

TEST_F(OpenChartTest, PaletteHeaderLineIsSkippedByItsLength) {
  // Header line endings against the length the caller passes (the header
  // file's first line with CR LF). The colour records hold bytes of value 10.
  const std::string text = MiniChart::Recipe().headerLine;
  struct Case { const char* name; std::string line; int passed; };
  // The files are up to one byte shorter or longer than the passed length says. Looking for the
  // next LF would not do: a lone CR line has none, and the search would then stop at a byte of
  // value 10 inside a record.
  const std::vector<Case> cases = {
      {"CR LF as passed", text + "\r\n", static_cast<int>(text.size() + 2)},
      {"LF copy: one byte shorter", text + "\n", static_cast<int>(text.size() + 2)},
      {"CR LF where LF was passed", text + "\r\n", static_cast<int>(text.size() + 1)},
      {"lone CR line ends", text + "\r", static_cast<int>(text.size() + 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MiniChart::Written w = MiniChart::Write(Home() / "charts" / c.name, TwoByOne());
    std::string records;
    for (int p = 0; p < 3; ++p) records += ColourRecord(p);
    records += DecodeRecords();
    {
      std::ofstream out(w.folder / "9001.PAL", std::ios::binary | std::ios::trunc);
      out << c.line << records;
    }
    ASSERT_EQ(OpenChart(w.headerPath.c_str(), &w.layout, static_cast<int16_t>(c.passed)), 1);
    for (int p = 0; p < 3; ++p) {
      ASSERT_EQ(Oravel::TheChart().m_palettes[p].size(), 128) << p;
      // Index 10 is itself a byte of value 10 in the record, so its colour shows that the byte was
      // not taken for a line end.
      EXPECT_EQ(Oravel::TheChart().m_palettes[p][10], MiniChart::FixtureColour(p, 10));
      EXPECT_EQ(Oravel::TheChart().m_palettes[p][37], MiniChart::FixtureColour(p, 37));
    }
  }
}

TEST_F(OpenChartTest, FilesAreFoundWhateverTheirCase) {
  MiniChart::Written w = MiniChart::Write(Home() / "charts" / "9001", TwoByOne());
  for (const char* ext : {"PAL", "CHI", "LOI", "P00"}) {
    // The files get lower-case extensions while the header path stays as it was, so the names
    // derived from it no longer match exactly.
    std::filesystem::rename(w.folder / (std::string("9001.") + ext),
                            w.folder / (std::string("9001.") + QString(ext).toLower().toStdString()));
  }
  EXPECT_EQ(OpenChart(w.headerPath.c_str(), &w.layout, static_cast<int16_t>(w.headerLineLength)), 1);
  // The open also succeeds without a palette file, so its result alone would not show that
  // 9001.pal was found.
  EXPECT_EQ(Oravel::TheChart().m_palettes[0].size(), 128);
}

}  // namespace
