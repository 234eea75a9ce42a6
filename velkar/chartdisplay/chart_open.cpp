// Opening a chart and the open-chart state.
#include <cctype>
#include <filesystem>
#include <optional>

#include "oravel/binding/oravel_binding.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/busy_pointer.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_cat.h"
#include "velkar/chartdisplay/chart_notes.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/checks.h"
#include "velkar/chartdisplay/fixed_fields.h"
#include "velkar/foundation/gen_funcs.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/tables.h"

namespace Chart {

using ChartFields::Mid;
using ChartFields::Trim;

namespace {

void Warn(const std::string& text) {
  Platform::GetPrompter().MsgBox(text, Platform::Mb::OKOnly | Platform::Mb::Exclamation,
                                 Globals::S().ProgramTitle);
}

// Gives each outline point its pixel position on the given plan; the geographic positions stay as
// they are. The engine does the conversion, so it must already hold the chart.
std::vector<OutlinePoint> PlaceOutline(const std::vector<OutlinePoint>& outline, int16_t plan) {
  std::vector<OutlinePoint> placed = outline;
  for (OutlinePoint& p : placed) {
    const OravelGeoPosition position{p.pos.lon, p.pos.lat};
    OravelChartPixelPoint pixel{};
    Oravel::GetPixelPt(0, plan, position, pixel);
    p.pixel = ChartPixelPoint{pixel.x, pixel.y};
  }
  return placed;
}

}  // namespace

std::string GetChartFile() { return S().rasterPath; }

bool IsLoResChart() {
  const std::string& path = S().rasterPath;
  // An empty path, as when no chart is open, ends here with false; the test also keeps the three
  // index reads below in range.
  if (path.size() < 3) return false;
  // Asked for every point drawn: no copy of the name.
  const auto is = [&](std::size_t fromEnd, char upper) {
    const char c = path[path.size() - fromEnd];
    return c == upper || c == upper + ('a' - 'A');
  };
  return is(3, 'L') && is(2, 'O') && is(1, 'R');
}

int16_t GetFirstPlan() { return S().header.firstPlan; }
// The last plan equals the count, because plan 0 comes before plans 1 to the count. Loops over
// plans therefore include this value.
int16_t GetLastPlan() { return S().header.planCount; }
int16_t GetCaptionPlan() { return S().captionPlan; }
bool IsChartIdle() { return S().idle; }

void GetChartCentre(int32_t& x, int32_t& y) {
  x = S().centreX;
  y = S().centreY;
}

int16_t GetPixelSize() { return S().pixelSize; }
void ResetPixelSize() { S().pixelSize = 128; }

float GetLowResRatio() {
  const ChartHeaderRecord& h = S().header;
  // ReadHeaderFile refuses a divisor below 1, so this catches a call made while the header was not
  // filled from a file. Error 11 is Visual Basic's division by zero.
  if (h.lowResDivisor == 0) Platform::Raise(11);
  return static_cast<float>(h.lowResMultiplier) / static_cast<float>(h.lowResDivisor);
}

// Full-resolution pixels per pixel shown. On the full raster a pixel size of 64 gives 2 and 256
// gives 0.5. On the overview the low-resolution ratio comes in: multiplier 8, divisor 2 and size
// 64 give 4 / 0.5 = 8.
float GetChartPixelScale() {
  // Before the first chart the pixel size is 0: read it as one to one.
  const float size = S().pixelSize > 0 ? static_cast<float>(S().pixelSize) : 128.0F;
  if (IsLoResChart()) return GetLowResRatio() / (size / 128.0F);
  return 128.0F / size;
}

std::string GetChartCountry() { return Trim(S().header.countryCode); }
std::string GetChartNumber() { return Trim(S().header.chartNumber); }
std::string GetChartIssueDate() { return Trim(S().header.issueDate); }

void SetCaptionPlan(int16_t plan) {
  if (plan == -1) plan = 0;
  // Nothing is redone when the caption already stands at this plan; a caller that needs a full
  // refresh sets captionPlan to -1 first. The plan must lie within the header's plan list, which
  // is indexed below.
  if (plan == S().captionPlan) return;
  const ChartHeaderRecord& h = S().header;
  std::string caption = "Kestavo " + Globals::S().ProgramTitle + std::string(10, ' ') +
                        ChartFields::Fixed(h.countryCode, 2) + ChartFields::Fixed(h.chartNumber, 8) +
                        " " + GetPlanTitle(plan);
  const std::string scale = GetPlanScale(plan);
  if (Vb::IsNumeric(scale)) caption += "    Scale 1:" + Vb::Format(Vb::Val(scale), "#########");
  caption += "    Datum: " + GetPlanDatumName(plan);
  MainWindowServices::SetCaption(caption);
  MainWindowServices::SetStatusPanel(
      4, Tables::DepthUnitsName(h.plans[static_cast<std::size_t>(plan)].depthUnits));
  S().captionPlan = plan;

  MainWindowServices::ShowChartWarning(0);
  if (h.outOfDate) MainWindowServices::ShowChartWarning(5);
  // Plan 0 gets this warning only when firstPlan is 0; a chart whose first plan is 1 gets it for
  // the plans from 1 on.
  if (IsShiftData(plan) == 0 && (plan > 0 || h.firstPlan == 0))
    MainWindowServices::ShowChartWarning(1);
  // The overview's code 2 needs a loaded raster. NewChart sets rasterLoaded to false, so the
  // caption made while opening goes without it.
  if (S().pixelSize != 128)
    MainWindowServices::ShowChartWarning(4);
  else if (S().rasterLoaded && IsLoResChart())
    // The overview shown is still zoomed out: its banner stays.
    MainWindowServices::ShowChartWarning(2);
}

void ShowInitialChartView(int32_t& x, int32_t& y) {
  if (S().pixelSize == 0) S().pixelSize = 128;
  // IsChartIdle answers false just while the scroll values are reset.
  S().idle = false;
  MainWindowServices::SetScrollValues(0, 0);
  S().idle = true;
  // Without this, SetCaptionPlan would return early when the caption already stood at plan 0, and
  // the previous chart's caption and warnings would stay.
  S().captionPlan = -1;
  SetCaptionPlan(0);
  int width = 0, height = 0;
  MainWindowServices::ChartPictureSize(width, height);
  x = Vb::CLng(width / 2.0);
  y = Vb::CLng(height / 2.0);
  // The middle of the picture stays the result when no vessel is active or the vessel lies in none
  // of the plans.
  if (!VesselServices::IsVesselActive()) return;
  const PositionRecord vessel = VesselServices::GetVesselPosition();
  for (int plan = GetFirstPlan(); plan <= GetLastPlan(); ++plan) {
    const auto p = static_cast<std::size_t>(plan);
    // Both lists may be shorter than the chart's plans, so their lengths are tested before they
    // are read. The first plan containing the vessel wins; its pixel 4000 at scale 4 becomes view
    // position 1000.
    if (p >= vessel.inside.size() || p >= vessel.pixels.size() || !vessel.inside[p]) continue;
    const float scale = GetChartPixelScale();
    x = Vb::CLng(vessel.pixels[p].x / static_cast<double>(scale));
    y = Vb::CLng(vessel.pixels[p].y / static_cast<double>(scale));
    return;
  }
}

void SelectChartCatSubFolder(const std::string& headerPath) {
  // Cleared first, so that each early return below leaves the main catalogue selected and not the
  // sub-folder of the chart before.
  ChartCat::SetChartCatSubFolder("");
  const std::size_t separator = headerPath.find_last_of("\\/");
  if (separator == std::string::npos) return;
  const auto marker = Platform::Fs::Find(std::filesystem::path(headerPath.substr(0, separator + 1)),
                                         "ReadMe.CDV");
  if (!marker) return;
  std::string line;
  try {
    ChartFields::LineFile file(*marker);
    line = file.ReadLine();
  } catch (const Platform::VbError&) {
    // A marker that cannot be read counts as no marker.
    return;
  }
  // "WK<ww>_<yy>": the catalogue of that weekly issue, "<yy>_<ww>\", when the
  // installed catalogue has one. A chart updated from a weekly CD whose
  // catalogue was installed in place of the old one (as the update step
  // installs it) is looked up there.
  if (Mid(line, 3, 2) != "WK") return;
  // Columns 5 and 6 hold the week, 8 and 9 the year: "WK12_04" starting at column 3 gives "04_12".
  const std::string weekly = Mid(line, 8, 2) + "_" + Mid(line, 5, 2);
  const auto folder = Platform::Fs::Find(Globals::S().ChartFolder, "ChartCat\\" + weekly);
  std::error_code ec;
  if (folder && std::filesystem::is_directory(*folder, ec)) ChartCat::SetChartCatSubFolder(weekly + "\\");
}

OravelChartTileLayoutValues MakeChartTileLayout(const ChartHeaderRecord& header) {
  return {header.planCount, header.fullColumns, header.fullRows, header.lowColumns, header.lowRows};
}

// Plan 0 takes the chart's own outline and plan p takes catalogue plan p - 1, so plan 3 reads
// record.plans[2]. A plan the catalogue does not list gets an empty outline.
void InitPlanOutlines(ChartHeaderRecord& header, const ChartCatRecord& record) {
  if (header.plans.empty()) return;
  header.plans[0].outline = PlaceOutline(record.outline, 0);
  for (int plan = 1; plan <= header.planCount; ++plan) {
    const auto p = static_cast<std::size_t>(plan);
    if (p >= header.plans.size()) break;
    header.plans[p].outline =
        p - 1 < record.plans.size() ? PlaceOutline(record.plans[p - 1].outline, static_cast<int16_t>(plan))
                                    : std::vector<OutlinePoint>{};
  }
}

void CopyChartNotices(ChartHeaderRecord& header, const ChartCatRecord& record) {
  header.notices = record.notices;
}

// Opens a chart in two stages. Up to OpenChart everything is read into local records, so a failure
// leaves the old chart open once its notes are restored. From OpenChart on the engine no longer
// has the old chart, so a failure either clears the state or, once the new chart is recorded,
// leaves that one open. The flags tell the code after ErrorTail which stage was reached.
void NewChart(const std::string& number) {
  const std::vector<ChartNotes::ChartNoteRecord> previousNotes = ChartNotes::S().notes;
  const std::string previousChart = IsNoChart() ? std::string() : GetChartNumber();
  bool engineOpened = false;  // the engine holds the new chart
  bool recorded = false;      // the open-chart state names it
  bool noPicture = false;     // its first raster could not be shown
  ChartFields::BusyPointer busy(false);
  // The engine lets go of its previous chart when it opens another, even
  // when that fails: from then on the program must not name the old chart.
  auto forgetChart = [] {
    Reset();
    ChartNotes::Reset();
  };
  const bool ok = Platform::ErrorTail("NewChart", [&] {
    const std::filesystem::path& folder = Globals::S().ChartFolder;
    const std::string relative = GenFuncs::GetChartHeaderPath(number);
    const std::string headerPath =
        relative.empty() ? std::string() : Platform::Fs::Resolve(folder, relative).string();
    SelectChartCatSubFolder(headerPath);
    if (headerPath.empty() || !ChartFields::FindFile(headerPath)) {
      Warn("Cannot find " + (headerPath.empty() ? (folder / Trim(number)).string() : headerPath));
      return;
    }
    busy.On();
    auto keepPrevious = [&] { ChartNotes::S().notes = previousNotes; };

    const int32_t position = ChartCat::FindChartCatRecord(folder, number, false);
    // Covers both 0 (not listed) and -1 (no Chart.PTR); FindChartCatRecord has told the user.
    if (position < 1) return keepPrevious();
    ChartCatRecord record;
    if (!ChartCat::ReadChartCatEntry(folder, position, record, true)) return keepPrevious();
    ChartHeaderRecord header;
    header.firstPlan = record.firstPlan;
    // 0 refuses the chart, 1 opens it marked as out of date, and other values open it unmarked.
    const int16_t checks = Checks::DisplayChecks(headerPath, record);
    if (checks == 0) return keepPrevious();
    header.outOfDate = checks == 1;
    // The header comes first, because it sizes the plan list and gives the plan count used for the
    // notes.
    if (!ReadHeaderFile(headerPath, header)) return keepPrevious();
    if (!ReadPlanFiles(headerPath, header)) return keepPrevious();
    if (!ChartNotes::ReadNotesFile(headerPath, header.planCount)) return keepPrevious();

    const OravelChartTileLayoutValues l = MakeChartTileLayout(header);
    const OravelChartTileLayout layout{l.lastPlan, l.fullColumns, l.fullRows, l.lowColumns, l.lowRows};
    if (Oravel::OpenChart(headerPath, layout, header.headerLineLength) == 0) {
      forgetChart();
      Warn("Chart " + Trim(number) + " could not be opened.");
      return;
    }
    engineOpened = true;
    ResetPixelSize();
    // Has to follow OpenChart, as the engine works out the pixels, and to come before header is
    // moved into the state.
    InitPlanOutlines(header, record);
    CopyChartNotices(header, record);
    S().rasterPath = ChartBasePath(headerPath) + "LOR";
    S().header = std::move(header);
    S().currentPlan = 0;
    S().rasterLoaded = false;
    recorded = true;

    Registry::WriteSetting(Registry::Setting::LastChartNumber, number);
    MainWindowServices::ReprojectAllObjects();
    int32_t x = 0, y = 0;
    ShowInitialChartView(x, y);
    // Cleared just before the load, so that the test below speaks of this load alone.
    S().firstLoadFailed = false;
    MainWindowServices::ReloadChart(x, y);
    if (S().firstLoadFailed) {
      // The load has said why; a chart without a picture is not kept open.
      noPicture = true;
      return;
    }
    MainWindowServices::EnableToolbarButtons();
  });
  if (noPicture) {
    forgetChart();
    ResetChartView();
    MainWindowServices::ShowChartWarning(0);
    MainWindowServices::SetStatusPanel(4, "");
    MainWindowServices::SetCaption("Kestavo " + Globals::S().ProgramTitle);
    // The engine has let go of the chart shown before: open it again, once.
    static bool reopening = false;
    // If chart B has no picture, chart A is opened again by a nested call. The flag keeps that
    // call from trying once more when A has no picture either; then no chart is open.
    if (!previousChart.empty() && !reopening) {
      Platform::BusyFlag again(reopening);
      NewChart(previousChart);
    }
    if (IsNoChart()) MainWindowServices::EnableToolbarButtons();
    return;
  }
  // Reached when a step threw before the state named the new chart. An error after that point
  // leaves the new chart open.
  if (!ok && !recorded) {
    if (engineOpened)
      forgetChart();
    else
      ChartNotes::S().notes = previousNotes;
  }
}

}  // namespace Chart
