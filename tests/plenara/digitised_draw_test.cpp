// The grid view's digitised data layers on an 800 x 600 image of a
// 1024 px / 320 mm screen at 1:1000 (3.2 pixels a metre): which entities a
// drawing's blocks and layers show, the pen each takes, the figures, the
// digitised point files' pens, the terrain models' cells and thinning; and
// each reference drawing as the view shows it, saved for the eye.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <array>
#include <climits>
#include <cmath>
#include <filesystem>
#include <set>

#include "outside/database/dxf_reader.h"
#include "outside/database/records.h"
#include "platform/dc.h"
#include "plenara/grid_view.h"
#include "plenara/render.h"
#include "tests/plenara/grid_canvas.h"

namespace {

using DataBase::CDig;
using DataBase::CDtm;
using DataBase::CDxf;
using DataBase::CDxfEntity;

constexpr double kE = 1000, kN = 2000;  // the view's centre

class Records : public CDigitizedSet {
 public:
  size_t Count() const override { return items.size(); }
  DataBase::CDigitisedRecord* Item(size_t i) const override { return items[i]; }
  std::vector<DataBase::CDigitisedRecord*> items;
};

CDxfEntity Line(double e1, double n1, double e2, double n2, int colour = 256, int layer = -1) {
  CDxfEntity e;
  e.type = DataBase::kDxfLine;
  e.p[0] = {e1, n1, 0};
  e.p[1] = {e2, n2, 0};
  e.colour = colour;
  e.layer = layer;
  return e;
}

// A drawing whose every colour is told apart: index colour i is (i, 1, 0),
// primary colour i is (i, 2, 0).
void Distinct(CDxf& dxf) {
  for (int i = 0; i < 256; ++i) dxf.m_colours[static_cast<size_t>(i)] = Platform::Rgb(i, 1, 0);
  for (int i = 0; i < 8; ++i) dxf.m_colours[256 + static_cast<size_t>(i)] = Platform::Rgb(i, 2, 0);
}

int AddLayer(CDxf& dxf, const std::string& name, int colour, int status) {
  DataBase::CDxfLayer layer;
  layer.name = name;
  layer.colour = colour;
  layer.status = status;
  dxf.m_layers.push_back(layer);
  return static_cast<int>(dxf.m_layers.size()) - 1;
}

class DigitisedDrawTest : public GridCanvasTest {
 protected:
  void SetUp() override {
    GridCanvasTest::SetUp();
    m_view->SetTrackMode(3);
    m_view->SetCentreScreen(kE, kN);
    Paint();
    Clear();
  }
  void Clear() { m_image.fill(Qt::black); }
  Platform::Point Pixel(double e, double n) const {
    long x = 0, y = 0;
    m_view->Gxy(e, n, x, y);
    return {static_cast<int>(x), static_cast<int>(y)};
  }
  COLORREF At(Platform::Point p) const { return Platform::FromQRgb(m_image.pixel(p.x, p.y)) & 0xFFFFFF; }
  COLORREF At(double e, double n) const { return At(Pixel(e, n)); }
  // Whether anything is drawn within a pixel of the point.
  bool LitNear(double e, double n) const {
    const Platform::Point p = Pixel(e, n);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if ((m_image.pixel(p.x + dx, p.y + dy) & 0xFFFFFF) != 0) return true;
    return false;
  }
  int Lit() const {
    int lit = 0;
    for (int y = 0; y < m_image.height(); ++y)
      for (int x = 0; x < m_image.width(); ++x) lit += (m_image.pixel(x, y) & 0xFFFFFF) != 0;
    return lit;
  }
};

TEST_F(DigitisedDrawTest, BlocksAndLayersShowOrHideTheirEntities) {
  struct Case {
    const char* what;
    int layerStatus;  // -1: the entity has no layer
    int blockStatus;  // -1: the line is no block's
    bool drawn;
  } cases[] = {
      {"no layer", -1, -1, true},
      {"layer shown", 1, -1, true},
      {"layer off", 0, -1, false},
      {"block shown", -1, 1, true},
      {"block hidden", -1, 0, false},
      {"block shown, layer off", 0, 1, false},
  };
  for (const Case& c : cases) {
    CDxf dxf;
    const int layer = c.layerStatus < 0 ? -1 : AddLayer(dxf, "Survey", 3, c.layerStatus);
    if (c.blockStatus >= 0) {
      DataBase::CDxfBlock block;
      block.name = "Buoy";
      block.status = c.blockStatus;
      dxf.m_blocks.push_back(block);
      CDxfEntity insert;
      insert.type = DataBase::kDxfInsert;
      insert.block = "BUOY";  // names match without regard to case
      dxf.m_entities.push_back(insert);
    }
    CDxfEntity line = Line(kE - 20, kN, kE + 20, kN, 5, layer);
    line.expanded = c.blockStatus >= 0;
    dxf.m_entities.push_back(line);
    // A drawing's own entity after the block's is drawn whatever the block.
    dxf.m_entities.push_back(Line(kE - 20, kN + 10, kE + 20, kN + 10, 5));
    Clear();
    m_view->DrawDxf(m_dc.get(), &dxf);
    EXPECT_EQ(LitNear(kE, kN), c.drawn) << c.what;
    EXPECT_TRUE(LitNear(kE, kN + 10)) << c.what;
  }
}

TEST_F(DigitisedDrawTest, PenOfAnEntity) {
  struct Case {
    int colour;       // the entity's own colour number
    int layerColour;  // -1000: no layer
    int pen;
    bool byLayer;
  } cases[] = {
      {256, 1, 9, true},      // by layer: index colour 1
      {0, 1, 9, true},        // by block, on a layer, takes the layer's too
      {3, 1, 3, false},       // own colour: primary colour 3
      {256, -1000, 256, false},
      {-5, 1, 5, false},      // the absolute colour
      {256, -2, 10, true},    // a layer turned off keeps its colour
      {300, 1, 7, false},     // no pen stands for these
      {-300, 1, 7, false},
      {256, 300, 7, true},
      {256, 256, 7, true},    // index colour 256 would be past the last pen
  };
  for (const Case& c : cases) {
    CDxf dxf;
    const int layer = c.layerColour == -1000 ? -1 : AddLayer(dxf, "L", c.layerColour, 1);
    const CDxfEntity e = Line(0, 0, 1, 1, c.colour, layer);
    bool byLayer = !c.byLayer;
    EXPECT_EQ(CGridView::EntityPen(dxf, e, &byLayer), c.pen) << c.colour << " on " << c.layerColour;
    EXPECT_EQ(byLayer, c.byLayer) << c.colour << " on " << c.layerColour;
  }

  // The pens draw in the drawing's colours.
  CDxf dxf;
  Distinct(dxf);
  const int layer = AddLayer(dxf, "L", 1, 1);
  dxf.m_entities = {Line(kE - 20, kN, kE + 20, kN, 256, layer), Line(kE - 20, kN + 20, kE + 20, kN + 20, 3, layer),
                    Line(kE - 20, kN + 40, kE + 20, kN + 40, 300, layer)};
  m_view->DrawDxf(m_dc.get(), &dxf);
  EXPECT_EQ(At(kE, kN), Platform::Rgb(1, 1, 0)) << "pen 9: index colour 1";
  EXPECT_EQ(At(kE, kN + 20), Platform::Rgb(3, 2, 0)) << "pen 3: primary colour 3";
  EXPECT_EQ(At(kE, kN + 40), Platform::Rgb(7, 2, 0)) << "pen 7: primary colour 7";
}

TEST_F(DigitisedDrawTest, Figures) {
  CDxf dxf;
  Distinct(dxf);
  // A closed lightweight polyline of three vertices and an open one.
  CDxfEntity closed;
  closed.type = DataBase::kDxfLwPolyline;
  closed.colour = 2;
  closed.flags = 1;
  for (auto [e, n] : {std::pair{kE - 60, kN - 60}, {kE - 20, kN - 60}, {kE - 60, kN - 20}})
    closed.vertices.push_back({{e, n, 0}, false});
  CDxfEntity open = closed;
  open.flags = 0;
  for (auto& v : open.vertices) v.p.x += 100;
  // A quarter arc from east (0 degrees) anticlockwise to north (90).
  CDxfEntity arc;
  arc.type = DataBase::kDxfArc;
  arc.colour = 2;
  arc.p[0] = {kE, kN + 20, 0};
  arc.radius = 20;
  arc.startAngle = 0;
  arc.endAngle = 90;
  CDxfEntity circle = arc;
  circle.type = DataBase::kDxfCircle;
  circle.p[0] = {kE - 60, kN + 30, 0};
  circle.radius = 10;
  // A filled four-corner figure takes the primary colour of its own colour.
  CDxfEntity face;
  face.type = DataBase::kDxfFace;
  face.colour = 12;  // fill: primary colour 12 modulo 8
  face.p = {DataBase::DxfPoint{kE + 40, kN + 10}, {kE + 60, kN + 10}, {kE + 60, kN + 30}, {kE + 40, kN + 30}};
  dxf.m_entities = {closed, open, arc, circle, face};
  m_view->DrawDxf(m_dc.get(), &dxf);

  // Three sides of the closed one, two of the open one.
  EXPECT_TRUE(LitNear(kE - 40, kN - 60));
  EXPECT_TRUE(LitNear(kE - 60, kN - 40));
  EXPECT_TRUE(LitNear(kE - 40, kN - 40)) << "the closing side";
  EXPECT_TRUE(LitNear(kE + 60, kN - 60));
  EXPECT_TRUE(LitNear(kE + 60, kN - 40));
  EXPECT_FALSE(LitNear(kE + 40, kN - 40)) << "an open polyline is not closed";
  // The arc lies between east and north of its centre, nowhere else.
  const double d = 20 / std::sqrt(2.0);
  EXPECT_TRUE(LitNear(kE + d, kN + 20 + d));
  EXPECT_TRUE(LitNear(kE + 20, kN + 20));
  EXPECT_TRUE(LitNear(kE, kN + 40));
  EXPECT_FALSE(LitNear(kE - d, kN + 20 - d));
  EXPECT_FALSE(LitNear(kE + d, kN + 20 - d));
  EXPECT_FALSE(LitNear(kE - d, kN + 20 + d));
  EXPECT_TRUE(LitNear(kE - 50, kN + 30));
  EXPECT_TRUE(LitNear(kE - 70, kN + 30));
  EXPECT_EQ(At(kE + 50, kN + 20), Platform::Rgb(4, 2, 0));
}

// Each line of a text placed as ezdxf's drawing add-on places it, the nine
// MTEXT attachments and every TEXT alignment, for the same line widths and
// font measures.
TEST(DxfTextPlacement, LinesAsEzdxfPlacesThem) {
  const std::string python = TestSupport::PythonWith("ezdxf.addons.drawing");
  if (python.empty()) GTEST_SKIP() << "python3-ezdxf is needed";
  const TextMeasures m{10, 5.2, 2.7, 10 * 5.0 / 3};
  const std::vector<double> widths{30, 12.5, 47};
  QStringList args{QString(TEST_SOURCE_DIR) + "/text_peer.py", "10", "5.2", "2.7"};
  for (const double w : widths) args << QString::number(w);
  QProcess p;
  p.start(QString::fromStdString(python), args);
  ASSERT_TRUE(p.waitForFinished(30000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  const QJsonArray cases = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
  ASSERT_EQ(cases.size(), 9 + 15);
  for (const QJsonValue& value : cases) {
    const QJsonObject c = value.toObject();
    const bool mtext = c["mtext"].toBool();
    const int justification = c["h"].toInt() + 8 * c["v"].toInt();
    SCOPED_TRACE((mtext ? "MTEXT " : "TEXT ") + std::to_string(c["h"].toInt()) + "," + std::to_string(c["v"].toInt()));
    const TextAlignment a = DxfTextAlignment(mtext, justification);
    const auto placed =
        PlaceTextLines(mtext ? widths : std::vector<double>{widths[0]}, a.horizontal, a.vertical,
                       {m.cap, m.xHeight, m.descender, mtext ? m.lineStep : 0});
    const QJsonArray expected = c["offsets"].toArray();
    ASSERT_EQ(placed.size(), static_cast<size_t>(expected.size()));
    for (size_t i = 0; i < placed.size(); ++i) {
      EXPECT_NEAR(placed[i].first, expected[static_cast<qsizetype>(i)][0].toDouble(), 1e-9) << "line " << i;
      EXPECT_NEAR(placed[i].second, expected[static_cast<qsizetype>(i)][1].toDouble(), 1e-9) << "line " << i;
    }
  }
}

// A two-line MTEXT as drawn for each attachment, and turned: its ink hangs
// from, centres on or stands on the insertion point, left, centred or right
// of it, as in ezdxf's pictures.
TEST_F(DigitisedDrawTest, MtextAttachmentsPlaceTheBlock) {
  const struct {
    int attachment;
    double rotation;
  } cases[] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {1, 90}, {9, 90}};
  for (const auto& c : cases) {
    SCOPED_TRACE("attachment " + std::to_string(c.attachment) + " turned " + std::to_string(c.rotation));
    CDxf dxf;
    Distinct(dxf);
    CDxfEntity text;
    text.type = DataBase::kDxfText;
    text.name = "MTEXT";
    text.colour = 1;
    text.p[0] = text.p[1] = {kE, kN, 0};
    text.height = 12;  // about 38 pixels
    text.rotation = c.rotation;
    text.text = "Hollow\nHeld";
    text.justification = (c.attachment - 1) % 3 + 8 * (3 - (c.attachment - 1) / 3);
    dxf.m_entities = {text};
    Clear();
    m_view->DrawDxf(m_dc.get(), &dxf);
    // The ink's box in pixels, y down.
    int l = INT_MAX, r = INT_MIN, t = INT_MAX, b = INT_MIN;
    for (int y = 0; y < m_image.height(); ++y)
      for (int x = 0; x < m_image.width(); ++x)
        if ((m_image.pixel(x, y) & 0xFFFFFF) != 0) l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
    ASSERT_LE(l, r) << "nothing drawn";
    const Platform::Point at = Pixel(kE, kN);
    const double h = 12 * m_view->GetScaleFactor();
    if (c.rotation == 90) {
      // Reading upwards: the top of the text is to the left, its start below.
      if (c.attachment == 1) {
        EXPECT_GE(l, at.x - 1);
        EXPECT_LE(b, at.y + 1);
      } else {
        EXPECT_LE(r, at.x + 1);
        EXPECT_GE(t, at.y - 1);
      }
      continue;
    }
    const int column = (c.attachment - 1) % 3, row = (c.attachment - 1) / 3;
    const double across[] = {static_cast<double>(l), (l + r) / 2.0, static_cast<double>(r)};
    EXPECT_NEAR(across[column], at.x, 0.2 * h) << l << ".." << r << " about " << at.x;
    if (row == 0) {
      EXPECT_GE(t, at.y - 1);
      EXPECT_LE(t, at.y + 0.5 * h);
    } else if (row == 1) {
      EXPECT_NEAR((t + b) / 2.0, at.y, 0.3 * h) << t << ".." << b << " about " << at.y;
    } else {
      EXPECT_LE(b, at.y + 1);
      EXPECT_GE(b, at.y - 0.5 * h);
    }
  }
}

// Texts drawn where their placed box says, upright and in turned views:
// a TEXT plain, turned and narrowed, an aligned and a fitted TEXT and an
// MTEXT block. Every lit pixel, taken back to the grid, lies in the text's
// box (along its first side and up its second), and the ink fills most of
// the box each way: a turned view turns the text with its lines, and a
// fitted text spans its two points.
TEST_F(DigitisedDrawTest, TextsLieInTheirPlacedBoxesInTurnedViews) {
  const auto text = [](const char* kind, const char* words, double rotation, int justification, tagXY second = {0, 0},
                       double width = 1) {
    CDxfEntity e;
    e.type = DataBase::kDxfText;
    e.name = kind;
    e.colour = 1;
    e.p[0] = {kE - 20, kN - 5, 0};
    e.p[1] = {kE - 20 + second.x, kN - 5 + second.y, 0};
    e.height = 6;
    e.rotation = rotation;
    e.width = width;
    e.justification = justification;
    e.text = words;
    return e;
  };
  const struct {
    const char* what;
    CDxfEntity e;
  } texts[] = {
      {"plain", text("TEXT", "Harbour quay", 0, 0)},
      {"turned", text("TEXT", "Harbour quay", 30, 2 + 8 * 3, {10, 0})},
      {"narrowed", text("TEXT", "Harbour quay", 0, 0, {0, 0}, 0.5)},
      {"aligned", text("TEXT", "Quay", 0, 3, {40, 20})},
      {"fitted", text("TEXT", "Quay", 0, 5, {50, 0})},
      {"MTEXT", text("MTEXT", "North quay\nHarbour quay", 0, 1 + 8 * 2)},
  };
  for (const double turn : {0.0, 90.0, 45.0}) {
    m_view->SetOrientationMode(turn == 0 ? NORTH_UP : VESSEL_RELATIVE, 0);
    m_view->SetOrientationAngle(turn);
    for (const auto& t : texts) {
      SCOPED_TRACE(std::string(t.what) + " in a view turned " + std::to_string(turn));
      CDxf dxf;
      Distinct(dxf);
      dxf.m_entities = {t.e};
      Clear();
      m_view->DrawDxf(m_dc.get(), &dxf);
      std::array<tagXY, 4> c;
      ASSERT_TRUE(CGridView::DxfTextCorners(t.e, c));
      // The box's own axes: along its first side and up its last.
      const double length = std::hypot(c[1].x - c[0].x, c[1].y - c[0].y);
      const double height = std::hypot(c[3].x - c[0].x, c[3].y - c[0].y);
      const tagXY along{(c[1].x - c[0].x) / length, (c[1].y - c[0].y) / length};
      const tagXY up{(c[3].x - c[0].x) / height, (c[3].y - c[0].y) / height};
      double u0 = 1e300, u1 = -1e300, v0 = 1e300, v1 = -1e300;
      int outside = 0, lit = 0;
      // Antialiasing and the ascenders over the capitals aside.
      const double margin = 0.12 * height + 1.5 / m_view->GetScaleFactor();
      for (int y = 0; y < m_image.height(); ++y)
        for (int x = 0; x < m_image.width(); ++x) {
          if ((m_image.pixel(x, y) & 0xFFFFFF) == 0) continue;
          double e = 0, n = 0;
          m_view->GetEngAndNngFromXY({x, y}, e, n);
          const double u = (e - c[0].x) * along.x + (n - c[0].y) * along.y;
          const double v = (e - c[0].x) * up.x + (n - c[0].y) * up.y;
          u0 = std::min(u0, u), u1 = std::max(u1, u), v0 = std::min(v0, v), v1 = std::max(v1, v);
          ++lit;
          outside += u < -margin || u > length + margin || v < -margin || v > height + margin;
        }
      ASSERT_GT(lit, 0) << "nothing drawn";
      EXPECT_EQ(outside, 0) << "of " << lit << " lit pixels";
      EXPECT_GT(u1 - u0, 0.8 * length);
      EXPECT_GT(v1 - v0, 0.7 * height);
    }
  }
  m_view->SetOrientationMode(NORTH_UP, 0);
}

TEST_F(DigitisedDrawTest, DigitisedPointsByPenCode) {
  CDig dig;
  for (int i = 0; i < 16; ++i) dig.m_colours[static_cast<size_t>(i)] = Platform::Rgb(i, 3, 0);
  // Code 0 first: nothing drawn for it, the line starts there.
  dig.m_points = {{kE - 60, kN, 0}, {kE - 20, kN, 1}, {kE + 20, kN, 16},
                  {kE + 20, kN + 40, -1}, {kE + 60, kN + 40, 2}, {kE + 60, kN + 60, 2}};
  m_view->DrawDig(m_dc.get(), &dig);
  EXPECT_EQ(At(kE - 40, kN), Platform::Rgb(1, 3, 0));
  EXPECT_EQ(At(kE, kN), Platform::Rgb(255, 255, 255)) << "codes from 16 draw white";
  EXPECT_FALSE(LitNear(kE + 20, kN + 20)) << "a negative code starts a new line";
  EXPECT_EQ(At(kE + 40, kN + 40), Platform::Rgb(2, 3, 0));
  EXPECT_EQ(At(kE + 60, kN + 50), Platform::Rgb(2, 3, 0)) << "the pen in use goes on";
  m_view->DrawDig(m_dc.get(), nullptr);
  m_view->DrawDxf(m_dc.get(), nullptr);
  m_view->DrawDtm(m_dc.get(), nullptr);
}

// A terrain model whose every column has its own colour: the height of
// column c is c metres and band c is (c, 5, 0).
void ColumnModel(CDtm& dtm, double originE, double originN, double cell, int columns, int rows) {
  dtm.m_originEasting = originE;
  dtm.m_originNorthing = originN;
  dtm.m_cell = cell;
  dtm.m_columns = columns;
  dtm.m_rows = rows;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) dtm.m_heights.push_back(c * 100 + 50);
  for (int c = 0; c < columns; ++c) dtm.m_bandColours.push_back(Platform::Rgb(c, 5, 0));
  dtm.m_bandStart = 0;
  dtm.m_bandHeight = 1;
}

TEST_F(DigitisedDrawTest, TerrainModelHelpers) {
  CDtm dtm;
  ColumnModel(dtm, 0, 0, 20, 10, 5);
  struct Case {
    double value;
    int column, row;
  } cases[] = {
      {-0.5, -1, -1}, {0, 0, 0}, {19.99, 0, 0}, {20, 1, 1}, {100, 5, 5}, {199, 9, -2}, {200, 10, -2},
      {221, -2, -2},  {NAN, -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CGridView::DtmColumn(dtm, c.value), c.column) << c.value;
    EXPECT_EQ(CGridView::DtmRow(dtm, c.value), c.row) << c.value;
  }
  // An origin of (0, 0) is computed like any other after an earlier call.
  EXPECT_EQ(CGridView::DtmColumn(dtm, 100), 5);
  EXPECT_EQ(CGridView::DtmColumn(dtm, 0), 0);
  EXPECT_EQ(dtm.m_lastColumn, 0);

  double height = 0;
  EXPECT_TRUE(CGridView::DtmHeight(dtm, 3, 4, height));
  EXPECT_DOUBLE_EQ(height, 3.5);
  dtm.m_heights[3 + 4 * 10] = CDtm::kNoHeight;
  EXPECT_FALSE(CGridView::DtmHeight(dtm, 3, 4, height));
  EXPECT_FALSE(CGridView::DtmHeight(dtm, 10, 0, height));
  EXPECT_FALSE(CGridView::DtmHeight(dtm, 0, -1, height));
  dtm.m_heights.resize(20);  // fewer heights than cells
  EXPECT_FALSE(CGridView::DtmHeight(dtm, 0, 2, height));
  const tagXY p = CGridView::DtmPoint(dtm, 3, 2);
  EXPECT_DOUBLE_EQ(p.x, 60);
  EXPECT_DOUBLE_EQ(p.y, 40);

  EXPECT_EQ(CGridView::DtmColour(dtm, 3.5), Platform::Rgb(3, 5, 0));
  EXPECT_EQ(CGridView::DtmColour(dtm, -0.1), 0u);
  EXPECT_EQ(CGridView::DtmColour(dtm, 10), 0u) << "past the table";
  dtm.m_bandHeight = 0;
  EXPECT_EQ(CGridView::DtmColour(dtm, 3.5), 0u);
}

TEST_F(DigitisedDrawTest, TerrainModelCells) {
  // Three columns and rows of 20 m cells (64 pixels) inside the view: every
  // cell a square of its colour, the last column and row too; a cell
  // without data is left alone.
  CDtm dtm;
  ColumnModel(dtm, kE - 20, kN - 20, 20, 3, 3);
  dtm.m_heights[1 + 2 * 3] = CDtm::kNoHeight;
  m_view->DrawDtm(m_dc.get(), &dtm);
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) {
      const COLORREF want = c == 1 && r == 2 ? 0 : Platform::Rgb(c, 5, 0);
      EXPECT_EQ(At(kE - 20 + c * 20 + 3, kN - 20 + r * 20 + 3), want) << c << " " << r;
    }

