// The coast overlay on the kit chart of three plans: thin and thick lines,
// labels below their point, a label-only record between two starts, the
// printout's engine calls, the hit test (what is drawn only, past index
// 32,767) and the set-up form.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <set>
#include <sstream>

#include "oravel/binding/chart_generation.h"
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
  // A coast file line at a chart pixel of a plan (plan 0 unless given).
  static std::string Line(const char* kind, int layer, int x, int y, int colour, const std::string& label,
                          int16_t plan = 0) {
    const PositionRecord r = At(plan, x, y);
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

// The hit test as it ran before it kept anything: every record placed
// afresh on the chart now, its point's box, then the piece of its line.
class FreshHitTest {
 public:
  FreshHitTest() {
    for (const CoastDB::CoastRecord& r : CoastDB::S().records) {
      PositionRecord p;
      p.wgs84 = r.position.wgs84;
      ChartDisplay::PlaceWGS84Position(p);
      m_placed.push_back(p);
    }
  }
  std::vector<int32_t> Hits(const CursorRecord& cursor) const {
    std::vector<int32_t> hits;
    const int16_t plan = cursor.plan;
    if (plan < Chart::GetFirstPlan() || plan > Chart::GetLastPlan()) return hits;
    const auto p = static_cast<std::size_t>(plan);
    const float scale = Chart::GetChartPixelScale();
    const double box = Vb::RoundEven(scale * 8.0);
    const auto tolerance = static_cast<float>(Vb::RoundEven(scale * 10.0));
    const auto& records = CoastDB::S().records;
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (!CoastDB::IsCoastLayerSelected(records[i].layer) || !m_placed[i].inside[p]) continue;
      const ChartPixelPoint at = m_placed[i].pixels[p];
      const bool line = i + 1 < records.size() && records[i + 1].kind == "L";
      if ((std::abs(cursor.pixel.x - at.x) <= box && std::abs(cursor.pixel.y - at.y) <= box) ||
          (line && RLGC::HitTestRhumbLine(plan, m_placed[i], m_placed[i + 1], cursor.pixel, tolerance)))
        hits.push_back(static_cast<int32_t>(i + 1));
    }
    return hits;
  }

 private:
  std::vector<PositionRecord> m_placed;
};

TEST_F(CoastTest, KeptHitsAnswerAsAFreshTestAfterEveryChange) {
  // The upper inset (plan 1) covers pixels 40 to 250 across and 40 to 200
  // down, the lower one (plan 2) 300 to 480 and 220 to 360; each end is
  // given in the plan that shows it. Lines along the upper inset's right
  // border just inside and just outside it, across its lower and left
  // borders, out of the lower inset's top, then on layer 2 one from the
  // whole chart past the lower inset's corner and one along its lower border.
  Load(Line("S", 1, 244, 60, 12, "in along", 1) + Line("L", 1, 244, 185, 12, "a", 1) +
       Line("S", 1, 256, 60, 12, "out along") + Line("L", 1, 256, 185, 12, "b") +
       Line("S", 1, 150, 120, 12, "down across", 1) + Line("L", 1, 150, 300, 12, "c") +
       Line("S", 1, 100, 300, 12, "up across") + Line("L", 1, 100, 150, 12, "d", 1) + Line("L", 1, 20, 150, 12, "e") +
       Line("S", 1, 400, 300, 12, "out of lower", 2) + Line("L", 1, 420, 150, 12, "h") +
       Line("S", 2, 280, 372, 9, "past corner") + Line("L", 2, 500, 205, 9, "f") +
       Line("S", 2, 310, 365, 9, "under") + Line("L", 2, 470, 365, 9, "g"));
  ASSERT_EQ(CoastDB::S().records.size(), 15u);
  Chart::CentreHiResChart({256, 192});
  ASSERT_EQ(Chart::GetChartPixelScale(), 1.0F);  // points' boxes 8 pixels, lines' tolerance 10

  // Within and beyond the tolerance of the lines along the border, each
  // side of it, and by the piece of "down across" cut at the inset's lower
  // border (the upper inset is drawn turned a little: the piece runs from
  // 150, 120 to 131, 200).
  const struct {
    int x, y;
    std::vector<int32_t> hits;
  } near[] = {{244, 150, {1}}, {236, 150, {1}}, {232, 150, {}}, {249, 150, {1}},
              {252, 150, {3}}, {264, 150, {3}}, {268, 150, {}}, {133, 195, {5}}, {141, 160, {5}}, {152, 160, {}}};
  for (const auto& n : near) EXPECT_EQ(HitIndices(Click(n.x, n.y)), n.hits) << n.x << ", " << n.y;

  // Clicks: every pixel of rows and columns through the lines and borders.
  std::vector<ChartPixelPoint> clicks;
  for (int y : {40, 59, 60, 100, 150, 190, 199, 200, 201, 210, 219, 220, 221, 300, 355, 360, 365, 371})
    for (int x = 0; x < 512; ++x) clicks.push_back({x, y});
  for (int x : {20, 39, 40, 41, 100, 150, 234, 244, 249, 250, 251, 256, 266, 300, 400, 410, 480})
    for (int y = 0; y < 384; ++y) clicks.push_back({x, y});
  // Each pass gives the fresh test's hits; what it returns lets a change
  // show that it moved some of them. A cold pass has every click find
  // nothing kept, as the first click on a chart.
  auto pass = [&](const char* when, bool cold = false) {
    std::vector<std::vector<int32_t>> all;
    const FreshHitTest fresh;
    for (const ChartPixelPoint& c : clicks) {
      if (cold) Oravel::NextChartGeneration();
      Selection::PickRecord pick;
      pick.Button = 1;
      pick.Cursor = CursorAt(c.x, c.y);
      CoastDB::HitTestCoastRecords(pick);
      all.push_back(fresh.Hits(pick.Cursor));
      if (HitIndices(pick) != all.back()) {
        ADD_FAILURE() << when << " at " << c.x << ", " << c.y;
        break;
      }
    }
    return all;
  };
  const auto first = pass("first pass");
  std::set<int32_t> hit;
  for (const auto& h : first) hit.insert(h.begin(), h.end());
  EXPECT_EQ(hit.size(), 15u) << "every record is hit somewhere";
  EXPECT_EQ(pass("second pass"), first);
  EXPECT_EQ(pass("every click the first", true), first);

  CoastDB::S().layers[1].checked = false;  // "Layer #2"
  EXPECT_NE(pass("layer 2 hidden"), first);
  CoastDB::S().layers[1].checked = true;

  // A zoom halves the tolerance, not the pieces.
  Chart::PixelZoomIn();
  ASSERT_EQ(Chart::GetChartPixelScale(), 0.5F);
  EXPECT_EQ(HitIndices(Click(240, 150)), (std::vector<int32_t>{1}));
  EXPECT_TRUE(HitIndices(Click(236, 150)).empty());
  const auto zoomed = pass("zoomed in");
  EXPECT_NE(zoomed, first);

  // A record moved, and the far end of another's line.
  auto& records = CoastDB::S().records;
  records[2].position.wgs84 = At(0, 300, 100).wgs84;
  records[12].position.wgs84 = At(0, 450, 120).wgs84;
  const auto moved = pass("records moved");
  EXPECT_NE(moved, zoomed);

  // Another chart of the same waters, every plan drawn 9 pixels right and 6 up.
  ChartKit::ChartDescription shifted = ThreePlanChart("4001");
  for (auto& plan : shifted.plans)
    for (auto& zone : plan.zones) zone.projection.referencePixel += QPointF(9, -6);
  Open(shifted);
  Chart::CentreHiResChart({256, 192});
  Chart::PixelZoomIn();
  const auto other = pass("on the other chart");
  EXPECT_NE(other, moved);
  EXPECT_EQ(pass("every click the first on the other chart", true), other);
}

