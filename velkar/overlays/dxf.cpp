/*
 * Turns a text drawing, one vertex a line, into a vertex list in seconds of arc and draws that
 * list over the chart. Loading builds the path from two settings, reads the file and parses it
 * line by line, gathering the numbers of bad lines into one report. Loading, drawing and Reset
 * share a single list, so what is drawn is the outcome of the last load.
 */
#include "velkar/overlays/dxf.h"

#include <cmath>

#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/vbnum.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"

namespace Dxf {

namespace {

Overlays::OverlayVertexList& List() {
  static Overlays::OverlayVertexList list;
  return list;
}

}  // namespace

// Worked example: "52.5,-4.25,-3" gives latitude 189000, longitude -15300, colour 3 and the start
// of a figure.
std::optional<GDDVertex> ParseGDDLine(std::string_view line) {
  const std::size_t first = line.find(',');
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t second = line.find(',', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const auto lat = Overlays::FieldNumber(line.substr(0, first));
  const auto lon = Overlays::FieldNumber(line.substr(first + 1, second - first - 1));
  const auto pen = Overlays::FieldNumber(line.substr(second + 1));
  if (!lat || !lon || !pen) return std::nullopt;
  if (std::fabs(*lat) > 90 || std::fabs(*lon) > 180) return std::nullopt;
  GDDVertex v;
  v.lat = *lat * 3600;
  v.lon = *lon * 3600;
  // The sign of the pen is only the figure flag, so the colour comes from its size: -18 starts a
  // figure in colour 18 mod 16 = 2. The remainder is taken as a double, so a large pen number
  // still fits the int16_t.
  v.colour = static_cast<int16_t>(std::fmod(Vb::RoundEven(std::fabs(*pen)), 16.0));
  v.flag = *pen < 0 ? Overlays::kFigureStart : Overlays::kContinue;
  return v;
}

void ReadGDDText(std::string_view text, Overlays::OverlayVertexList& list, Overlays::LoadReport& report) {
  list.Clear();
  std::size_t number = 0, stored = 0;
  for (std::string_view line : Overlays::SplitLines(text)) {
    ++number;
    // Empty lines are counted but not reported, so the numbers in the report match the file.
    if (line.empty()) continue;
    const auto v = ParseGDDLine(line);
    if (!v || stored >= Overlays::kMaxEntries) {
      report.Skip(number);
      continue;
    }
    list.AddVertex(v->lat, v->lon, v->colour, v->flag);
    ++stored;
  }
  // A drawing with no usable line stays an empty list, without even the end marker.
  if (stored > 0) list.AddEndMarker();
}

std::string GDDFilePath() {
  const std::string name = Registry::ReadSetting(Registry::Setting::GDDFileName);
  if (name.empty()) return {};
  const std::string userData = Registry::ReadSetting(Registry::Setting::UserDataPath);
  const auto folder = Platform::Fs::Resolve(Globals::PathFromSetting(userData), "AutoCAD");
  return Platform::Fs::Resolve(folder, name + ".GDD").string();
}

void LoadGDDFile() {
  Platform::ErrorTail("LoadGDDFile", [] {
    // Emptied before the name is looked up, so a removed name or an unreadable file leaves nothing
    // of the previous drawing.
    List().Clear();
    const std::string path = GDDFilePath();
    if (path.empty()) return;
    Overlays::LoadReport report;
    if (const auto text = Overlays::ReadOverlayFile(path, report)) ReadGDDText(*text, List(), report);
    report.Tell();
  });
}

void DrawGDD(Platform::Dc& dc) { Overlays::DrawOverlay(dc, List(), 1); }

const Overlays::OverlayVertexList& GDDList() { return List(); }
void Reset() { List().Clear(); }

}  // namespace Dxf
