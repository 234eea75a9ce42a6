// The main program's binding: the engine library found beside the program
// and bound by name at the first call.
#include <gtest/gtest.h>

#include <string>

#include "mini_chart.h"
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

}  // namespace