  // Not displayed, wholly left of the view, wholly right of it: nothing.
  for (double originE : {kE - 20, kE - 1000, kE + 1000}) {
    CDtm other;
    ColumnModel(other, originE, kN - 20, 20, 3, 3);
    other.m_display = originE == kE - 20 ? 0 : 1;
    Clear();
    m_view->DrawDtm(m_dc.get(), &other);
    EXPECT_EQ(Lit(), 0) << originE;
  }
}

TEST_F(DigitisedDrawTest, SmallTerrainCellsThinOut) {
  // Cells of 0.3125 pixel, just under a third: every third column and row
  // as a single pixel, starting from the first.
  CDtm dtm;
  ColumnModel(dtm, kE, kN, 0.3125 / 3.2, 12, 12);
  m_view->DrawDtm(m_dc.get(), &dtm);
  std::set<COLORREF> seen;
  for (int y = 0; y < m_image.height(); ++y)
    for (int x = 0; x < m_image.width(); ++x)
      if (const COLORREF c = At(Platform::Point{x, y})) seen.insert(c);
  std::set<COLORREF> want;
  for (int c = 0; c < 12; c += 3) want.insert(Platform::Rgb(c, 5, 0));
  EXPECT_EQ(seen, want);
  EXPECT_EQ(Lit(), 16) << "four columns of four rows, a pixel each";
}

