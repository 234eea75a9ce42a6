// The CD chart data viewer on the chart kit's CDs, pressed into ISO 9660
// images and extracted (upper case, and a lower-case copy), a drive symlink
// standing for the CD drive: identifying the CD, the list of all charts of a
// chart CD and of an update CD, the single search, the prefix search, the
// viewer's option list and damaged catalogues. The CDs are never written.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../chartdisplay/chartdisplay_env.h"
#include "../foundation_ui/ui_test_env.h"
#include "cd_media.h"
#include "platform/fs.h"
#include "velkar/chartlibrary/licence_data_cd.h"

namespace LicenceDataCD {
// GoogleTest finds this printer by argument-dependent lookup, so it has to live in the record's
// own namespace. Without it a failed comparison would print raw bytes. The bars and brackets make
// the padding visible, such as "4100    " against "4100".
void PrintTo(const CDChartDataRecord& r, std::ostream* os) {
  *os << "[" << r.Number << "|" << r.FileIssueDate << "|" << r.ChartIssueDate << "|" << r.NtoMNo << "|"
      << r.UpdateNtoMNo << "|" << r.Version << "|" << r.IssueNumber << "]";
}
}  // namespace LicenceDataCD

namespace {

namespace fs = std::filesystem;
namespace Mb = Platform::Mb;
using LicenceDataCD::CDChartDataRecord;
using LicenceDataCD::DateText;
using LicenceDataCD::FrmLicenceDataCD;

// Must match the viewer's message character for character, since two checks below compare it
// whole.
const char* const kInsert = "Insert an VOZE CD into your drive";

// The viewer's state is global (LicenceDataCD::S()), so this fixture resets it on both sides of
// each test. `drive` is only a path after SetUp; a test has to insert a CD before anything reads
// it.
class LicenceDataTest : public ChartDisplayEnv {
 protected:
  void SetUp() override {
    ChartDisplayEnv::SetUp();
    LicenceDataCD::Reset();
    // The skip returns from SetUp at once, so `drive` and the registry setting stay unset.
    // TearDown still runs after a skip.
    if (!CdMedia::StandardCds().error.empty()) GTEST_SKIP() << CdMedia::StandardCds().error;
    drive = Home() / "drive";
    // The stored path ends in a slash, exactly as AnswerDrive types it, because IsVozeCD's path is
    // compared with that form.
    Registry::WriteSetting(Registry::Setting::PathChartCD, drive.string() + "/");
  }
  void TearDown() override {
    LicenceDataCD::Reset();
    // The pressed CDs are shared by the tests, so checking them here ties an unwanted write to the
    // test that made it.
    CdMedia::ExpectStandardCdsUntouched();
    ChartDisplayEnv::TearDown();
  }
  fs::path Cd(const std::string& name, bool lower = false) const {
    const CdMedia::Cds& cds = CdMedia::StandardCds();
    // at() throws for an unknown name, so a misspelt CD fails the test instead of yielding an
    // empty path.
    return (lower ? cds.lower : cds.upper).at(name);
  }
  // A writable copy of a CD to damage.
  fs::path CopyOf(const std::string& name) {
    // The folder name comes from the CD's name, so a second copy of the same CD within one test
    // would meet the first one's files, and fs::copy throws on those.
    const fs::path copy = MakeDir("copy_" + name);
    fs::copy(Cd(name), copy, fs::copy_options::recursive);
    // Copied files keep the permissions of the source, which may be read-only. Folders need the
    // write bit too, or entries could not be removed from them or added.
    for (const auto& e : fs::recursive_directory_iterator(copy))
      fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add);
    // The recursive iterator does not visit the folder it starts from, so the top folder gets its
    // write bit separately.
    fs::permissions(copy, fs::perms::owner_write, fs::perm_options::add);
    return copy;
  }
  // The path prompt answered with the drive.
  void AnswerDrive() { Prompter().QueueText(drive.string() + "/"); }
  std::vector<std::string> Texts(const std::string& kind = "MsgBox") {
    std::vector<std::string> out;
    // The prompter also records path prompts and opened forms; filtering by kind leaves just the
    // messages, in the order they appeared.
    for (const auto& r : Prompter().Records())
      if (r.kind == kind) out.push_back(r.text);
    return out;
  }
  static std::vector<std::string> Numbers() {
    std::vector<std::string> out;
    const auto& list = LicenceDataCD::S().cdList;
    // Entry 0 of the list is a placeholder and charts start at 1. Starting there also makes an
    // empty list give an empty result. The numbers keep their padding to eight characters.
    for (size_t r = 1; r < list.size(); ++r) out.push_back(list[r].Number);
    return out;
  }
  // The kit's chart of the standard CDs as the viewer shows it.
  static CDChartDataRecord KitRow(const std::string& number, const std::string& date = "20260318") {
    // Chart 2100 gives "2100    " and the notice "2026_00210", from the first three digits. The
    // number may have at most eight characters, because the unsigned subtraction would wrap for a
    // longer one.
    return {number + std::string(8 - number.size(), ' '), DateText(date), DateText(date),
            "2026_00" + number.substr(0, 3), "", "001", "002"};
  }
  // Opens the viewer; `action` works it; Escape closes it.
  void WithViewer(const std::function<void(FrmLicenceDataCD&)>& action) {
    // This only queues the work; it runs when ShowCDChartData opens the window, so that call has
    // to follow. `action` is captured by copy, but whatever it captures by reference must live
    // until then.
    Prompter().QueueForm([action](QDialog* d) {
      auto* form = dynamic_cast<FrmLicenceDataCD*>(d);
      EXPECT_NE(form, nullptr);
      if (form) {
        action(*form);
        form->reject();
      }
      return 0;
    });
  }

