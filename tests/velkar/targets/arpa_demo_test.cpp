// The demo chart with radar targets round the own vessel, drawn by the full
// redraw (saved as arpa_demo.png in the build folder for a look) and printed
// through the chart engine to a PDF page (arpa_demo.pdf, rendered by poppler's
// pdftoppm as arpa_demo_page.png).
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>
#include <filesystem>

#include "arpa_env.h"
#include "demo_print.h"
#include "oravel/binding/oravel_binding.h"
#include "platform/printer.h"

namespace {

class ArpaDemoTest : public ArpaEnv {
 protected:
  void SetUp() override {
    ArpaEnv::SetUp();
    if (!HavePynmea2()) GTEST_SKIP() << "python3-nmea2 is not installed";
    const double perNM = Oravel::GetPixelsPerNM(0);
    auto range = [perNM](double pixels) {
      char text[32];
      std::snprintf(text, sizeof text, "%.3f", pixels / perNM);
      return std::string(text);
    };
    // Four tracked targets under way, one at rest, one acquiring; the
    // third one active.
    Send({{"01", range(300), "20", "12", "200", "0.3", "9", "N", "ORCA", "T"},
          {"02", range(260), "110", "6", "300", "1.1", "14", "N", "", "T"},
          {"03", range(200), "200", "9", "45", "0.4", "4", "N", "PILOT", "T"},
          {"04", range(340), "290", "15", "120", "2.0", "22", "N", "", "Q"},
          {"05", range(150), "330", "0", "0", "0", "0", "N", "ANCHORED", "T"}});
    Targets::SetActiveARPATarget(2);
  }
};

using DemoPrint::CountColour;

TEST_F(ArpaDemoTest, PictureOfTheDemoChart) {
  const QImage plain = Plain();
  Redraw();
  const std::string path = std::string(TEST_BINARY_DIR) + "/arpa_demo.png";
  ASSERT_TRUE(m_image.save(QString::fromStdString(path)));
  EXPECT_GT(CountColour(m_image, 0, 0, 255), CountColour(plain, 0, 0, 255) + 100);
  EXPECT_GT(CountColour(m_image, 255, 255, 0), CountColour(plain, 255, 255, 0) + 30);
  // Every moving target has its predictor; the one at rest has none.
  for (int i : {0, 1, 2, 3}) EXPECT_FALSE(T(i).Predictor.EndPosition.inside.empty()) << i;
  EXPECT_TRUE(T(4).Predictor.EndPosition.inside.empty());
  EXPECT_EQ(labels[0], "PILOT");
}

TEST_F(ArpaDemoTest, PdfPageOfTheDemoChart) {
  const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
  if (pdftoppm.isEmpty()) GTEST_SKIP() << "poppler's pdftoppm is not installed";
  // The printout is of the full-resolution raster, whose pixels the
  // targets' positions hold.
  Chart::CentreHiResChart(vessel.pixels[0]);
  Redraw();
  const std::string base = std::string(TEST_BINARY_DIR) + "/arpa_demo";
  const std::string bare = MakeDir("print").string() + "/bare";
  EXPECT_EQ(DemoPrint::PrintChart(base + ".pdf", [](int32_t unit) { Targets::PrintChartAllARPAObjects(unit, unit); }),
            5);
  DemoPrint::PrintChart(bare + ".pdf", nullptr);
  EXPECT_TRUE(Prompter().Records().empty()) << Prompter().Last().text;
  const QImage page = DemoPrint::RenderPage(base), plainPage = DemoPrint::RenderPage(bare);
  ASSERT_FALSE(page.isNull());
  ASSERT_FALSE(plainPage.isNull());
  EXPECT_GT(CountColour(page, 0, 0, 255), CountColour(plainPage, 0, 0, 255) + 20);
  EXPECT_GT(CountColour(page, 255, 255, 0), CountColour(plainPage, 255, 255, 0) + 5);
  EXPECT_TRUE(std::filesystem::exists(base + "_page.png"));
}

}  // namespace
