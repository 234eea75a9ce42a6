// Installing charts from the chart kit's CDs, pressed into real ISO 9660
// images and extracted (upper-case names, and a lower-case copy): the three
// selection options, the re-install questions, the CD search with its drive
// dialog, the catalogue copy, the drive dialog of the settings, and what a
// failure leaves behind. Every test ends with the CDs as they were made.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../chartdisplay/chartdisplay_env.h"
#include "cd_media.h"
#include "library_test_support.h"
#include "platform/fs.h"
#include "velkar/chartlibrary/chart_install.h"
#include "velkar/chartlibrary/chart_manager.h"
#include "velkar/chartlibrary/chart_set.h"
#include "velkar/foundation/ui/folder_lists.h"
#include "velkar/foundation/ui/frm_cd_paths.h"
#include "velkar/foundation/ui/frm_chart_errors.h"

namespace {

namespace fs = std::filesystem;
namespace Mb = Platform::Mb;
namespace Setting = Registry::Setting;
using ChartManager::FrmChartManager;

using LibraryTest::Bytes;
using LibraryTest::ListRow;

// Gives each test two drive links, a catalogue-free installation and a record of the status texts.
// A test points the links at CDs, queues its answers in the order the questions will come, runs
// the installation and then reads the prompt records, the status texts and the installed files.
// Queued answers have to be in place before the call, because the dialogs are answered while it
// runs.
class ChartInstallTest : public ChartDisplayEnv {
 protected:
  void SetUp() override {
    ChartDisplayEnv::SetUp();
    // State left in these namespaces by an earlier test of the same process would otherwise leak
    // into this one.
    Reset();
    // GTEST_SKIP returns from this function at once, but TearDown still runs, so nothing in
    // TearDown may depend on the lines below.
    if (!CdMedia::StandardCds().error.empty()) GTEST_SKIP() << CdMedia::StandardCds().error;
    Globals::S().ChartDataFolder = Globals::S().ChartFolder;
    Globals::S().ChartDatFolder = MakeDir("charts/Dat");
    ChartSet::Install();
    ChartSet::InstallCdCommands();
    MainWindowServices::H().SetStatusPanel = [this](int, const std::string& text) { status.push_back(text); };
    ChartManager::InitChartSet();
    drive = Home() / "drive";
    updateDrive = Home() / "update";
    // The settings hold the folder with its closing slash; the tests compare returned paths and
    // prompt defaults with exactly this form.
    Registry::WriteSetting(Setting::PathChartCD, drive.string() + "/");
    Registry::WriteSetting(Setting::PathUpdateCD, updateDrive.string() + "/");
    CdMedia::Insert(updateDrive, Cd("WK50_26"));
  }
  void TearDown() override {
    // The copy fault and the volume source are set through free functions and outlive the fixture,
    // so they are taken out here even when a test ended early.
    ChartSet::SetCopyFault(nullptr);
    Common::SetVolumeSource(nullptr);
    Reset();
    // Checked after each test, so a write into the shared trees is reported by the test that made
    // it and not by a later one.
    CdMedia::ExpectStandardCdsUntouched();
    ChartDisplayEnv::TearDown();
  }
  static void Reset() {
    ChartManager::Reset();
    ChartManagerCommands::Reset();
    ChartSet::Reset();
    Common::ClearChartErrors();
  }

