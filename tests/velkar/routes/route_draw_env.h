// The fixture of the route drawing tests: the demo chart open in the
// recording chart view, a route database "Trip" open, a symbol strip of the
// tests' own whose picture, mask and chart colours differ, and on request
// the line drawers and the text output recorded.
#pragma once

#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "navlines_env.h"
#include "routes_env.h"
#include "tools/chartkit/chartkit.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/routes/route_draw.h"
#include "velkar/routes/route_table.h"
#include "velkar/vessel/alarms.h"

namespace RouteTest {

// One call of a line drawer, with the pen it found.
struct LineCall {
  std::string kind;  // "RL" or "GC"
  PositionRecord from, to;
  int width = 0;
  Platform::ColourRef colour = 0;
  bool showLabel = false;
  int16_t bearingUnit = 0;
  double variation = 0;
  double course = 0, distance = 0;
  std::string label;
};
struct TextCall {
  int x = 0, y = 0;
  std::string text;
};

// What the cell of a symbol shows.
enum class Cell { Plain, Symbol, Inverted, Mixed };

class RouteDrawEnv : public NavLinesEnv {
 protected:
  void SetUp() override {
    NavLinesEnv::SetUp();
    ResetRouteModules();
    Globals::S().ProgramTitle = "Quorvel";
    SetPictureSize(640, 448);
    ChartKit::WriteDemo(Root());
    Chart::NewChart("4000");
    ASSERT_FALSE(Chart::IsNoChart());
    ASSERT_EQ(Chart::GetLastPlan(), 1);
    Routes::S().RouteDBName = "Trip";
    ChartViewServices::H().GetPaletteIndex = [this] { return palette; };
    strip = TestStrip();
    Routes::H().SymbolStrip = [this]() -> const QImage& { return strip; };
  }
  void TearDown() override {
    ResetRouteModules();
    NavLinesEnv::TearDown();
  }
  static void ResetRouteModules() {
    Routes::Reset();
    Routes::ResetDrawErrors();
    ChartMouse::Reset();
    Alarms::Reset();
    PassageServices::Reset();
    Globals::S().ChartLabelMode = 0;
    Globals::S().RouteIconsOff = 0;
  }

  // Two cells: symbol 0 a square of 8 x 8 in the middle, symbol 1 a bar;
  // Day, Twilight and Night pictures in their own colours, black around the
  // symbol; the mask black on the symbol and white around it.
  static QImage TestStrip() {
    QImage s(32, 64, QImage::Format_RGB32);
    s.fill(Qt::black);
    for (int cell = 0; cell < 2; ++cell)
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
          const bool on = cell == 0 ? (x >= 4 && x < 12 && y >= 4 && y < 12) : (y >= 6 && y < 10);
          for (int row = 0; row < 3; ++row) s.setPixel(16 * cell + x, 16 * row + y, on ? SymbolColour(row) : qRgb(0, 0, 0));
          s.setPixel(16 * cell + x, 48 + y, on ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    return s;
  }
  static QRgb SymbolColour(int palette) {
    static const QRgb colours[3] = {qRgb(200, 40, 160), qRgb(40, 200, 160), qRgb(160, 120, 40)};
    return colours[palette];
  }

  // Records the line drawers and the text output instead of drawing them.
  void RecordLinesAndTexts() {
    auto& h = Routes::H();
    h.DrawRhumbLine = [this](Platform::Dc& dc, const PositionRecord& from, const PositionRecord& to, bool show,
                             int16_t unit, double variation) {
      lines.push_back({"RL", from, to, dc.DrawWidth(), dc.ForeColour(), show, unit, variation, 0, 0, ""});
    };
    h.DrawGreatCircle = [this](Platform::Dc& dc, const PositionRecord& from, const PositionRecord& to, double course,
                               double distance, const std::string& label) {
      lines.push_back({"GC", from, to, dc.DrawWidth(), dc.ForeColour(), false, 0, 0, course, distance, label});
    };
    h.TextOut = [this](Platform::Dc&, int x, int y, const std::string& text) { texts.push_back({x, y, text}); };
  }

  // A route point at a full-resolution pixel of a plan.
  static PointRecord PointAt(const std::string& name, int16_t number, int16_t plan, int x, int y) {
    PointRecord p;
    p.Name = name;
    p.Number = number;
    p.Position = At(plan, x, y);
    p.HasShiftData = 1;
    return p;
  }
  static PointRecord& RoutePoint(int16_t route, int16_t point) {
    return Routes::S().RouteTable.at(static_cast<size_t>(route)).Points.at(static_cast<size_t>(point));
  }
  static ChartPixelPoint ScreenOf(const PositionRecord& p, int16_t plan = 0) {
    return GenFuncs::ChartPixelToScreen(p.pixels.at(static_cast<size_t>(plan)));
  }

  // The chart alone into `plain`, then the routes drawn over it.
  void Draw() {
    lines.clear();
    texts.clear();
    passages.clear();
    PassageServices::H().DrawPassage = nullptr;
    ChartDisplay::RedrawChartView();
    if (underRoutes) underRoutes(m_image);
    plain = m_image.copy();
    PassageServices::H().DrawPassage = [this](OravelDc*) { passages.push_back(Routes::S().SelectedRoute); };
    Routes::DrawRoutes(&m_dc);
  }

  // What the 16 x 16 cell of a symbol at `pt` shows: the chart untouched,
  // the symbol through its mask (the chart around it), or the whole cell
  // inverted.
  Cell CellAt(const ChartPixelPoint& pt, int icon = 0) const {
    int plainCount = 0, symbolCount = 0, invertedCount = 0;
    for (int dy = 0; dy < 16; ++dy)
      for (int dx = 0; dx < 16; ++dx) {
        const int x = pt.x - 7 + dx, y = pt.y - 7 + dy;
        const QRgb source = strip.pixel(16 * icon + dx, 16 * palette + dy);
        const bool on = strip.pixel(16 * icon + dx, 48 + dy) == qRgb(0, 0, 0);
        const QRgb now = m_image.pixel(x, y) | 0xFF000000u;
        plainCount += now == (plain.pixel(x, y) | 0xFF000000u);
        symbolCount += now == ((on ? source : plain.pixel(x, y)) | 0xFF000000u);
        invertedCount += now == (~source | 0xFF000000u);
      }
    if (plainCount == 256) return Cell::Plain;
    if (symbolCount == 256) return Cell::Symbol;
    if (invertedCount == 256) return Cell::Inverted;
    return Cell::Mixed;
  }
  bool RedAt(int x, int y) const {
    const QRgb c = m_image.pixel(x, y);
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
  }
  void Save(const std::string& name) const {
    const std::filesystem::path folder = std::filesystem::path(TEST_BINARY_DIR) / "tests" / "velkar" / "routes";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(m_image.save(QString::fromStdString((folder / name).string())));
  }

  int16_t palette = 0;
  QImage strip;
  QImage plain;
  std::vector<LineCall> lines;
  std::vector<TextCall> texts;
  std::vector<int16_t> passages;  // the selected route at each passage drawing
  std::function<void(QImage&)> underRoutes;  // drawn after the chart, as the waypoints are
};

}  // namespace RouteTest
