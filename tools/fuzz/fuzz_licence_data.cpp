// The readers of a chart CD on a chart kit CD with one of its files replaced
// by the input: the identification file (CdMarker::Read), the CD chart data
// viewer's readers of a chart CD and of an update CD (catalogue records read
// at Chart.PTR's offsets, chart headers), and the installation's catalogue
// index of CD identifiers. Input: first byte chooses the file (0 readme.cdv,
// 1 Chart.PTR, 2 Chart.CAT, 3 the header of chart 2100), the rest is its
// content. With FUZZ_WRITE_SEEDS=<folder> the valid files are written there.
#include <QApplication>

#include <array>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/fs.h"
#include "tools/chartkit/chartkit.h"
#include "tools/fuzz/fuzz_support.h"
#include "velkar/chartlibrary/cd_marker.h"
#include "velkar/chartlibrary/chart_install.h"
#include "velkar/chartlibrary/licence_data_cd.h"
#include "velkar/foundation/ui/frm_chart_errors.h"

namespace {

const std::array<const char*, 4> kFiles = {"readme.cdv", "ChartCat/Chart.PTR", "ChartCat/Chart.CAT",
                                           "raschts/021/2100/2100.HDR"};
std::string g_root;
std::map<int, std::string> g_original;

std::string FileOf(int which) { return g_root + kFiles[which]; }

void WriteKitCd() {
  ChartKit::ChartCdDescription cd;
  cd.name = "RC7";
  for (const char* number : {"2100", "2110", "4000"}) {
    ChartKit::ChartDescription c = ChartKit::SampleChart(number, 128, 128);
    c.cdIdentifier = std::string(number) == "4000" ? "RC2" : "RC7";
    c.headerNine = "202600123";
    c.line4 = "END      001002";
    cd.catalogue.push_back(c);
  }
  g_root = ChartKit::WriteChartCd(cd, (Fuzz::Folder() / "cd").string()).root;
  for (int i = 0; i < static_cast<int>(kFiles.size()); ++i) g_original[i] = Platform::Fs::ReadAll(FileOf(i));
}

void MakeApplication(int& argc, char** argv) { new QApplication(argc, argv); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::Init(argc, argv, &MakeApplication);  // the chart error list is a window
  Fuzz::Expect({"a chart install planned"});
  WriteKitCd();
  if (const char* seeds = std::getenv("FUZZ_WRITE_SEEDS")) {
    std::filesystem::create_directories(seeds);
    for (const auto& [which, bytes] : g_original)
      Fuzz::WriteFile(std::filesystem::path(seeds) / ("seed_" + std::to_string(which)),
                      std::string(1, static_cast<char>(which)) + bytes);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static int changed = -1;
  const int which = data[0] % static_cast<int>(kFiles.size());
  if (changed >= 0 && changed != which) Fuzz::WriteFile(FileOf(changed), g_original[changed]);
  Fuzz::WriteFile(FileOf(which), Fuzz::Bytes(data + 1, size - 1));
  changed = which;
  Fuzz::ClearPrompts();
  Common::ClearChartErrors();

  (void)CdMarker::Read(g_root);
  LicenceDataCD::ReadAllChartCDData(g_root, "RC7       ");
  LicenceDataCD::ReadAllUpdateCDData(g_root, "WK50_26   ");
  ChartSet::CdIndex index(g_root);
  if (!ChartSet::PlanCdInstall(index, {"2100    ", "2110    ", "4000    ", "9999    "}, 0, ChartSet::kLastChartCd)
           .charts.empty())
    Fuzz::Reached("a chart install planned");
  LicenceDataCD::Reset();
  return 0;
}