  fs::path Cd(const std::string& name) const {
    const CdMedia::Cds& cds = CdMedia::StandardCds();
    // The set is chosen on each call, so a test can change lower halfway and get the other tree
    // from then on. An unknown CD name makes at() throw.
    return (lower ? cds.lower : cds.upper).at(name);
  }
  std::string Root(const std::string& name) const { return Cd(name).string() + "/"; }
  // The installed catalogue and its whole-catalogue list, from a CD.
  void InstallCatalogue(const std::string& cd = "WK50_26") {
    ChartSet::CopyChartCatFiles(Root(cd));
    ChartSet::NewMiniChartCat();
  }
  fs::path InstalledFolder(const std::string& number) const {
    // The folder is grouped by the first two digits: chart 4400 lies in raschts/044/4400.
    return Globals::S().ChartFolder / "raschts" / ("0" + number.substr(0, 2)) / number;
  }
  fs::path OnCd(const std::string& cd, const std::string& number, const std::string& ext) const {
    // One spelling serves both the upper-case and the lower-case tree because Find does the
    // matching. The file has to exist, as the result is dereferenced directly: 4400 with HDR looks
    // for raschts\044\4400\4400.HDR.
    return *Platform::Fs::Find(Cd(cd), "raschts\\0" + number.substr(0, 2) + "\\" + number + "\\" + number + "." + ext);
  }
  // The next chart manager opens on the whole catalogue (or the installed
  // charts) and gets Install pressed with a selection option; the answers
  // the installation needs are queued after this.
  void QueueManager(int option, bool wholeCatalogue = true) {
    Registry::WriteSetting(Setting::ChartManList, wholeCatalogue ? "Whole Catalogue" : "Installed Charts");
    // The handler runs when the dialog opens, after this function has returned, so option is
    // captured by value.
    Prompter().QueueForm([option](QDialog* d) {
      auto* form = dynamic_cast<FrmChartManager*>(d);
      EXPECT_NE(form, nullptr);
      // EXPECT_NE lets the handler go on, so another kind of dialog must be turned away here
      // before the pointer is used.
      if (!form) return 0;
      form->ComboActions()->setCurrentIndex(option);
      form->findChild<QPushButton*>(QStringLiteral("ComInstall"))->click();
      return 0;
    });
  }
  void AnswerYesNoAll(const char* button) {
    // Only the pointer is captured and it is read when the dialog opens, so callers pass string
    // literals.
    Prompter().QueueForm([button](QDialog* d) {
      d->findChild<QPushButton*>(QString::fromLatin1(button))->click();
      return 0;
    });
  }
  void InsertWhenAsked(const std::string& cd) {
    // The disc is changed as part of answering, so the code under test sees the old disc up to its
    // question and the new one after it. The answer itself is the unchanged drive path.
    Prompter().QueueAfter([this, cd] { CdMedia::Insert(drive, Cd(cd)); }, drive.string() + "/");
  }
  std::vector<std::string> Installing() const {
    std::vector<std::string> out;
    for (const std::string& s : status)
      if (s.rfind("Installing chart ", 0) == 0) out.push_back(s.substr(17));
    return out;
  }
  bool Said(const std::string& text) const {
    return std::find(status.begin(), status.end(), text) != status.end();
  }
  std::vector<Platform::PromptRecord> Asked(const std::string& kind) {
    std::vector<Platform::PromptRecord> out;
    for (const auto& r : Prompter().Records())
      if (r.kind == kind) out.push_back(r);
    return out;
  }
  bool WasAsked(const std::string& text) {
    for (const auto& r : Prompter().Records())
      if (r.text == text) return true;
    return false;
  }
  void ExpectInstalledFrom(const std::string& cd, const std::string& number) {
    SCOPED_TRACE(number);
    // These eight files are required of a chart; numbered plans differ from chart to chart and are
    // checked by the tests that need them.
    for (const char* ext : {"HDR", "PAL", "LOI", "CHI", "LOR", "CHR", "P00", "N00"})
      EXPECT_EQ(Bytes(InstalledFolder(number) / (number + "." + ext)), Bytes(OnCd(cd, number, ext))) << ext;
    // The CD's readme is kept in the chart's own folder, under a fixed mixed-case name whatever
    // the case on the CD.
    EXPECT_EQ(Bytes(InstalledFolder(number) / "ReadMe.CDV"), Bytes(*Platform::Fs::Find(Cd(cd), "readme.cdv")));
    // The chart list is searched with the number padded to eight characters, "4400" becoming "4400
    // "; -1 means installed and 0 not installed.
    EXPECT_EQ(ChartSet::IsChartInstalled(ChartFields::Fixed(number, 8)), -1);
  }

  // Selects the tree Cd returns: false for the names as pressed, true for the lower-case copy.
  bool lower = false;
  fs::path drive, updateDrive;
  // Status panel texts in the order they were sent; tests that install more than once clear it
  // between runs.
  std::vector<std::string> status;
};

// Runs the same installation on both trees; the parameter becomes lower.
class SingleChartInstall : public ChartInstallTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    ChartInstallTest::SetUp();
    lower = GetParam();
    // The base SetUp linked the update drive while lower was still false, so the link is made
    // again for the chosen tree.
    CdMedia::Insert(updateDrive, Cd("WK50_26"));
  }
};