TEST_F(DigitisedDrawTest, BackgroundDrawsTheSetByKind) {
  CDxf dxf;
  Distinct(dxf);
  dxf.m_entities = {Line(kE - 40, kN - 30, kE + 40, kN - 30, 2)};
  CDig dig;
  dig.m_colours[4] = Platform::Rgb(4, 3, 0);
  dig.m_points = {{kE - 40, kN + 30, -1}, {kE + 40, kN + 30, 4}};
  CDtm inSet;
  ColumnModel(inSet, kE - 50, kN - 10, 5, 2, 2);
  CDtm own;
  ColumnModel(own, kE + 40, kN - 10, 5, 2, 2);
  Records set;
  set.items = {&dxf, &dig, &inSet};
  m_view->SetDigitized(&set);
  m_view->SetDtm(&own);
  m_view->SetTickMode(0);
  m_view->Redraw();
  Paint();
  EXPECT_EQ(At(kE + 3, kN - 30), Platform::Rgb(2, 2, 0));
  EXPECT_EQ(At(kE + 3, kN + 30), Platform::Rgb(4, 3, 0));
  EXPECT_EQ(At(kE - 50 + 6, kN - 10 + 1), Platform::Rgb(1, 5, 0));
  EXPECT_EQ(At(kE + 40 + 6, kN - 10 + 1), Platform::Rgb(1, 5, 0));
}

