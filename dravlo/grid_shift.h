// The grid-shift copy of a drawing: the DXF text copied line by line with
// every position of its ENTITIES section carried from the FROM projection's
// grid through the datum into the TO projection's grid. Everything else
// (header, tables, blocks, objects, heights, vectors and sizes) is copied
// as it is.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dravlo/export_support.h"

namespace Dravlo {

// One position through the datum: the datum's FROM projection inverse, the
// datum forward, the TO projection. False when a step fails.
bool ShiftGridPoint(CDatum& datum, const CProjection& to, double x, double y, double& outX, double& outY);

using PointShift = std::function<bool(double x, double y, double& outX, double& outY)>;

struct ShiftedText {
  bool ok = false;
  std::string text;     // CR LF line ends
  std::string error;    // when not ok
  size_t moved = 0;     // positions rewritten
  size_t failed = 0;    // positions the shift could not convert, copied unchanged
  // Entity kinds the copy does not know, with their counts: copied unchanged.
  std::vector<std::pair<std::string, size_t>> unknown;
  bool cancelled = false;
};

// The copy of an ASCII drawing's text. A binary drawing is refused.
// `progress` is told the bytes read so far and the whole.
ShiftedText ShiftDxfText(std::string_view input, const PointShift& shift, const ExportProgress& progress = {});

// folder + "_" + name + ".DXF" beside the drawing's own file.
std::filesystem::path GridShiftCopyPath(const DataBase::CDxf& dxf);

// Reads the drawing's file, writes the copy whole (replacing an old copy
// only once the new one is complete); waits first for a shift grid still
// loading.
ExportResult ExportGridShiftCopy(const ExportSetup& setup, const ExportProgress& progress = {});

}  // namespace Dravlo