TEST_P(SingleChartInstall, AsksForTheChartsOwnCdAndCopiesTheSetUpToTheFirstMissingPlan) {
  InstallCatalogue();
  // The wrong CD is in the drive on purpose: 4400 is on RC2, so exactly one request for that CD
  // must follow.
  CdMedia::Insert(drive, Cd("RC1"));
  ListRow("4400");
  // The answers are queued in the order of the questions: first the request for RC2, then the
  // closing message.
  InsertWhenAsked("RC2");
  Prompter().QueueMsgBox(Mb::OK);
  ChartSet::ChartSetAdd();

  const auto inputs = Asked("InputBox");
  ASSERT_EQ(inputs.size(), 1u);
  EXPECT_EQ(inputs[0].text, "Insert RC2 into your CD drive.");
  EXPECT_EQ(inputs[0].defaultText, drive.string() + "/");
  const auto& done = Prompter().Last();
  EXPECT_EQ(done.text, "Chart 4400 installed.");
  EXPECT_EQ(done.title, "Install");
  EXPECT_EQ(done.flags, Mb::OKOnly | Mb::Information);
  // Zero shows that no prompt came up beyond the two that had an answer waiting.
  EXPECT_EQ(Prompter().Unanswered(), 0);

  ExpectInstalledFrom("RC2", "4400");
  // Numbered plans are copied up to the first gap: P01 and N01 arrive, P02 does not, and after it
  // neither P03 nor N03 is taken.
  for (const char* ext : {"P01", "N01"})
    EXPECT_EQ(Bytes(InstalledFolder("4400") / (std::string("4400.") + ext)), Bytes(OnCd("RC2", "4400", ext)));
  for (const char* name : {"4400.P02", "4400.P03", "4400.N03"}) EXPECT_FALSE(fs::exists(InstalledFolder("4400") / name));
  // The flag has to reach the file on disk and not only the list in memory; -1 follows the number
  // padded to eight characters.
  EXPECT_NE(Bytes(Globals::S().ChartFolder / "Dat" / "charts.dat").find("\"4400    \",\"\",\"\",-1"), std::string::npos);
  EXPECT_EQ(Registry::ReadSetting(Setting::PathChartCD), drive.string() + "/");
}

// The generator gives readable test name endings in place of 0 and 1; gtest accepts no spaces or
// punctuation in them.
INSTANTIATE_TEST_SUITE_P(PressedAndLowerCase, SingleChartInstall, ::testing::Values(false, true),
                         [](const auto& param) { return param.param ? "LowerCaseMount" : "PressedNames"; });

TEST_F(ChartInstallTest, ThePressedCdsHaveUpperCaseNamesWithoutVersions) {
  for (const auto& [name, root] : CdMedia::StandardCds().upper) {
    EXPECT_EQ(CdMedia::NamesNotAsPressed(root), std::vector<std::string>{}) << name;
    // The exact upper-case spelling is tested here without Find, which would hide a difference in
    // case.
    EXPECT_TRUE(fs::exists(root / "RASCHTS")) << name;
  }
  // The line has fixed widths: GB, the CD name padded to ten characters, eight digits, the kind
  // padded to ten, then CR LF.
  EXPECT_EQ(Bytes(Cd("RC7") / "README.CDV"), "GBRC7       20260318HCRF_A    \r\n");
}

TEST_F(ChartInstallTest, ReinstallQuestionsOfEachMode) {
  InstallCatalogue();
  // RC1 holds both 4100 and 4150, so no request for another CD mixes with the questions counted
  // below.
  CdMedia::Insert(drive, Cd("RC1"));
  // Single Chart: Yes and No, No the default; No copies nothing.
  ListRow("4100");
  Prompter().QueueMsgBox(Mb::OK);
  ChartSet::ChartSetAdd();
  ListRow("4100");
  // Drops the text of the first installation, so that Installing shows only what the second
  // attempt did.
  status.clear();
  Prompter().QueueMsgBox(Mb::No);
  ChartSet::ChartSetAdd();
  EXPECT_EQ(Prompter().Last().text, "Chart 4100 is already installed on your system.\r\nDo you wish to re-install it.");
  EXPECT_EQ(Prompter().Last().flags, Mb::YesNo | Mb::Question | Mb::DefaultButton2);
  EXPECT_TRUE(Installing().empty());

  // The other modes: the Yes/No/Cancel/Yes To All dialog "Install Chart".
  ListRow("4150");
  Prompter().QueueMsgBox(Mb::OK);
  ChartSet::ChartSetAdd();  // 4100 and 4150 installed, the two listed charts
  // Two installed charts are on the list, so No twice asks twice and still ends normally. Cancel
  // stops at the first question, without the closing text. Yes To All asks once and installs both.
  // Yes followed by No installs 4100 alone.
  struct Case {
    const char* button;
    std::vector<std::string> installed;
    int questions;
    bool closingText;
  } cases[] = {
      {"NoButton", {}, 2, true},
      {"CancelButton", {}, 1, false},
      {"AllButton", {"4100", "4150"}, 1, true},
      {"YesButton", {"4100"}, 2, true},  // then No for 4150
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Cancel and Yes To All use only the first of the two queued answers; the one left over must
    // not answer a dialog of the next case.
    Prompter().Clear();
    status.clear();
    // The list of installed charts is used because only charts already installed bring up the
    // question.
    QueueManager(ChartManager::kAllCharts, false);
    AnswerYesNoAll(c.button);
    AnswerYesNoAll(std::string(c.button) == "YesButton" ? "NoButton" : c.button);
    ChartManager::ShowChartManager();
    int questions = 0;
    for (const auto& r : Asked("Form"))
      if (r.text == "FrmYesNoAll") {
        ++questions;
        EXPECT_EQ(r.title, "Install Chart");
      }
    EXPECT_EQ(questions, c.questions);
    EXPECT_EQ(Installing(), c.installed);
    EXPECT_EQ(Said("All the specified charts have been installed."), c.closingText);
  }
}

