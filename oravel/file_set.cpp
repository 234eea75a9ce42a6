/*
 * Loads a chart by deriving sibling file names from the header path, reading each file whole and
 * decoding its bytes into the chart object. Control runs from OpenChart through LoadChartFileSet,
 * which resets the chart before and after a failed attempt, to LoadFileSet, which takes palette,
 * tile indexes and plans in that order. The parsers work on bytes in memory and check lengths
 * before reading. Failures travel up as false or nullopt, so a caller sees either a loaded chart
 * or a reset one.
 */
#include "oravel/file_set.h"

#include <algorithm>
#include <cstdio>

#include "oravel/formats/chart_fields.h"
#include "oravel/little_endian.h"
#include "oravel/georef/plan.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace Oravel {

namespace {

// The cast keeps bytes above 127 positive: 0xFF reads as 255, not -1. The index is not checked
// here, so callers must first make sure that `at` lies inside the data.
uint8_t U8(std::string_view data, size_t at) { return static_cast<uint8_t>(data[at]); }

bool Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

// Turns the platform's read error into nullopt, so that each caller decides whether the file is
// required.
std::optional<std::string> ReadWhole(const std::filesystem::path& file) {
  try {
    return Platform::Fs::ReadAll(file);
  } catch (const Platform::VbError&) {
    return std::nullopt;
  }
}

// Bytes of each decoding entry by its type (1 to 7).
constexpr int kEntrySize[8] = {0, 4, 2, 3, 5, 3, 4, 1};

}  // namespace

// The text is converted to UTF-8 before the lookup, because Resolve compares it with native names.
std::filesystem::path ChartFilePath(const std::string& cp1252Path) {
  std::filesystem::path native(Platform::Text::Cp1252ToUtf8(cp1252Path));
  return Platform::Fs::Resolve(native);
}

// Works on the single-byte text before any conversion, so three bytes are three characters:
// "B12.XYZ" with "PAL" gives "B12.PAL".
std::string ChartSetFileName(const std::string& headerPath, std::string_view suffix) {
  if (headerPath.size() < 3) return {};
  return headerPath.substr(0, headerPath.size() - 3) + std::string(suffix);
}

bool BuildChartPalette(int subKind, int count, std::string_view body, ChartObject& chart,
                       std::string* error) {
  if (subKind < 1 || subKind > 3) return true;  // not a palette of ours: nothing is read
  // Each entry takes four bytes, an index followed by red, green and blue, so a count of 2 needs a
  // body of at least 8 bytes.
  if (static_cast<size_t>(count) * 4 > body.size())
    return Fail(error, "palette record: " + std::to_string(count) + " entries in " +
                           std::to_string(body.size()) + " bytes");
  // Filled apart from the chart, so a refused record leaves the earlier palette in place. Indexes
  // that no entry names stay black.
  ChartColours colours(kPaletteEntries, qRgb(0, 0, 0));
  for (int i = 0; i < count; ++i) {
    size_t at = static_cast<size_t>(i) * 4;
    int index = U8(body, at);
    // The index comes from the file and may exceed the palette, so such an entry is skipped. When
    // an index occurs twice, the later entry wins.
    if (index >= kPaletteEntries) continue;
    colours[index] = qRgb(U8(body, at + 1), U8(body, at + 2), U8(body, at + 3));
  }
  chart.m_palettes[static_cast<size_t>(subKind - 1)] = std::move(colours);
  return true;
}