  fs::path drive;
};

// Each script queues the answers and disc changes for one call of IsVozeCD. The expected names are
// padded to ten characters, and an empty name means that no CD was identified.
TEST_F(LicenceDataTest, IsVozeCDIdentifiesTheCdOrAsksForOne) {
  const fs::path empty = MakeDir("nodisc");
  struct Case {
    const char* what;
    std::function<void()> script;
    std::string id;
    std::vector<std::string> messages;
  } cases[] = {
      {"no answer", [&] { Prompter().QueueText(""); }, "", {}},
      {"chart CD", [&] { CdMedia::Insert(drive, Cd("RC7")); AnswerDrive(); }, "RC7       ", {}},
      {"update CD", [&] { CdMedia::Insert(drive, Cd("WK50_26", true)); AnswerDrive(); }, "WK50_26   ", {}},
      {"no readme, then a disc",
       [&] {
         // The folder exists but has no readme, so only the insert message appears. The disc is
         // swapped while Retry is being answered, and the retry looks at the same path again
         // without a new path prompt.
         CdMedia::Insert(drive, empty);
         AnswerDrive();
         Prompter().QueueAfter([&] { CdMedia::Insert(drive, Cd("RC1")); }, Mb::Retry);
       },
       "RC1       ", {kInsert}},
      {"missing drive, then a disc",
       [&] {
         // With the drive itself gone the message differs, and after Retry the path is asked for
         // again. That is why this script queues a second answer.
         CdMedia::Eject(drive);
         AnswerDrive();
         Prompter().QueueAfter([&] { CdMedia::Insert(drive, Cd("RC2")); }, Mb::Retry);
         AnswerDrive();  // the prompt again
       },
       "RC2       ", {"Path not found"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prompter().Clear();
    c.script();
    std::string path;
    EXPECT_EQ(LicenceDataCD::IsVozeCD(path), c.id);
    EXPECT_EQ(Texts(), c.messages);
    // No answer left over means that exactly the scripted prompts appeared; a prompt that was
    // skipped would leave its answer pending.
    EXPECT_EQ(Prompter().Pending(), 0u);
    if (!c.id.empty()) {
      EXPECT_EQ(path, drive.string() + "/");
    }
  }
  // The insert message's form, and the second kind of update CD.
  const fs::path second = MakeDir("second");
  // The line holds "GB", the CD name in ten columns, the date in eight, then the kind. The date
  // therefore starts at offset 12.
  WriteFile("second/readme.cdv", "GBWK50_26   20261210HCRF_Z    \r\n");
  CdMedia::Insert(drive, second);
  Prompter().Clear();
  AnswerDrive();
  Prompter().QueueMsgBox(Mb::OK);
  // Cancel ends the retry loop, so the call returns an empty name.
  Prompter().QueueMsgBox(Mb::Cancel);
  std::string path;
  EXPECT_EQ(LicenceDataCD::IsVozeCD(path), "");
  const auto& r = Prompter().Records();
  // Three records are the path prompt and two messages. The assertion stops the test before the
  // indexing below could run past the end.
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].text, "Enter path to CD drive");
  EXPECT_EQ(r[1].text, "This bit only works on the normal Cd's");
  EXPECT_EQ(r[1].flags, Mb::OKOnly);
  EXPECT_EQ(r[2].text, kInsert);
  EXPECT_EQ(r[2].flags, Mb::RetryCancel | Mb::Exclamation);
  EXPECT_EQ(r[2].title, "CD Licence Data");
}