TEST_F(ChartInstallTest, SingleCdInstallsTheListedChartsOfTheCdInTheDrive) {
  InstallCatalogue();
  // An ordinary CD is named in the question while an update CD gets a general wording. The No case
  // comes before the Yes case for the same disc, so an empty result there cannot be due to 4500
  // being installed already.
  struct Case {
    const char* cd;
    const char* question;
    int answer;
    std::vector<std::string> installed;
  } cases[] = {
      {"RC7", "RC7 is in the drive. Would you like to install this CD?", Mb::Yes, {"2100", "2110", "2200"}},
      {"WK50_26", "An update CD was found in the drive. Would you like to install the charts on this CD?", Mb::No, {}},
      {"WK50_26", "An update CD was found in the drive. Would you like to install the charts on this CD?", Mb::Yes,
       {"4500"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cd) + " " + std::to_string(c.answer));
    Prompter().Clear();
    status.clear();
    CdMedia::Insert(drive, Cd(c.cd));
    QueueManager(ChartManager::kSingleCd);
    Prompter().QueueMsgBox(c.answer);
    ChartManager::ShowChartManager();
    const auto boxes = Asked("MsgBox");
    // The first box is read below, so the test has to stop here if there was none.
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].text, c.question);
    EXPECT_EQ(boxes[0].title, "Chart Manager");
    EXPECT_EQ(boxes[0].flags, Mb::YesNo | Mb::Question);
    EXPECT_EQ(Installing(), c.installed);
  }
  // The installed files add up over the cases, so charts of the first case can still be compared
  // after the loop.
  ExpectInstalledFrom("RC7", "2110");
  ExpectInstalledFrom("WK50_26", "4500");
}

TEST_F(ChartInstallTest, SingleCdGivesUpOnAReadmeThatStaysEmpty) {
  InstallCatalogue();
  const fs::path empty = MakeDir("emptycd");
  // The file exists but has no bytes, which is a different case from a drive without a readme.
  WriteFile("emptycd/readme.cdv", "");
  CdMedia::Insert(drive, empty);
  QueueManager(ChartManager::kSingleCd);
  ChartManager::ShowChartManager();
  // A run that went on asking for the same disc would give more than one message here.
  ASSERT_EQ(Asked("MsgBox").size(), 1u);
  EXPECT_NE(Asked("MsgBox")[0].text.find("readme.cdv"), std::string::npos);
  EXPECT_EQ(Prompter().Unanswered(), 1);  // the message's OK, nothing more
  EXPECT_TRUE(Installing().empty());
}

TEST_F(ChartInstallTest, AllChartsGoesUpdateThenRc1ToRc11AndListsChartsWithoutARecord) {
  InstallCatalogue();
  // The chart is added to the list in memory only, so it is selected for installation while the
  // catalogue files have no record of it.
  ChartSet::S().MiniChartCat.push_back({"GB", "7777    ", "Not in the catalogue", "SoP", 0});
  CdMedia::Insert(drive, Cd("RC1"));
  QueueManager(ChartManager::kAllCharts);
  // RC1 is already in the drive and the update CD in its own, so the first request is for RC2.
  InsertWhenAsked("RC2");
  InsertWhenAsked("RC7");
  Prompter().QueueText("");  // RC11 is not at hand
  ChartManager::ShowChartManager();

  // 4500 comes from the update CD, then 4100 and 4150 from RC1, 4400 from RC2 and the last three
  // from RC7. The order follows the CDs and not the chart numbers, which keeps disc changes to one
  // per CD.
  EXPECT_EQ(Installing(), (std::vector<std::string>{"4500", "4100", "4150", "4400", "2100", "2110", "2200"}));
  std::vector<std::string> asked;
  for (const auto& r : Asked("InputBox")) asked.push_back(r.text);
  EXPECT_EQ(asked, (std::vector<std::string>{"Insert RC2 into your CD drive.", "Insert RC7 into your CD drive.",
                                             "Insert RC11 into your CD drive."}));
  // An empty answer for RC11 skips that CD without ending the run, so the closing text still
  // appears.
  EXPECT_TRUE(Said("All the specified charts have been installed."));
  EXPECT_TRUE(WasAsked("FrmChartErrors"));
  QListWidget* list = Common::ChartErrors().ErrList();
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text().toStdString(), "Chart 7777 is not in your chart catalogue.");
  ExpectInstalledFrom("WK50_26", "4500");
  ExpectInstalledFrom("RC2", "4400");
  // The chart stays uninstalled, since the request for RC11 got no folder.
  EXPECT_EQ(ChartSet::IsChartInstalled("9100    "), 0);
}

