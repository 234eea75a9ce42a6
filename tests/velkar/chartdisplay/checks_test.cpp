// The chart checks: every file present, the quick check of the two check
// values, the file issue dates with one question, and the engine's
// integrity check.
#include <gtest/gtest.h>

#include "chartdisplay_env.h"
#include "velkar/chartdisplay/checks.h"

namespace {

// Writes small charts with chosen faults into the test's chart folder and runs the chart checks on
// them. WriteWithCatalogue writes the files, then a catalogue describing them, and reads the entry
// back as the record DisplayChecks takes. It also keeps the written paths in m_written, which the
// tests use to name or delete single files. Outcomes are read from return values and from the
// prompter's records, so a test that counts messages clears them between steps.
class ChecksTest : public ChartDisplayEnv {
 protected:
  // Writes the chart and a catalogue of it; returns its catalogue record.
  ChartCatRecord WriteWithCatalogue(const ChartKit::ChartDescription& c) {
    m_written = Write(c);
    ChartKit::WriteCatalogue({{c, m_written}}, Root());
    ChartCatRecord r;
    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value.
    EXPECT_TRUE(ChartCat::ReadChartCatEntry(Root(), ChartCat::FindChartCatRecord(Root(), c.number, false), r, true));
    return r;
  }
  // Describes only the chart written last; a test needing two charts in one catalogue calls Write
  // itself and keeps both results.
  ChartKit::WrittenChart m_written;
};

TEST_F(ChecksTest, DisplayChecksOutcomes) {
  // The result is 2 when the chart passes or the user answers Yes, 1 when the quick check fails,
  // and 0 when a file is missing, the answer is No or an error is reported.
  struct Case {
    const char* name;
    std::function<void(ChartKit::ChartDescription&)> change;
    std::vector<int> answers;
    int16_t result;
    std::string lastText;  // "" : no message; else the message's end
  };
  const std::vector<Case> cases = {
      {"passes", [](auto&) {}, {}, 2, ""},
      {"missing notes file", [](auto& c) { c.faults.push_back(ChartKit::FileFault::Remove("N01")); }, {}, 0,
       "N01 is missing."},
      {"quick check fails", [](auto& c) { c.catalogueIndexCheck = "00000000"; }, {}, 1, ""},
      {"wrong dates, Yes",
       [](auto& c) { c.issueDateOverride = {{"P01", "20250101"}, {"N02", "20250101"}}; },
       {Platform::Mb::Yes}, 2, " has wrong File Issue date Do you want to continue ?"},
      {"wrong dates, No", [](auto& c) { c.issueDateOverride = {{"PAL", "20250101"}}; }, {Platform::Mb::No}, 0,
       " has wrong File Issue date Do you want to continue ?"},
      {"short raster", [](auto& c) { c.faults.push_back(ChartKit::FileFault::Truncate("CHR", 2)); }, {}, 0,
       "Error in 'DisplayChecks'"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The cases share one prompter, and the count of exactly one message below would otherwise
    // include earlier cases.
    Prompter().Clear();
    ChartKit::ChartDescription c = ThreePlanChart();
    k.change(c);
    // Must follow the change, since faults and overrides take effect while the files and catalogue
    // are written.
    const ChartCatRecord record = WriteWithCatalogue(c);
    // Answers have to be waiting before the check runs, as it asks its question during the call.
    for (int a : k.answers) Prompter().QueueMsgBox(a);
    EXPECT_EQ(Checks::DisplayChecks(m_written.headerPath, record), k.result);
    if (k.lastText.empty()) {
      EXPECT_TRUE(Prompter().Records().empty());
      continue;
    }
    // Holds also for the case with two wrongly dated files, P01 and N02: they lead to one
    // question, not two.
    ASSERT_EQ(Prompter().Records().size(), 1u) << "one message, one question";
    const std::string& text = Prompter().Last().text;
    // Searching backwards from position 0 can match only at the start, so this means "begins
    // with". Error reports are compared by their beginning, other messages by their end.
    if (k.lastText.rfind("Error in", 0) == 0) {
      EXPECT_EQ(text.rfind(k.lastText, 0), 0u) << text;
    } else {
      // Stops here on a shorter text, because the unsigned subtraction below would wrap round and
      // substr would throw.
      ASSERT_GE(text.size(), k.lastText.size());
      EXPECT_EQ(text.substr(text.size() - k.lastText.size()), k.lastText);
    }
    // Only the two date cases have answers. In the No case just PAL is wrongly dated, yet the
    // question still names N02.
    if (!k.answers.empty()) {
      // The base path of the last file checked (N02), less its extension.
      EXPECT_EQ(text, m_written.File("N02").substr(0, m_written.File("N02").size() - 4) + k.lastText);
      EXPECT_EQ(Prompter().Last().flags, Platform::Mb::YesNo | Platform::Mb::Question);
    }
  }
}

TEST_F(ChecksTest, MissingFileIsNamed) {
  ChartKit::ChartDescription c = ThreePlanChart();
  c.faults.push_back(ChartKit::FileFault::Remove("LOI"));
  WriteWithCatalogue(c);
  EXPECT_FALSE(Checks::CheckChartFilesPresent(m_written.headerPath, 2));
  EXPECT_EQ(Prompter().Last().text, m_written.File("LOI") + " is missing.");
  EXPECT_EQ(Prompter().Last().flags, Platform::Mb::Exclamation);
}

TEST_F(ChecksTest, QuickCheckNeedsBothFiles) {
  ChartKit::ChartDescription c = ThreePlanChart();
  WriteWithCatalogue(c);
  // Trailing blanks in the chart number must not prevent the match.
  EXPECT_TRUE(Checks::QuickCheckChart("4000    "));
  EXPECT_TRUE(Prompter().Records().empty());

  // Without the .CHR the check fails: the .CHI's value does not stand for it.
  std::filesystem::remove(m_written.File("CHR"));
  EXPECT_FALSE(Checks::QuickCheckChart("4000"));
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_EQ(Prompter().Last().text, "Cannot find chart 4000 on your hard drive.");

  // Without both: the .CHI is reported and nothing more is looked at.
  std::filesystem::remove(m_written.File("CHI"));
  // Drops the message about the missing .CHR so that the count covers this call alone.
  Prompter().Clear();
  EXPECT_FALSE(Checks::QuickCheckChart("4000"));
  EXPECT_EQ(Prompter().Records().size(), 1u);

  // Not in the catalogue: false without a message of its own.
  EXPECT_EQ(Checks::FileCheckValue(m_written.File("HDR")).size(), 8u);
}

TEST_F(ChecksTest, QuickCheckChartReport) {
  ChartKit::ChartDescription c = ThreePlanChart();
  ChartKit::ChartDescription stale = ThreePlanChart("4001");
  stale.catalogueRasterCheck = "00000000";
  const ChartKit::WrittenChart a = Write(c), b = Write(stale);
  // Both charts go into one catalogue, so the good and the stale one can be looked up in turn
  // without rewriting it.
  ChartKit::WriteCatalogue({{c, a}, {stale, b}}, Root());
  // An empty number ends quietly, with neither a success nor a failure message.
  Checks::QuickCheckChartReport("");
  EXPECT_TRUE(Prompter().Records().empty());
  Checks::QuickCheckChartReport("4000");
  EXPECT_EQ(Prompter().Last().text, "Quick check of chart completed successfully");
  Checks::QuickCheckChartReport("4001");
  EXPECT_EQ(Prompter().Last().text, "Chart needs to be updated.");
  EXPECT_EQ(Prompter().Last().flags, Platform::Mb::Exclamation);
  // Needed to show that an unknown chart gives one message, without the "needs to be updated" text
  // following it.
  Prompter().Clear();
  Checks::QuickCheckChartReport("4002");  // not in the catalogue: its message alone
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_EQ(Prompter().Last().text.rfind("There is no record of chart 4002", 0), 0u);
}

TEST_F(ChecksTest, CheckChartChecksumsThroughTheEngine) {
  std::vector<std::pair<int, std::string>> panels;
  MainWindowServices::H().SetStatusPanel = [&](int p, const std::string& t) { panels.emplace_back(p, t); };
  ChartKit::ChartDescription c = ThreePlanChart();
  WriteWithCatalogue(c);
  EXPECT_TRUE(Checks::CheckChartChecksums("4000"));
  // Comparing the whole list proves that the panel is set once and then blanked, in that order,
  // with no other calls.
  EXPECT_EQ(panels, (std::vector<std::pair<int, std::string>>{{1, "Validating file checksums."}, {1, ""}}));

  ChartKit::ChartDescription bad = ThreePlanChart("4001");
  bad.faults.push_back(ChartKit::FileFault::Corrupt("CHR", 10));
  // Replaces m_written, so the paths and check value below belong to chart 4001.
  WriteWithCatalogue(bad);
  EXPECT_FALSE(Checks::CheckChartChecksums("4001"));
  // The integrity check fails, yet the value read for the raster still equals the one the chart
  // kit returned.
  EXPECT_EQ(Checks::FileCheckValue(m_written.File("CHR")),
            [&] {
              char b[16];
              // Eight upper-case hex digits with leading zeros, so 0x1A2B would read 00001A2B.
              std::snprintf(b, sizeof b, "%08X", m_written.rasterCrc);
              return std::string(b);
            }());
}

}  // namespace
