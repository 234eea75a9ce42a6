// The main program's binding: the engine library found beside the program
// and bound by name at the first call.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "mini_chart.h"
#include "oravel/binding/chart_generation.h"
#include "oravel/binding/oravel_binding.h"
#include "platform/errors.h"
#include "platform/latebind.h"
#include "testenv/test_env.h"

namespace {

using BindingTest = TestSupport::TestEnv;

TEST_F(BindingTest, CallsReachTheEngine) {
  std::string folder;
  int32_t length = Oravel::GetDataPath(folder);
  EXPECT_EQ(folder, CommonData().string() + "/");
  EXPECT_EQ(length, static_cast<int32_t>(folder.size()));
  EXPECT_TRUE(Oravel::EngineLibrary().Loaded());

  Oravel::CloseChart();
  Oravel::ChartTileLayout layout{0, 1, 1, 1, 1};
  EXPECT_EQ(Oravel::OpenChart((Home() / "none.HDR").string(), layout, 10), 0);
  OravelDisplayPoint point{1, 1};
  EXPECT_EQ(Oravel::IsPointSea(point), 0);
}

TEST_F(BindingTest, TheEngineSharesTheProgramsPrompter) {
  MiniChart::Written w =
      MiniChart::Write(Home() / "charts" / "9001", MiniChart::Recipe(MiniChart::Picture(256, 128, 1)));
  ASSERT_EQ(Oravel::OpenChart(w.headerPath, w.layout, static_cast<int16_t>(w.headerLineLength)), 1);
  ASSERT_EQ(Oravel::ReadChart(nullptr, nullptr, w.fullRaster, 0), 1);
  OravelDisplayPoint centre{0, 0};
  Oravel::RedrawChart(nullptr, centre, 3);  // no drawing target: the engine's error box
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_EQ(Prompter().Last().title, "ERROR Redraw Blit White");
  Oravel::CloseChart();
}

// What is worked out from the engine's plans is kept with the chart
// generation: it moves with every opening (a failed one too, as the engine
// then holds no chart) and closing, and with nothing that leaves the plans.
TEST_F(BindingTest, ChartGenerationMovesWithEveryOpeningAndClosing) {
  MiniChart::Written w =
      MiniChart::Write(Home() / "charts" / "9002", MiniChart::Recipe(MiniChart::Picture(256, 128, 1)));
  uint64_t g = Oravel::ChartGeneration();
  ASSERT_EQ(Oravel::OpenChart(w.headerPath, w.layout, static_cast<int16_t>(w.headerLineLength)), 1);
  EXPECT_NE(Oravel::ChartGeneration(), g);
  g = Oravel::ChartGeneration();
  ASSERT_EQ(Oravel::ReadChart(nullptr, nullptr, w.fullRaster, 0), 1);
  OravelSize size{};
  Oravel::SetPixelSize(nullptr, size, 256);
  OravelGeoPosition at{};
  Oravel::GetLatLong(0, 0, at, OravelChartPixelPoint{10, 10});
  EXPECT_EQ(Oravel::ChartGeneration(), g);
  Oravel::CloseChart();
  EXPECT_NE(Oravel::ChartGeneration(), g);
  g = Oravel::ChartGeneration();
  EXPECT_EQ(Oravel::OpenChart((Home() / "none.HDR").string(), w.layout, 10), 0);
  EXPECT_NE(Oravel::ChartGeneration(), g);
}

// Paths are native text: a data folder whose name Windows-1252 cannot hold
// comes back whole, never with "?" in it.
TEST_F(BindingTest, DataPathUnderANonLatinHome) {
  const std::filesystem::path folder = MakeDir("\xCE\x94\xCE\xB5\xCE\xB4\xCE\xBF\xCE\xBC\xCE\xAD\xCE\xBD\xCE\xB1/"
                                               "\xD0\x94\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5");
  setenv("SUITE_COMMON_DATA", folder.c_str(), 1);
  std::string text;
  const int32_t length = Oravel::GetDataPath(text);
  EXPECT_EQ(text, folder.string() + "/");
  EXPECT_EQ(length, static_cast<int32_t>(text.size()));
  EXPECT_EQ(text.find('?'), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(text));
}

// liboravel.so exports its C functions and nothing else: every defined
// dynamic symbol is one of the ORAVEL_API functions of oravel.h, and each of
// those is there. Read with binutils' nm.
TEST_F(BindingTest, EngineLibraryExportsItsExportTableAlone) {
  const QString library = QCoreApplication::applicationDirPath() + "/liboravel.so";
  QProcess nm;
  nm.start("nm", {"-D", "--defined-only", library});
  if (!nm.waitForFinished(20000) || nm.exitCode() != 0) GTEST_SKIP() << "nm not available";
  std::set<std::string> exported;
  for (const QString& line : QString::fromUtf8(nm.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
    const QStringList f = line.split(' ', Qt::SkipEmptyParts);
    if (!f.isEmpty()) exported.insert(f.back().toStdString());
  }
  exported.erase("_init");
  exported.erase("_fini");

  std::set<std::string> declared;
  std::ifstream header(std::string(TEST_SOURCE_DIR) + "/../../../oravel/oravel.h");
  const std::string text((std::istreambuf_iterator<char>(header)), std::istreambuf_iterator<char>());
  const std::regex api(R"(\nORAVEL_API\s+[A-Za-z_][A-Za-z0-9_]*\s*\*?\s*([A-Za-z_][A-Za-z0-9_]*)\s*\()");
  for (std::sregex_iterator it(text.begin(), text.end(), api), end; it != end; ++it)
    declared.insert((*it)[1].str());
  ASSERT_GT(declared.size(), 10u);
  for (const std::string& name : exported)
    EXPECT_TRUE(declared.count(name)) << "exported but not in the export table: " << name;
  for (const std::string& name : declared)
    EXPECT_TRUE(exported.count(name)) << "in the export table but not exported: " << name;
}

}  // namespace