// Each reference drawing as the view shows it, saved beside the build for
// people to set beside ezdxf's own pictures of them.
TEST_F(DigitisedDrawTest, PicturesOfTheReferenceDrawings) {
  const std::filesystem::path data = std::filesystem::path(SHARED_DATA_DIR) / "dxf";
  if (!std::filesystem::is_directory(data)) GTEST_SKIP() << "no reference drawings";
  const std::filesystem::path folder = std::filesystem::path(TEST_BINARY_DIR) / "pictures" / "dxf";
  std::filesystem::create_directories(folder);
  int drawn = 0;
  for (const auto& entry : std::filesystem::directory_iterator(data)) {
    std::string extension = entry.path().extension().string();
    for (char& ch : extension) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (extension != ".dxf") continue;
    CDxf dxf;
    dxf.SetPath(entry.path().string());
    const DataBase::DxfReadResult read = DataBase::ReadDxfFile(dxf);
    ASSERT_TRUE(read.ok) << entry.path() << ": " << read.error;
    m_view = std::make_unique<CGridView>();
    m_view->SetTrackMode(3);
    m_view->SetTickMode(0);
    Paint();
    m_view->ZoomExtents(dxf.m_minEasting, dxf.m_minNorthing, dxf.m_maxEasting, dxf.m_maxNorthing);
    Records set;
    set.items = {&dxf};
    m_view->SetDigitized(&set);
    m_view->Redraw();
    Clear();
    Paint();
    EXPECT_GT(Lit(), 1000) << entry.path() << " shows its entities";
    const auto file = folder / (entry.path().filename().string() + ".plenara.png");
    ASSERT_TRUE(m_image.save(QString::fromStdString(file.string())));
    ++drawn;
  }
  EXPECT_GT(drawn, 0);

  // ezdxf's own pictures beside them, where ezdxf and matplotlib are installed.
  const std::string python = TestSupport::PythonWith("ezdxf.addons.drawing.matplotlib");
  if (python.empty()) GTEST_SKIP() << "no python3 with ezdxf and matplotlib for ezdxf's pictures";
  QProcess p;
  p.start(QString::fromStdString(python), {QString(TEST_SOURCE_DIR) + "/ezdxf_pictures.py",
                                           QString::fromStdString(data.string()),
                                           QString::fromStdString(folder.string())});
  ASSERT_TRUE(p.waitForFinished(120000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    const size_t at = name.rfind(".plenara.png");
    if (at != std::string::npos) {
      EXPECT_TRUE(std::filesystem::exists(folder / (name.substr(0, at) + ".ezdxf.png"))) << name;
    }
  }
}

}  // namespace
