// The library's demo host as a user starts it (scripts/run --screenshot FILE
// plenara, under Xvfb): each item it shows found by its colour in its part
// of the screen.
#include <gtest/gtest.h>

#include <QImage>
#include <QStandardPaths>
#include <filesystem>

#include "testenv/test_env.h"

namespace {

// Pixels of the colour (RGB) inside the rectangle.
int Count(const QImage& image, QRect area, QRgb colour) {
  area = area.intersected(image.rect());
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == colour) ++n;
  return n;
}

TEST(DemoHost, ScriptsRunShowsTheNavigationWindowWithItsDataWindowsAndDialog) {
  if (QStandardPaths::findExecutable("xvfb-run").isEmpty()) GTEST_SKIP() << "xvfb-run missing: run scripts/setup";
  const std::filesystem::path shot = std::filesystem::path(TEST_BINARY_DIR) / "pictures" / "plenara_demo.png";
  std::filesystem::create_directories(shot.parent_path());
  std::filesystem::remove(shot);
  const TestSupport::ScriptResult run = TestSupport::RunProjectScript(
      std::string(TEST_SOURCE_DIR) + "/../../scripts/run", TEST_BINARY_DIR, {"--screenshot", shot.string(), "plenara"},
      60000);
  ASSERT_TRUE(run.finished);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const QImage image(QString::fromStdString(shot.string()));
  ASSERT_FALSE(image.isNull());
  // The navigation window's chart area, left of the dialog and above the
  // data windows; the data windows along its foot; the dialog at the right.
  const QRect chart(0, 50, 710, 445), data(0, 515, 660, 235), dialog(715, 40, 309, 460);
  const struct {
    const char* what;
    QRect area;
    QRgb colour;
    int least;
  } items[] = {
      {"the vessel (blue)", chart, 0x0000FF, 200},
      {"its trail and a target (yellow)", chart, 0xFFFF00, 100},
      {"AIS targets (cyan)", chart, 0x00FFFF, 50},
      {"the targets' labels", chart, 0xFFFFE7, 500},
      {"range rings (light green)", chart, 0x80FF80, 200},
      {"the route (magenta)", chart, 0xFF00FF, 200},
      {"the data windows' values (green)", data, 0x00FF00, 3000},
      {"the data windows' titles (yellow)", data, 0xFFFF00, 500},
      {"the dialog's face", dialog, 0xEFEFEF, 10000},
      {"the dialog's pan buttons (orange)", dialog, 0xFF8000, 1000},
  };
  for (const auto& item : items) {
    EXPECT_GE(Count(image, item.area, item.colour), item.least) << item.what;
  }
}

}  // namespace
