// What the fishing-hazard and Tervik overlays share: a folder of files read
// into one vertex list with a start entry per file, the progress the load
// shows, the print form of the walk and the menu switches they read.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "velkar/overlays/overlay_list.h"

namespace Overlays {

// The files of `folder` whose names match `pattern` ("*.kis") without regard
// to case, hidden files included, sorted as the folder lists sort them.
std::vector<std::string> ListOverlayFiles(const std::string& folder, std::string_view pattern);

// The files of one overlay kind's last load.
struct OverlayFileSet {
  OverlayVertexList list;
  std::vector<int32_t> fileStart;  // per loaded file: where its first vertex was, or would have been, stored
  std::vector<std::string> files;  // the loaded files' names, in load order
  std::string folder;
  void Clear() { *this = OverlayFileSet{}; }
  // The first vertex at or after the start of file `file` (0-based); 0 when
  // the index is out of range or no later file gave a vertex.
  std::size_t FirstVertexOf(std::size_t file) const;
};

// What a load shows while it runs (the loader dialog's labels and bars).
struct LoadProgress {
  std::function<void(int files)> SetFileCount;  // only when files are listed
  std::function<void(int fileNo, const std::string& text)> SetFileNumber;
  std::function<void(const std::string& text, std::uintmax_t bytes)> SetFileName;
  std::function<void(std::uintmax_t position)> SetBytePosition;
};
// "Processing File  1 Out Of  3.": each number with a blank in the sign's place.
std::string ProcessingFileText(std::size_t fileNo, std::size_t files);

// Reads one file's text into the list; calls `position` with the byte
// offset of each line it reads.
using FileReader = std::function<void(std::string_view text, const std::string& path, OverlayVertexList& list,
                                      const std::function<void(std::size_t)>& position)>;

// Replaces `set` by the files of `folder`, read in order by `read`; a file
// that gave a vertex gets an end marker. A file that cannot be read is
// reported once and the load goes on.
void LoadOverlayFiles(OverlayFileSet& set, const std::string& folder, const std::vector<std::string>& files,
                      const FileReader& read, const LoadProgress& progress);

// The path of a file in an overlay folder, as messages show it.
std::string OverlayFilePath(const std::string& folder, const std::string& name);

// The print form of the walk: each piece by PrintLineOnChart with `style`,
// each point vertex by PrintWaypointOnChart with symbol 23.
void PrintOverlay(const OverlayVertexList& list, int32_t style);
constexpr int32_t kBoldPrintStyle = 5120, kThinPrintStyle = 4608;

// Symbol 23 of the waypoint symbol strip, its top left corner 7 pixels left
// of and above `at`: image XOR, mask AND, image XOR.
void DrawHazardSymbol(Platform::Dc& dc, const ChartPixelPoint& at);
constexpr int kHazardSymbol = 23;

}  // namespace Overlays
