/*
 * Reads a coast text file into a list of points and a list of layers, then draws, prints and
 * hit-tests the lines those points make. A record is joined to the one before it when its kind is
 * "L", so file order is part of the data. Drawing and printing load the named file on demand when
 * the record list is empty; the hit test works on what is already loaded. It places records in the
 * clicked plan alone and keeps the results between clicks, guarded by the chart generation and the
 * records' positions.
 */
#include "velkar/overlays/coast_db.h"

#include <QDebug>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <map>

#include "oravel/binding/chart_generation.h"
#include "platform/errors.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/busy_pointer.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/foundation/globals.h"
#include "velkar/navlines/chart_lines.h"
#include "velkar/navlines/line_support.h"

namespace CoastDB {

State& S() {
  static State s;
  return s;
}

namespace {

// What the hit test has worked out for one record in one plan: its pixel
// there and the piece of its line, each kept with the positions it came
// from. The engine's chart generation guards the lot; a record whose
// position (or whose next record's position) differs from the one kept is
// placed again.
struct HitEntry {
  GeoPosition from;                        // the record's position when placed
  GeoPosition to;                          // the next record's position when the piece was taken
  std::optional<ChartPixelPoint> at;       // the record's pixel, when inside
  std::optional<RLGC::PlanSegment> piece;  // the piece of its line, when it has one
  bool placed = false;                     // from and at are known
  bool pieceKnown = false;                 // to and piece are known
};

struct HitCache {
  uint64_t chart = 0;  // the chart generation the entries were worked out under
  std::map<int16_t, std::vector<HitEntry>> plans;
};

HitCache& TheHitCache() {
  static HitCache cache;
  return cache;
}

void ClearHitCache() { TheHitCache() = HitCache{}; }

// Bit for bit: a position that reads the same places the same.
bool SamePosition(const GeoPosition& a, const GeoPosition& b) {
  // Unlike ==, this tells 0.0 from -0.0, which at worst costs a needless new placing, and lets a
  // NaN match itself, so such a record is not placed again on each click.
  return std::bit_cast<uint64_t>(a.lon) == std::bit_cast<uint64_t>(b.lon) &&
         std::bit_cast<uint64_t>(a.lat) == std::bit_cast<uint64_t>(b.lat);
}

// The entries of `plan`, one per record, under the open chart.
std::vector<HitEntry>& PlanHitEntries(int16_t plan, std::size_t records) {
  HitCache& cache = TheHitCache();
  if (cache.chart != Oravel::ChartGeneration()) {
    cache.plans.clear();
    cache.chart = Oravel::ChartGeneration();
  }
  std::vector<HitEntry>& entries = cache.plans[plan];
  // Entries already there survive a change of the record list, because their positions are
  // compared again before use; added ones start unplaced. The reference returned holds until the
  // cache is cleared or the chart generation changes.
  entries.resize(records);
  return entries;
}

}  // namespace

void Reset() {
  S() = State{};
  ClearHitCache();
}

namespace {

std::optional<double> Number(const std::vector<std::string_view>& f, std::size_t field) {
  return Overlays::FieldNumber(f[field - 1]);
}

}  // namespace

// Worked example: "S,3,52,30,N,4,15,E,x,2,Pier" gives layer 3, latitude (52 + 30/60) * 3600 =
// 189000 seconds of arc, longitude (4 + 15/60) * 3600 = 15300, colour number 2 and label Pier. W
// in place of E would make the longitude -15300. The ninth field is not read.
std::optional<CoastRecord> ParseCoastLine(std::string_view line, std::optional<int16_t>& layer,
                                          bool& malformed) {
  malformed = false;
  layer.reset();
  if (line.find(',') == std::string_view::npos) return std::nullopt;
  const auto f = Overlays::SplitFields(line);
  if (f[0] != "S" && f[0] != "L") return std::nullopt;
  // From here the line counts as a record, so the flag is set in advance and each early return
  // below reports a bad line; it is cleared only once the last check has passed.
  malformed = true;
  const auto layerValue = Number(f, 2);
  // The bound comes before the conversion, so that the rounded value fits in an int16_t.
  if (!layerValue || std::fabs(*layerValue) > 32767) return std::nullopt;
  layer = static_cast<int16_t>(Vb::RoundEven(*layerValue));
  // The field count is tested after the layer has been handed out, so a line cut short still names
  // its layer.
  if (f.size() < 11) return std::nullopt;
  const auto latDeg = Number(f, 3), latMin = Number(f, 4), lonDeg = Number(f, 6), lonMin = Number(f, 7);
  const auto colour = Number(f, 10);
  if (!latDeg || !latMin || !lonDeg || !lonMin || !colour) return std::nullopt;
  double lat = (*latDeg + *latMin / 60) * 3600, lon = (*lonDeg + *lonMin / 60) * 3600;
  if (std::fabs(lat) > 90 * 3600 || std::fabs(lon) > 180 * 3600) return std::nullopt;
  if (f[4] == "S") lat = -lat;
  if (f[7] == "W") lon = -lon;
  if (std::fabs(*colour) > 64) return std::nullopt;
  const auto rgb = Overlays::OverlayColour(static_cast<int>(Vb::RoundEven(*colour)));
  if (!rgb) return std::nullopt;
  malformed = false;
  CoastRecord r;
  r.kind = std::string(f[0]);
  r.layer = *layer;
  r.label = std::string(f.back());
  r.position.wgs84 = {lon, lat};
  r.colour = *rgb;
  return r;
}

// A new layer goes in unchecked, at its place by caption as text, so #10 comes before #2. A layer
// already listed keeps its check.
void AddCoastLayer(int16_t layer) {
  auto& layers = S().layers;
  for (const Layer& l : layers)
    if (l.number == layer) return;
  Layer added{layer, false};
  const auto at = std::upper_bound(layers.begin(), layers.end(), added,
                                   [](const Layer& a, const Layer& b) { return a.Caption() < b.Caption(); });
  layers.insert(at, added);
}

bool IsCoastLayerSelected(int16_t layer) {
  for (const Layer& l : S().layers)
    if (l.number == layer) return l.checked;
  return false;
}

void ReadCoastText(std::string_view text, Overlays::LoadReport& report) {
  S().records.clear();
  S().layers.clear();
  std::size_t number = 0;
  for (std::string_view line : Overlays::SplitLines(text)) {
    ++number;
    std::optional<int16_t> layer;
    bool malformed = false;
    auto record = ParseCoastLine(line, layer, malformed);
    // Done before the malformed test, so a layer named only by skipped lines, or by records past
    // the limit, is listed too.
    if (layer) AddCoastLayer(*layer);
    if (malformed || (record && S().records.size() >= Overlays::kMaxEntries)) {
      report.Skip(number);
      continue;
    }
    if (record) S().records.push_back(std::move(*record));
  }
  for (Layer& l : S().layers) l.checked = true;
}

// Both lists are emptied before anything is read, so no old data remains when there is no file
// name or the file cannot be read.
void LoadCoastData() {
  S().records.clear();
  S().layers.clear();
  if (S().fileName.empty()) return;
  ChartFields::BusyPointer busy;
  Overlays::LoadReport report;
  if (const auto text = Overlays::ReadOverlayFile(S().folder + S().fileName, report))
    ReadCoastText(*text, report);
  report.Tell();
}

namespace {

// Loads the file when the list is empty and a file is named; false when
// there is nothing to draw.
bool EnsureLoaded() {
  if (S().records.empty()) {
    if (S().fileName.empty()) return false;
    LoadCoastData();
  }
  return !S().records.empty() && !Chart::IsNoChart();
}

// Numbers outside the list, 0 included, answer false, so callers may ask about i + 1 when i is the
// last record.
bool IsLine(std::size_t oneBased) {
  return oneBased >= 1 && oneBased <= S().records.size() && S().records[oneBased - 1].kind == "L";
}

// Failed steps of one pass, logged once at its end.
struct PassLog {
  const char* pass;
  std::size_t failures = 0;
  ~PassLog() {
    if (failures > 0) qWarning("%s: %zu steps failed and were skipped", pass, failures);
  }
  template <class F>
  void Step(F&& step) {
    Platform::CatchVbError(std::forward<F>(step), [this](const Platform::VbError&) { ++failures; });
  }
};

}  // namespace

// Needs i from 1 to the number of records. The placed positions are written back into the records,
// but none is added or removed, so references to records stay good. When record i + 1 does not
// continue the line, the end equals the start and the segment has no length.
std::vector<Piece> SegmentPieces(std::size_t i) {
  std::vector<Piece> pieces;
  CoastRecord& from = S().records[i - 1];
  ChartDisplay::PlaceWGS84Position(from.position);
  PositionRecord to = from.position;
  if (IsLine(i + 1)) {
    to = S().records[i].position;
    ChartDisplay::PlaceWGS84Position(to);
    S().records[i].position = to;
  }
  const RLGC::RhumbGeometry g = RLGC::RhumbLineGeometry(from.position, to);
  for (const RLGC::PlanSegment& s :
       RLGC::LineSegments(from.position, to, RLGC::ClipMethod::DrawingAngle, g.angle, g.distance))
    pieces.push_back({s.start, s.end});
  return pieces;
}

void DrawCoastData(Platform::Dc& dc) {
  if (!Globals::S().CoastDisplayOn) return;
  if (!EnsureLoaded()) return;
  ChartFields::BusyPointer busy;
  PassLog log{"DrawCoastData"};
  // Pen width 0 gives 1 pixel (1.2 rounded) and 1 gives 2 pixels (2.2 rounded).
  const int width = static_cast<int>(Vb::RoundEven(S().penWidth + 1.2));
  for (std::size_t i = 1; i < S().records.size(); ++i) {
    if (!IsCoastLayerSelected(S().records[i - 1].layer)) continue;
    log.Step([&] {
      const CoastRecord& r = S().records[i - 1];
      for (const Piece& p : SegmentPieces(i)) {
        const ChartPixelPoint a = GenFuncs::ChartPixelToScreen(p.a), b = GenFuncs::ChartPixelToScreen(p.b);
        const int savedWidth = dc.DrawWidth();
        const Platform::ColourRef savedColour = dc.ForeColour();
        dc.SetDrawWidth(width);
        dc.SetForeColour(r.colour);
        dc.MoveTo(a.x, a.y);
        dc.LineTo(b.x, b.y);
        if (S().labelsOn && !r.label.empty()) {
          dc.SetTextColour(r.colour);
          dc.SetBackMode(Platform::BackMode::Transparent);
          dc.SetTextAlign(Platform::Ta::Left | Platform::Ta::Top);
          const int w = dc.TextExtent(r.label).cx;
          // The text is aligned left, so half its width is taken off to centre it on the start of
          // the piece: a label 31 pixels wide begins 16 to the left, 15.5 rounding to even.
          dc.TextOut(a.x - static_cast<int>(Vb::RoundEven(w / 2.0)), a.y + 8, r.label);
        }
        dc.SetDrawWidth(savedWidth);
        dc.SetForeColour(savedColour);
      }
    });
  }
}

// Pieces are handed over in chart pixels, without the step to screen pixels that the drawing
// takes. CoastDisplayOn is not looked at here; the layer checks and the label choice are.
void PrintCoastData() {
  if (!EnsureLoaded()) return;
  PassLog log{"PrintCoastData"};
  auto& print = NavLines::Print();
  for (std::size_t i = 1; i < S().records.size(); ++i) {
    if (!IsCoastLayerSelected(S().records[i - 1].layer)) continue;
    log.Step([&] {
      const CoastRecord& r = S().records[i - 1];
      const auto colour = static_cast<int32_t>(r.colour);
      for (const Piece& p : SegmentPieces(i)) {
        print.PrintLineOnChart(5120, p.a.x, p.a.y, p.b.x, p.b.y, colour);
        if (S().labelsOn && !r.label.empty()) print.PrintTextOnChart(257, p.a.x, p.a.y, r.label, 18, colour);
      }
    });
  }
}

void HitTestCoastData(Selection::PickRecord& pick) {
  if (pick.Button == 1 && pick.CoastHits.empty()) HitTestCoastRecords(pick);
}

void HitTestCoastRecords(Selection::PickRecord& pick) {
  // Only what is drawn can be picked.
  if (!Globals::S().CoastDisplayOn || S().records.empty() || Chart::IsNoChart()) return;
  const int16_t plan = pick.Cursor.plan;
  if (plan < Chart::GetFirstPlan() || plan > Chart::GetLastPlan()) return;
  const auto p = static_cast<std::size_t>(plan);
  const float scale = Chart::GetChartPixelScale();
  // Both reaches grow with the pixel scale: at 2.0 the box around a point is 16 chart pixels each
  // way and the line test gets 20.
  const double box = Vb::RoundEven(scale * 8.0);
  const auto tolerance = static_cast<float>(Vb::RoundEven(scale * 10.0));
  const ChartPixelPoint cursor = pick.Cursor.pixel;
  PassLog log{"HitTestCoastRecords"};
  auto& records = S().records;
  std::vector<HitEntry>& entries = PlanHitEntries(plan, records.size());
  // Records placed in the clicked plan alone, the last two kept (a line's
  // end is the next record's start): kept[i % 2] holds record i.
  struct Placed {
    std::size_t record = 0;
    PositionRecord position;
  };
  // Neighbouring numbers fall in different slots, so the results of place(c) and place(c + 1) can
  // be held together. Record 5 sits in slot 1 and 6 in slot 0, where 6 is found again on its own
  // turn.
  std::array<Placed, 2> kept;
  auto place = [&](std::size_t i) -> const PositionRecord& {
    Placed& slot = kept[i % 2];
    if (slot.record != i) {
      // Marked empty while the position is worked out, so a failure in between cannot leave a
      // half-placed record looking finished; real record numbers start at 1.
      slot.record = 0;
      slot.position.wgs84 = records[i - 1].position.wgs84;
      ChartDisplay::PlaceWGS84PositionInPlan(slot.position, plan);
      slot.record = i;
    }
    return slot.position;
  };
  for (std::size_t c = 1; c <= records.size(); ++c) {
    CoastRecord& r = records[c - 1];
    if (!IsCoastLayerSelected(r.layer)) continue;
    log.Step([&] {
      HitEntry& e = entries[c - 1];
      if (!e.placed || !SamePosition(e.from, r.position.wgs84)) {
        // The piece goes too, since it starts at the position that has changed. `placed` is set
        // last, so a failed placing is tried again at the next click.
        e = HitEntry{};
        const PositionRecord& from = place(c);
        if (p < from.inside.size() && from.inside[p]) e.at = from.pixels[p];
        e.from = from.wgs84;
        e.placed = true;
      }
      if (!e.at) return;
      bool hit = std::abs(cursor.x - e.at->x) <= box && std::abs(cursor.y - e.at->y) <= box;
      // The costlier line test runs only when the point itself was missed, and its piece is kept
      // until either end moves.
      if (!hit && IsLine(c + 1)) {
        CoastRecord& next = records[c];
        if (!e.pieceKnown || !SamePosition(e.to, next.position.wgs84)) {
          e.pieceKnown = false;
          const PositionRecord& from = place(c);
          const PositionRecord& to = place(c + 1);
          e.piece = RLGC::RhumbLineHitPiece(plan, from, to);
          e.to = to.wgs84;
          e.pieceKnown = true;
        }
        hit = e.piece && RLGC::IsNearPiece(*e.piece, cursor, tolerance);
      }
      if (!hit) return;
      pick.CoastHits.push_back({static_cast<int32_t>(c), r.label});
      pick.Kinds = static_cast<int16_t>(pick.Kinds | Selection::kPickCoast);
    });
  }
}

}  // namespace CoastDB
