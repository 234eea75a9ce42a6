/*
 * Decides whether a chart's files may be opened, in steps that run from cheap to costly.
 * DisplayChecks first looks for every file of the set, then compares the ends of the two main
 * files with the catalogue, and last reads the issue date from the first line of the remaining
 * text files. QuickCheckChartReport finds the catalogue record itself and turns the outcome into a
 * message. CheckChartChecksums stands apart and leaves the whole check to the engine.
 */
#include "velkar/chartdisplay/checks.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "oravel/binding/oravel_binding.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/busy_pointer.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_cat.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/fixed_fields.h"
#include "velkar/foundation/gen_funcs.h"
#include "velkar/foundation/globals.h"

namespace Checks {

namespace {

void Warn(const std::string& text) {
  Platform::GetPrompter().MsgBox(text, Platform::Mb::OKOnly | Platform::Mb::Exclamation,
                                 Globals::S().ProgramTitle);
}

}  // namespace

std::string ChartHeaderFile(const std::string& number) {
  const std::string relative = GenFuncs::GetChartHeaderPath(number);
  if (relative.empty()) return {};
  return Platform::Fs::Resolve(Globals::S().ChartFolder, relative).string();
}

bool CheckChartFilesPresent(const std::string& headerPath, int16_t planCount) {
  // A planCount of 2 adds N00, P00 up to N02, P02, twelve files in all. Plan 0 is always included,
  // so the loop runs to planCount itself.
  std::vector<std::string> extensions = {"HDR", "LOI", "LOR", "CHI", "CHR", "PAL"};
  for (int i = 0; i <= planCount; ++i) {
    extensions.push_back("N" + Vb::Format(i, "00"));
    extensions.push_back("P" + Vb::Format(i, "00"));
  }
  for (const std::string& extension : extensions) {
    if (!ChartFields::FindFile(Chart::ChartBasePath(headerPath) + extension)) {
      Warn(Chart::ChartBasePath(headerPath) + extension + " is missing.");
      return false;
    }
  }
  return true;
}

std::string FileCheckValue(const std::string& path) {
  std::ifstream in(Platform::Fs::Resolve(std::filesystem::path(path)), std::ios::binary);
  if (!in) Platform::Raise(53);
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // A failed tellg gives -1, which this test catches as well.
  if (size < 4) Platform::Raise(62);
  in.seekg(size - 4);
  unsigned char b[4] = {};
  if (!in.read(reinterpret_cast<char*>(b), 4)) Platform::Raise(62);
  // Built byte by byte so that the result does not depend on the machine's byte order: the bytes
  // 78 56 34 12 give "12345678".
  const uint32_t value = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                         (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
  char text[16];
  std::snprintf(text, sizeof text, "%08X", value);
  return text;
}

bool QuickCheckChart(const std::string& number) {
  std::string expectedIndex, expectedRaster;
  // A chart without catalogue values fails here with no message.
  if (!ChartCat::GetChartCatCheckValues(number, expectedIndex, expectedRaster)) return false;
  const std::string header = ChartHeaderFile(number);
  if (header.empty()) return false;
  // Each file must be there and carry its own expected value; a missing file
  // fails the check instead of lending it the other file's value.
  for (const auto& [extension, expected] :
       {std::pair{"CHI", expectedIndex}, std::pair{"CHR", expectedRaster}}) {
    const std::string path = Chart::ChartFilePath(header, extension);
    if (!ChartFields::FindFile(path)) {
      Warn("Cannot find chart " + ChartFields::Trim(number) + " on your hard drive.");
      return false;
    }
    // Compared as text, so the catalogue's value must have the same form, eight upper-case digits.
    if (FileCheckValue(path) != expected) return false;
  }
  return true;
}

int16_t DisplayChecks(const std::string& headerPath, const ChartCatRecord& record) {
  // Stays 0, do not open, until a step below decides otherwise, so an error part-way never counts
  // as a pass.
  int16_t result = 0;
  Platform::ErrorTail("DisplayChecks", [&] {
    if (!CheckChartFilesPresent(headerPath, record.planCount)) return;
    if (!QuickCheckChart(GenFuncs::GetChartNumberFromPath(headerPath))) {
      result = 1;
      return;
    }
    bool wrongDate = false;
    std::string lastChecked;
    auto check = [&](const std::string& extension, const std::string& expected) {
      lastChecked = Chart::ChartFilePath(headerPath, extension);
      ChartFields::LineFile file{std::filesystem::path(lastChecked)};
      const std::string line1 = file.ReadLine();
      // The date is the eight characters from position 14 of the first line. Both sides are
      // brought to eight characters so that a difference in length alone does not count.
      if (ChartFields::Fixed(ChartFields::Mid(line1, 14, 8), 8) != ChartFields::Fixed(expected, 8))
        wrongDate = true;
    };
    check("HDR", record.eightA);
    for (int i = 0; i <= record.planCount; ++i) check("P" + Vb::Format(i, "00"), record.eightA);
    check("PAL", record.eightA);
    check("N00", record.eightC);
    for (int i = 1; i <= record.planCount; ++i) {
      // The catalogue's plans start at index 0, so plan 1 is plans[0]. A record with fewer plans
      // than its planCount raises an error here instead of reading past the end.
      if (static_cast<std::size_t>(i) > record.plans.size()) Platform::Raise(9);
      check("N" + Vb::Format(i, "00"), record.plans[static_cast<std::size_t>(i - 1)].eightB);
    }
    if (!wrongDate) {
      result = 2;
      return;
    }
    // Drops the last four characters, such as ".N02", so the question names the chart and not one
    // of its files.
    const std::string base = lastChecked.size() >= 4 ? lastChecked.substr(0, lastChecked.size() - 4) : lastChecked;
    const int answer = Platform::GetPrompter().MsgBox(
        base + " has wrong File Issue date Do you want to continue ?",
        Platform::Mb::YesNo | Platform::Mb::Question, Globals::S().ProgramTitle);
    // A refusal gives 0 and not 1, because 1 makes the report say that the chart needs an update.
    result = answer == Platform::Mb::Yes ? 2 : 0;
  });
  return result;
}

void QuickCheckChartReport(const std::string& number) {
  if (number.empty()) return;
  const std::filesystem::path& folder = Globals::S().ChartFolder;
  const int32_t position = ChartCat::FindChartCatRecord(folder, number, false);
  if (position < 1) return;
  ChartCatRecord record;
  if (!ChartCat::ReadChartCatEntry(folder, position, record, false)) return;
  const std::string header = ChartHeaderFile(number);
  if (header.empty()) return;
  switch (DisplayChecks(header, record)) {
    case 1:
      Warn("Chart needs to be updated.");
      break;
    case 2:
      Warn("Quick check of chart completed successfully");
      break;
    default:
      break;
  }
}

bool CheckChartChecksums(const std::string& number) {
  ChartFields::BusyPointer busy;
  const std::string header = ChartHeaderFile(number);
  MainWindowServices::SetStatusPanel(1, "Validating file checksums.");
  // Clears the panel on each way out, the early return below included.
  Platform::ScopeGuard clear([] { MainWindowServices::SetStatusPanel(1, ""); });
  if (header.empty()) return false;
  return Oravel::CheckCRC(Chart::ChartFilePath(header, "CHI")) == 1;
}

}  // namespace Checks