TEST_F(LicenceDataTest, AllChartsOfAChartCdAreItsOwnWithHeadersInCatalogueOrder) {
  for (const bool lower : {false, true}) {
    SCOPED_TRACE(lower);
    Prompter().Clear();
    CdMedia::Insert(drive, Cd("RC7", lower));
    AnswerDrive();
    ASSERT_TRUE(LicenceDataCD::ReadAllData());
    const auto& list = LicenceDataCD::S().cdList;
    // Three charts and the placeholder at entry 0.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[1], KitRow("2100"));
    EXPECT_EQ(list[2], KitRow("2110"));
    EXPECT_EQ(list[3], KitRow("2200"));
    EXPECT_TRUE(Texts().empty());
  }
  // The viewer listing it, saved for people to look at.
  WithViewer([&](FrmLicenceDataCD& form) {
    // The answers have to be queued before the option changes, because changing it asks the
    // question and reads the CD before setCurrentIndex returns.
    Prompter().QueueMsgBox(Mb::Yes);
    AnswerDrive();
    form.ComboList()->setCurrentIndex(1);
    EXPECT_EQ(LicenceDataCD::S().grid.Rows(), 3);
    // With all charts listed the search works on the typed text, so the button is disabled.
    EXPECT_FALSE(form.ComSearch()->isEnabled());
    UiTest::SaveRendered(&form, "licence_data_rc7");
  });
  LicenceDataCD::ShowCDChartData();
}

TEST_F(LicenceDataTest, AnUpdateCdListsItsFoldersInOrderWithWhatEachHas) {
  // The kit's update CD: 4100 is an update (no header), 4500 a whole chart.
  CdMedia::Insert(drive, Cd("WK50_26"));
  AnswerDrive();
  ASSERT_TRUE(LicenceDataCD::ReadAllData());
  const auto& list = LicenceDataCD::S().cdList;
  ASSERT_EQ(list.size(), 3u);
  // An update folder without a header gives only the number, one date and the update's notice; the
  // fields that come from a header stay empty.
  EXPECT_EQ(list[1], (CDChartDataRecord{"4100    ", "", DateText("20261210"), "", "2026_00123", "", ""}));
  EXPECT_EQ(list[2], KitRow("4500", "20261210"));

  // A folder the catalogue lacks: the lookup's message and an empty row.
  const fs::path stray = CopyOf("WK50_26");
  // The folder follows the layout of the real ones: group "045" is a zero and the first two digits
  // of 4599.
  fs::create_directories(stray / "RASCHTS" / "045" / "4599");
  CdMedia::Insert(drive, stray);
  Prompter().Clear();
  AnswerDrive();
  ASSERT_TRUE(LicenceDataCD::ReadAllData());
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"4100    ", "4500    ", ""}));
  ASSERT_EQ(Texts().size(), 1u);
  // rfind with position 0 tests how the text begins, so the rest of the message is left open.
  EXPECT_EQ(Texts()[0].rfind("There is no record of chart 4599 in the latest chart", 0), 0u);

  // No Chart.PTR: one message, one empty row.
  fs::remove(stray / "CHARTCAT" / "CHART.PTR");
  // The drive still points at this copy, so the removal shows without inserting it again. Three
  // chart folders remain, yet the missing file gives a single message and row, not one for each
  // folder.
  Prompter().Clear();
  AnswerDrive();
  ASSERT_TRUE(LicenceDataCD::ReadAllData());
  EXPECT_EQ(Numbers(), std::vector<std::string>{""});
  EXPECT_EQ(Texts(), std::vector<std::string>{"There is no catalogue information installed on your system."});
}

