// Installs stopped half way, then a start of the program: the chart
// manager's New Update CD and a chart install from the kit's CDs stopped
// after each rename of their commit in turn (a failing commit, as a crash
// leaves it) or, in a child process, ended before the commit; the next start
// finishes or drops the install before the chart set is read, says so once
// naming the CD or chart, and leaves the catalogue, the notices, the
// publication date and the chart folder byte for byte wholly old or wholly
// new with no staging folder. A catalogue mixed by hand is never read as the
// wrong chart's record.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QThreadPool>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "testenv/test_env.h"
#include "tests/velkar/app/started_program.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_cat.h"
#include "velkar/chartlibrary/chart_install.h"
#include "velkar/chartlibrary/chart_manager.h"
#include "velkar/chartlibrary/chart_set.h"
#include "velkar/chartlibrary/pub_date.h"
#include "velkar/chartlibrary/staged_install.h"
#include "velkar/chartlibrary/tpnm.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/mainwindow/quorvel_main.h"

namespace {

namespace fs = std::filesystem;
namespace Mb = Platform::Mb;
namespace Setting = Registry::Setting;

using Files = std::map<std::string, std::string>;

// Before a fork: the thread pools' threads (which paint and convert pictures
// in parts) joined, so that a child, which has none of them, starts its own
// instead of waiting for threads it lacks.
void JoinPoolThreads() {
  QThreadPool::globalInstance()->waitForDone();
  for (QThreadPool* pool : qApp->findChildren<QThreadPool*>()) pool->waitForDone();
  std::fflush(nullptr);
}

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every file below `root` in the given sub-folders (and the named files),
// by relative path; entries whose name starts with a dot are listed too.
Files Snapshot(const fs::path& root, const std::vector<std::string>& parts) {
  Files files;
  for (const std::string& part : parts) {
    const fs::path at = root / part;
    if (fs::is_regular_file(at)) files[part] = Bytes(at);
    if (!fs::is_directory(at)) continue;
    for (const auto& e : fs::recursive_directory_iterator(at))
      if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = Bytes(e.path());
  }
  return files;
}

// A rewrite's temporary file: ".<name>.XXXXXX".
bool TemporaryFile(const std::string& name) {
  if (name.size() < 9 || name.front() != '.' || name[name.size() - 7] != '.') return false;
  return std::all_of(name.end() - 6, name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// The staging folders, update copies, their marks and the temporary files
// of rewrites anywhere below the chart folder.
std::vector<std::string> Leftovers(const fs::path& root) {
  std::vector<std::string> found;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string name = e.path().filename().string();
    if (name.rfind(".install-", 0) == 0 || name.rfind(".update-", 0) == 0 || name.rfind(".new.", 0) == 0 ||
        TemporaryFile(name))
      found.push_back(fs::relative(e.path(), root).string());
  }
  return found;
}

const std::vector<std::string> kUpdateParts = {"ChartCat", "Temp_nm", "Dat/PubDate.dat", "Dat/tpnmc.dat",
                                               "Dat/tpnmg.dat"};

class InstallRepairStartup : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    ChartKit::WriteStandardCds(MakeDir("cds").string());
  }
  void TearDown() override {
    ChartSet::SetStepHook(nullptr);
    ChartSet::SetCommitHook(nullptr);
    ChartSet::SetCopyFault(nullptr);
    ChartManager::Reset();
    ChartManagerCommands::Reset();
    ChartSet::Reset();
    PubDate::Reset();
    TPNM::Reset();
    StartedProgram::ResetModules();
    TestEnv::TearDown();
  }
  fs::path Cd(const std::string& name) const { return Home() / "cds" / name; }

