#include "velkar/overlays/overlay_list.h"

#include <QDebug>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "oravel/binding/chart_generation.h"
#include "oravel/binding/oravel_binding.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "velkar/chartdisplay/busy_pointer.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/foundation/globals.h"

namespace Overlays {

void OverlayVertexList::Clear() {
  latitude.assign(1, 0.0);
  longitude.assign(1, 0.0);
  colour.assign(1, 0);
  flag.assign(1, 0);
  placed.reset();
}

void OverlayVertexList::AddVertex(double lat, double lon, int16_t colourCode, int16_t vertexFlag) {
  latitude.push_back(lat);
  longitude.push_back(lon);
  colour.push_back(colourCode);
  flag.push_back(vertexFlag);
  placed.reset();
}

void OverlayVertexList::AddEndMarker() { AddVertex(0.0, 0.0, kEndMarker, 0); }

std::size_t OverlayVertexList::LastEndMarker() const {
  for (std::size_t k = Size(); k-- > 1;)
    if (IsEndMarker(k)) return k;
  return 0;
}

std::optional<Platform::ColourRef> OverlayColour(int code) {
  static constexpr Platform::ColourRef kTable[16] = {
      Platform::Rgb(0, 0, 0),       Platform::Rgb(0, 0, 128),     Platform::Rgb(0, 128, 0),
      Platform::Rgb(0, 128, 128),   Platform::Rgb(128, 0, 0),     Platform::Rgb(128, 0, 128),
      Platform::Rgb(128, 128, 0),   Platform::Rgb(192, 192, 192), Platform::Rgb(128, 128, 128),
      Platform::Rgb(0, 0, 255),     Platform::Rgb(0, 255, 0),     Platform::Rgb(0, 255, 255),
      Platform::Rgb(255, 0, 0),     Platform::Rgb(255, 0, 255),   Platform::Rgb(255, 255, 0),
      Platform::Rgb(255, 255, 255)};
  if (code < 0 || code > 15) return std::nullopt;
  return kTable[code];
}

std::optional<double> FieldNumber(std::string_view field) {
  std::string compact;
  for (char c : field)
    if (c != ' ' && c != '\t') compact.push_back(c);
  if (compact.empty() || compact.size() > 64) return std::nullopt;
  // Only the characters of a plain decimal number (no hexadecimal, inf or nan).
  for (char c : compact)
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.' && c != 'e' &&
        c != 'E')
      return std::nullopt;
  std::size_t used = 0;
  double value = 0;
  try {
    value = std::stod(compact, &used);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (used != compact.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::vector<std::string_view> SplitFields(std::string_view line, char separator) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = line.find(separator, start);
    if (at == std::string_view::npos) {
      fields.push_back(line.substr(start));
      return fields;
    }
    fields.push_back(line.substr(start, at - start));
    start = at + 1;
  }
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string LoadReport::Text() const {
  if (!openError.empty()) return "Cannot read the overlay file " + fileName + ":\r\n" + openError;
  if (skipped == 0) return {};
  return "The overlay file " + fileName + " has " + std::to_string(skipped) +
         (skipped == 1 ? " line" : " lines") + " that could not be read (the first is line " +
         std::to_string(firstSkipped) + "); " + (skipped == 1 ? "it was" : "they were") + " skipped.";
}

void LoadReport::Tell() const {
  const std::string text = Text();
  if (text.empty()) return;
  qWarning("%s", text.c_str());
  Platform::GetPrompter().MsgBox(text, Platform::Mb::OKOnly | Platform::Mb::Exclamation,
                                 Globals::S().ProgramTitle);
}

std::optional<std::string> ReadOverlayFile(const std::string& path, LoadReport& report) {
  report.fileName = path;
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    report.openError = ec.message();
    return std::nullopt;
  }
  if (size > kMaxFileBytes) {
    report.openError = "The file is larger than an overlay file can be.";
    return std::nullopt;
  }
  std::optional<std::string> bytes;
  Platform::CatchVbError([&] { bytes = Platform::Fs::ReadAll(path); },
                         [&](const Platform::VbError& e) { report.openError = e.what(); });
  return bytes;
}

namespace {

WalkEngine DefaultEngine() {
  WalkEngine e;
  e.IsLatLongInPlan = [](int16_t plan, const GeoPosition& p) { return Oravel::IsLatLongInPlan(1, plan, OravelGeoPosition{p.lon, p.lat}); };
  e.GetPixelPt = [](int16_t plan, const GeoPosition& p) {
    OravelChartPixelPoint pixel{};
    Oravel::GetPixelPt(1, plan, OravelGeoPosition{p.lon, p.lat}, pixel);
    return ChartPixelPoint{pixel.x, pixel.y};
  };
  return e;
}

bool InsidePolygon(const std::vector<ChartPixelPoint>& poly, double x, double y) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const double xi = poly[i].x, yi = poly[i].y, xj = poly[j].x, yj = poly[j].y;
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

// The box of an outline, bounds included; empty for an outline of no points.
struct OutlineBox {
  int32_t left = 0, top = 0, right = -1, bottom = -1;
  bool rectangle = false;  // the outline is this box itself
  // Whether a segment between two points strictly inside the box lies wholly
  // inside the outline (its one piece is the segment itself).
  bool Holds(const ChartPixelPoint& a, const ChartPixelPoint& b) const {
    return rectangle && std::min(a.x, b.x) > left && std::max(a.x, b.x) < right && std::min(a.y, b.y) > top &&
           std::max(a.y, b.y) < bottom;
  }
  // Whether the box of the segment a-b shares a pixel with this box.
  bool Meets(const ChartPixelPoint& a, const ChartPixelPoint& b) const {
    return std::max(a.x, b.x) >= left && std::min(a.x, b.x) <= right && std::max(a.y, b.y) >= top &&
           std::min(a.y, b.y) <= bottom;
  }
};

OutlineBox BoxOf(const std::vector<ChartPixelPoint>& outline) {
  if (outline.empty()) return {};
  OutlineBox box{outline[0].x, outline[0].y, outline[0].x, outline[0].y};
  for (const ChartPixelPoint& p : outline) {
    box.left = std::min(box.left, p.x);
    box.right = std::max(box.right, p.x);
    box.top = std::min(box.top, p.y);
    box.bottom = std::max(box.bottom, p.y);
  }
  // Four corners joined by level and upright sides.
  box.rectangle = outline.size() == 4 && box.left < box.right && box.top < box.bottom;
  for (std::size_t i = 0; box.rectangle && i < 4; ++i) {
    const ChartPixelPoint& p = outline[i];
    const ChartPixelPoint& q = outline[(i + 1) % 4];
    const bool corner = (p.x == box.left || p.x == box.right) && (p.y == box.top || p.y == box.bottom);
    box.rectangle = corner && ((p.x == q.x) != (p.y == q.y));
  }
  return box;
}

// Pixels far off the chart come near the ends of the 32-bit range: their
// differences are taken as doubles.
ChartPixelPoint Lerp(const ChartPixelPoint& a, const ChartPixelPoint& b, double t) {
  const double x = a.x + t * (static_cast<double>(b.x) - a.x), y = a.y + t * (static_cast<double>(b.y) - a.y);
  return {static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y))};
}

}  // namespace