TEST_F(ChartInstallTest, NoInstalledCatalogueStopsTheRun) {
  // The list needs an installed chart, or the run would have nothing to look up and would not
  // reach the missing catalogue. The entry is saved so that charts.dat holds it as well.
  ChartSet::S().ChartSetList.push_back({"GB", "4100    ", "Kit chart 4100", "1:29000", -1});
  ChartSet::SaveChartsDat();
  CdMedia::Insert(drive, Cd("RC1"));
  QueueManager(ChartManager::kAllCharts, false);
  ChartManager::ShowChartManager();
  EXPECT_TRUE(Installing().empty());
  EXPECT_FALSE(Said("All the specified charts have been installed."));
  // One message stands for the whole run; it is not about chart 4100 in particular.
  ASSERT_EQ(Common::ChartErrors().ErrList()->count(), 1);
  EXPECT_EQ(Common::ChartErrors().ErrList()->item(0)->text().toStdString(),
            "There is no catalogue information installed on your system!");
}

TEST_F(ChartInstallTest, ChartCdSearchDriveDialogAndRaschtsAnswer) {
  InstallCatalogue();
  // No disc: the drive dialog. Yes, then Retry once the disc is in.
  CdMedia::Eject(drive);
  ListRow("4400");
  Prompter().QueueMsgBox(Mb::Yes);
  // The link is in place before Retry is returned, so the next look at the drive finds RC2.
  Prompter().QueueAfter([this] { CdMedia::Insert(drive, Cd("RC2")); }, Mb::Retry);
  EXPECT_EQ(ChartSet::GetUpdateCDPath("4400    "), drive.string() + "/");
  auto boxes = Asked("MsgBox");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Is " + drive.string() + "/ the correct path for the chart CD.");
  EXPECT_EQ(boxes[0].flags, Mb::YesNo | Mb::Question);
  EXPECT_EQ(boxes[1].text, "Insert RC2 into your CD drive.");
  EXPECT_EQ(boxes[1].flags, Mb::RetryCancel | Mb::Exclamation);

  // No: the path prompt; the folder typed is tested in its place.
  Prompter().Clear();
  CdMedia::Eject(drive);
  Prompter().QueueMsgBox(Mb::No);
  Prompter().QueueText(Root("RC2"));
  // The typed folder is a CD tree and not the drive link, which is still missing; the search must
  // return it and store it as the new setting.
  EXPECT_EQ(ChartSet::GetUpdateCDPath("4400    "), Root("RC2"));
  EXPECT_EQ(Asked("InputBox").at(0).text, "Enter the correct path for the chart CD.");
  EXPECT_EQ(Registry::ReadSetting(Setting::PathChartCD), Root("RC2"));

  // A drive whose readme.cdv names the CD but which has no raschts folder:
  // the answer naming the CD's raschts folder is cut to the CD's root.
  Prompter().Clear();
  const fs::path bare = MakeDir("bare");
  // With this readme the folder passes as RC2, so the search gets as far as the missing raschts
  // folder and does not ask for another disc.
  fs::copy_file(Cd("RC2") / "README.CDV", bare / "readme.cdv");
  Registry::WriteSetting(Setting::PathChartCD, bare.string() + "/");
  // The answer ends in RC2/RASCHTS/ while the result and the stored setting must end in RC2/,
  // since catalogue and readme lie beside raschts.
  Prompter().QueueText(Root("RC2") + "RASCHTS/");
  EXPECT_EQ(ChartSet::GetUpdateCDPath("4400    "), Root("RC2"));
  EXPECT_EQ(Asked("InputBox").at(0).text, "Enter path to the raschts directory on the chart CD.");
  EXPECT_EQ(Registry::ReadSetting(Setting::PathChartCD), Root("RC2"));
}

