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

// Near-pure colour of a rendered page or picture.
int CountColour(const QImage& image, int r, int g, int b) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - r) < 40 && std::abs(c.green() - g) < 40 && std::abs(c.blue() - b) < 40)
        ++n;
    }
  return n;
}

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
  NavLines::ResetPrintCalls();  // the engine's own print calls
  auto print = [&](const std::string& pdf, bool targets) {
    auto dialogs = Platform::SetHeadlessPrinting(pdf);
    int32_t first = 0, last = 0;
    ASSERT_EQ(Oravel::BeginPrinting(nullptr, "ARPA targets", 1, first, last), 1);
    const int32_t pages = Oravel::PrintChart(nullptr, "", 1, 0, "Velkar", "Demo chart",
                                             "4000   Datum: WGS84", "Printed by the tests");
    ASSERT_GE(pages, 1);
    OravelDc* dc = nullptr;
    int32_t left = 0, top = 0, width = 0, height = 0, dpiX = 0, dpiY = 0, cw = 0, ch = 0;
    Oravel::GetPrintChartArea(dc, left, top, width, height, dpiX, dpiY, cw, ch);
    ASSERT_GT(width, 0);
    // Symbol units of a thirtieth of an inch on paper, in chart pixels.
    const int32_t unit = std::max(1, Vb::CLng(static_cast<double>(cw) / width * dpiX / 30.0));
    if (targets) {
      int calls = 0;
      auto& c = NavLines::Print();
      auto target = c.PrintChartTarget;
      c.PrintChartTarget = [&](int32_t x, int32_t y, float h, int32_t colour, int32_t ux, int32_t uy) {
        ++calls;
        return target(x, y, h, colour, ux, uy);
      };
      Targets::PrintChartAllARPAObjects(unit, unit);
      NavLines::ResetPrintCalls();
      EXPECT_EQ(calls, 5);
    }
    ASSERT_EQ(Oravel::EndPrinting(), 1);
    Platform::ClearHeadlessPrinting();
  };
  const std::string base = std::string(TEST_BINARY_DIR) + "/arpa_demo";
  const std::string bare = MakeDir("print").string() + "/bare";
  print(base + ".pdf", true);
  print(bare + ".pdf", false);
  EXPECT_TRUE(Prompter().Records().empty()) << Prompter().Last().text;
  auto render = [&](const std::string& stem) {
    QProcess p;
    p.start(pdftoppm, {"-r", "60", "-png", "-singlefile", "-f", "1", "-l", "1",
                       QString::fromStdString(stem + ".pdf"), QString::fromStdString(stem + "_page")});
    EXPECT_TRUE(p.waitForFinished(30000));
    return QImage(QString::fromStdString(stem + "_page.png"));
  };
  const QImage page = render(base), plainPage = render(bare);
  ASSERT_FALSE(page.isNull());
  ASSERT_FALSE(plainPage.isNull());
  EXPECT_GT(CountColour(page, 0, 0, 255), CountColour(plainPage, 0, 0, 255) + 20);
  EXPECT_GT(CountColour(page, 255, 255, 0), CountColour(plainPage, 255, 255, 0) + 5);
  EXPECT_TRUE(std::filesystem::exists(base + "_page.png"));
}

}  // namespace