namespace {

WalkEngine& EngineSlot() {
  static WalkEngine engine = DefaultEngine();
  return engine;
}

// Moves on each time the engine calls are handed out for replacing.
uint64_t& EngineRevision() {
  static uint64_t revision = 0;
  return revision;
}

}  // namespace

WalkEngine& Engine() {
  ++EngineRevision();
  return EngineSlot();
}

void ResetEngine() { Engine() = DefaultEngine(); }

std::vector<std::pair<ChartPixelPoint, ChartPixelPoint>> ClipToOutline(
    const std::vector<ChartPixelPoint>& outline, const ChartPixelPoint& a, const ChartPixelPoint& b) {
  std::vector<std::pair<ChartPixelPoint, ChartPixelPoint>> pieces;
  if (outline.size() < 3) return pieces;
  // The parameters along a-b where it crosses an edge; the stretches
  // between them lie wholly inside or outside.
  std::vector<double> cuts{0.0, 1.0};
  const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const ChartPixelPoint& p = outline[i];
    const ChartPixelPoint& q = outline[(i + 1) % outline.size()];
    const double ex = static_cast<double>(q.x) - p.x, ey = static_cast<double>(q.y) - p.y;
    const double denom = dx * ey - dy * ex;
    if (denom == 0) continue;
    const double px = static_cast<double>(p.x) - a.x, py = static_cast<double>(p.y) - a.y;
    const double t = (px * ey - py * ex) / denom;
    const double u = (px * dy - py * dx) / denom;
    if (t > 0 && t < 1 && u >= 0 && u <= 1) cuts.push_back(t);
  }
  std::sort(cuts.begin(), cuts.end());
  const bool point = dx == 0 && dy == 0;
  if (point) {
    if (InsidePolygon(outline, a.x + 0.5e-6, a.y + 0.5e-6)) pieces.push_back({a, a});
    return pieces;
  }
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    const double t0 = cuts[i], t1 = cuts[i + 1];
    if (t1 - t0 <= 1e-12) continue;
    const double tm = (t0 + t1) / 2;
    if (!InsidePolygon(outline, a.x + tm * dx, a.y + tm * dy)) continue;
    const ChartPixelPoint s = Lerp(a, b, t0), e = Lerp(a, b, t1);
    // Join a piece that continues the one before it (a cut at a vertex).
    if (!pieces.empty() && pieces.back().second.x == s.x && pieces.back().second.y == s.y)
      pieces.back().second = e;
    else
      pieces.push_back({s, e});
  }
  return pieces;
}

