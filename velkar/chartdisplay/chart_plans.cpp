// Plan records of the open chart: the descriptive record of each plan file
// and the getters the rest of the program reads a plan through.
#include <filesystem>

#include "oravel/binding/oravel_binding.h"
#include "oravel/formats/chart_fields.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/fixed_fields.h"
#include "velkar/foundation/tables.h"

namespace Chart {

using ChartFields::Fixed;
using ChartFields::Mid;
using ChartFields::Trim;

namespace {

// The last field starts at character 246 and takes six, so 246 + 6 - 1 = 251: a record of this
// length fills every field FillPlan reads.
constexpr std::size_t kDescriptiveRecordLength = 251;

// The descriptive record of a plan file, or "" when the file cannot be read
// or is too short to hold one.
std::string ReadDescriptiveRecord(const std::string& path, int16_t headerLineLength) {
  std::string data;
  try {
    data = Platform::Fs::ReadAll(path);
  } catch (const Platform::VbError&) {
    return {};
  }
  // A negative length counts as 0, since the cast would turn it into a huge unsigned value.
  const std::size_t expected = headerLineLength > 0 ? static_cast<std::size_t>(headerLineLength) : 0;
  const std::size_t skip = ChartFormats::HeaderLineLength(data, expected);
  // The order of the tests matters: sizes are unsigned, so with skip past the end the subtraction
  // would wrap to a huge number and pass. A file of 300 characters with skip 60 leaves 240 and
  // gives "".
  if (skip > data.size() || data.size() - skip < kDescriptiveRecordLength) return {};
  return data.substr(skip, kDescriptiveRecordLength);
}

// Cuts the record by 1-based start and length. The fields lie end to end, so changing one width
// moves the start of every later field.
void FillPlan(const std::string& r, PlanRecord& plan) {
  plan.zoneNumber = ChartFields::StrictIntField(Mid(r, 1, 1));
  plan.zoneCount = ChartFields::StrictIntField(Mid(r, 2, 1));
  plan.title = Mid(r, 3, 100);
  plan.two = Mid(r, 103, 2);
  plan.thirty = Mid(r, 105, 30);
  plan.thirteen = Mid(r, 135, 13);
  plan.twelve = Mid(r, 148, 12);
  // Only the stored text is ten wide; the next field still starts at 160 + 8 = 168.
  plan.scale = Fixed(Mid(r, 160, 8), 10);
  plan.twelveA = Mid(r, 168, 12);
  plan.twelveB = Mid(r, 180, 12);
  plan.twelveC = Mid(r, 192, 12);
  plan.skew = Mid(r, 204, 12);
  plan.horizontalDatum = Mid(r, 216, 3);
  plan.oneA = Mid(r, 219, 1);
  plan.depthUnits = Mid(r, 220, 1);
  plan.verticalDatum = Mid(r, 221, 2);
  plan.oneB = Mid(r, 223, 1);
  plan.twoB = Mid(r, 224, 2);
  WGS84ShiftRecord& w = plan.wgs84;
  w.latShift = Mid(r, 226, 7);
  w.lonShift = Mid(r, 233, 7);
  w.six1 = Mid(r, 240, 6);
  w.six2 = Mid(r, 246, 6);
  // The engine reads the same two fields with the same parser, so the sign
  // rule and the "no shift" marker mean the same on both sides.
  const ChartFormats::DatumShift shift = ChartFormats::ParseDatumShift(w.latShift, w.lonShift);
  w.present = shift.present ? 1 : 0;
  w.latMinutes = shift.latMinutes;
  w.lonMinutes = shift.lonMinutes;
}

// The open chart's plan, or nullptr without a chart or outside its plans.
const PlanRecord* OpenPlan(int plan) {
  if (IsNoChart()) return nullptr;
  const auto& plans = S().header.plans;
  if (plan < 0 || static_cast<std::size_t>(plan) >= plans.size()) return nullptr;
  return &plans[static_cast<std::size_t>(plan)];
}

// Unlike OpenPlan, raises error 9 for a bad index and does not ask whether a chart is open. The
// reference points into header.plans, so it must not be kept across a resize of that list.
const PlanRecord& RequirePlan(int plan) {
  const auto& plans = S().header.plans;
  if (plan < 0 || static_cast<std::size_t>(plan) >= plans.size()) Platform::Raise(9);
  return plans[static_cast<std::size_t>(plan)];
}

}  // namespace

// Needs planCount, firstPlan, title and headerLineLength already set in the header. One unreadable
// plan file does not stop the others.
bool ReadPlanFiles(const std::string& headerPath, ChartHeaderRecord& header) {
  return Platform::ErrorTail("ReadPlanFiles", [&] {
    if (header.planCount < 0) Platform::Raise(9);
    // planCount is the highest index, not a count: 3 gives elements 0 to 3.
    header.plans.resize(static_cast<std::size_t>(header.planCount) + 1);
    int start = 0;
    // Here plan 0 gets no file of its own, only the chart's title; its other fields are not set.
    if (header.firstPlan == 1) {
      header.plans[0].title = header.title;
      start = 1;
    }
    for (int i = start; i <= header.planCount; ++i) {
      const std::string path = ChartFilePath(headerPath, "P" + Vb::Format(i, "00"));
      const std::string record = ReadDescriptiveRecord(path, header.headerLineLength);
      if (record.empty()) continue;  // unreadable: the plan stays empty
      PlanRecord& plan = header.plans[static_cast<std::size_t>(i)];
      // Starting afresh also drops an outline, which FillPlan does not set, so outlines have to be
      // added after this step.
      plan = PlanRecord{};
      FillPlan(record, plan);
    }
  });
}

// A negative number, such as the -1 of FindPlanAtChartPt, means plan 0; one past the last plan
// still raises error 9.
std::string GetPlanTitle(int16_t plan) {
  return Trim(RequirePlan(plan < 0 ? 0 : plan).title);
}

std::string GetPlanDatumName(int16_t plan) {
  return Trim(Tables::HorizontalDatumName(RequirePlan(plan < 0 ? 0 : plan).horizontalDatum));
}

// The number is stored unchecked; a bad one raises error 9 later, in GetCurrentPlanScale.
void SetCurrentPlan(int16_t plan) { S().currentPlan = plan; }

std::string GetCurrentPlanScale() { return GetPlanScale(S().currentPlan); }

std::string GetPlanScale(int16_t plan) { return Fixed(RequirePlan(plan).scale, 10); }

double GetPlanSkew(int16_t plan) {
  const std::string& skew = RequirePlan(plan).skew;
  // Val alone would accept leading digits and read "12abc" as 12; the test makes such text 0.
  return Vb::IsNumeric(skew) ? Vb::Val(skew) : 0.0;
}

// Gives a default record, with present 0, when there is no chart or no such plan.
WGS84ShiftRecord GetWGS84(int16_t plan) {
  WGS84ShiftRecord result;
  Platform::ErrorTail("GetWGS84", [&] {
    if (const PlanRecord* p = OpenPlan(plan)) result = p->wgs84;
  });
  return result;
}

int16_t IsShiftData(int16_t plan) {
  int16_t result = 0;
  Platform::ErrorTail("IsShiftData", [&] {
    if (const PlanRecord* p = OpenPlan(plan)) result = p->wgs84.present;
  });
  return result;
}

std::vector<OutlinePoint> GetPlanOutline(int16_t plan) { return RequirePlan(plan).outline; }

std::array<float, 3> GetHeaderTransform() {
  const ChartHeaderRecord& h = S().header;
  return {h.transformX, h.transformY, h.transformDivisor};
}

int16_t FindPlanAtChartPt(const ChartPixelPoint& point) {
  const ChartHeaderRecord& h = S().header;
  int16_t found = -1;
  if (h.planCount < h.firstPlan) return found;
  const OravelChartPixelPoint pixel{point.x, point.y};
  // There is no early exit, so the highest matching plan wins: a point in plans 1 and 3 gives 3.
  for (int plan = h.firstPlan; plan <= h.planCount; ++plan)
    if (Oravel::IsChartPtInPlan(plan, pixel) != 0) found = plan;
  return found;
}

}  // namespace Chart
