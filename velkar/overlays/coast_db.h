// Module CoastDB: a coast data file of lines (one point a line of text,
// with a layer, a colour and a label), drawn over the chart in the layers
// the user checks, printed with the chart and picked with the mouse.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dc.h"
#include "velkar/chartdisplay/chart_records.h"
#include "velkar/mainwindow/pick.h"
#include "velkar/overlays/overlay_list.h"

namespace CoastDB {

struct CoastRecord {
  std::string kind;  // "S" starts a line, "L" continues it
  int16_t layer = 0;
  std::string label;
  PositionRecord position;
  Platform::ColourRef colour = 0;
};

// A coast layer as the set-up lists it.
struct Layer {
  int16_t number = 0;
  bool checked = true;
  std::string Caption() const { return "Layer #" + std::to_string(number); }
};

struct State {
  std::string folder;    // ends with a separator; empty at start
  std::string fileName;  // empty: no coast data
  bool labelsOn = false;
  int16_t penWidth = 0;  // 0 thin, 1 thick (setting 75)
  std::vector<CoastRecord> records;  // file order, index 0 is record 1
  std::vector<Layer> layers;         // sorted by caption as text
};
State& S();
void Reset();

// Reads one line of the file. Nullopt for a comment or a malformed line;
// `layer` is set as soon as the layer field has been read, `malformed`
// tells a bad line from a comment.
std::optional<CoastRecord> ParseCoastLine(std::string_view line, std::optional<int16_t>& layer,
                                          bool& malformed);
// Reads a file's text into the record list and the layers (all checked).
void ReadCoastText(std::string_view text, Overlays::LoadReport& report);

bool IsCoastLayerSelected(int16_t layer);
void AddCoastLayer(int16_t layer);

void LoadCoastData();
void DrawCoastData(Platform::Dc& dc);
void PrintCoastData();
// The chart click: a left click with no coast hit yet tests the records.
void HitTestCoastData(Selection::PickRecord& pick);
void HitTestCoastRecords(Selection::PickRecord& pick);

// The pieces of record i's segment (1-based), as the drawing and the
// printout place them: per plan, in chart pixels.
struct Piece {
  ChartPixelPoint a, b;
};
std::vector<Piece> SegmentPieces(std::size_t i);

}  // namespace CoastDB