  // The program started on the demo chart in a chart folder of its own.
  fs::path Start(const std::string& name) {
    StartedProgram::ResetModules();
    ChartManager::Reset();
    ChartSet::Reset();
    PubDate::Reset();
    TPNM::Reset();
    const fs::path charts = MakeDir(name);
    EXPECT_TRUE(StartedProgram::StartOnDemoChart(Prompter(), charts, MakeDir(name + "-user")));
    Registry::WriteSetting(Setting::PathUpdateCD, Cd("WK50_26").string() + "/");
    Registry::WriteSetting(Setting::PathChartCD, Cd("RC2").string() + "/");
    // Later starts open no chart: the kit's update CD does not list the demo chart.
    Registry::WriteSetting(Setting::AutoStartupChart, "False");
    Prompter().Clear();
    return charts;
  }
  // The same installation started again; the messages of the start. The
  // repair's message comes before the disclaimer, `later` ones after it.
  std::vector<std::string> Restart(bool repaired = true, int later = 0) {
    std::vector<std::string> out;
    EXPECT_TRUE(StartAgain(repaired, later, out));
    return out;
  }
  // Restart's start; false when the program did not start.
  bool StartAgain(bool repaired, int later, std::vector<std::string>& out) {
    StartedProgram::ResetModules();
    ChartManager::Reset();
    ChartSet::Reset();
    PubDate::Reset();
    TPNM::Reset();
    Globals::S().SettingsSection = Globals::EditionSection(1);
    Prompter().Clear();
    if (repaired) Prompter().QueueMsgBox(Mb::OK);
    StartedProgram::InstallAndAcceptDisclaimer(Prompter());
    for (int k = 0; k < later; ++k) Prompter().QueueMsgBox(Mb::OK);
    Prompter().QueueMsgBox(Mb::No);  // asked when the machine has serial ports: no GPS
    const bool started = QuorvelMain::Main("NOSPLASH");
    QApplication::processEvents();
    for (const auto& r : Prompter().Records())
      if (r.kind == "MsgBox" && r.text != "Do you want to connect to your GPS set now.") out.push_back(r.text);
    return started;
  }
  // Chart Manager, "New Update CD" (Yes to a same-date question).
  void NewUpdateCd() {
    Prompter().QueueForm([](QDialog* d) {
      auto* form = dynamic_cast<ChartManager::FrmChartManager*>(d);
      EXPECT_NE(form, nullptr);
      if (!form) return 0;
      form->MUpdate()->trigger();
      form->reject();
      return 0;
    });
    Prompter().QueueMsgBox(Mb::OK);
    ASSERT_TRUE(StartedProgram::ClickMenu("MChartMain", "MChart", 0));
  }
  // Chart Manager, "Single Chart", Install with chart 4400 (from the kit's
  // RC2) the selected row of the list.
  void InstallChart4400() { SingleChart("4400    ", "ComInstall"); }
  // Chart Manager, "Single Chart", Update with chart 4000 the selected row.
  void UpdateChart4000() { SingleChart("4000    ", "ComUpdate"); }
  // Chart Manager with `chart` the list's selected row: presses `button`.
  void SingleChart(const char* chart, const char* button) {
    Prompter().QueueForm([chart, button](QDialog* d) {
      auto* form = dynamic_cast<ChartManager::FrmChartManager*>(d);
      EXPECT_NE(form, nullptr);
      if (!form) return 0;
      Common::cListBox& grid = ChartManager::S().grid;
      grid.ClearRows();
      grid.Item(1, 1, chart);
      grid.Selected(1);
      form->findChild<QPushButton*>(QString::fromLatin1(button))->click();
      form->reject();
      return 0;
    });
    Prompter().QueueMsgBox(Mb::OK);
    ASSERT_TRUE(StartedProgram::ClickMenu("MChartMain", "MChart", 0));
  }
  // Runs `body` in a child process that ends itself where `SetCopyFault`
  // stages the last file (before the commit): a crash while staging.
  static bool EndChildWhileStaging(const std::function<void()>& body, const std::string& lastFile) {
    JoinPoolThreads();
    const pid_t child = ::fork();
    if (child == 0) {
      ChartSet::SetCopyFault([lastFile](const fs::path& destination) {
        if (destination.filename() == lastFile) ::_exit(0);
      });
      body();
      ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
};

// The steps of `body` (the step hook's descriptions), run in this process.
std::vector<std::string> RecordSteps(const std::function<void()>& body) {
  std::vector<std::string> steps;
  ChartSet::SetStepHook([&steps](const std::string& step) { steps.push_back(step); });
  body();
  ChartSet::SetStepHook(nullptr);
  return steps;
}

// Runs `before`, then `body` in a child process ended (as a kill ends it: no
// handler, no destructor) at the start of body's step `n` (1 on). False when
// the body finished before that step.
bool KillAtStep(const std::function<void()>& before, const std::function<void()>& body, int n) {
  JoinPoolThreads();
  const pid_t child = ::fork();
  if (child == 0) {
    before();
    int count = 0;
    ChartSet::SetStepHook([&count, n](const std::string&) {
      if (++count == n) ::_exit(0);
    });
    body();
    ::_exit(1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The first step from `from` on (numbered from 1) that starts with `start`,
// holds `part` and ends with `end`; 0 when there is none.
int FindStep(const std::vector<std::string>& steps, const std::string& start, const std::string& part,
             const std::string& end, int from = 1) {
  for (size_t k = static_cast<size_t>(from - 1); k < steps.size(); ++k) {
    const std::string& s = steps[k];
    if (s.rfind(start, 0) == 0 && s.find(part) != std::string::npos && s.size() >= end.size() &&
        s.compare(s.size() - end.size(), end.size(), end) == 0)
      return static_cast<int>(k + 1);
  }
  return 0;
}

TEST_F(InstallRepairStartup, AnInterruptedUpdateCdIsWhollyOldOrWhollyNewAtTheNextStart) {
  // What the install gives when nothing stops it, and how many renames it makes.
  const fs::path reference = Start("reference");
  const Files old = Snapshot(reference, kUpdateParts);
  int renames = 0;
  ChartSet::SetCommitHook([&](int n) { renames = n; });
  NewUpdateCd();
  ChartSet::SetCommitHook(nullptr);
  ASSERT_EQ(Prompter().Last().text, "Catalogue information installed on hard drive.");
  const Files installed = Snapshot(reference, kUpdateParts);
  ASSERT_NE(installed, old);
  ASSERT_GE(renames, 5) << "the catalogue's three files, quadrant indexes and notices";

  // Stopped once the journal is written (0), after each rename, and after
  // the last one before the notice indexes and the date.
  const std::string completed = "The installation of update CD WK50_26 was interrupted; it has been completed.";
  for (int stopAfter = 0; stopAfter <= renames; ++stopAfter) {
    SCOPED_TRACE(testing::Message() << "stopped after rename " << stopAfter);
    const fs::path charts = Start("charts" + std::to_string(stopAfter));
    ASSERT_EQ(Snapshot(charts, kUpdateParts), old);
    ChartSet::SetCommitHook([stopAfter](int n) {
      if (n == stopAfter) Platform::Raise(75, "The machine stopped here");
    });
    NewUpdateCd();
    ChartSet::SetCommitHook(nullptr);
    EXPECT_NE(Snapshot(charts, kUpdateParts), installed) << "the commit really stopped";
    EXPECT_FALSE(Leftovers(charts).empty());
    EXPECT_EQ(Restart(), std::vector<std::string>{completed});
    EXPECT_EQ(Snapshot(charts, kUpdateParts), installed);
    EXPECT_EQ(Leftovers(charts), std::vector<std::string>{});
  }

  // Ended while staging (a child process stopped before the commit): the
  // next start drops the staging folder and the catalogue stays old.
  const fs::path charts = Start("killed");
  ASSERT_TRUE(EndChildWhileStaging([this] { NewUpdateCd(); }, "26_00001.txt"));
  EXPECT_EQ(Snapshot(charts, kUpdateParts), old);
  EXPECT_EQ(Leftovers(charts).size(), 1u);
  EXPECT_EQ(Restart(), std::vector<std::string>{"The installation of update CD WK50_26 was interrupted before "
                                                "anything was changed; install it again."});
  EXPECT_EQ(Snapshot(charts, kUpdateParts), old);
  EXPECT_EQ(Leftovers(charts), std::vector<std::string>{});
}

TEST_F(InstallRepairStartup, AnInterruptedChartInstallIsWhollyOldOrWhollyNewAndRemoveTakesItsGroupFolder) {
  const fs::path reference = Start("reference");
  NewUpdateCd();  // the catalogue that lists 4400
  int renames = 0;
  ChartSet::SetCommitHook([&](int n) { renames = n; });
  InstallChart4400();
  ChartSet::SetCommitHook(nullptr);
  ASSERT_EQ(Prompter().Last().text, "Chart 4400 installed.");
  const Files installed = Snapshot(reference, {"raschts/044"});
  ASSERT_GE(renames, 8) << "six files, two plans, two notes and ReadMe.CDV";

  for (int stopAfter = 1; stopAfter < renames; stopAfter += 3) {
    SCOPED_TRACE(testing::Message() << "stopped after rename " << stopAfter);
    const fs::path charts = Start("charts" + std::to_string(stopAfter));
    NewUpdateCd();
    ChartSet::SetCommitHook([stopAfter](int n) {
      if (n == stopAfter) Platform::Raise(75, "The machine stopped here");
    });
    InstallChart4400();
    ChartSet::SetCommitHook(nullptr);
    EXPECT_EQ(Restart(), std::vector<std::string>{"The installation of chart 4400 was interrupted; it has been "
                                                  "completed."});
    EXPECT_EQ(Snapshot(charts, {"raschts/044"}), installed);
    EXPECT_EQ(Leftovers(charts), std::vector<std::string>{});
  }

  // Ended while staging: the next start drops the staging folder; the chart
  // installed afterwards and removed takes its group folder with it.
  const fs::path charts = Start("killed");
  NewUpdateCd();
  ASSERT_TRUE(EndChildWhileStaging([this] { InstallChart4400(); }, "ReadMe.CDV"));
  ASSERT_EQ(Leftovers(charts).size(), 1u);
  EXPECT_EQ(Restart(), std::vector<std::string>{"The installation of chart 4400 was interrupted before anything "
                                                "was changed; install it again."});
  EXPECT_EQ(Leftovers(charts), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(charts / "raschts" / "044" / "4400" / "4400.HDR"));
  InstallChart4400();
  ASSERT_TRUE(fs::exists(charts / "raschts" / "044" / "4400" / "4400.HDR"));
  EXPECT_TRUE(ChartManager::RemoveChart("4400    "));
  EXPECT_FALSE(fs::exists(charts / "raschts" / "044"));
}

// Chart.PTR of the update CD with the demo catalogue's Chart.CAT (a catalogue
// mixed by hand): chart 4000's entry points at another chart's record. The
// chart is never read from it; the user is told once to install the update
// CD again.
TEST_F(InstallRepairStartup, AMixedCatalogueIsNeverReadAsAnotherChartsRecord) {
  const fs::path charts = Start("charts");
  const fs::path demoPtr = charts / "ChartCat" / "Chart.PTR";
  const std::string demo = Bytes(demoPtr);
  NewUpdateCd();
  {
    std::ofstream(demoPtr, std::ios::binary | std::ios::trunc) << demo;
  }
  EXPECT_EQ(Restart(false), std::vector<std::string>{});
  Prompter().Clear();
  Prompter().QueueMsgBox(Mb::OK);
  EXPECT_EQ(ChartCat::FindChartCatRecord(Globals::S().ChartFolder, "4000", false), 0);
  std::vector<std::string> told;
  for (const auto& r : Prompter().Records()) told.push_back(r.text);
  const std::string damaged = "The chart catalogue in " + Globals::S().ChartFolder.string() +
                              "/ChartCat is damaged: its index does not match its records (chart 4000).\r\n"
                              "Install the latest update CD again.";
  EXPECT_EQ(std::count(told.begin(), told.end(), damaged), 1) << testing::PrintToString(told);
  Prompter().Clear();
  EXPECT_EQ(ChartCat::FindChartCatRecord(Globals::S().ChartFolder, "4000", false), 0);
  EXPECT_TRUE(Prompter().Records().empty()) << "told once";
}

// An update copy whose put-back was stopped after its rename (the copy gone,
// the mark still there): the next start keeps the chart folder it put back.
TEST_F(InstallRepairStartup, APutBackStoppedAfterItsRenameKeepsTheChart) {
  const fs::path charts = Start("charts");
  const fs::path group = charts / "raschts" / "040";
  const Files before = Snapshot(charts, {"raschts/040"});
  ASSERT_GT(before.size(), 5u);
  for (const std::string mark : {"", "copy\n"}) {
    SCOPED_TRACE(mark);
    fs::create_directories(group / ".update-TEST");
    std::ofstream(group / ".update-TEST" / "about") << "chart 4000\n4000\n";
    std::ofstream(group / ".update-TEST" / "complete") << mark;
    EXPECT_EQ(Restart(), std::vector<std::string>{"The update of chart 4000 was interrupted; the chart has been put "
                                                  "back as it was before the update."});
    EXPECT_EQ(Snapshot(charts, {"raschts/040"}), before);
  }
}

// A chart install stopped after its commit by a version whose journal held
// only the files: the start that finishes it enters the chart in charts.dat
// as the install would have, and an update of a whole chart, whose journal
// names its chart too, leaves charts.dat as it is.
TEST_F(InstallRepairStartup, AnOlderJournalOfAChartInstallEntersTheChartInChartsDat) {
  const fs::path reference = Start("reference");
  NewUpdateCd();
  const Files before = Snapshot(reference, {"raschts/044", "Dat/charts.dat"});
  InstallChart4400();
  ASSERT_EQ(Prompter().Last().text, "Chart 4400 installed.");
  const Files installed = Snapshot(reference, {"raschts/044", "Dat/charts.dat"});
  ASSERT_NE(installed.at("Dat/charts.dat"), before.at("Dat/charts.dat"));

  const fs::path charts = Start("charts");
  NewUpdateCd();
  ASSERT_EQ(Snapshot(charts, {"raschts/044", "Dat/charts.dat"}), before);
  // The staging folder as that version left it once its journal was written.
  const fs::path staging = charts / "raschts" / "044" / ".install-OLDJRN";
  fs::create_directories(staging);
  std::ofstream(staging / "about") << "chart 4400\n";
  std::string journal;
  int k = 0;
  for (const auto& [name, bytes] : installed) {
    const std::string prefix = "raschts/044/";
    if (name.rfind(prefix, 0) != 0) continue;
    std::ofstream(staging / std::to_string(k), std::ios::binary) << bytes;
    journal += "file " + std::to_string(k++) + "\t" + name.substr(prefix.size()) + "\n";
  }
  ASSERT_GE(k, 8);
  std::ofstream(staging / "journal", std::ios::binary) << journal;
  EXPECT_EQ(Restart(), std::vector<std::string>{"The installation of chart 4400 was interrupted; it has been "
                                                "completed."});
  EXPECT_EQ(Bytes(charts / "Dat" / "charts.dat"), installed.at("Dat/charts.dat"));
  EXPECT_TRUE(Snapshot(charts, {"raschts/044", "Dat/charts.dat"}) == installed);
  EXPECT_EQ(Leftovers(charts), std::vector<std::string>{});

  // The same journal for chart 4000, entered already: charts.dat stays.
  const Files entered = Snapshot(charts, {"Dat/charts.dat"});
  const fs::path update = charts / "raschts" / "040" / ".install-OLDUPD";
  fs::create_directories(update);
  std::ofstream(update / "about") << "chart 4000\n";
  std::ofstream(update / "0", std::ios::binary) << Bytes(charts / "raschts" / "040" / "4000" / "ReadMe.CDV");
  std::ofstream(update / "journal", std::ios::binary) << "file 0\t4000/ReadMe.CDV\n";
  EXPECT_EQ(Restart(), std::vector<std::string>{"The installation of chart 4000 was interrupted; it has been "
                                                "completed."});
  EXPECT_EQ(Snapshot(charts, {"Dat/charts.dat"}), entered);
  EXPECT_EQ(Leftovers(charts), std::vector<std::string>{});
}

// A machine stopped between any two steps of an install (staged writes,
// journal, renames, notice indexes, publication date, charts.dat, the
// clean-up; inside each rewrite of a file, with its temporary file made,
// written, and renamed) and, for stops that leave each kind of work, between any two
// steps of the repair at the next start: after the last start the catalogue,
// notices, indexes, publication date, chart folders and charts.dat are byte
// for byte wholly old or wholly new, the message names the CD or chart and
// what became of it, and nothing is left over.
using Expected = std::pair<std::string, bool>;  // the next start's message; new or old
struct KilledInstall {
  std::vector<std::string> parts;
  std::function<void()> prepare;  // before the template is taken
  std::function<void()> run;
  // What the next start says and leaves, by the step the kill came before.
  std::function<Expected(const std::vector<std::string>& steps, int n)> expected;
  // The kills whose repair is killed in turn at each of its steps.
  std::function<std::set<int>(const std::vector<std::string>& steps)> repairKills;
};

// Which kills of a table a test takes: the kills of the install's first or
// second half of steps, each followed by a start, or the earlier or the later
// of the two kills whose repair is killed in turn at each of its steps (split
// so that the suite runs them side by side).
enum class Rows { FirstHalf, SecondHalf, RepairOfTheEarlierKill, RepairOfTheLaterKill };

class KillTable : public InstallRepairStartup {
 protected:
  void Run(const KilledInstall& install, Rows rows) {
    const fs::path charts = Start("charts");
    install.prepare();
    const fs::path tpl = Home() / "template";
    fs::copy(charts, tpl, fs::copy_options::recursive);
    const Files old = Snapshot(charts, install.parts);
    const std::vector<std::string> steps = RecordSteps(install.run);
    const std::set<int> repairKills = install.repairKills(steps);
    const Files installed = Snapshot(charts, install.parts);
    ASSERT_NE(installed, old);
    ASSERT_GT(steps.size(), 10u);
    ASSERT_EQ(repairKills.size(), 2u);
    ASSERT_EQ(repairKills.count(0), 0u);
    const bool repair = rows == Rows::RepairOfTheEarlierKill || rows == Rows::RepairOfTheLaterKill;
    const int repaired = rows == Rows::RepairOfTheEarlierKill ? *repairKills.begin() : *repairKills.rbegin();
    auto fresh = [&] {
      fs::remove_all(charts);
      fs::copy(tpl, charts, fs::copy_options::recursive);
    };
    auto check = [&](const std::string& message, bool isNew) {
      const std::vector<std::string> told = Restart(!message.empty());
      EXPECT_EQ(told, message.empty() ? std::vector<std::string>{} : std::vector<std::string>{message});
      EXPECT_TRUE(Snapshot(charts, install.parts) == (isNew ? installed : old)) << (isNew ? "new" : "old");
      EXPECT_EQ(Leftovers(charts), std::vector<std::string>{});
    };
    const int count = static_cast<int>(steps.size());
    for (int n = 1; n <= count; ++n) {
      const bool firstHalf = n <= (count + 1) / 2;
      if (repair ? n != repaired : firstHalf != (rows == Rows::FirstHalf)) continue;
      SCOPED_TRACE(testing::Message() << "killed before step " << n << ": " << steps[n - 1]);
      const auto [message, isNew] = install.expected(steps, n);
      fresh();
      EXPECT_EQ(Restart(false), std::vector<std::string>{});
      ASSERT_TRUE(KillAtStep([] {}, install.run, n));
      if (!repair) {
        check(message, isNew);
        continue;
      }
      // The repair killed between any two of its steps, then a start again.
      const fs::path killed = Home() / ("killed" + std::to_string(n));
      fs::copy(charts, killed, fs::copy_options::recursive);
      const fs::path told = Home() / "told";
      for (int m = 1;; ++m) {
        SCOPED_TRACE(testing::Message() << "repair killed before its step " << m);
        fs::remove_all(charts);
        fs::copy(killed, charts, fs::copy_options::recursive);
        fs::remove(told);
        // A start, killed at its repair's step m; a start that ran whole
        // leaves what it told.
        const bool stopped = KillAtStep([] {}, [this, told] {
          std::vector<std::string> out;
          if (!StartAgain(true, 0, out)) return;
          std::ofstream file(told, std::ios::binary);
          for (const std::string& line : out) file << line << '\n';
        }, m);
        if (!stopped) {
          // The repair ran whole and told the user: the next start is clean.
          EXPECT_EQ(Bytes(told), message + "\n");
          check("", isNew);
          break;
        }
        check(message, isNew);
      }
    }
  }

  static std::function<Expected(const std::vector<std::string>&, int)> Staged(const std::string& what) {
    return [what](const std::vector<std::string>& steps, int n) -> Expected {
      EXPECT_GT(FindStep(steps, "rename a temporary file over ", "/.install-", "/journal"), 0);
      if (n <= FindStep(steps, "name ", "/.install-", "")) return {"", false};
      if (n <= FindStep(steps, "rename a temporary file over ", "/.install-", "/journal"))
        return {"The installation of " + what + " was interrupted before anything was changed; install it again.",
                false};
      // Once its done mark is gone the install is settled: what follows
      // (the list made again from charts.dat) leaves the files as they are.
      if (n > FindStep(steps, "remove ", "/.install-", ".done")) return {"", true};
      return {"The installation of " + what + " was interrupted; it has been completed.", true};
    };
  }
  // A staging folder without its journal (its temporary file written),
  // dropped file by file, and one rolled forward whole (renames, indexes,
  // date, charts.dat, clean-up).
  static std::set<int> StagedRepairKills(const std::vector<std::string>& steps) {
    return {FindStep(steps, "rename a temporary file over ", "/.install-", "/journal"),
            FindStep(steps, "sync the folder of ", "/.install-", "/journal")};
  }
  KilledInstall UpdateCd() {
    return {{"ChartCat", "Temp_nm", "Dat/PubDate.dat", "Dat/tpnmc.dat", "Dat/tpnmg.dat", "Dat/charts.dat"},
            [] {},
            [this] { NewUpdateCd(); },
            Staged("update CD WK50_26"),
            StagedRepairKills};
  }
  KilledInstall ChartInstall() {
    return {{"raschts/044", "Dat/charts.dat"},
            [this] { NewUpdateCd(); },
            [this] { InstallChart4400(); },
            Staged("chart 4400"),
            StagedRepairKills};
  }
  // The update of chart 4000 from an update CD that paints a square into
  // it, with the copy of its folder taken first.
  KilledInstall ChartUpdate() {
    ChartKit::UpdateCdDescription weekly;
    ChartKit::ChartDescription updated = ChartKit::DemoChart();
    ChartKit::PaintIndexed(updated.image,
                           [](QPainter& p) { p.fillRect(QRect(600, 400, 64, 64), ChartKit::Ink(ChartKit::Black)); });
    weekly.updates = {{ChartKit::DemoChart(), updated}};
    const std::string root = ChartKit::WriteUpdateCd(weekly, MakeDir("wk50").string()).root;
    return {{"raschts/040", "Dat/charts.dat"},
            [this, root] {
              Registry::WriteSetting(Setting::PathUpdateCD, root);
              NewUpdateCd();
            },
            [this] { UpdateChart4000(); },
            [](const std::vector<std::string>& steps, int n) -> Expected {
              const int complete = FindStep(steps, "write ", "/.update-", "/complete");
              EXPECT_GT(complete, 0);
              if (n <= complete) return {"", false};
              if (n <= FindStep(steps, "rename a temporary file over ", "/.update-", ".done", complete))
                return {"The update of chart 4000 was interrupted; the chart has been put back as it was before "
                        "the update.",
                        false};
              return {"The update of chart 4000 was interrupted; it has been completed.", true};
            },
            [](const std::vector<std::string>& steps) {
              // The copy put back over the updated chart, and a copy no
              // longer needed removed file by file.
              const int complete = FindStep(steps, "write ", "/.update-", "/complete");
              return std::set<int>{FindStep(steps, "rename a temporary file over ", "/.update-", ".done", complete),
                                   FindStep(steps, "sync the folder of ", "/.update-", ".done", complete)};
            }};
  }
};

TEST_F(KillTable, NewUpdateCdFirstHalf) { Run(UpdateCd(), Rows::FirstHalf); }
TEST_F(KillTable, NewUpdateCdSecondHalf) { Run(UpdateCd(), Rows::SecondHalf); }
TEST_F(KillTable, NewUpdateCdRepairKilledDropping) { Run(UpdateCd(), Rows::RepairOfTheEarlierKill); }
TEST_F(KillTable, NewUpdateCdRepairKilledRollingForward) { Run(UpdateCd(), Rows::RepairOfTheLaterKill); }
TEST_F(KillTable, ChartInstallFirstHalf) { Run(ChartInstall(), Rows::FirstHalf); }
TEST_F(KillTable, ChartInstallSecondHalf) { Run(ChartInstall(), Rows::SecondHalf); }
TEST_F(KillTable, ChartInstallRepairKilledDropping) { Run(ChartInstall(), Rows::RepairOfTheEarlierKill); }
TEST_F(KillTable, ChartInstallRepairKilledRollingForward) { Run(ChartInstall(), Rows::RepairOfTheLaterKill); }
TEST_F(KillTable, ChartUpdateWithItsCopyFirstHalf) { Run(ChartUpdate(), Rows::FirstHalf); }
TEST_F(KillTable, ChartUpdateWithItsCopySecondHalf) { Run(ChartUpdate(), Rows::SecondHalf); }
TEST_F(KillTable, ChartUpdateWithItsCopyRepairKilledPuttingBack) { Run(ChartUpdate(), Rows::RepairOfTheEarlierKill); }
TEST_F(KillTable, ChartUpdateWithItsCopyRepairKilledRemovingTheCopy) {
  Run(ChartUpdate(), Rows::RepairOfTheLaterKill);
}

}  // namespace