std::size_t WalkOverlay(const OverlayVertexList& list, WalkSink& sink) {
  const std::size_t last = list.LastEndMarker();
  if (last == 0 || Chart::IsNoChart()) return 0;
  std::size_t failures = 0;
  WalkEngine& engine = EngineSlot();
  for (int plan = Chart::GetFirstPlan(); plan <= Chart::GetLastPlan(); ++plan) {
    std::vector<ChartPixelPoint> outline;
    Platform::CatchVbError(
        [&] {
          for (const OutlinePoint& o : Chart::GetPlanOutline(plan)) outline.push_back(o.pixel);
        },
        [&](const Platform::VbError&) { ++failures; });
    const OutlineBox box = BoxOf(outline);
    std::optional<ChartPixelPoint> previous;  // the vertex before, in this figure
    for (std::size_t k = 1; k <= last; ++k) {
      if (list.IsEndMarker(k)) {
        previous.reset();
        continue;
      }
      const bool ok = Platform::CatchVbError(
          [&] {
            const GeoPosition position{list.longitude[k], list.latitude[k]};
            const ChartPixelPoint pixel = engine.GetPixelPt(plan, position);
            const int16_t flag = list.flag[k];
            if (flag == kContinue && previous) {
              // A segment inside a rectangular outline is its own piece; one
              // wholly beside the outline's box has none.
              if (box.Holds(*previous, pixel))
                sink.Piece(plan, *previous, pixel, list.colour[k]);
              else if (box.Meets(*previous, pixel))
                for (const auto& [s, e] : ClipToOutline(outline, *previous, pixel))
                  sink.Piece(plan, s, e, list.colour[k]);
            } else if (engine.IsLatLongInPlan(plan, position) != 0) {
              sink.Vertex(plan, pixel, list.colour[k], flag);
            }
            // A point is no segment's end, but the next vertex of its
            // figure is joined to it.
            previous = pixel;
          },
          [&](const Platform::VbError&) {
            ++failures;
            previous.reset();
          });
      (void)ok;
    }
  }
  return failures;
}

// What one walk of a list gave, in walk order and chart pixels, with what
// it was placed on: the engine's chart generation (which every change of
// the open chart, its plans and their outlines moves on) and the engine
// calls of the time.
struct PlacedOverlay {
  // A piece or a vertex the drawing shows: one without a palette colour
  // draws nothing and is left out.
  struct Step {
    ChartPixelPoint a, b;  // a vertex: b is a
    Platform::ColourRef colour = 0;
    int16_t flag = 0;
    bool piece = false;
  };
  struct ChartKey {
    uint64_t generation = 0, engineRevision = 0;
    bool operator==(const ChartKey&) const = default;
  };
  ChartKey chart;
  std::vector<Step> steps;
  std::size_t failures = 0;
};