TEST_F(CoastTest, ALineAcrossTheAntimeridianIsHitUpToTheBorder) {
  // A one-plan chart whose east border lies just short of 180 degrees, and
  // a line from its middle to a point a little over 180 degrees: its piece
  // runs east (the short way) to the border.
  ChartKit::ChartDescription c = ChartKit::SampleChart("4002", 512, 384, {"Date line"});
  ChartKit::ZoneDescription& zone = c.plans[0].zones[0];
  zone.projection.reference.lon = 0;
  zone.projection.reference.lon = 179.999 - zone.projection.ToLatLon(QPointF(511, 192)).lon;
  const ChartKit::LatLon nw = zone.projection.ToLatLon(QPointF(0, 0)), se = zone.projection.ToLatLon(QPointF(511, 383));
  zone.border = {nw, {nw.lat, se.lon}, se, {se.lat, nw.lon}};
  Open(c);
  Chart::CentreHiResChart({256, 192});
  ASSERT_EQ(Chart::GetChartPixelScale(), 1.0F);
  const PositionRecord start = At(0, 400, 192);
  ASSERT_TRUE(start.inside[0]);
  ASSERT_GT(start.wgs84.lon, 179.9 * 3600);
  std::ostringstream over;  // 179 58' W on the start's latitude
  over.precision(12);
  const double lat = start.wgs84.lat / 3600;
  over << "L,1," << std::floor(lat) << ',' << (lat - std::floor(lat)) * 60 << ",N,179,58,W,0,12,x\r\n";
  Load(Line("S", 1, 400, 192, 12, "Over") + over.str());
  ASSERT_EQ(CoastDB::S().records.size(), 2u);
  ASSERT_LT(CoastDB::S().records[1].position.wgs84.lon, -179.9 * 3600);

  EXPECT_EQ(HitIndices(Click(500, 192)), (std::vector<int32_t>{1}));
  EXPECT_EQ(HitIndices(Click(510, 200)), (std::vector<int32_t>{1}));
  EXPECT_TRUE(HitIndices(Click(300, 192)).empty());
  EXPECT_TRUE(HitIndices(Click(500, 210)).empty());
  // Kept and fresh, along the row and a column by the border.
  for (const bool cold : {true, false, false}) {
    const FreshHitTest fresh;
    for (int i = 0; i < 512 + 384; ++i) {
      const int x = i < 512 ? i : 505, y = i < 512 ? 195 : i - 512;
      if (cold) Oravel::NextChartGeneration();
      const auto pick = Click(x, y);
      ASSERT_EQ(HitIndices(pick), fresh.Hits(pick.Cursor)) << x << ", " << y << (cold ? " cold" : " kept");
    }
  }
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