TEST_F(ChartInstallTest, UpdateCdSearchTakesOnlyTheFirstKindAndOnlyChartsOfItsOwnCatalogue) {
  InstallCatalogue();
  // A second-kind update CD, and an update CD carrying 4500's files while
  // its catalogue lacks the chart: neither is taken.
  ChartKit::UpdateCdDescription second;
  // Only the kind sets this CD apart: it does list chart 4500, so a refusal cannot come from its
  // catalogue.
  second.kind = "HCRF_Z";
  ChartKit::ChartDescription c4500 = ChartKit::SampleChart("4500", 128, 128);
  second.wholeCharts = {c4500};
  ChartKit::WriteUpdateCd(second, MakeDir("secondkind").string());
  ChartKit::UpdateCdDescription lacking;
  lacking.wholeCharts = {ChartKit::SampleChart("4600", 128, 128)};
  const std::string lackingRoot = ChartKit::WriteUpdateCd(lacking, MakeDir("lacking").string()).root;
  // The chart's files are added after the CD and its catalogue were written, so the files are
  // there but the catalogue still knows only 4600.
  ChartKit::WriteChart(c4500, lackingRoot);

  CdMedia::Insert(updateDrive, Home() / "secondkind");
  // The first request replaces the second-kind CD by the one lacking the chart; Cancel at the
  // second request ends the search with an empty path.
  Prompter().QueueAfter([&] { CdMedia::Insert(updateDrive, lackingRoot); }, Mb::OK);
  Prompter().QueueMsgBox(Mb::OK);  // the catalogue's "no record" message
  Prompter().QueueMsgBox(Mb::Cancel);
  EXPECT_EQ(ChartSet::GetUpdateCDPath("4500    "), "");
  std::vector<std::string> texts;
  for (const auto& r : Asked("MsgBox")) texts.push_back(r.text);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], "Insert latest update CD into your CD drive.");
  EXPECT_EQ(texts[1].rfind("There is no record of chart 4500 in the latest chart", 0), 0u);
  EXPECT_EQ(texts[2], "Insert latest update CD into your CD drive.");

  Prompter().Clear();
  CdMedia::Insert(updateDrive, Cd("WK50_26"));
  EXPECT_EQ(ChartSet::GetUpdateCDPath("4500    "), updateDrive.string() + "/");
  // With the right CD in the drive the search must succeed without a single question.
  EXPECT_TRUE(Prompter().Records().empty());
}

TEST_F(ChartInstallTest, AFailedCopyLeavesTheInstalledChartAndItsFlagAsTheyWere) {
  InstallCatalogue();
  CdMedia::Insert(drive, Cd("RC1"));
  ListRow("4100");
  Prompter().QueueMsgBox(Mb::OK);
  ChartSet::ChartSetAdd();
  // The installed files read-only, as copied from a CD by other means.
  const fs::path folder = InstalledFolder("4100");
  CdMedia::MakeReadOnly(folder);
  // Replacing a file needs write permission on its folder, so the folder gets it back while the
  // files stay read-only.
  fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
  // Taken after the installation and before the fault, this covers names and bytes but not
  // permissions.
  const std::string before = CdMedia::TreeChecksum(folder);
  const std::string chartsDat = Bytes(Globals::S().ChartFolder / "Dat" / "charts.dat");

  // The fault hits one file of each chart, so the copy breaks off in the middle of a set: once
  // over an installed chart, once for a chart that is not there yet.
  ChartSet::SetCopyFault([](const fs::path& destination) {
    if (destination.filename() == "4100.CHR" || destination.filename() == "4150.CHR")
      throw Platform::VbError(61, "Disk full");
  });
  for (const char* number : {"4100", "4150"}) {
    SCOPED_TRACE(number);
    Prompter().Clear();
    ListRow(number);
    Prompter().QueueMsgBox(Mb::Yes);  // re-install 4100
    ChartSet::ChartSetAdd();
    // The failure has to reach the error report and not end silently, even though nothing changed
    // on disk.
    EXPECT_TRUE(ReportedUnder("ChartSetAdd"));
  }
  EXPECT_EQ(CdMedia::TreeChecksum(folder), before);
  // A file other than the failing one is checked, to show that no part of the set was left in
  // place.
  EXPECT_FALSE(fs::exists(InstalledFolder("4150") / "4150.HDR"));
  EXPECT_EQ(ChartSet::IsChartInstalled("4150    "), 0);
  EXPECT_EQ(Bytes(Globals::S().ChartFolder / "Dat" / "charts.dat"), chartsDat);
  // 4100 and 4150 share the folder raschts/041, so one pass finds a working folder whose name
  // starts with .install left by either of them.
  for (const auto& e : fs::directory_iterator(folder.parent_path()))
    EXPECT_EQ(e.path().filename().string().rfind(".install", 0), std::string::npos) << e.path();

  // Without the fault the read-only files are replaced.
  ChartSet::SetCopyFault(nullptr);
  Prompter().Clear();
  ListRow("4100");
  // A second installation needs two answers: Yes to the question whether to re-install, then OK
  // for the closing message.
  Prompter().QueueMsgBox(Mb::Yes);
  Prompter().QueueMsgBox(Mb::OK);
  ChartSet::ChartSetAdd();
  EXPECT_EQ(Prompter().Last().text, "Chart 4100 installed.");
  ExpectInstalledFrom("RC1", "4100");
}

