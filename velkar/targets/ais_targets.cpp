/*
 * Shows the AIS decoder's targets, read by index, as chart symbols with labels, console texts,
 * list entries and click hits. Fetch is the one way in: it takes a block from the decoder, or from
 * a hook standing in for it, and decodes it into a record the caller owns. PlaceAisTarget then
 * turns the record's degrees into a placed position, and the drawing, centring and hit test pick
 * the plans that hold it. The active index outlives a call: the centring list sets it, and the
 * drawing and the console read it. A redraw draws every target first and refreshes the console
 * last.
 */
#include "velkar/targets/ais_targets.h"

#include <QCoreApplication>
#include <QLabel>

#include <exception>
#include <vector>

#include "oravel/binding/oravel_binding.h"
#include "oravel/draw_target.h"
#include "platform/dc.h"
#include "platform/text.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/chartdisplay/display_options.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/chartdisplay/fixed_fields.h"
#include "velkar/chartdisplay/zoom_to_chart.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/ui/frm_list.h"
#include "velkar/mainwindow/chart_object_hooks.h"
#include "velkar/mainwindow/console.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/mainwindow/pick.h"
#include "velkar/ports/comm.h"
#include "velkar/ports/ports_hooks.h"

namespace Targets {

// Built on the first call, so the table exists whenever it is first asked for.
AisHooks& AisH() {
  static AisHooks hooks;
  return hooks;
}

AisState& AisS() {
  static AisState state;
  return state;
}

// With the hooks emptied, calls go to the Communications library and the real console again. The
// entries InstallAisTargets put into other modules' tables stay.
void ResetAis() {
  AisS() = AisState{};
  AisH() = AisHooks{};
}

int16_t GetActiveAisTarget() { return AisS().ActiveAisTarget; }
void SetActiveAisTarget(int16_t index) { AisS().ActiveAisTarget = index; }

namespace {

// One step of an operation: a failure inside it (the library missing or
// failing, an index outside a plan array, an overflow) skips only that step.
template <class F>
void Resume(F&& step) {
  // Only exceptions derived from std::exception stop here. Whatever the step had done before the
  // throw stays done, so callers set their results last or give them a usable starting value.
  try {
    step();
  } catch (const std::exception&) {
  }
}

// FetchAisTarget; only the fields the chart drawing reads when `drawn`.
bool Fetch(int16_t index, AisTargetRecord& record, bool drawn) {
  bool filled = false;
  Resume([&] {
    // The library fills the whole block; a stand-in in the hooks may fill
    // only part of it and leave the record's own values in the rest.
    Communications::AisRecordBlock block{};
    if (AisH().GetAisTarget) EncodeAisRecord(record, block);
    const int16_t result = AisH().GetAisTarget ? AisH().GetAisTarget(index, block)
                                               : Communications::GetAisTarget(index, block);
    // Leaves the lambda only: the record is untouched and filled stays false.
    if (result == 0) return;
    // After a drawn fetch the record's other texts may still belong to the target fetched before
    // it, so drawing code may use only the name, the MMSI and the numbers.
    if (drawn)
      DecodeAisDrawnFields(block, record);
    else
      DecodeAisRecord(block, record);
    filled = true;
  });
  return filled;
}

// Window code can run inside this call and change the active target or the decoder's table, so
// callers read both again afterwards. Without a hook and without an application object it does
// nothing.
void ProcessEvents() {
  Resume([] {
    if (AisH().ProcessEvents)
      AisH().ProcessEvents();
    else if (QCoreApplication::instance())
      QCoreApplication::processEvents();
  });
}

void SetAisLabel(int index, const std::string& text) {
  if (AisH().SetAisLabel) return AisH().SetAisLabel(index, text);
  // A panel without such a label gives null, and the text is dropped.
  if (QLabel* label = Console::ValueLabel(Console::Ais, index))
    label->setText(Platform::Text::FromCp1252(text));
}

uint32_t TextColour() {
  return ChartDisplay::GetPaletteColour(0);
}

bool LabelsOn() { return Comm::S().settings.AISLabels == 1; }

// The plans of the open chart in which the placed target lies.
std::vector<int16_t> PlansHolding(const PositionRecord& placed) {
  std::vector<int16_t> plans;
  if (Chart::IsNoChart()) return plans;
  for (int k = Chart::GetFirstPlan(); k <= Chart::GetLastPlan(); ++k) {
    const auto p = static_cast<std::size_t>(k);
    // The two arrays are checked separately before either is read. A negative plan number turns
    // into a huge unsigned one and fails the same test.
    if (p < placed.inside.size() && p < placed.pixels.size() && placed.inside[p]) plans.push_back(k);
  }
  return plans;
}

void DrawSymbol(OravelDc* engine, const AisTargetRecord& r, const OravelDisplayPoint& at, int16_t plan) {
  // The direction counts only for the hull; circle and square ignore it.
  const AisSymbol symbol = ChooseAisSymbol(r);
  const auto colour = static_cast<int32_t>(symbol.colour);
  switch (symbol.shape) {
    case AisSymbol::Shape::Square: Oravel::DrawSquare(engine, at, colour); break;
    case AisSymbol::Shape::Circle: Oravel::DrawCircle(engine, at, colour); break;
    case AisSymbol::Shape::Hull:
      // The hull alone takes the target's four dimensions, together with the plan and the chart's
      // pixel scale.
      Oravel::DrawAisTarget(engine, at, symbol.direction, r.DimBow, r.DimStern, r.DimPort,
                            r.DimStarboard, colour, plan, Chart::GetChartPixelScale());
      break;
  }
}

// One target in every plan that holds it; the active target's label blue.
void DrawTarget(Platform::Dc& dc, OravelDc* engine, int16_t index, const AisTargetRecord& r) {
  const PositionRecord placed = PlaceAisTarget(r);
  // The dc serves the whole pass, so the colours are set again for each target; otherwise the
  // active target's blue would carry over to the labels after it.
  dc.SetForeColour(TextColour());
  dc.SetTextColour(dc.ForeColour());
  const std::string label = LabelsOn() ? AisTargetLabel(r) : std::string();
  for (int16_t plan : PlansHolding(placed)) {
    // One step per plan: a failure in one plan leaves the target's symbols in the others.
    Resume([&] {
      const ChartPixelPoint screen =
          GenFuncs::ChartPixelToScreen(placed.pixels[static_cast<std::size_t>(plan)]);
      DrawSymbol(engine, r, OravelDisplayPoint{screen.x, screen.y}, plan);
      if (!LabelsOn()) return;
      if (index == GetActiveAisTarget()) {
        dc.SetForeColour(kAisBlue);
        dc.SetTextColour(kAisBlue);
      }
      // The symbol is already drawn by now; a target with neither name nor MMSI just goes without
      // text.
      if (label.empty()) return;
      dc.SetTextAlign(Platform::Ta::Left | Platform::Ta::Top);
      // Centred by hand, which is why the alignment must be left and top: a label 40 pixels wide
      // at x 300 starts at 280, 16 pixels below the target's point.
      dc.TextOut(Vb::CLng(screen.x - dc.TextExtent(label).cx / 2.0), screen.y + 16, label);
    });
  }
}

void DrawTargets(OravelDc* target) {
  if (!target || !target->device) return;
  Platform::Dc dc(target->device, target->painter);
  if (!dc.IsValid()) return;
  // The engine's symbols go through the same painter as the labels.
  OravelDc engine{target->device, dc.Painter()};
  Platform::FontChoice font = dc.Font();
  font.weight = 400;
  dc.SetFont(font);
  dc.SetBackMode(Platform::BackMode::Transparent);
  dc.SetKeepTextImages(true);  // the same names come back on every redraw
  const int16_t n = GetNoAisTargets();
  AisTargetRecord record;
  // The count is itself a valid index, so a count of 3 fetches 0, 1, 2 and 3. The counter is wider
  // than the index so that it can step past the largest int16_t and end the loop.
  for (int32_t i = 0; i <= n; ++i) {
    // Events may change the decoder's table: each index is fetched afresh
    // into the record, which belongs to this drawing alone.
    const auto index = static_cast<int16_t>(i);
    if (!Fetch(index, record, true)) continue;
    Resume([&] { DrawTarget(dc, &engine, index, record); });
    ProcessEvents();
  }
}

// Counts bytes, which are characters in Windows-1252. A shorter text comes back whole.
std::string Cut(const std::string& text, std::size_t length) { return text.substr(0, length); }

// The index must come first, because CentreOnAisTarget reads it back out of the chosen text: "0007
// - NAME" gives 7. The dash keeps the digits of an MMSI label out of that number.
std::string EntryText(int16_t index, const AisTargetRecord& r) {
  return Vb::Format(index, "0000") + " - " + AisTargetLabel(r);
}

// Centres the chart on the first plan that holds the target, else offers
// the charts at its position.
void CentreOnPlaced(const PositionRecord& placed) {
  const std::vector<int16_t> plans = PlansHolding(placed);
  // The plans are in ascending order, so a target lying in several is centred in the
  // lowest-numbered one.
  if (!plans.empty())
    MainWindowServices::CentreHiResChart(placed.pixels[static_cast<std::size_t>(plans.front())]);
  else
    Zooming::ZoomToChart(placed);
}

}  // namespace

int16_t GetNoAisTargets() {
  int16_t n = 0;
  // A failing library leaves 0, and the drawing and the hit test then still try index 0, where the
  // fetch decides.
  Resume([&] { n = AisH().GetNoAisTargets ? AisH().GetNoAisTargets() : Communications::GetNoAisTargets(); });
  return n;
}

bool FetchAisTarget(int16_t index, AisTargetRecord& record) { return Fetch(index, record, false); }

PositionRecord PlaceAisTarget(const AisTargetRecord& record) {
  PositionRecord placed;
  // Positions are held in seconds of arc, longitude first: latitude 51.5 becomes 185400.
  placed.wgs84 = GeoPosition{record.Longitude * 3600.0, record.Latitude * 3600.0};
  // With no chart open only the geographic position is filled in, and PlansHolding finds no plan.
  if (!Chart::IsNoChart()) ChartDisplay::PlaceWGS84Position(placed);
  return placed;
}

// The order of the tests decides. A heading wins over a course, and a course counts only while the
// speed is not 0; a heading of 0 is north and valid. The highlight then replaces the colour but
// not the shape, and the square class replaces both. With heading -1, course 90, speed 5 and
// highlight 1 the result is a red hull pointing to 90; with class code 88 as well, a blue square.
AisSymbol ChooseAisSymbol(const AisTargetRecord& r) {
  AisSymbol s;
  bool directed = false;
  if (r.Heading >= 0) {
    s.colour = kAisYellow;
    s.direction = static_cast<float>(r.Heading);
    directed = true;
  } else if (r.Cog >= 0 && r.Sog != 0) {
    s.colour = kAisCyan;
    s.direction = static_cast<float>(r.Cog);
    directed = true;
  } else {
    s.colour = kAisMagenta;
  }
  if (r.Highlight == 1) s.colour = kAisRed;
  if (r.ClassCode == kAisClassSquare) {
    s.shape = AisSymbol::Shape::Square;
    s.colour = kAisBlue;
  } else {
    s.shape = directed ? AisSymbol::Shape::Hull : AisSymbol::Shape::Circle;
  }
  return s;
}

// Serves the chart and the list alike, so a target reads the same in both.
std::string AisTargetLabel(const AisTargetRecord& r) {
  const std::string name = ChartFields::Trim(r.Name);
  return name.empty() ? ChartFields::Trim(r.Mmsi) : name;
}

std::array<std::string, 21> AisConsoleTexts(const AisTargetRecord& r, const std::string& latitude,
                                           const std::string& longitude) {
  // Trimmed before it is cut, so leading blanks use up none of the allowed length.
  auto t = [](const std::string& text, std::size_t length) { return Cut(ChartFields::Trim(text), length); };
  // The class letter: the character of its code (none for code 0).
  const std::string classLetter =
      r.ClassCode > 0 && r.ClassCode < 256 ? std::string(1, static_cast<char>(r.ClassCode)) : "";
  // The place in this array is the label's number: latitude must stay at 8 and longitude at 9, and
  // the turn rate (14) comes before the heading (15). The caller's latitude and longitude are not
  // cut.
  return {t(r.Mmsi, 11),       classLetter,           t(r.Imo, 11),         t(r.CallSign, 11),
          t(r.Name, 16),       t(r.ShipType, 40),     t(r.NavStatus, 11),   t(r.UpdateText, 11),
          latitude,            longitude,             t(r.Accuracy, 11),    t(r.FixDevice, 11),
          t(r.SogText, 11),    t(r.CogText, 11),      t(r.RotText, 11),     t(r.HeadingText, 11),
          t(r.LengthText, 11), t(r.WidthText, 11),    t(r.DraftText, 11),   t(r.Destination, 16),
          t(r.Eta, 11)};
}

void DrawAllAisTargets(OravelDc* dc) {
  // Kept in a step of its own so that the console is refreshed even when the drawing fails or
  // there is no picture to draw on.
  Resume([&] { DrawTargets(dc); });
  ShowAISConsole();
}

void ShowAISConsole() {
  ProcessEvents();
  // Read after the events: they may have changed the active target.
  const int16_t active = GetActiveAisTarget();
  // Without an active target, or when the fetch below fails, the panel keeps the texts it had.
  if (active < 0) return;
  AisTargetRecord record;
  if (!FetchAisTarget(active, record)) return;
  std::string latitude, longitude;
  // If placing or formatting fails, the other labels are still filled, and a coordinate that was
  // not written shows as empty.
  Resume([&] {
    const PositionRecord placed = PlaceAisTarget(record);
    const bool wgs84 = Registry::IsSettingOn(Registry::Setting::ForceWGS84Datum);
    GenFuncs::FormatLatLong(latitude, longitude, placed, wgs84 ? 1 : 0, -1);
  });
  const std::array<std::string, 21> texts = AisConsoleTexts(record, latitude, longitude);
  // Class code 0 passes the check below and clears label 1, since its text is empty.
  for (int i = 0; i < 21; ++i) {
    // A class code without a character leaves its label as it was.
    if (i == 1 && (record.ClassCode < 0 || record.ClassCode > 255)) continue;
    Resume([&] { SetAisLabel(i, texts[static_cast<std::size_t>(i)]); });
  }
  ProcessEvents();
}

void CentreOnAisTarget() {
  if (Chart::IsNoChart() || GetNoAisTargets() == 0) return;
  std::vector<std::string> entries;
  // A failure part way through keeps the entries gathered so far.
  Resume([&] {
    const int16_t n = GetNoAisTargets();
    AisTargetRecord record;
    for (int32_t i = 0; i <= n; ++i)
      if (FetchAisTarget(static_cast<int16_t>(i), record))
        entries.push_back(EntryText(static_cast<int16_t>(i), record));
  });
  if (entries.empty()) return;
  // Stays -1 when the list is cancelled or fails, and then neither the chart nor the active target
  // changes.
  int16_t chosen = -1;
  Resume([&] {
    // Both early returns lie above this line, so once the mode is 1 the reset to 0 at the end is
    // reached, whatever is chosen.
    MainWindowServices::SetMouseMode(1);
    const int picked = Common::ShowFrmList("Select AIS Target To Centre On", entries);
    // The row is not the index, because targets that could not be fetched have no row: row 2 may
    // read "0005 - NAME", and it is the 5 that is wanted.
    if (picked >= 0 && picked < static_cast<int>(entries.size()))
      chosen = Vb::CInt(Vb::Val(entries[static_cast<std::size_t>(picked)]));
  });
  if (chosen >= 0) {
    AisTargetRecord record;
    // Fetched again because the decoder's table may have changed while the list was open.
    if (FetchAisTarget(chosen, record)) {
      Resume([&] { CentreOnPlaced(PlaceAisTarget(record)); });
      // Outside the step above, so the target becomes active even if the centring failed.
      SetActiveAisTarget(chosen);
    }
  }
  MainWindowServices::SetMouseMode(0);
  MainWindowServices::RefreshMainWindow();
}

void HitTestAisTargets(Selection::PickRecord& pick) {
  if (!VesselServices::IsVesselActive() || ChartViewServices::GetMouseMode() != 0) return;
  int32_t reach = 0;
  // If the tolerance cannot be worked out, the reach stays 0 rather than ending the hit test.
  Resume([&] { reach = Selection::PickTolerance(8); });
  const int16_t n = GetNoAisTargets();
  const int16_t plan = pick.Cursor.plan;
  AisTargetRecord record;
  for (int32_t i = 0; i <= n; ++i) {
    const auto index = static_cast<int16_t>(i);
    if (!FetchAisTarget(index, record)) continue;
    const PositionRecord placed = PlaceAisTarget(record);
    const auto p = static_cast<std::size_t>(plan);
    // The cursor's plan may be negative or beyond the placed arrays; it is checked before it is
    // used as an index.
    if (plan < 0 || p >= placed.inside.size() || p >= placed.pixels.size() || !placed.inside[p]) continue;
    // Both points are chart pixels, so no conversion to the screen is needed.
    if (!Selection::IsPointHit(placed.pixels[p], pick.Cursor.pixel, reach)) continue;
    pick.AisHits.push_back(index);
    // Or-ed in, so kinds already found by other hit tests stay set.
    pick.Kinds = static_cast<int16_t>(pick.Kinds | Selection::kPickAis);
    return;
  }
}

void InstallAisTargets() {
  TargetServices::H().DrawAllAisTargets = [](OravelDc* dc) { DrawAllAisTargets(dc); };
  auto& objects = ChartObjects::H();
  objects.HitTestAisTargets = [](Selection::PickRecord& pick) { HitTestAisTargets(pick); };
  // When the fetch fails, the caller's name and MMSI are left as they were.
  objects.GetAisTarget = [](int16_t index, std::string& name, std::string& mmsi) {
    AisTargetRecord record;
    if (!FetchAisTarget(index, record)) return false;
    name = record.Name;
    mmsi = record.Mmsi;
    return true;
  };
  objects.SetActiveAisTarget = [](int16_t index) { SetActiveAisTarget(index); };
  objects.CentreOnAisTarget = [] { CentreOnAisTarget(); };
}

}  // namespace Targets