TEST_F(LicenceDataTest, TheOptionGoesBackToSingleSearchWhenTheReadingIsDeclined) {
  CdMedia::Insert(drive, Cd("RC7"));
  std::vector<int> options;
  WithViewer([&](FrmLicenceDataCD& form) {
    // Two ways of declining are tried: No to the question, then Yes followed by an empty path.
    // Both have to put the option back to index 0 and leave the search button usable.
    Prompter().QueueMsgBox(Mb::No);
    form.ComboList()->setCurrentIndex(1);
    options.push_back(form.ComboList()->currentIndex());
    Prompter().QueueMsgBox(Mb::Yes);
    Prompter().QueueText("");  // the path prompt cancelled
    form.ComboList()->setCurrentIndex(1);
    options.push_back(form.ComboList()->currentIndex());
    EXPECT_TRUE(form.ComSearch()->isEnabled());
  });
  LicenceDataCD::ShowCDChartData();
  EXPECT_EQ(options, (std::vector<int>{0, 0}));
  // Record 0 is the viewer window itself, so the question is record 1.
  const auto& question = Prompter().Records().at(1);
  EXPECT_EQ(question.text,
            "Reading the licence data for all charts on the CD\r\nmay take a little time.Do you wish to continue.");
  EXPECT_EQ(question.flags, Mb::YesNo | Mb::Question);
  EXPECT_EQ(Prompter().Records().at(0).title, "Licence Data");
}

TEST_F(LicenceDataTest, SingleSearchAndItsMessages) {
  const fs::path noHeader = CopyOf("RC7");
  // The catalogue still lists 2200 on RC7, so the search gets as far as opening the header and
  // reports the path it built, with "raschts" in lower case although the disc has it in upper
  // case.
  fs::remove(noHeader / "RASCHTS" / "022" / "2200" / "2200.HDR");
  struct Case {
    fs::path cd;
    const char* typed;
    std::string message;
    std::string number;  // row 1 afterwards
  } cases[] = {
      {Cd("RC7"), "4400", "Chart 4400 is on chart CD RC2       ", ""},
      {noHeader, "2200", "Cannot find " + drive.string() + "/raschts/022/2200/2200.HDR", ""},
      {Cd("WK50_26"), "4400", "Chart 4400 is not on this Update CD.", ""},
      {Cd("RC7", true), "2110", "", "2110    "},
      {Cd("WK50_26"), "4100", "", "4100    "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Without this reset the previous case's result would still fill the grid, and a failed search
    // could not be told from a successful one.
    LicenceDataCD::Reset();
    Prompter().Clear();
    CdMedia::Insert(drive, c.cd);
    std::string row;
    WithViewer([&](FrmLicenceDataCD& form) {
      AnswerDrive();
      form.TxtSearch()->setText(QString::fromLatin1(c.typed));
      form.ComSearch()->click();
      // Read while the window is open. A failed search leaves no rows, so the count is checked
      // before row 1 is read.
      row = LicenceDataCD::S().grid.Rows() ? LicenceDataCD::S().grid.Item(1, 1) : "";
    });
    LicenceDataCD::ShowCDChartData();
    const auto texts = Texts();
    EXPECT_EQ(texts.empty() ? "" : texts.back(), c.message);
    EXPECT_EQ(row, c.number);
  }
  // The result outlives the window; this is the last case's chart, 4100.
  EXPECT_EQ(LicenceDataCD::S().single, (CDChartDataRecord{"4100    ", "", DateText("20261210"), "", "2026_00123", "", ""}));

  // Reopened, the viewer shows the last result; an empty search does nothing.
  Prompter().Clear();
  std::string row;
  // No reset and no path answer this time: the row must come from the stored result, and the empty
  // search must not ask for a path.
  WithViewer([&](FrmLicenceDataCD& form) {
    row = LicenceDataCD::S().grid.Item(1, 1);
    form.TxtSearch()->clear();
    form.ComSearch()->click();
  });
  LicenceDataCD::ShowCDChartData();
  EXPECT_EQ(row, "4100    ");
  EXPECT_EQ(Prompter().Records().size(), 1u);  // the viewer alone
}

TEST_F(LicenceDataTest, PrefixSearchSelectsTheFirstMatchingRow) {
  CdMedia::Insert(drive, Cd("RC7"));
  struct Case {
    // The rows are 2100, 2110 and 2200. "21" fits the first two and selects row 1, and an empty
    // text fits row 1 as well. "2110    9" has nine characters, one more than a padded number, so
    // it matches nothing.
    const char* typed;
    int selected;  // 0: the message
  } cases[] = {{"22", 3}, {"211", 2}, {"21", 1}, {"", 1}, {"2110    9", 0}, {"99", 0}};
  WithViewer([&](FrmLicenceDataCD& form) {
    Prompter().QueueMsgBox(Mb::Yes);
    AnswerDrive();
    form.ComboList()->setCurrentIndex(1);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.typed);
      Prompter().Clear();
      // Starts each case from row 2, so expecting row 1 or 3 proves that the search moved the
      // selection.
      LicenceDataCD::S().grid.Selected(2);
      // The search runs on the change of text, without a click. Qt signals a change only when the
      // text differs, so neighbouring cases must not repeat a text.
      form.TxtSearch()->setText(QString::fromLatin1(c.typed));
      if (c.selected) {
        EXPECT_EQ(LicenceDataCD::S().grid.Selected(), c.selected);
        EXPECT_TRUE(Texts().empty());
      } else {
        EXPECT_EQ(Texts(), std::vector<std::string>{"The specified chart is not on this CD"});
      }
    }
  });
  LicenceDataCD::ShowCDChartData();
}