namespace {

PlacedOverlay::ChartKey CurrentChartKey() { return {Oravel::ChartGeneration(), EngineRevision()}; }

class RecordSink : public WalkSink {
 public:
  explicit RecordSink(std::vector<PlacedOverlay::Step>& steps) : m_steps(steps) {}
  void Piece(int16_t, const ChartPixelPoint& a, const ChartPixelPoint& b, int16_t colour) override {
    if (const auto c = OverlayColour(colour)) m_steps.push_back({a, b, *c, kContinue, true});
  }
  void Vertex(int16_t, const ChartPixelPoint& p, int16_t colour, int16_t flag) override {
    if (const auto c = OverlayColour(colour)) m_steps.push_back({p, p, *c, flag, false});
  }

 private:
  std::vector<PlacedOverlay::Step>& m_steps;
};

// The list's placing on the open chart, walked again when it is stale.
const PlacedOverlay& Placed(const OverlayVertexList& list) {
  const PlacedOverlay::ChartKey key = CurrentChartKey();
  if (!list.placed || list.placed->chart != key) {
    auto placed = std::make_shared<PlacedOverlay>();
    RecordSink record(placed->steps);
    placed->failures = WalkOverlay(list, record);
    placed->chart = key;
    list.placed = std::move(placed);
  }
  return *list.placed;
}

// Draws the placed steps on the chart picture: pieces as lines with their
// end pixels, figure starts and points as pixels (the symbol first for a
// point), handed to the device in batches.
class StepDrawer {
 public:
  StepDrawer(Platform::Dc& dc, const std::function<void(Platform::Dc&, const ChartPixelPoint&)>& symbol)
      : m_dc(dc), m_symbol(symbol), m_screen(GenFuncs::CurrentScreenMapping()) {}
  ~StepDrawer() { Flush(); }
  void Draw(const PlacedOverlay::Step& step) {
    const ChartPixelPoint s = Screen(step.a);
    if (step.piece) {
      const ChartPixelPoint e = Screen(step.b);
      m_batch.push_back({s.x, s.y, e.x, e.y, step.colour, true});
    } else {
      if (step.flag == kPointVertex && m_symbol) {
        Flush();
        m_symbol(m_dc, s);
      }
      m_batch.push_back({s.x, s.y, s.x, s.y, step.colour, false});
    }
    if (m_batch.size() >= kBatch) Flush();
  }
  void Flush() {
    m_dc.LineSteps(m_batch);
    m_batch.clear();
  }

 private:
  // A piece mostly starts where the one before ended: that point is mapped once.
  ChartPixelPoint Screen(const ChartPixelPoint& p) {
    if (!m_mapped || p.x != m_chart.x || p.y != m_chart.y) {
      m_mapped = false;
      m_screenPoint = m_screen(p);
      m_chart = p;
      m_mapped = true;
    }
    return m_screenPoint;
  }

  static constexpr std::size_t kBatch = 16384;
  Platform::Dc& m_dc;
  const std::function<void(Platform::Dc&, const ChartPixelPoint&)>& m_symbol;
  const GenFuncs::ScreenMapping m_screen;
  bool m_mapped = false;
  ChartPixelPoint m_chart, m_screenPoint;
  std::vector<Platform::Dc::LineStep> m_batch;
};

}  // namespace

void DrawOverlay(Platform::Dc& dc, const OverlayVertexList& list, int width,
                 const std::function<void(Platform::Dc&, const ChartPixelPoint&)>& symbol) {
  ChartFields::BusyPointer busy;
  if (list.LastEndMarker() == 0 || Chart::IsNoChart()) return;
  const PlacedOverlay& placed = Placed(list);
  const int savedWidth = dc.DrawWidth();
  const Platform::ColourRef savedColour = dc.ForeColour();
  dc.SetDrawWidth(width);
  std::size_t failures = placed.failures;
  {
    StepDrawer drawer(dc, symbol);
    for (const PlacedOverlay::Step& step : placed.steps)
      Platform::CatchVbError([&] { drawer.Draw(step); }, [&](const Platform::VbError&) { ++failures; });
  }
  dc.SetDrawWidth(savedWidth);
  dc.SetForeColour(savedColour);
  if (failures > 0) qWarning("Overlay drawing: %zu steps failed and were skipped", failures);
}

}  // namespace Overlays
