// Module Seafish: the fishing-hazard files of a folder (pipelines, cables,
// umbilicals, water pipes, safety zones) read into one vertex list, drawn
// as lines coloured by the kind of hazard with a symbol for each point, and
// printed with the chart.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dc.h"
#include "velkar/overlays/overlay_files.h"

namespace Seafish {

// The kind of a load's first data lines, before any header names one.
constexpr int16_t kFirstHazardKind = 4;

// The hazard kind a header line names (keywords tried in table order from
// its second character on), nullopt when it names none.
std::optional<int16_t> HazardKind(std::string_view line);

// Reads the files of one load: the hazard kind carries from one file to the next.
struct SeafishReader {
  int16_t kind = kFirstHazardKind;
  // One file's lines into `list`; each bad data line (fewer than four fields
  // or no readable position) goes to `report`.
  void ReadFile(std::string_view text, Overlays::OverlayVertexList& list, Overlays::LoadReport& report,
                const std::function<void(std::size_t)>& position = {});
};

// The message for a file with bad lines (its name, how many, the first one).
std::string BadLinesText(const std::string& path, const Overlays::LoadReport& report);

struct State {
  Overlays::OverlayFileSet loaded;  // the list, SeafishFileStart and the files of the last load
};
State& S();
void Reset();

// Replaces the list by the files of `folder`, in order; one message per
// file with bad lines.
void LoadSeafishData(const std::string& folder, const std::vector<std::string>& files,
                     const Overlays::LoadProgress& progress = {});
// The Seafish menu's "&Bold Lines".
bool IsBoldLines();
void DrawSeafishData(Platform::Dc& dc);
void PrintSeafishData();

}  // namespace Seafish