// Entries have no code number of their own: the first belongs to code 0, the next to code 1, and
// so on. The bytes 1, 5, 10, 0, 2, 7, 0 give code 0 type 1 with colour 5 and run 10, code 1 type 2
// with colour 7, then stop at the final 0.
bool BuildDecodeTable(std::string_view body, TileDecodeTable& table, std::string* error) {
  TileDecodeTable built{};
  size_t at = 0;
  for (int code = 0; code < 256; ++code) {
    // A table of fewer than 256 codes needs a closing byte outside 1 to 7; running out of bytes
    // before one is an error.
    if (at >= body.size())
      return Fail(error, "decoding table: code " + std::to_string(code) + " past the record body");
    int type = U8(body, at);
    if (type < 1 || type > 7) break;  // this and all later codes stay type 0
    size_t size = static_cast<size_t>(kEntrySize[type]);
    // Checked before the switch, so the operand reads below need no tests of their own.
    if (at + size > body.size())
      return Fail(error, "decoding table: code " + std::to_string(code) + " past the record body");
    TileDecodeEntry& entry = built[static_cast<size_t>(code)];
    entry.type = static_cast<int16_t>(type);
    switch (type) {
      case 1:  // colour, run length
        entry.a = U8(body, at + 1);
        entry.b = static_cast<int16_t>(LittleEndian::Get16(body.data() + at + 2));
        break;
      case 2:  // colour, length in the stream
        entry.a = U8(body, at + 1);
        break;
      case 3:
      case 5:  // two colours
        entry.a = U8(body, at + 1);
        entry.b = U8(body, at + 2);
        break;
      case 4:  // colour, run length, colour
        entry.a = U8(body, at + 1);
        entry.b = static_cast<int16_t>(LittleEndian::Get16(body.data() + at + 2));
        entry.c = U8(body, at + 4);
        break;
      case 6:  // three colours
        entry.a = U8(body, at + 1);
        entry.b = U8(body, at + 2);
        entry.c = U8(body, at + 3);
        break;
      default:  // 7: repeat the line above
        break;
    }
    at += size;
  }
  // Copied only once complete, so a failed record leaves the caller's table as it was.
  table = built;
  return true;
}

bool ReadPaletteData(std::string_view data, int headerLineLength, ChartObject& chart,
                     std::string* error) {
  // The caller passes the length of the header file's first line; a set
  // copied with other line ends has a palette header line a byte shorter or
  // longer (see HeaderLineLength).
  const size_t given = headerLineLength > 0 ? static_cast<size_t>(headerLineLength) : 0;
  size_t header = ChartFormats::HeaderLineLength(data, given);
  if (data.size() < header) return Fail(error, "palette file shorter than its header line");
  size_t at = header;
  bool colours = false, lowTable = false, fullTable = false;
  // At least eight bytes must remain, which covers the kind, sub-kind, length and count read
  // below.
  while (at + kPaletteRecordHeader <= data.size()) {
    int kind = U8(data, at);
    int subKind = U8(data, at + 1);
    int length = LittleEndian::Get16(data.data() + at + 2);
    int count = LittleEndian::Get16(data.data() + at + 4);
    // A zero length ends the records; stepping on by it would also loop forever.
    if (length == 0) break;
    if (length < kPaletteRecordHeader)
      return Fail(error, "palette file: record length " + std::to_string(length) + " at byte " +
                             std::to_string(at));
    // Other kinds are stepped over by their length alone, without the body limits below.
    if (kind != 0 && kind != 255) {
      at += static_cast<size_t>(length);
      continue;
    }
    // The length includes the header: 408 leaves a body of 400 bytes, room for 100 palette
    // entries.
    size_t bodyLength = static_cast<size_t>(length - kPaletteRecordHeader);
    if (bodyLength > kPaletteRecordMaxBody)
      return Fail(error, "palette file: record body of " + std::to_string(bodyLength) +
                             " bytes at byte " + std::to_string(at));
    if (at + kPaletteRecordHeader + bodyLength > data.size()) break;  // cut short: stop
    std::string_view body = data.substr(at + kPaletteRecordHeader, bodyLength);
    if (kind == 0) {
      if (!BuildChartPalette(subKind, count, body, chart, error)) return false;
      // BuildChartPalette accepts an unknown sub-kind without storing anything, so the range is
      // tested again before a palette counts as found.
      colours = colours || (subKind >= 1 && subKind <= 3);
    } else if (subKind == 1 || subKind == 2) {
      TileDecodeTable& table = subKind == 1 ? chart.m_lowDecode : chart.m_fullDecode;
      // A table whose code 0 has no type is empty and does not count as found. A later record of
      // the same sub-kind replaces both the table and its flag.
      if (!BuildDecodeTable(body, table, error)) return false;
      (subKind == 1 ? lowTable : fullTable) = table[0].type != 0;
    }
    at += static_cast<size_t>(length);
  }
  // A file read from the wrong place (a header line of another length) finds
  // no records of ours: the chart could only be drawn blank, or through the
  // tables an earlier chart left behind. Each raster needs its table.
  if (!colours) return Fail(error, "palette file: no colour palette");
  if (!lowTable) return Fail(error, "palette file: no low-resolution decoding table");
  if (!fullTable) return Fail(error, "palette file: no full-resolution decoding table");
  return true;
}

