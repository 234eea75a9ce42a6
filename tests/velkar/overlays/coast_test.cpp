// The coast overlay on the kit chart of three plans: thin and thick lines,
// labels below their point, a label-only record between two starts, the
// printout's engine calls, the hit test (what is drawn only, past index
// 32,767) and the set-up form.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <sstream>

#include "overlays_env.h"
#include "velkar/foundation/registry.h"
#include "velkar/mainwindow/pick.h"

namespace {

class CoastTest : public OverlaysEnv {
 protected:
  void SetUp() override {
    OverlaysEnv::SetUp();
    Open(ThreePlanChart());
    Globals::S().CoastDisplayOn = -1;
  }
  // A coast file line at a chart pixel of plan 0.
  static std::string Line(const char* kind, int layer, int x, int y, int colour, const std::string& label) {
    const PositionRecord r = At(0, x, y);
    auto dm = [](double seconds, std::string& hemi, const char* pos, const char* neg) {
      hemi = seconds < 0 ? neg : pos;
      const double deg = std::fabs(seconds) / 3600;
      std::ostringstream o;
      o.precision(12);
      o << std::floor(deg) << ',' << (deg - std::floor(deg)) * 60;
      return o.str();
    };
    std::string ns, ew;
    const std::string lat = dm(r.wgs84.lat, ns, "N", "S"), lon = dm(r.wgs84.lon, ew, "E", "W");
    return std::string(kind) + "," + std::to_string(layer) + "," + lat + "," + ns + "," + lon + "," + ew +
           ",0," + std::to_string(colour) + "," + label + "\r\n";
  }
  void Load(const std::string& text) {
    const std::string path = WriteFile("coast.txt", text);
    CoastDB::S().folder = path.substr(0, path.rfind('/') + 1);
    CoastDB::S().fileName = "coast.txt";
    CoastDB::LoadCoastData();
  }
  void Draw() {
    Platform::Dc dc(&m_image);
    CoastDB::DrawCoastData(dc);
  }
  Selection::PickRecord Click(int x, int y) {
    Selection::PickRecord pick;
    pick.Button = 1;
    pick.Cursor = CursorAt(x, y);
    CoastDB::HitTestCoastData(pick);
    return pick;
  }
  std::vector<int32_t> HitIndices(const Selection::PickRecord& p) {
    std::vector<int32_t> out;
    for (const auto& h : p.CoastHits) out.push_back(h.ObjectIndex);
    return out;
  }
};

TEST_F(CoastTest, DrawsThinAndThickLinesAndLabelsBelowTheirPoint) {
  Load(Line("S", 1, 60, 300, 12, "West") + Line("L", 1, 200, 300, 12, "mid") + Line("S", 2, 400, 40, 9, "Lone") +
       Line("S", 2, 100, 360, 9, "Next"));
  ASSERT_EQ(CoastDB::S().records.size(), 4u);
  ChartDisplay::RedrawChartView();
  const QImage plain = m_image.copy();
  Draw();
  const ChartPixelPoint a = GenFuncs::ChartPixelToScreen({60, 300});
  const ChartPixelPoint b = GenFuncs::ChartPixelToScreen({200, 300});
  const int mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
  auto thickness = [&](const QImage& img) {
    int n = 0;
    for (int dy = -4; dy <= 4; ++dy)
      if (img.pixel(mx, my + dy) == Platform::ToQRgb(*Overlays::OverlayColour(12))) ++n;
    return n;
  };
  EXPECT_EQ(thickness(m_image), 1);
  // No labels yet; a record before another start draws no line.
  const ChartPixelPoint lone = GenFuncs::ChartPixelToScreen({400, 40});
  EXPECT_EQ(ChangedNear(m_image, plain, lone.x, lone.y + 12, 10), 0);

  m_image = plain.copy();
  CoastDB::S().penWidth = 1;
  CoastDB::S().labelsOn = true;
  Draw();
  EXPECT_EQ(thickness(m_image), 2);
  // The label-only record shows its text below and centred on its point.
  int top = 1000, left = 1000, right = -1;
  for (int y = lone.y - 4; y < lone.y + 40; ++y)
    for (int x = std::max(0, lone.x - 40); x < std::min(m_image.width(), lone.x + 40); ++x)
      if (m_image.pixel(x, y) != plain.pixel(x, y)) {
        top = std::min(top, y);
        left = std::min(left, x);
        right = std::max(right, x);
      }
  ASSERT_LT(right, 1000);
  EXPECT_GE(top, lone.y + 8);
  EXPECT_LE(top, lone.y + 14);
  EXPECT_NEAR((left + right) / 2.0, lone.x, 3);

  // Display off: nothing.
  m_image = plain.copy();
  Globals::S().CoastDisplayOn = 0;
  Draw();
  EXPECT_EQ(m_image, plain);
}

TEST_F(CoastTest, PrintsTheDrawnPiecesWithTheirStylesAndPlacement) {
  // From the whole chart into the upper inset: a piece in plan 0 and one in plan 1.
  Load(Line("S", 1, 20, 100, 12, "Into") + Line("L", 1, 150, 100, 12, "x") + Line("S", 1, 400, 20, 2, "One"));
  CoastDB::S().labelsOn = true;
  Globals::S().CoastDisplayOn = 0;  // printing does not ask the display switch
  CoastDB::PrintCoastData();
  const auto lines = PrintsNamed("Line");
  const auto texts = PrintsNamed("Text");
  ASSERT_EQ(lines.size(), 3u);  // two pieces of the segment, the zero-length one of "One"
  for (const auto& l : lines) EXPECT_EQ(l.numbers[0], 5120);
  EXPECT_EQ(lines[0].numbers[5], static_cast<int32_t>(*Overlays::OverlayColour(12)));
  const ChartPixelPoint into = At(0, 20, 100).pixels[0];
  EXPECT_EQ(lines[0].numbers[1], into.x);
  EXPECT_EQ(lines[0].numbers[2], into.y);
  EXPECT_EQ(lines[2].numbers[1], lines[2].numbers[3]);
  ASSERT_EQ(texts.size(), 3u);
  for (const auto& t : texts) {
    EXPECT_EQ(t.numbers[0], 257);
    EXPECT_EQ(t.numbers[3], 18);
  }
  EXPECT_EQ(texts[0].texts[0], "Into");
  EXPECT_EQ(texts[2].texts[0], "x");  // an "L" before a start: its label alone; the last record draws nothing
}

TEST_F(CoastTest, HitsOnlyWhatIsDrawn) {
  Load(Line("S", 1, 100, 300, 12, "A") + Line("L", 1, 200, 300, 12, "B") + Line("S", 2, 300, 300, 9, "C") +
       Line("L", 2, 300, 200, 9, "D"));
  const float scale = Chart::GetChartPixelScale();
  const int box = static_cast<int>(std::lround(scale * 8)), tol = static_cast<int>(std::lround(scale * 10));
  EXPECT_EQ(HitIndices(Click(100 + box, 300 - box)), (std::vector<int32_t>{1}));
  EXPECT_EQ(HitIndices(Click(150, 300 + tol - 1)), (std::vector<int32_t>{1}));
  EXPECT_TRUE(HitIndices(Click(150, 300 + tol + 3)).empty());
  // Between B and C is the jump to the next start, not a line.
  EXPECT_TRUE(HitIndices(Click(250, 300)).empty());
  const auto pick = Click(300, 250);
  EXPECT_EQ(HitIndices(pick), (std::vector<int32_t>{3}));
  EXPECT_EQ(pick.CoastHits[0].Label, "C");
  EXPECT_TRUE(pick.Kinds & Selection::kPickCoast);
  // A hidden layer, the display off, a right click: nothing.
  CoastDB::S().layers[1].checked = false;  // "Layer #2"
  EXPECT_TRUE(HitIndices(Click(300, 250)).empty());
  EXPECT_EQ(HitIndices(Click(150, 300)), (std::vector<int32_t>{1}));
  Globals::S().CoastDisplayOn = 0;
  EXPECT_TRUE(HitIndices(Click(150, 300)).empty());
  Globals::S().CoastDisplayOn = -1;
  Selection::PickRecord right;
  right.Button = 2;
  right.Cursor = CursorAt(150, 300);
  CoastDB::HitTestCoastData(right);
  EXPECT_TRUE(right.CoastHits.empty());
}

TEST_F(CoastTest, HitsARecordBeyondSixteenBitIndices) {
  std::string text;
  const std::string far = Line("S", 1, 20, 370, 1, "far");
  for (int i = 0; i < 39'999; ++i) text += far;
  text += Line("S", 1, 350, 100, 12, "Last one");
  Load(text);
  ASSERT_EQ(CoastDB::S().records.size(), 40'000u);
  const auto pick = Click(350, 100);
  EXPECT_EQ(HitIndices(pick), (std::vector<int32_t>{40'000}));
}

TEST_F(CoastTest, SetupFormChangesTheFileKeepsChecksOnCancelAndStoresTheWidth) {
  const std::string path = WriteFile("setup.txt", Line("S", 10, 60, 300, 12, "a") + Line("S", 2, 100, 300, 12, "b"));
  Registry::WriteSetting(Registry::Setting::CoastLinestyle, "0");
  CoastDB::FrmDBSetup& form = CoastDB::SetupForm();
  EXPECT_TRUE(form.optPenWidth[0]->isChecked());
  Prompter().QueueText(path);
  form.ChangeClicked();
  EXPECT_EQ(form.gsdlgFileName, path);
  EXPECT_EQ(CoastDB::S().fileName, "setup.txt");
  ASSERT_EQ(form.lstLayers->count(), 2);
  EXPECT_EQ(form.lstLayers->item(0)->text().toStdString(), "Layer #10");
  form.lstLayers->item(0)->setCheckState(Qt::Unchecked);
  form.cmdCancel->click();
  EXPECT_FALSE(CoastDB::IsCoastLayerSelected(10));
  EXPECT_TRUE(CoastDB::IsCoastLayerSelected(2));

  form.optPenWidth[1]->setChecked(true);
  form.chkCoastLabels->setChecked(true);
  form.cmdOK->click();
  EXPECT_EQ(Registry::ReadSetting(Registry::Setting::CoastLinestyle), " 1");
  EXPECT_EQ(CoastDB::S().penWidth, 1);
  EXPECT_TRUE(CoastDB::S().labelsOn);
  // A new form of the next run reads the stored width back.
  CoastDB::ResetSetupForm();
  EXPECT_TRUE(CoastDB::SetupForm().optPenWidth[1]->isChecked());
}

}  // namespace
