// The chart library's readers on a chart kit chart with its catalogue, the
// publication date and the notices to mariners, with one of their files
// replaced by the input: the chart opened as the program opens it
// (catalogue look-up and entry, the display checks, header, plans and
// notes), the quick and full checks, the chart list, the publication date
// read, shown, written and read back, the notice indexes read and listed and
// a notice shown; before those, the start-up repair of an install stopped
// after its journal (a file to move in, a chart to enter in charts.dat,
// charts.dat to rebuild) and of one settled by its done mark. Input: first byte chooses the file (its index, modulo the
// count, in the sorted list of kFiles' matches below the chart folder), the
// rest is its content. With FUZZ_WRITE_SEEDS=<folder> the valid files are
// written there as seeds.
#include <QApplication>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "tools/chartkit/chartkit.h"
#include "tools/fuzz/fuzz_support.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_cat.h"
#include "velkar/chartdisplay/chart_notes.h"
#include "velkar/chartdisplay/checks.h"
#include "velkar/chartlibrary/chart_set.h"
#include "velkar/chartlibrary/pub_date.h"
#include "velkar/chartlibrary/staged_install.h"
#include "velkar/chartlibrary/tpnm.h"
#include "velkar/foundation/error_report.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/ui/frm_chart_errors.h"

namespace {

namespace fs = std::filesystem;

void Require(bool holds) {
  if (!holds) __builtin_trap();
}

std::vector<fs::path> g_files;  // relative to the chart folder
std::map<size_t, std::string> g_original;
size_t g_pubDate = 0;
std::vector<size_t> g_repaired;  // the files the repair takes or changes, restored for every input

constexpr const char* kJournalled = ".install-FUZZJR";
constexpr const char* kSettled = ".install-FUZZDN";
constexpr const char* kMovedIn = "Temp_nm/26_00123.txt";

fs::path Root() { return Globals::S().ChartDataFolder; }

// The chart of three plans with notes, notices and its catalogue; the
// publication date; a notice of the chart and a general one.
void WriteLibrary() {
  ChartKit::ChartDescription c = ChartKit::SampleChart("4000", 256, 192, {"Whole", "Upper", "Lower"});
  c.title = "Fuzz chart";
  c.latestNotice = "202600123";
  c.notices = {"202600101", "202600123"};
  c.plans[1].horizontalDatum = "OGB";
  c.plans[1].skewDegrees = 2.5;
  c.notes = {{{QRect(QPoint(21, 30), QPoint(120, 69)), "T1"}, {QRect(QPoint(0, 0), QPoint(9, 9)), "ZZ"}},
             {{QRect(QPoint(60, 60), QPoint(80, 80)), "Q9"}},
             {}};
  const ChartKit::WrittenChart written = ChartKit::WriteChart(c, Root().string());
  ChartKit::WriteCatalogue({{c, written}}, Root().string());
  PubDate::SetPubDate(46023);
  const fs::path notices = Root() / "Temp_nm";
  fs::create_directories(notices / "general");
  Fuzz::WriteFile(notices / "26_00123.txt", "Chart 4000: light altered.\r\nPosition 50 45N 001 17W.\r\n");
  Fuzz::WriteFile(notices / "general" / "26_00007.txt", "General notice.\r\n");
  TPNM::CreateTPNMDat();
  // An install stopped once its journal was in, and one settled but not yet
  // cleared away.
  fs::create_directories(Root() / kJournalled);
  Fuzz::WriteFile(Root() / kJournalled / "about", "update CD FUZZ\n");
  Fuzz::WriteFile(Root() / kJournalled / "0", Platform::Fs::ReadAll(Root() / kMovedIn));
  Fuzz::WriteFile(Root() / kJournalled / "journal",
                  std::string("installed 4000\ncharts.dat\nfile 0\t") + kMovedIn + "\n");
  fs::create_directories(Root() / kSettled);
  Fuzz::WriteFile(Root() / kSettled / "about", "chart 4000\n");
  Fuzz::WriteFile(Root() / (std::string(kSettled) + ".done"), "chart 4000\ncompleted\n");
  for (const auto& e : fs::recursive_directory_iterator(Root())) {
    if (!e.is_regular_file()) continue;
    const std::string ext = Platform::Fs::PathToCp1252(e.path().extension()).value_or("");
    // The rasters and their indexes have their own programs.
    if (ext == ".CHR" || ext == ".CHI" || ext == ".LOR" || ext == ".LOI" || ext == ".PAL") continue;
    g_files.push_back(fs::relative(e.path(), Root()));
  }
  std::sort(g_files.begin(), g_files.end());
  for (size_t i = 0; i < g_files.size(); ++i) {
    g_original[i] = Platform::Fs::ReadAll(Root() / g_files[i]);
    if (g_files[i].filename() == "PubDate.dat") g_pubDate = i;
    const std::string name = g_files[i].string();
    if (name.rfind(".install-", 0) == 0 || g_files[i] == fs::path(kMovedIn)) g_repaired.push_back(i);
  }
}

void MakeApplication(int& argc, char** argv) { new QApplication(argc, argv); }

// The start-up repair, as the program runs it before the chart set is read.
void Repair() {
  std::error_code ec;
  fs::remove(Root() / "Dat" / "charts.dat", ec);
  ChartSet::Reset();
  ChartSet::RepairInterruptedInstalls();
  if (!fs::exists(Root() / kJournalled, ec) && !fs::exists(Root() / (std::string(kJournalled) + ".done"), ec))
    Fuzz::Reached("a journal rolled forward");
  if (!fs::exists(Root() / kSettled, ec) && !fs::exists(Root() / (std::string(kSettled) + ".done"), ec))
    Fuzz::Reached("a settled install cleared");
  ChartSet::Reset();
  ChartSet::ReadChartsDat();
  if (ChartSet::IsChartInstalled("4000    ") != 0) Fuzz::Reached("a chart entered by the repair");
  ChartSet::Reset();
}

void ReadEverything() {
  Chart::NewChart("4000");
  if (!Chart::IsNoChart()) {
    Fuzz::Reached("a chart opened");
    for (int p = Chart::GetFirstPlan(); p <= Chart::GetLastPlan(); ++p) {
      const auto plan = static_cast<int16_t>(p);
      (void)Chart::GetPlanTitle(plan);
      (void)Chart::GetPlanScale(plan);
      (void)Chart::GetPlanSkew(plan);
      (void)Chart::GetWGS84(plan);
    }
  }
  (void)Checks::QuickCheckChart("4000");
  (void)Checks::CheckChartChecksums("4000");
  std::vector<ChartListRecord> list;
  ChartCat::GetChartCatChartManInfo(1, list);
  ChartCat::GetChartCatChartManInfo(2, list);
  if (!list.empty()) Fuzz::Reached("a chart listed");
  std::vector<std::string> charts;
  ChartCat::ChartSelectFromLL({-1.0 * 3600, 50.75 * 3600}, charts);
  (void)ChartCat::GetChartCatLatestNotice(Root(), "4000");

  // The publication date: read, shown, and written back as it was read.
  PubDate::Reset();
  PubDate::ReadPubDate();
  const double date = PubDate::GetPubDate();
  (void)PubDate::GetPubDateText();
  PubDate::SetPubDate(date);
  PubDate::Reset();
  PubDate::ReadPubDate();
  Require(PubDate::GetPubDate() == std::floor(date));

  TPNM::ReadTPNMDat();
  const TPNM::NoticeRows rows = TPNM::ListTPNM({"202600123", "202600101", "2026ABCDE"});
  for (int row = 1; row <= static_cast<int>(rows.chart.size()) && row <= 3; ++row)
    TPNM::ShowTPNM("Chart", static_cast<int16_t>(row));
  TPNM::ShowTPNM("General", 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv, &MakeApplication);  // the chart error list is a window
  Fuzz::Expect({"a chart opened", "a chart listed", "a journal rolled forward", "a settled install cleared",
                "a chart entered by the repair"});
  Globals::S().SettingsSection = Globals::EditionSection(1);
  Globals::S().ProgramTitle = "Fuzz";
  fs::create_directories(Fuzz::Folder() / "charts");
  Globals::SetChartDataFolder(Fuzz::Folder() / "charts");
  ErrorReport::Install();
  WriteLibrary();
  if (const char* seeds = std::getenv("FUZZ_WRITE_SEEDS")) {
    fs::create_directories(seeds);
    for (const auto& [which, bytes] : g_original)
      Fuzz::WriteFile(fs::path(seeds) / ("seed_" + std::to_string(which)),
                      std::string(1, static_cast<char>(which)) + bytes);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || g_files.empty()) return 0;
  static size_t changed = SIZE_MAX;
  const size_t which = data[0] % g_files.size();
  if (changed != SIZE_MAX && changed != which) Fuzz::WriteFile(Root() / g_files[changed], g_original[changed]);
  // Every run writes the publication date back.
  if (g_pubDate != which) Fuzz::WriteFile(Root() / g_files[g_pubDate], g_original[g_pubDate]);
  // The repair's folders as they were left, whatever the last input made of them.
  for (const size_t k : g_repaired) {
    if (k == which) continue;
    fs::create_directories((Root() / g_files[k]).parent_path());
    Fuzz::WriteFile(Root() / g_files[k], g_original[k]);
  }
  Fuzz::WriteFile(Root() / g_files[which], Fuzz::Bytes(data + 1, size - 1));
  changed = which;
  Fuzz::ClearPrompts();
  Common::ClearChartErrors();
  Repair();
  // What the repair moved in goes back for the readers.
  for (const size_t k : g_repaired)
    if (k != which && g_files[k] == fs::path(kMovedIn)) Fuzz::WriteFile(Root() / g_files[k], g_original[k]);
  ReadEverything();
  return 0;
}