TEST_F(ChartInstallTest, AChartNumberThatCannotNameAFolderInstallsNothing) {
  InstallCatalogue();
  CdMedia::Insert(drive, Cd("RC1"));
  // Used as part of a path, this number would lead one level up, out of the folder meant for it.
  ListRow("..\\ab");
  ChartSet::ChartSetAdd();
  ASSERT_EQ(Asked("MsgBox").size(), 1u);
  EXPECT_EQ(Asked("MsgBox")[0].text, "\"..\\ab\" is not a valid chart number: nothing has been installed for it.");
  // Not even the parent folder may have been created, so the number must be refused before the
  // first step on disk.
  EXPECT_FALSE(fs::exists(Globals::S().ChartFolder / "raschts"));
  EXPECT_TRUE(Installing().empty());
}

TEST_F(ChartInstallTest, CopyChartCatFilesTakesTheThreeFilesAndTheQuadrantIndexesOrNothing) {
  // The second pass copies over the files of the first, so replacing an installed catalogue is
  // covered as well.
  for (const bool lowerCase : {false, true}) {
    SCOPED_TRACE(lowerCase);
    lower = lowerCase;
    ChartSet::CopyChartCatFiles(Root("RC1"));
    const fs::path installed = Globals::S().ChartFolder / "ChartCat";
    for (const char* name : {"Chart.CAT", "Chart.PTR", "Plan.CAT"})
      EXPECT_EQ(Bytes(installed / name), Bytes(*Platform::Fs::Find(Cd("RC1"), std::string("ChartCat\\") + name)));
    for (const char* name : {"N50W000.PTR", "N40W000.PTR"}) {
      // Find is used because the case of the copied index names may follow the CD; what counts is
      // that the file is there with the same bytes.
      const auto copied = Platform::Fs::Find(installed, std::string("Nw\\") + name);
      ASSERT_TRUE(copied) << name;
      EXPECT_EQ(Bytes(*copied), Bytes(*Platform::Fs::Find(Cd("RC1"), std::string("ChartCat\\NW\\") + name)));
    }
  }
  // A CD without Chart.CAT: reported by name, the installed catalogue kept.
  const std::string before = CdMedia::TreeChecksum(Globals::S().ChartFolder / "ChartCat");
  // The loop ended with lower set, but the paths below are spelled in upper case.
  lower = false;
  const fs::path broken = MakeDir("broken");
  fs::copy(Cd("WK50_26"), broken, fs::copy_options::recursive);
  // Removing a file needs write permission on its folder, and the folder this one was copied from
  // is read-only.
  fs::permissions(broken / "CHARTCAT", fs::perms::owner_all, fs::perm_options::add);
  fs::remove(broken / "CHARTCAT" / "CHART.CAT");
  ChartSet::CopyChartCatFiles(broken.string() + "/");
  EXPECT_TRUE(ReportedUnder("CopyChartCatFiles"));
  EXPECT_NE(Prompter().Last().text.find("Chart.CAT"), std::string::npos);
  // The other files were still on the CD, so an equal checksum shows that none of them was copied
  // before the missing one was noticed.
  EXPECT_EQ(CdMedia::TreeChecksum(Globals::S().ChartFolder / "ChartCat"), before);
}

TEST_F(ChartInstallTest, SetCDDrivesStoresTwoFoldersAndCancelNothing) {
  // Fixed volumes make the dialog's lists independent of the machine the test runs on.
  Common::SetVolumeSource([] {
    return std::vector<QString>{QStringLiteral("/"), QStringLiteral("/media/cdrom"), QStringLiteral("/media/dvd")};
  });
  auto choose = [this](const char* chart, const char* update, const char* button) {
    Prompter().QueueForm([=](QDialog* d) {
      auto* form = dynamic_cast<Common::FrmCDPaths*>(d);
      EXPECT_NE(form, nullptr);
      if (!form) return 0;
      // findText gives -1 for a text that is not in the list, which would leave the box without a
      // selection, so the names must match the volumes above.
      form->ChartCDDrive()->setCurrentIndex(form->ChartCDDrive()->findText(QString::fromLatin1(chart)));
      form->UpdateCDDrive()->setCurrentIndex(form->UpdateCDDrive()->findText(QString::fromLatin1(update)));
      d->findChild<QPushButton*>(QString::fromLatin1(button))->click();
      return 0;
    });
    ChartSet::SetCDDrives();
  };
  choose("/media/cdrom", "/media/dvd", "ComOK");
  // The chosen volume has no closing slash, but the stored setting does: /media/cdrom becomes
  // /media/cdrom/.
  EXPECT_EQ(Registry::ReadSetting(Setting::PathChartCD), "/media/cdrom/");
  EXPECT_EQ(Registry::ReadSetting(Setting::PathUpdateCD), "/media/dvd/");
  // Other drives are chosen before Cancel, so settings that stay the same show that the choice was
  // dropped.
  choose("/", "/", "ComCancel");
  EXPECT_EQ(Registry::ReadSetting(Setting::PathChartCD), "/media/cdrom/");
  EXPECT_EQ(Registry::ReadSetting(Setting::PathUpdateCD), "/media/dvd/");
}

}  // namespace

