/*
 * Looks charts up in the text catalogue on disk and cuts their details out of fixed columns. A
 * chart number is found in Chart.PTR, which gives an offset into Chart.CAT; the entry there gives
 * offsets into Plan.CAT. Offsets in the files count from 0, while LineFile::Seek is given
 * positions counting from 1, so each look-up adds 1 exactly once. Position searches start instead
 * from an index file for a ten-degree square and test outlines. Catalogue paths depend on the
 * sub-folder in S(), so it must be set before a look-up and must not change between finding an
 * entry and reading it.
 */
#include "velkar/chartdisplay/chart_cat.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/busy_pointer.h"
#include "velkar/chartdisplay/fixed_fields.h"
#include "velkar/foundation/gen_funcs.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/ui/frm_chart_errors.h"

namespace ChartCat {

using ChartFields::Fixed;
using ChartFields::IntField;
using ChartFields::LineFile;
using ChartFields::Mid;
using ChartFields::Number;
using ChartFields::Trim;

namespace {

constexpr int kPlanGroup = 9;
constexpr int kVertex = 17;
constexpr int kNotice = 9;

// The catalogue file of a root, found without regard to case.
stdfs::path CatalogueFile(const stdfs::path& root, const std::string& name) {
  // The sub-folder carries its own trailing backslash, so it is joined without a separator; an
  // empty one gives the file directly under ChartCat.
  return Platform::Fs::Resolve(root, "ChartCat\\" + S().subFolder + name);
}

// The error_code overload makes a missing or unreachable path count as absent instead of throwing.
// A directory of that name is absent too.
bool Exists(const stdfs::path& file) {
  std::error_code ec;
  return stdfs::is_regular_file(file, ec);
}

// The root as the messages show it: ending in a separator.
std::string RootText(const stdfs::path& root) {
  std::string text = root.string();
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

void Warn(const std::string& text) {
  Platform::GetPrompter().MsgBox(text, Platform::Mb::OKOnly | Platform::Mb::Exclamation,
                                 Globals::S().ProgramTitle);
}

int32_t OffsetField(std::string_view text) { return Vb::CLng(Number(text)); }

// False when the Chart.CAT record at an index entry's offset belongs to another
// chart: the index and the records come from different catalogues (an install
// mixed by hand, or one stopped half way by an older program). The user is
// told once that the catalogue is damaged.
bool RecordNames(const stdfs::path& root, int32_t offset, const std::string& key) {
  const stdfs::path cat = CatalogueFile(root, "Chart.CAT");
  if (!Exists(cat)) return true;  // the reader of the record says so
  std::string line1;
  const bool read = Platform::CatchVbError(
      [&] {
        LineFile file(cat);
        file.Seek(static_cast<int64_t>(offset) + 1);
        line1 = file.ReadLine();
      },
      [](const Platform::VbError&) {});
  // A failed seek or read counts as a mismatch, since an offset past the records is the same kind
  // of damage. The key must be exactly eight characters wide, as columns 3 to 10 are compared
  // untrimmed.
  if (read && Mid(line1, 3, 8) == key) return true;
  if (!S().damagedTold) {
    // The flag lives in the shared state, so the warning stays silent for later charts and other
    // roots until Reset() clears it.
    S().damagedTold = true;
    Warn("The chart catalogue in " + RootText(root) + "ChartCat is damaged: its index does not match its "
         "records (chart " + Trim(key) + ").\r\nInstall the latest update CD again.");
  }
  return false;
}

// Outline vertices of a catalogue line: 17 characters each (latitude 8,
// longitude 9); the count is the line's length / 17 rounded.
std::vector<OutlinePoint> ParseOutline(const std::string& line) {
  std::vector<OutlinePoint> outline;
  // Rounding tolerates a stray character at the line end: 34 and 35 characters both give 2
  // vertices. A line of one character gives 0.17 / 17 or less than a half, hence none.
  const auto count = static_cast<int>(Vb::RoundEven(static_cast<double>(line.size()) / kVertex));
  for (int v = 1; v <= count; ++v) {
    // Columns count from 1: vertex 2 starts at 17 * 2 - 16 = 18, with its latitude in columns 18
    // to 25 and its longitude in 26 to 34.
    const std::string vertex = Mid(line, static_cast<std::size_t>(kVertex * v - 16), kVertex);
    OutlinePoint point;
    point.pos = GenFuncs::ParseCatalogueLatLong(Mid(vertex, 1, 8), Mid(vertex, 9, 9));
    outline.push_back(point);
  }
  return outline;
}

// Longitude is passed before latitude, the reverse of the order in which the catalogue stores
// them.
bool Contains(const std::vector<OutlinePoint>& outline, const GeoPosition& position) {
  std::vector<GenFuncs::PolygonVertex> vertices;
  vertices.reserve(outline.size());
  for (const OutlinePoint& p : outline) vertices.push_back({p.pos, p.pixel});
  return GenFuncs::PointInPolygon(1, position.lon, position.lat, vertices);
}

// Line 1 of a chart entry into a chart list entry.
void FillListEntry(const std::string& line1, ChartListRecord& entry) {
  entry.prefix = Fixed(Mid(line1, 1, 2), 2);
  entry.chartNumber = Fixed(Mid(line1, 3, 8), 8);
  entry.title = Trim(Mid(line1, 48, 100));
  const double scale = Number(Mid(line1, 169, 8));
  // A scale field reading 25000 becomes "1:25000"; one that reads as 0 has no ratio to show and
  // becomes "SoP".
  entry.scaleText = scale != 0 ? "1:" + Vb::CStr(scale) : "SoP";
}

}  // namespace

State& S() {
  static State state;
  return state;
}

void Reset() { S() = State{}; }

std::string GetChartCatSubFolder() { return S().subFolder; }

// The old sub-folder is dropped first, so a refused name leaves the main catalogue selected, not
// the previous one. A name must end in a backslash, and the part before it must pass IsSafeName
// because it becomes part of a file path. An empty name is accepted and selects the main
// catalogue.
bool SetChartCatSubFolder(const std::string& subFolder) {
  S().subFolder.clear();
  if (subFolder.empty()) return true;
  if (subFolder.back() != '\\') return false;
  if (!GenFuncs::IsSafeName(subFolder.substr(0, subFolder.size() - 1))) return false;
  S().subFolder = subFolder;
  return true;
}

// Gives the entry's position in Chart.CAT counting from 1, ready for Seek and ReadChartCatEntry; 0
// when the chart is not found or cannot be read, and -1 when there is no index at all. Callers
// tell the last two apart, so keep both values. With batch set, the messages about a missing index
// or chart go to the error list instead of a message box.
int32_t FindChartCatRecord(const stdfs::path& root, const std::string& number, bool batch) {
  const stdfs::path ptr = CatalogueFile(root, "Chart.PTR");
  if (!Exists(ptr)) {
    if (batch)
      Common::AddChartError("There is no catalogue information installed on your system!");
    else
      Warn("There is no catalogue information installed on your system.");
    return -1;
  }
  const std::string key = Fixed(number, 8);
  try {
    LineFile file(ptr);
    while (!file.AtEnd()) {
      const std::string line = file.ReadLine();
      if (Mid(line, 1, 8) != key) continue;
      // The offset is taken from the end of the line, whereas GetChartCatChartManInfo reads it
      // from columns 9 to 15; a change to the line layout touches both.
      const std::string last8 = line.size() > 8 ? line.substr(line.size() - 8) : line;
      const int32_t offset = OffsetField(last8);
      // RecordNames has dealt with telling the user, so this returns before the "no record"
      // message below. The index entry does exist, and that message would mislead.
      if (!RecordNames(root, offset, key)) return 0;
      return offset + 1;
    }
  } catch (const Platform::VbError&) {
    return 0;
  }
  const std::string trimmed = Trim(number);
  if (batch)
    Common::AddChartError("Chart " + trimmed + " is not in your chart catalogue.");
  else
    Warn("There is no record of chart " + trimmed + " in the latest chart\r\n" +
         "catalogue installed on your hard drive.\r\n");
  return 0;
}

// Takes the offset as stored, counting from 0, and adds the 1 itself, unlike ReadChartCatEntry.
// Errors are not caught here: they pass to the caller, which for ReadChartCatEntry is its
// ErrorTail.
void ReadPlanCatEntry(const stdfs::path& root, int32_t offset, PlanCatRecord& plan,
                      bool withOutline) {
  LineFile file(CatalogueFile(root, "Plan.CAT"));
  file.Seek(static_cast<int64_t>(offset) + 1);
  const std::string line1 = file.ReadLine();
  const std::string line2 = file.ReadLine();
  plan.two = Fixed(Mid(line1, 1, 2), 2);
  plan.eightA = Fixed(Mid(line1, 3, 8), 8);
  plan.eightB = Fixed(Mid(line1, 11, 8), 8);
  plan.planIndex = IntField(Mid(line1, 19, 2));
  plan.scale = Fixed(Mid(line1, 21, 8), 10);
  plan.title = Fixed(Mid(line1, 29, 100), 100);
  plan.outline.clear();
  if (withOutline) plan.outline = ParseOutline(line2);
}

// The position counts from 1, as FindChartCatRecord returns it; check for 0 and -1 before calling.
// Fields are filled in order, so after a false result the record may be partly changed.
bool ReadChartCatEntry(const stdfs::path& root, int32_t position, ChartCatRecord& record,
                       bool withOutlines) {
  const stdfs::path cat = CatalogueFile(root, "Chart.CAT");
  if (!Exists(cat)) {
    Warn("There is no catalogue information installed on your hard drive.");
    return false;
  }
  return Platform::ErrorTail("ReadChartCatEntry", [&] {
    LineFile file(cat);
    file.Seek(position);
    const std::string line1 = file.ReadLine();
    const std::string line2 = file.ReadLine();
    const std::string line3 = file.ReadLine();
    const std::string line4 = file.ReadLine();
    // An outline line of a single character holds no vertex, and the first plan is then 1.
    // Otherwise firstPlan keeps the value the caller passed in.
    if (line2.size() == 1) record.firstPlan = 1;

    record.prefix = Fixed(Mid(line1, 1, 2), 2);
    record.chartNumber = Fixed(Mid(line1, 3, 8), 8);
    record.eightA = Fixed(Mid(line1, 11, 8), 8);
    record.eightB = Fixed(Mid(line1, 19, 8), 8);
    record.eightC = Fixed(Mid(line1, 27, 8), 8);
    record.eightD = Fixed(Mid(line1, 35, 8), 8);
    record.five = Fixed(Mid(line1, 43, 5), 5);
    record.title = Fixed(Mid(line1, 48, 100), 100);
    record.latestNotice = Fixed(Mid(line1, 148, 9), 9);
    record.planCount = IntField(Mid(line1, 157, 2));
    record.cdIdentifier = Fixed(Mid(line1, 159, 10), 10);
    record.scale = Fixed(Mid(line1, 169, 8), 10);
    const std::string digit = Mid(line1, 177, 1);
    // A column that is not numeric leaves the earlier value of digit177 in place.
    if (Vb::IsNumeric(digit)) record.digit177 = IntField(digit);
    record.rasterCheck = Fixed(Mid(line1, 178, 8), 8);
    record.indexCheck = Fixed(Mid(line1, 186, 8), 8);

    record.plans.clear();
    const auto groups =
        static_cast<int>(Vb::RoundEven(static_cast<double>(line3.size()) / kPlanGroup));
    for (int g = 1; g <= groups; ++g) {
      // Each group holds two characters and then a seven-digit offset, so the offset of group 2
      // starts at column 9 * 1 + 3 = 12.
      const int32_t offset =
          OffsetField(Mid(line3, static_cast<std::size_t>(kPlanGroup * (g - 1) + 3), 7));
      PlanCatRecord plan;
      ReadPlanCatEntry(root, offset, plan, withOutlines);
      record.plans.push_back(std::move(plan));
    }

    // Cleared even when outlines are not wanted, so that a reused record cannot keep those of
    // another chart.
    record.outline.clear();
    record.notices.clear();
    if (withOutlines) {
      record.outline = ParseOutline(line2);
      const auto notices =
          static_cast<int>(Vb::RoundEven(static_cast<double>(line4.size()) / kNotice));
      for (int t = 1; t <= notices; ++t)
        record.notices.push_back(Mid(line4, static_cast<std::size_t>(kNotice * (t - 1) + 1), kNotice));
    }
  });
}

namespace {

// Line 1 of the chart entry at a position of the chart folder's catalogue
// (or the given root); "" when Chart.CAT is missing or the look-up fails.
bool EntryLine1(const stdfs::path& root, const std::string& number, bool batch,
                std::string& line1, int32_t& found) {
  found = 0;
  if (!Exists(CatalogueFile(root, "Chart.CAT"))) return false;
  found = FindChartCatRecord(root, number, batch);
  if (found <= 0) return false;
  LineFile file(CatalogueFile(root, "Chart.CAT"));
  file.Seek(found);
  line1 = file.ReadLine();
  return true;
}

}  // namespace

// Both strings are written only when the entry is found; on false the caller's values stand.
bool GetChartCatCheckValues(const std::string& number, std::string& indexCheck,
                            std::string& rasterCheck) {
  bool result = false;
  Platform::ErrorTail("GetChartCatCheckValues", [&] {
    std::string line1;
    int32_t found = 0;
    if (!EntryLine1(Globals::S().ChartFolder, number, false, line1, found)) return;
    rasterCheck = Mid(line1, 178, 8);
    indexCheck = Mid(line1, 186, 8);
    result = true;
  });
  return result;
}

std::string GetChartCDName(const stdfs::path& root, const std::string& number, bool batch) {
  std::string result;
  Platform::ErrorTail("GetChartCDName", [&] {
    std::string line1;
    int32_t found = 0;
    if (EntryLine1(root, number, batch, line1, found))
      result = Trim(Mid(line1, 159, 10));
    else if (found < 0 && batch)
      result = "FATAL_ERROR";
  });
  return result;
}

// The nine columns come back untrimmed, unlike the name from GetChartCDName; the result is empty
// when the chart is not found.
std::string GetChartCatLatestNotice(const stdfs::path& root, const std::string& number) {
  std::string result;
  Platform::ErrorTail("GetChartCatLatestNotice", [&] {
    std::string line1;
    int32_t found = 0;
    if (EntryLine1(root, number, false, line1, found)) result = Mid(line1, 148, 9);
  });
  return result;
}

bool CheckChartCatFiles() {
  const stdfs::path& root = Globals::S().ChartFolder;
  auto missing = [](const std::string& text) {
    Platform::GetPrompter().MsgBox(text, Platform::Mb::OKOnly, Globals::S().ProgramTitle);
    return false;
  };
  const stdfs::path folder = Platform::Fs::Resolve(root, "ChartCat");
  std::error_code ec;
  if (!stdfs::is_directory(folder, ec))
    return missing("Could not find directory: " + RootText(root) + "chartcat");
  // The slashes are changed in a copy that serves the messages only; the stored sub-folder must
  // keep its backslash.
  std::string sub = S().subFolder;
  std::replace(sub.begin(), sub.end(), '\\', '/');
  if (!Exists(CatalogueFile(root, "Chart.CAT")))
    return missing("Could not find file: " + RootText(root) + "ChartCat/" + sub + "Chart.CAT");
  if (!Exists(CatalogueFile(root, "Chart.PTR")))
    return missing("Could not find file: " + RootText(root) + "ChartCat/" + sub + "Chart.PTR");
  return true;
}

// Gives the chart's number at its full eight-character width when the chart outline or one of its
// plan outlines holds the position, else an empty string. The offset counts from 0.
std::string TestChartCatCoverage(const stdfs::path& root, int32_t offset,
                                 const GeoPosition& position) {
  LineFile file(CatalogueFile(root, "Chart.CAT"));
  file.Seek(static_cast<int64_t>(offset) + 1);
  const std::string line1 = file.ReadLine();
  const std::string line2 = file.ReadLine();
  const std::string line3 = file.ReadLine();
  const std::string number = Fixed(Mid(line1, 3, 8), 8);
  const int plans = IntField(Mid(line1, 157, 2));
  if (Contains(ParseOutline(line2), position)) return number;

  std::optional<LineFile> planCat;
  for (int p = 1; p <= plans; ++p) {
    // A plan count larger than the plan groups of line 3 stops at the last
    // group there is, rather than testing whatever entry offset 0 names.
    const std::size_t start = static_cast<std::size_t>(kPlanGroup * (p - 1) + 1);
    if (line3.size() < start + kPlanGroup - 1) break;
    const int32_t planOffset = OffsetField(Mid(line3, start + 2, 7));
    // Plan.CAT is opened only once a plan has to be tested, and then stays open for the remaining
    // plans.
    if (!planCat) planCat.emplace(CatalogueFile(root, "Plan.CAT"));
    // The first line of a plan entry is its description; reading it moves on to the outline in the
    // second.
    planCat->Seek(static_cast<int64_t>(planOffset) + 1);
    (void)planCat->ReadLine();
    if (Contains(ParseOutline(planCat->ReadLine()), position)) return number;
  }
  return {};
}

PositionIndexName PositionIndexOf(const GeoPosition& position) {
  const double latDegrees = position.lat / 3600.0;
  const double lonDegrees = position.lon / 3600.0;
  const double latWhole = std::floor(std::fabs(latDegrees));
  const double lonWhole = std::floor(std::fabs(lonDegrees));
  const std::string latText = (latDegrees >= 0 ? "N" : "S") + Vb::Format(latWhole, "00");
  const std::string lonText = (lonDegrees >= 0 ? "E" : "W") + Vb::Format(lonWhole, "000");
  PositionIndexName name;
  name.quadrant = latText.substr(0, 1) + lonText.substr(0, 1);
  name.square = latText.substr(0, 2) + "0" + lonText.substr(0, 3) + "0";
  name.cellKey = latText.substr(latText.size() - 1) + lonText.substr(lonText.size() - 1);
  return name;
}

void ChartSelectFromLL(const GeoPosition& wgs84, std::vector<std::string>& list) {
  const std::string savedSubFolder = S().subFolder;
  S().subFolder.clear();
  // The square index refers to the main catalogue, so the sub-folder is cleared for the search.
  // The guard puts it back on every way out, including an exception.
  Platform::ScopeGuard restore([&] { S().subFolder = savedSubFolder; });
  ChartFields::BusyPointer busy;
  // Slot 0 is kept for the "None found" text; charts start at index 1.
  list.assign(1, std::string());

  Platform::ErrorTail("ChartSelectFromLL", [&] {
    const stdfs::path root = Globals::S().ChartFolder;
    const PositionIndexName name = PositionIndexOf(wgs84);
    const stdfs::path index =
        Platform::Fs::Resolve(root, "CHARTCAT\\" + name.quadrant + "\\" + name.square + ".PTR");
    std::vector<int32_t> squareWide, cell;
    if (Exists(index)) {
      LineFile file(index);
      std::size_t n = 0, m = 0;
      while (!file.AtEnd()) {
        const std::string line = file.ReadLine();
        if (line.empty()) continue;
        switch (line[0]) {
          case '0':
            // A negative count is raised to 0, as the cast to size_t would turn it into a huge
            // one.
            n = static_cast<std::size_t>(std::max<int16_t>(0, IntField(Mid(line, 4, 2))));
            break;
          case '1':
            // A "1" line opens a cell. m is the size that cell should reach, so a matching line
            // with count 3 after 2 collected offsets sets it to 5.
            if (Mid(line, 2, 2) == name.cellKey)
              m = static_cast<std::size_t>(std::max<int16_t>(0, IntField(Mid(line, 4, 2)))) +
                  cell.size();
            break;
          case '2':
            // The square-wide quota is filled first, then the cell's. Once both are full, further
            // offsets belong to other cells and are dropped; this relies on each count line coming
            // before its offsets.
            if (squareWide.size() < n)
              squareWide.push_back(OffsetField(Mid(line, 2, 7)));
            else if (cell.size() < m)
              cell.push_back(OffsetField(Mid(line, 2, 7)));
            break;
          default:
            break;
        }
      }
    }
    // A chart listed square-wide and again in the cell is tested and listed once.
    std::vector<int32_t> offsets = squareWide;
    offsets.insert(offsets.end(), cell.begin(), cell.end());
    std::vector<int32_t> tested;
    for (int32_t offset : offsets) {
      if (std::find(tested.begin(), tested.end(), offset) != tested.end()) continue;
      tested.push_back(offset);
      const std::string number = TestChartCatCoverage(root, offset, wgs84);
      if (number.empty() || !GenFuncs::IsValidChartNumber(number)) continue;
      // Different offsets can still lead to the same chart number, so the number is checked as
      // well.
      if (std::find(list.begin() + 1, list.end(), number) != list.end()) continue;
      list.push_back(number);
    }
  });
  if (list.size() == 1) list[0] = "None found";
}

// Mode 1 rebuilds the list from the whole index; any other mode refreshes the entries already in
// it by chart number and leaves unmatched ones alone. Slot 0 is unused in both.
void GetChartCatChartManInfo(int16_t mode, std::vector<ChartListRecord>& list) {
  std::size_t k = 0;
  const stdfs::path root = Globals::S().ChartFolder;
  const bool ok = Platform::ErrorTail("GetChartCatChartManInfo", [&] {
    std::vector<std::string> pointers;
    {
      LineFile ptr(CatalogueFile(root, "Chart.PTR"));
      while (!ptr.AtEnd()) pointers.push_back(ptr.ReadLine());
    }
    LineFile cat(CatalogueFile(root, "Chart.CAT"));
    auto entryLine1 = [&](const std::string& pointer) {
      cat.Seek(static_cast<int64_t>(OffsetField(Mid(pointer, 9, 7))) + 1);
      return cat.ReadLine();
    };
    if (mode == 1) {
      // Sized by the lines there are: a copy with LF line ends has shorter lines.
      list.assign(pointers.size() + 1, ChartListRecord{});
      for (k = 1; k <= pointers.size(); ++k) {
        FillListEntry(entryLine1(pointers[k - 1]), list[k]);
        // Keeps the windows responsive during a long listing. Event handlers run in the middle of
        // the loop, so none of them may resize or destroy the list.
        QCoreApplication::processEvents();
      }
    } else {
      for (k = 1; k < list.size(); ++k) {
        const std::string key = Fixed(list[k].chartNumber, 8);
        const auto it = std::find_if(pointers.begin(), pointers.end(),
                                     [&](const std::string& p) { return Mid(p, 1, 8) == key; });
        if (it != pointers.end()) FillListEntry(entryLine1(*it), list[k]);
      }
    }
  });
  // k stands at the entry that failed: with k = 3, slots 0 to 2 are kept. A failure before the
  // loop leaves k at 0 and the list as it was.
  if (!ok && k > 0 && k < list.size()) list.resize(k);
}

}  // namespace ChartCat