std::optional<std::vector<TileIndexEntry>> ParseTileIndex(std::string_view data, int64_t count) {
  // Entries are eight bytes each, so 50 tiles need 400 bytes; anything beyond that is ignored. The
  // negative test must come first, as the cast would make such a count huge.
  if (count < 0 || static_cast<uint64_t>(count) * 8 > data.size()) return std::nullopt;
  std::vector<TileIndexEntry> entries(static_cast<size_t>(count));
  for (size_t i = 0; i < entries.size(); ++i) {
    size_t at = i * 8;
    entries[i].column = U8(data, at);
    entries[i].row = U8(data, at + 1);
    entries[i].size = LittleEndian::Get16(data.data() + at + 2);
    entries[i].offset = LittleEndian::Get32(data.data() + at + 4);
  }
  return entries;
}

const TileIndexEntry* LookupTile(const std::vector<TileIndexEntry>& index, int64_t tileNumber) {
  // The same order matters here: a negative number is refused before the unsigned comparison.
  if (tileNumber < 0 || static_cast<uint64_t>(tileNumber) >= index.size()) return nullptr;
  return &index[static_cast<size_t>(tileNumber)];
}

namespace {

bool LoadTileIndex(const std::string& path, int columns, int rows,
                   std::vector<TileIndexEntry>& out) {
  if (columns < 0 || rows < 0) return false;
  std::optional<std::string> data = ReadWhole(ChartFilePath(path));
  if (!data) return false;
  // Widened before multiplying, so large column and row counts cannot overflow an int.
  auto entries = ParseTileIndex(*data, static_cast<int64_t>(columns) * rows);
  if (!entries) return false;
  out = std::move(*entries);
  return true;
}

bool LoadFileSet(ChartObject& chart, const std::string& headerPath, const ChartTileLayout& layout,
                 int headerLineLength) {
  chart.m_path = headerPath;
  chart.m_layout = layout;
  if (headerPath.size() < 3) return false;

  // An unreadable palette file does not stop the load, but one that is read and then refused does.
  // The index and plan files are all required.
  if (std::optional<std::string> palette = ReadWhole(ChartFilePath(ChartSetFileName(headerPath, "PAL")))) {
    if (!ReadPaletteData(*palette, headerLineLength, chart)) return false;
  }
  if (!LoadTileIndex(ChartSetFileName(headerPath, "LOI"), layout.lowColumns, layout.lowRows,
                     chart.m_lowIndex))
    return false;
  if (!LoadTileIndex(ChartSetFileName(headerPath, "CHI"), layout.fullColumns, layout.fullRows,
                     chart.m_fullIndex))
    return false;

  // Bounds the slot index used in the loop and keeps the suffix short enough for its buffer.
  if (layout.lastPlan < 0 || layout.lastPlan >= kPlanSlots) return false;
  // `lastPlan` is inclusive: a value of 2 loads P00, P01 and P02.
  for (int i = 0; i <= layout.lastPlan; ++i) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "P%02d", i);
    auto plan = std::make_unique<ChartPlan>();
    if (!LoadPlanFile(ChartFilePath(ChartSetFileName(headerPath, suffix)), headerLineLength, i,
                      *plan))
      return false;
    // The chart takes ownership only after the plan has loaded.
    chart.m_plans[static_cast<size_t>(i)] = std::move(plan);
  }
  return true;
}

}  // namespace

bool LoadChartFileSet(ChartObject& chart, const std::string& headerPath,
                      const ChartTileLayout& layout, int headerLineLength) {
  // Clears the previous chart first, so nothing of it can mix with the new set.
  chart.Reset();
  bool ok = false;
  try {
    ok = LoadFileSet(chart, headerPath, layout, headerLineLength);
  } catch (const std::exception&) {
    ok = false;  // no memory, or a file the platform could not read
  }
  // Drops whatever was stored before the failure, including the path and layout.
  if (!ok) chart.Reset();
  return ok;
}

}  // namespace Oravel

extern "C" ORAVEL_API int16_t OpenChart(const char* headerPath, const OravelChartTileLayout* layout,
                                        int16_t headerLineLength) {
  Oravel::ChartObject& chart = Oravel::TheChart();
  if (headerPath == nullptr || layout == nullptr) {
    // A call with a null argument still closes the chart that was open, like any other failed
    // load.
    chart.Reset();
    return 0;
  }
  return Oravel::LoadChartFileSet(chart, headerPath, *layout, headerLineLength) ? 1 : 0;
}
