/*
 * Lists an overlay folder, reads the files one after another into a single vertex list, and prints
 * that list or stamps the hazard symbol. The load notes each file's start index before reading it
 * and closes each file that added entries with an end marker; FirstVertexOf depends on both.
 * Printing leaves the figures and clipping to WalkOverlay and turns what it reports into printer
 * calls.
 */
#include "velkar/overlays/overlay_files.h"

#include <QDebug>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/fs.h"
#include "velkar/chartdisplay/busy_pointer.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/navlines/line_support.h"
#include "velkar/waypoints/frm_way_point.h"

namespace Overlays {

namespace {

// Folds ASCII letters only; other bytes stay as they are.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// A number as the runtime's Str writes it: a blank in the sign's place.
std::string Str(std::size_t n) { return " " + std::to_string(n); }

}  // namespace

std::vector<std::string> ListOverlayFiles(const std::string& folder, std::string_view pattern) {
  std::vector<std::string> names;
  std::error_code ec;
  // The error code forms do not throw: a missing folder gives an empty list, and an error midway
  // ends the listing with the names found so far.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (!it->is_regular_file(kind)) continue;
    const std::string name = it->path().filename().string();
    if (Platform::Fs::WildcardMatch(pattern, name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string la = Lower(a), lb = Lower(b);
    // Names that differ only in case fall back to byte order, so the result does not depend on the
    // directory's order.
    return la != lb ? la < lb : a < b;
  });
  return names;
}

std::size_t OverlayFileSet::FirstVertexOf(std::size_t file) const {
  if (file >= fileStart.size() || fileStart[file] < 1) return 0;
  const auto k = static_cast<std::size_t>(fileStart[file]);
  // A file that added nothing shares its start with the next one, so the next file's vertex is
  // given; at the end of the list the start lies past the last marker and gives 0.
  return list.IsVertex(k) && k < list.LastEndMarker() ? k : 0;
}

std::string ProcessingFileText(std::size_t fileNo, std::size_t files) {
  return "Processing File " + Str(fileNo) + " Out Of " + Str(files) + ".";
}

std::string OverlayFilePath(const std::string& folder, const std::string& name) {
  return (std::filesystem::path(folder) / name).string();
}

void LoadOverlayFiles(OverlayFileSet& set, const std::string& folder, const std::vector<std::string>& files,
                      const FileReader& read, const LoadProgress& progress) {
  // Clearing comes first, so `folder` and `files` must not be the set's own members.
  set.Clear();
  set.folder = folder;
  set.files = files;
  set.fileStart.assign(files.size(), 0);
  if (!files.empty() && progress.SetFileCount) progress.SetFileCount(static_cast<int>(files.size()));
  ChartFields::BusyPointer busy;
  for (std::size_t j = 0; j < files.size(); ++j) {
    const std::string path = OverlayFilePath(folder, files[j]);
    if (progress.SetFileNumber) progress.SetFileNumber(static_cast<int>(j + 1), ProcessingFileText(j + 1, files.size()));
    std::error_code ec;
    const std::uintmax_t bytes = std::filesystem::file_size(path, ec);
    if (progress.SetFileName) progress.SetFileName("Current File Is '" + files[j] + "'", ec ? 0 : bytes);
    // Stored before the read, so a file that fails still has a valid start.
    set.fileStart[j] = static_cast<int32_t>(std::min<std::size_t>(set.list.Size(), INT32_MAX));
    LoadReport report;
    const auto text = ReadOverlayFile(path, report);
    if (!text) {
      report.Tell();  // vanished after the listing, or unreadable: once, and on
      continue;
    }
    const std::size_t before = set.list.Size();
    // The byte bar moves in hundredths of the file.
    std::size_t shown = 0;
    // A file of 25000 bytes reports about every 250 bytes; the floor of 1 serves files under 100
    // bytes.
    const std::size_t step = std::max<std::size_t>(1, text->size() / 100);
    read(*text, path, set.list, [&](std::size_t position) {
      if (!progress.SetBytePosition || position < shown + step) return;
      shown = position;
      progress.SetBytePosition(position);
    });
    // The last throttled call can stop short of the end, so the bar is filled here.
    if (progress.SetBytePosition) progress.SetBytePosition(text->size());
    // The walk stops at the last end marker and breaks figures at each one: without it the last
    // file would not be drawn, and a line could run on into the next file.
    if (set.list.Size() > before) set.list.AddEndMarker();
  }
}

namespace {

class PrintSink : public WalkSink {
 public:
  explicit PrintSink(int32_t style) : m_style(style) {}
  void Piece(int16_t, const ChartPixelPoint& a, const ChartPixelPoint& b, int16_t colour) override {
    // A colour code outside 0 to 15 has no palette entry, and its piece is not printed.
    const auto c = OverlayColour(colour);
    if (c) NavLines::Print().PrintLineOnChart(m_style, a.x, a.y, b.x, b.y, static_cast<int32_t>(*c));
  }
  void Vertex(int16_t, const ChartPixelPoint& p, int16_t, int16_t flag) override {
    if (flag == kPointVertex) NavLines::Print().PrintWaypointOnChart(p.x, p.y, "", "", "", kHazardSymbol, 0);
  }

 private:
  int32_t m_style;
};

}  // namespace

void PrintOverlay(const OverlayVertexList& list, int32_t style) {
  PrintSink sink(style);
  const std::size_t failures = WalkOverlay(list, sink);
  if (failures > 0) qWarning("Overlay printing: %zu steps failed and were skipped", failures);
}

void DrawHazardSymbol(Platform::Dc& dc, const ChartPixelPoint& at) {
  constexpr int kCell = 16, kMaskRow = 48;
  const QImage& strip = Waypoints::WaypointIconStrip();
  const int sx = kCell * kHazardSymbol, sy = kCell * ChartViewServices::GetPaletteIndex();
  // Where the mask is 0 the image replaces the picture, and where it is all ones the two XORs
  // cancel: picture F0 and image 3C end as 3C or F0.
  dc.BitBlt(at.x - 7, at.y - 7, kCell, kCell, strip, sx, sy, Platform::SRCINVERT);
  dc.BitBlt(at.x - 7, at.y - 7, kCell, kCell, strip, sx, kMaskRow, Platform::SRCAND);
  dc.BitBlt(at.x - 7, at.y - 7, kCell, kCell, strip, sx, sy, Platform::SRCINVERT);
}

}  // namespace Overlays
