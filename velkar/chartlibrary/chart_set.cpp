/*
 * Holds two in-memory chart lists, the installed charts and a short form of the catalogue, which
 * are stored in two text files, and answers look-ups from them. Both files take the same path:
 * ReadListFile turns bytes into records with ReadChartList, and WriteListFile turns records back
 * into lines with ChartListLine. The lists live in the one State returned by S() and are loaded
 * when a look-up finds them empty. NewMiniChartCat and RebuildChartsDat replace a list with one
 * sorted by number and save it at once. Install connects the look-up to the hooks through which
 * other modules call it.
 */
#include "velkar/chartlibrary/chart_set.h"

#include <QCoreApplication>

#include <filesystem>
#include <unordered_map>

#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "velkar/chartdisplay/busy_pointer.h"
#include "velkar/chartdisplay/chart_cat.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartlibrary/pub_date.h"
#include "velkar/foundation/db_text.h"
#include "velkar/foundation/gen_funcs.h"
#include "velkar/foundation/globals.h"
#include "velkar/mainwindow/module_hooks.h"

namespace ChartSet {

namespace {

namespace stdfs = std::filesystem;

constexpr const char* kChartsDat = "charts.dat";
constexpr const char* kChartCatDat = "chartcat.dat";

stdfs::path DatFile(const char* name) { return Platform::Fs::Resolve(Globals::S().ChartDatFolder, name); }

// A fixed-width text: cut or padded with blanks; a NUL (the unset prefix of
// an old file or of an entry made without catalogue information) is a blank.
std::string Fixed(std::string text, size_t width) {
  // The look-ups compare numbers exactly, so the width matters: "1234" at width 8 becomes "1234"
  // and four blanks, and a longer text loses its end.
  for (char& c : text)
    if (c == '\0') c = ' ';
  text.resize(width, ' ');
  return text;
}

// A text of a quoted field: nothing in it may end the field or the line.
std::string FieldText(std::string text) {
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  return text;
}

// Reads a list file; malformed lines are reported once by their numbers.
std::vector<ChartListRecord> ReadListFile(const char* name, const char* procedure, bool withInstalled) {
  std::vector<int> bad;
  std::vector<ChartListRecord> entries = ReadChartList(Platform::Fs::ReadAll(DatFile(name)), withInstalled, bad);
  if (!bad.empty()) {
    std::string text = std::string("These lines of ") + name + " cannot be read and are left out:";
    for (size_t k = 0; k < bad.size(); ++k) text += (k ? ", " : " ") + std::to_string(bad[k]);
    // The whole text is compared, so another file name or another set of bad lines is reported
    // again. Just the latest text is remembered.
    if (text != S().LastLineReport) {
      S().LastLineReport = text;
      Platform::ReportToTail(procedure, Platform::VbError(62, text));
    }
  }
  return entries;
}

// With the installed field in use, an entry whose value is not -1 is not written, so a chart
// marked not installed is gone from the file after the next save although the list may still hold
// it. Without that field each entry is written.
void WriteListFile(const char* name, const std::vector<ChartListRecord>& entries, bool withInstalled) {
  std::string bytes;
  for (const ChartListRecord& e : entries)
    if (!withInstalled || e.installed == -1) bytes += ChartListLine(e, withInstalled);
  Platform::Fs::AtomicWrite(DatFile(name), bytes);
}

void Status(const std::string& text) {
  MainWindowServices::SetStatusPanel(1, text);
  // Lets the status text be painted before the long work that follows. Other waiting events are
  // handled here too, so callers must allow for handlers running in between.
  QCoreApplication::processEvents();
}

}  // namespace

State& S() {
  static State state;
  return state;
}

// Also forgets LastLineReport, so the same bad lines are reported again after a reset.
void Reset() { S() = State{}; }

// The field order must match the reading order in ReadChartList: prefix, number, title, scale and,
// for charts.dat, the installed value.
std::string ChartListLine(const ChartListRecord& entry, bool withInstalled) {
  DbText::Writer w;
  w.Text(Fixed(entry.prefix, 2));
  w.Text(Fixed(entry.chartNumber, 8));
  w.Text(FieldText(entry.title));
  w.Text(FieldText(entry.scaleText));
  if (withInstalled) w.Integer(entry.installed);
  w.EndLine();
  return w.Bytes();
}

std::vector<ChartListRecord> ReadChartList(const std::string& bytes, bool withInstalled, std::vector<int>& badLines) {
  std::vector<ChartListRecord> entries;
  const std::vector<std::string> lines = Platform::Fs::SplitLines(bytes);
  for (size_t k = 0; k < lines.size(); ++k) {
    const std::string& line = lines[k];
    if (k + 1 == lines.size() && line.empty()) break;  // after the last line end
    ChartListRecord e;
    // An error raised while a field is read makes `ok` false and ends this line alone. The handler
    // can stay empty because the line number is recorded below.
    const bool ok = Platform::CatchVbError(
        [&] {
          DbText::Reader r(line);
          e.prefix = Fixed(r.Text(), 2);
          e.chartNumber = Fixed(r.Text(), 8);
          e.title = r.Text();
          e.scaleText = r.Text();
          if (withInstalled) e.installed = r.Int16();
          // Text left after the last expected field is an error too (13, type mismatch), so a
          // five-field line is refused where four fields are expected.
          if (!r.AtEnd()) Platform::Raise(13);
        },
        [](const Platform::VbError&) {});
    if (!ok) {
      badLines.push_back(static_cast<int>(k + 1));
      continue;
    }
    // charts.dat: a line without a chart number is dropped.
    if (withInstalled && e.chartNumber.find_first_not_of(' ') == std::string::npos) continue;
    entries.push_back(std::move(e));
  }
  return entries;
}

// Whole strings are compared, so `number` must carry the same trailing blanks as the list entries.
// `entry` stays untouched unless -1 is returned.
int16_t FindChartInSet(const std::string& number, ChartListRecord& entry, int16_t filter) {
  State& s = S();
  if (filter == kWholeCatalogue) {
    // This is the answer for a number that is not found: after a declined question the list is
    // still empty, the loop finds nothing and 1 is returned.
    const int16_t result = EnsureMiniChartCat() ? 0 : 1;
    for (const ChartListRecord& e : s.MiniChartCat) {
      if (e.chartNumber == number) {
        entry = e;
        return -1;
      }
    }
    return result;
  }
  if (s.ChartSetList.empty()) ReadChartsDat();
  for (const ChartListRecord& e : s.ChartSetList) {
    // The list can hold entries marked not installed, so a matching number is not enough. With a
    // filter other than 1 or 4 nothing matches and the result is 0.
    if (e.chartNumber == number && filter == kInstalledCharts && e.installed == -1) {
      entry = e;
      return -1;
    }
  }
  return 0;
}

// True means that the user did not decline, not that the list has entries: a chartcat.dat without
// a readable entry also gives true and leaves the list empty.
bool EnsureMiniChartCat() {
  if (!S().MiniChartCat.empty()) return true;
  if (Platform::Fs::Find(Globals::S().ChartDatFolder, kChartCatDat)) {
    ReadMiniChartCat();
    return true;
  }
  const int answer = Platform::GetPrompter().MsgBox(
      "Creating a list of all the charts in the catalogue may take a little time.\r\nDo you wish to continue",
      Platform::Mb::YesNo | Platform::Mb::Question, Globals::S().ProgramTitle);
  if (answer != Platform::Mb::Yes) return false;
  NewMiniChartCat();
  return true;
}

void ReadMiniChartCat() {
  Platform::ErrorTail("ReadMiniChartCat", [] {
    if (!Platform::Fs::Find(Globals::S().ChartDatFolder, kChartCatDat)) return;
    std::vector<ChartListRecord> entries = ReadListFile(kChartCatDat, "ReadMiniChartCat", false);
    // A reading that yields nothing keeps the list in memory as it was.
    if (!entries.empty()) S().MiniChartCat = std::move(entries);
  });
}

void SaveMiniChartCat() {
  Platform::ErrorTail("SaveMiniChartCat", [] { WriteListFile(kChartCatDat, S().MiniChartCat, false); });
}

void ReadChartsDat() {
  if (!Platform::Fs::Find(Globals::S().ChartDatFolder, kChartsDat)) return;
  std::vector<ChartListRecord> entries = ReadListFile(kChartsDat, "ReadChartsDat", true);
  if (!entries.empty()) S().ChartSetList = std::move(entries);
}

// Has no ErrorTail of its own, so an error from the write reaches the caller; NewChartsDat
// supplies one for the rebuild.
void SaveChartsDat() { WriteListFile(kChartsDat, S().ChartSetList, true); }

void NewMiniChartCat() {
  Platform::ErrorTail("NewMiniChartCat", [] {
    if (!ChartCat::CheckChartCatFiles()) return;
    // Cleared after the catalogue files have passed the check. If a later step fails, the list
    // stays empty and the next EnsureMiniChartCat tries again.
    S().MiniChartCat.clear();
    ChartFields::BusyPointer busy;
    Status("Creating new chart catalogue data file.");
    std::vector<ChartListRecord> catalogue;
    ChartCat::GetChartCatChartManInfo(1, catalogue);
    // The first record of each number, found once: a number the catalogue
    // holds twice gives two equal entries, as a search from the start would.
    std::unordered_map<std::string, size_t> first;
    std::vector<std::string> numbers;
    for (size_t k = 1; k < catalogue.size(); ++k) {
      first.emplace(catalogue[k].chartNumber, k);
      numbers.push_back(catalogue[k].chartNumber);
    }
    GenFuncs::SortChartNumbers(numbers);
    std::vector<ChartListRecord> list;
    list.reserve(numbers.size());
    for (const std::string& n : numbers) {
      const ChartListRecord& c = catalogue[first.at(n)];
      list.push_back({c.prefix, c.chartNumber, c.title, c.scaleText, 0});
    }
    S().MiniChartCat = std::move(list);
    Status("");
    SaveMiniChartCat();
  });
}

// Takes over just the numbers of the installed entries and builds each entry anew. Prefix, title
// and scale come from the catalogue afterwards; when update information is not installed they are
// saved empty, even if the old list had them.
void RebuildChartsDat() {
  ChartFields::BusyPointer busy;
  Status("Creating new chart data file.");
  if (S().ChartSetList.empty()) ReadChartsDat();
  std::vector<std::string> numbers;
  for (const ChartListRecord& e : S().ChartSetList)
    if (e.installed != 0) numbers.push_back(e.chartNumber);
  GenFuncs::SortChartNumbers(numbers);
  std::vector<ChartListRecord> list;
  for (const std::string& n : numbers) list.push_back({"", n, "", "", -1});
  if (IsUpdateInfoInstalled()) {
    // The catalogue fills entries 1 on of a list whose entry 0 is unused.
    list.insert(list.begin(), ChartListRecord{});
    ChartCat::GetChartCatChartManInfo(0, list);
    list.erase(list.begin());
    QCoreApplication::processEvents();
  }
  S().ChartSetList = std::move(list);
  SaveChartsDat();
  Status("");
}

void NewChartsDat() { Platform::ErrorTail("NewChartsDat", [] { RebuildChartsDat(); }); }

// Does not read charts.dat itself, so the answer is 0 until something else has loaded the list.
int16_t IsChartInstalled(const std::string& number) {
  for (const ChartListRecord& e : S().ChartSetList)
    if (e.chartNumber == number && e.installed != 0) return -1;
  return 0;
}

int16_t IsUpdateInfoInstalled() {
  if (PubDate::GetPubDate() == 0) return 0;
  const auto folder = Platform::Fs::Find(Globals::S().ChartDataFolder, "chartcat");
  std::error_code ec;
  // The conditional covers the whole `&&`: -1 needs an entry that was found and is a folder. A
  // plain file named chartcat gives 0.
  return folder && stdfs::is_directory(*folder, ec) ? -1 : 0;
}

void Install() {
  ChartLibraryServices::H().FindChartInSet = [](const std::string& number, ChartListRecord& entry,
                                                int16_t filter) { return FindChartInSet(number, entry, filter); };
  ChartLibraryServices::H().GetPubDateText = [] { return PubDate::GetPubDateText(); };
  MainModules::H().ReadPubDate = [] { PubDate::ReadPubDate(); };
}

}  // namespace ChartSet
