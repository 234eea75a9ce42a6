// The open chart's state and the chart header file.
#include <filesystem>

#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/fixed_fields.h"

namespace Chart {

using ChartFields::Fixed;
using ChartFields::IntField;
using ChartFields::Mid;
using ChartFields::Number;
using ChartFields::Trim;

State& S() {
  static State state;
  return state;
}

void Reset() { S() = State{}; }

bool IsNoChart() { return S().rasterPath.empty(); }

std::string ChartBasePath(const std::string& headerPath) {
  return headerPath.size() >= 3 ? headerPath.substr(0, headerPath.size() - 3) : std::string();
}

std::string ChartFilePath(const std::string& headerPath, const std::string& extension) {
  return Platform::Fs::Resolve(std::filesystem::path(ChartBasePath(headerPath) + extension))
      .string();
}

bool ReadHeaderFile(const std::string& headerPath, ChartHeaderRecord& header) {
  return Platform::ErrorTail("ReadHeaderFile", [&] {
    ChartFields::LineFile file{std::filesystem::path(headerPath)};

    // Line 1: the identification line. Its length with the file's own line
    // end is what the engine needs to skip the same line in the other files.
    const std::string line1 = file.ReadLine();
    const std::size_t lineEnd = file.LastLineEnd() > 0 ? file.LastLineEnd() : 2;
    header.headerLineLength = Vb::CInt(static_cast<double>(line1.size() + lineEnd));
    header.code = Fixed(Trim(Mid(line1, 1, 3)), 3);
    header.countryCode = Fixed(Trim(Mid(line1, 4, 2)), 2);
    header.chartNumber = Fixed(Trim(Mid(line1, 6, 8)), 8);
    header.issueDate = Fixed(Trim(Mid(line1, 14, 8)), 8);
    header.editionDate = Fixed(Trim(Mid(line1, 22, 8)), 8);
    header.planCount = IntField(Mid(line1, 30, 2));
    header.line1Real = static_cast<float>(Number(Trim(Mid(line1, 32, 5))));
    header.line1Two = Fixed(Trim(Mid(line1, 37, 2)), 2);

    const std::string line2 = file.ReadLine();
    header.line2Nine = Fixed(Trim(Mid(line2, 1, 9)), 9);
    header.title = Fixed(Trim(Mid(line2, 10, 100)), 100);
    header.line2Five = Fixed(Mid(line2, 110, 5), 5);
    header.line2TwoA = Fixed(Mid(line2, 115, 2), 2);
    header.line2TwoB = Fixed(Mid(line2, 117, 2), 2);
    header.lowResDivisor = IntField(Mid(line2, 119, 3));
    header.lowResMultiplier = IntField(Mid(line2, 122, 4));
    // The overview's ratio divides by it at every pointer move: a blank or
    // zero divisor would open a chart that fails on first use.
    if (header.lowResDivisor < 1)
      Platform::Raise(380, "Invalid low-resolution divisor \"" + Mid(line2, 119, 3) + "\" in " + headerPath);
    header.fullColumns = IntField(Mid(line2, 126, 3));
    header.fullRows = IntField(Mid(line2, 129, 3));
    header.lowColumns = IntField(Mid(line2, 132, 2));
    header.lowRows = IntField(Mid(line2, 134, 2));
    header.transformX = static_cast<float>(Number(Mid(line2, 136, 5)));
    header.transformY = static_cast<float>(Number(Mid(line2, 141, 5)));
    header.transformDivisor = static_cast<float>(Number(Mid(line2, 146, 5)));

    // Line 3 keeps all but its last character; an empty line has none to drop.
    const std::string line3 = file.ReadLine();
    if (line3.empty()) Platform::Raise(5);
    header.specialWarnings = line3.substr(0, line3.size() - 1);

    (void)file.ReadLine();  // line 4 must be there

    // A negative plan count cannot size the plan list.
    if (header.planCount < 0) Platform::Raise(9);
    header.plans.assign(static_cast<std::size_t>(header.planCount) + 1, PlanRecord{});
  });
}

}  // namespace Chart