namespace {

// "Single CD" with the chart CD folder at its default "<CD>:\" or at a
// folder that is not there: the user is asked for the CD's folder, and the
// CD found there is offered.
TEST_F(ChartInstallTest, SingleCdAsksForTheSourcePathWhileTheSettingNamesNoFolder) {
  InstallCatalogue();
  // The first value is a placeholder and the second a real path to a missing folder; both must
  // lead to the same question.
  for (const std::string& setting : {std::string("<CD>:\\"), (Home() / "no-such-drive").string() + "/"}) {
    SCOPED_TRACE(setting);
    Registry::WriteSetting(Setting::PathChartCD, setting);
    Prompter().Clear();
    QueueManager(ChartManager::kSingleCd);
    // The answer names the CD's folder directly, so the drive link is not needed in this test.
    Prompter().QueueText(Root("RC7"));
    Prompter().QueueMsgBox(Mb::No);  // RC7 is in the drive: not now
    ChartManager::ShowChartManager();
    ASSERT_EQ(Asked("InputBox").size(), 1u);
    EXPECT_EQ(Asked("InputBox")[0].text, "Enter the source path of the CD you wish to install");
    ASSERT_EQ(Asked("MsgBox").size(), 1u);
    EXPECT_EQ(Asked("MsgBox")[0].text, "RC7 is in the drive. Would you like to install this CD?");
    EXPECT_FALSE(WasAsked("Insert the required CD into your CD drive."));
    EXPECT_TRUE(Installing().empty());
  }
}

// Chart.PTR offsets are checked against Chart.CAT's size before they are
// used: 1E308, a negative offset and one past the file's end are bad
// records (the chart counts as not in the catalogue), and an entry whose
// record names another chart never gives that chart's CD.
TEST_F(ChartInstallTest, CatalogueOffsetsOutsideTheFileAreBadRecords) {
  const fs::path root = MakeDir("mixed");
  fs::create_directories(root / "ChartCat");
  // The number takes the first ten characters together with GB, and the CD name starts at position
  // 158 (10 + 148). The record is then filled up to 200 characters.
  std::string record = "GB4444    " + std::string(148, ' ') + "RC1       ";
  record += std::string(200 - record.size(), ' ');
  {
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the index reads it.
    std::ofstream(root / "ChartCat" / "Chart.CAT", std::ios::binary) << record << "\r\n";
  }
  // The offset is 300, beyond the 202 bytes of the file: the record and its CR LF.
  const std::string past = std::to_string(record.size() + 100);
  auto entry = [](const std::string& number, const std::string& offset) {
    // The number is padded on the right and the offset on the left, eight characters each: 3333
    // with 300 gives "3333    " and "     300". Neither may be longer than eight, or the
    // subtraction wraps around.
    return number + std::string(8 - number.size(), ' ') + std::string(8 - offset.size(), ' ') + offset + "\r\n";
  };
  {
    std::ofstream(root / "ChartCat" / "Chart.PTR", std::ios::binary)
        << entry("1111", "1E308") << entry("2222", "-1") << entry("3333", past) << entry("4444", "0")
        << entry("5555", "0");
  }
  ChartSet::CdIndex index(root);
  ASSERT_TRUE(index.HasCatalogue());
  EXPECT_EQ(index.CdOf("4444"), std::optional<std::string>("RC1"));
  // The offset is good but the record there belongs to 4444, so the result is an empty name and
  // not nullopt, which stands for a bad record.
  EXPECT_EQ(index.CdOf("5555"), std::optional<std::string>("")) << "4444's record";
  for (const char* bad : {"1111", "2222", "3333"}) EXPECT_EQ(index.CdOf(bad), std::nullopt) << bad;

  // The limit itself still counts as within, so 100 passes and 100.5 does not. NaN compares false
  // with everything, so a check that only rejects values below zero or above the limit would let
  // it through.
  for (const auto& [offset, within] : std::vector<std::pair<double, bool>>{
           {0, true}, {99.5, true}, {100, true}, {100.5, false}, {-1, false}, {1e308, false},
           {-1e308, false}, {std::numeric_limits<double>::quiet_NaN(), false},
           {std::numeric_limits<double>::infinity(), false}}) {
    EXPECT_EQ(ChartSet::OffsetWithin(offset, 100).has_value(), within) << offset;
  }
}

}  // namespace
