// The vertex list of the file overlays (GDD drawings, fishing hazards,
// Tervik tracks) and the walk that draws it plan by plan, each segment cut
// at the plan's border; the line readers' shared number and line helpers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dc.h"
#include "velkar/foundation/geo_position.h"

namespace Overlays {

// Vertex flags.
enum : int16_t { kFigureStart = -1, kContinue = 0, kPointVertex = 1 };
constexpr int16_t kEndMarker = -1;  // colour code of an end marker

struct PlacedOverlay;

// Four parallel arrays with a common index; entry 0 is never used. Each
// drawing or file adds its vertices then one end marker. The arrays change
// only through the functions below, which let the placing go.
struct OverlayVertexList {
  std::vector<double> latitude{0.0}, longitude{0.0};  // seconds of arc, north and east positive
  std::vector<int16_t> colour{0}, flag{0};

  void Clear();
  void AddVertex(double lat, double lon, int16_t colourCode, int16_t vertexFlag);
  void AddEndMarker();
  // The index of the last end marker, 0 when there is none (nothing to draw).
  std::size_t LastEndMarker() const;
  std::size_t Size() const { return latitude.size(); }
  bool IsEndMarker(std::size_t k) const { return colour[k] == kEndMarker; }
  // Entry k exists, is not entry 0 and is not an end marker.
  bool IsVertex(std::size_t k) const { return k > 0 && k < Size() && !IsEndMarker(k); }

  // The walk's pieces of the list on the chart they were placed on, kept by
  // the drawing for the next redraw (shared by copies of the same list).
  mutable std::shared_ptr<const PlacedOverlay> placed;
};

// The 16-colour palette of the overlay files; nullopt outside 0 to 15.
std::optional<Platform::ColourRef> OverlayColour(int code);

// A numeric field of a file line: blanks and tabs anywhere are skipped, then
// an optional sign, digits, "." and digits, an optional exponent. Nullopt
// unless the whole field is one finite number.
std::optional<double> FieldNumber(std::string_view field);
// The lines of a text, ended by CR LF, a lone CR or a lone LF.
std::vector<std::string_view> SplitLines(std::string_view text);
std::vector<std::string_view> SplitFields(std::string_view line, char separator = ',');
// The text with its ASCII letters in upper case (other bytes kept).
std::string Upper(std::string_view text);

// Files the readers refuse, and the most lines or vertices they keep.
constexpr std::uintmax_t kMaxFileBytes = 512ull * 1024 * 1024;
constexpr std::size_t kMaxEntries = 20'000'000;

// A load's problems, told once when the load ends: the file that could not
// be read, or the count of skipped lines with the first one's number.
struct LoadReport {
  std::string fileName;
  std::string openError;
  std::size_t skipped = 0, firstSkipped = 0;
  void Skip(std::size_t lineNumber) {
    if (skipped++ == 0) firstSkipped = lineNumber;
  }
  // The message, empty when the load went well.
  std::string Text() const;
  // Shows the message (once) through the prompter when there is one.
  void Tell() const;
};
// The file's bytes; nullopt with `report.openError` set when it cannot be read.
std::optional<std::string> ReadOverlayFile(const std::string& path, LoadReport& report);

// What the walk produces, in plan and list order.
class WalkSink {
 public:
  virtual ~WalkSink() = default;
  // A piece of a segment inside plan `plan`, in full-resolution chart pixels.
  virtual void Piece(int16_t plan, const ChartPixelPoint& a, const ChartPixelPoint& b,
                     int16_t colour) = 0;
  // A vertex that starts a figure or is a point, inside plan `plan`.
  virtual void Vertex(int16_t plan, const ChartPixelPoint& p, int16_t colour, int16_t flag) = 0;
};

// The engine calls the walk makes, replaceable so a test can count them.
// Handing the calls out for replacing makes every kept placing stale.
struct WalkEngine {
  std::function<int32_t(int16_t plan, const GeoPosition& position)> IsLatLongInPlan;
  std::function<ChartPixelPoint(int16_t plan, const GeoPosition& position)> GetPixelPt;
};
WalkEngine& Engine();
void ResetEngine();

// The pieces of the straight chart-pixel segment a-b inside the polygon
// `outline` (chart pixels), in order from a to b.
std::vector<std::pair<ChartPixelPoint, ChartPixelPoint>> ClipToOutline(
    const std::vector<ChartPixelPoint>& outline, const ChartPixelPoint& a, const ChartPixelPoint& b);

// Walks the list over every plan of the open chart. A step that fails is
// skipped; the count of failed steps is returned.
std::size_t WalkOverlay(const OverlayVertexList& list, WalkSink& sink);

// The drawing form: pieces as lines of `width` pixels in their palette
// colour, figure starts and points as pixels (`symbol` first for points),
// with the hourglass meanwhile. Failed steps are logged once per call. The
// walk's pieces are kept in the list (in chart pixels, so a scroll or zoom
// keeps them) and walked again only when the list, the open chart or the
// engine calls have changed since.
void DrawOverlay(Platform::Dc& dc, const OverlayVertexList& list, int width,
                 const std::function<void(Platform::Dc&, const ChartPixelPoint&)>& symbol = {});

}  // namespace Overlays