TEST_F(LicenceDataTest, DamagedCatalogueEntriesAreLeftOutWithOneMessage) {
  const fs::path cd = CopyOf("RC7");
  const fs::path cat = cd / "CHARTCAT" / "CHART.CAT";
  const fs::path ptr = cd / "CHARTCAT" / "CHART.PTR";
  const std::string pointers = Platform::Fs::ReadAll(ptr);
  // The size before appending is the offset of the first added record.
  const auto size = fs::file_size(cat);
  {
    std::ofstream out(cat, std::ios::binary | std::ios::app);
    // This record is 26 bytes with its line end, which is where the `size + 26` below comes from.
    out << "GB9999    20260101 short\r\n";  // a record too short for its CD column
    // Long enough and marked as RC7, so only its number, which contains a path, can be the reason
    // to leave it out.
    out << "GB..\\ab   20260101" << std::string(140, ' ') << "RC7       " << std::string(30, ' ') << "\r\n";
  }
  // Builds an 18-byte index line: number in eight columns, offset in seven with leading zeros, a
  // space and the line end. line("9999", 1200) gives "9999    0001200 " and CR LF.
  auto line = [](const std::string& number, uintmax_t offset) {
    std::string text = number + std::string(8 - number.size(), ' ');
    std::string digits = std::to_string(offset);
    return text + std::string(7 - digits.size(), '0') + digits + " \r\n";
  };
  // Offsets that are no place in the file: beyond any integer, negative.
  const std::string outside = "7777      1E308 \r\n7776         -1 \r\n";
  // Two lines point at the records added above, 8888 points past the end of the file, and the last
  // two hold offsets that cannot be used as positions.
  std::string bad = line("9999", size) + line("..\\ab", size + 26) + line("8888", 99999) + outside + "GB";
  Platform::Fs::AtomicWrite(ptr, pointers.substr(0, 18) + bad + pointers.substr(18));
  CdMedia::Insert(drive, cd);
  AnswerDrive();
  ASSERT_TRUE(LicenceDataCD::ReadAllData());
  // The good charts around the damage are all still listed, in their usual order.
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"2100    ", "2110    ", "2200    "}));
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "6 entries of the CD's catalogue could not be read and were left out.");
}

}  // namespace
