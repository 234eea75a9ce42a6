/*
 * Computes where the console's labels and panels go, working from one constant table of field
 * groups that is built once and then only read. LayoutPanelRows walks that table for a panel and
 * turns the choices into row tops and a height in twips. Those heights, converted to pixels, go to
 * AssignPages, whose result PlacePanels needs together with the same heights to find the tops on
 * the current page. Results are returned by value and no state is kept between calls, so the
 * previous page numbers have to be passed in.
 */
#include "velkar/mainwindow/console_layout.h"

#include <algorithm>

#include "platform/vbnum.h"
#include "velkar/foundation/registry.h"

namespace Console {
namespace {

namespace S = Registry::Setting;

constexpr int kNavStatusHeight = 852;
constexpr int kAisExtra = 100;  // the AIS panel is 100 twips taller than its rows

// The order of the groups within a panel is their order from top to bottom, because the layout
// adds up the advances as it goes. The second number of each row indexes the panel's value labels
// without a bounds check, so it must stay below ValueLabelCount for that panel; a new row needs
// that count raised too.
std::vector<FieldGroup> BuildGroups() {
  using K = GroupKind;
  return {
      // Vessel.
      {Vessel, "Position", S::ConsoleVesselPoistion, {{0, 0}, {1, 1}}, 600},
      {Vessel, "Course", S::ConsoleVesselCourse, {{2, 2}}, 300},
      {Vessel, "Speed", S::ConsoleVesselSpeed, {{3, 3}}, 300},
      {Vessel, "Course over ground", S::ConsoleVesselCOG, {{4, 4}}, 300},
      {Vessel, "Speed over ground", S::ConsoleVesselSOG, {{5, 5}}, 300},
      {Vessel, "Heading", S::ConsoleVesselHDG, {{6, 6}}, 300},
      // Vessel - Cursor.
      {Cursor, "Position", S::ConsoleCursorPosition, {{7, 0}, {8, 1}}, 600},
      {Cursor, "Bearing to vessel", S::ConsoleCursorBearing, {{9, 2}}, 300},
      {Cursor, "Range to vessel", S::ConsoleCursorRange, {{10, 3}}, 300},
      // Active waypoint.
      {Waypoint, "Name", S::ConsoleWaypointName, {{11, 0}}, 300},
      {Waypoint, "Position", S::ConsoleWaypointPosition, {{12, 1}, {13, 2}}, 600},
      {Waypoint, "Bearing", S::ConsoleWaypointBearing, {{14, 3}}, 300},
      {Waypoint, "Range", S::ConsoleWaypointRange, {{15, 4}}, 300},
      {Waypoint, "VMG", S::ConsoleWaypointVMG, {{16, 5}}, 300},
      {Waypoint, "TTG", S::ConsoleWaypointTTG, {{17, 6}}, 300},
      {Waypoint, "ETA (time)", S::ConsoleWaypointETATime, {{18, 7}, {18, 8}}, 300,
       K::WaypointEta, S::ConsoleWaypointETADate, "ETA (date)"},
      {Waypoint, "XTE", S::ConsoleWaypointXTE, {{20, 9}}, 300},
      {Waypoint, "Steer", S::ConsoleWaypointSteer, {{21, 10}}, 300},
      // Tide.
      {Tide, "Set", S::ConsoleTideSet, {{22, 0}}, 300},
      {Tide, "Drift", S::ConsoleTideDrift, {{23, 1}}, 300},
      // ARPA.
      {Arpa, "Name", S::ConsoleARPAName, {{24, 0}}, 300},
      {Arpa, "Position", S::ConsoleARPAPosition, {{25, 1}, {26, 2}}, 600},
      {Arpa, "Bearing", S::ConsoleARPABearing, {{27, 3}}, 300},
      {Arpa, "Range", S::ConsoleARPARange, {{28, 4}}, 300},
      {Arpa, "Course", S::ConsoleARPACourse, {{29, 5}}, 300},
      {Arpa, "Speed", S::ConsoleARPASpeed, {{30, 6}}, 300},
      {Arpa, "Heading", S::ConsoleARPAHeading, {{31, 7}}, 300},
      // DDE: choices without check boxes.
      {Dde, "", S::ConsoleDDEName, {{32, 0}}, 300},
      {Dde, "", S::ConsoleDDEPosition, {{33, 1}, {34, 2}}, 600},
      {Dde, "", S::ConsoleDDESpeed, {{35, 3}}, 300},
      {Dde, "", S::ConsoleDDECourse, {{36, 4}}, 300},
      // Tracking: always shown.
      {Tracking, "", -1, {{37, 0}}, 300},
      {Tracking, "", -1, {{38, 1}, {39, 2}}, 600},
      {Tracking, "", -1, {{40, 3}, {41, 4}}, 600},
      {Tracking, "", -1, {{42, 5}}, 300},
      {Tracking, "", -1, {{43, 6}}, 300},
      {Tracking, "", -1, {{44, 7}}, 300},
      {Tracking, "", -1, {{45, 8}}, 300},
      {Tracking, "", -1, {{46, 9}}, 300},
      {Tracking, "", -1, {{47, 10}}, 300},
      {Tracking, "", -1, {{48, 11}}, 300},
      // AIS.
      {Ais, "ID", S::ConsoleAISID, {{51, 0}, {52, 1}, {53, 2}}, 900},
      {Ais, "Call Sign", S::ConsoleAISCallSign, {{54, 3}}, 300},
      {Ais, "Name", S::ConsoleAISName, {{55, 4}}, 500},
      {Ais, "Type", S::ConsoleAISType, {{56, 5}}, 800},
      {Ais, "Status", S::ConsoleAISStatus, {{57, 6}}, 300},
      {Ais, "Update", S::ConsoleAISUpdate, {{58, 7}}, 300},
      {Ais, "Position", S::ConsoleAISPosition, {{59, 8}, {60, 9}}, 600},
      {Ais, "Acc", S::ConsoleAISAccuracy, {{61, 10}}, 300},
      {Ais, "GPS", S::ConsoleAISGpsType, {{62, 11}}, 300},
      {Ais, "SOG", S::ConsoleAISSog, {{63, 12}}, 300},
      {Ais, "COG", S::ConsoleAISCog, {{64, 13}}, 300},
      {Ais, "ROT", S::ConsoleAISRot, {{65, 14}}, 300},
      {Ais, "Gyro", S::ConsoleAISGyro, {{66, 15}}, 300},
      {Ais, "Size", S::ConsoleAISSize, {{67, 16}, {68, 17}, {69, 18}}, 900},
      {Ais, "ETA", S::ConsoleAISEta, {{70, 19}, {71, 20}}, 800, K::AisEta},
  };
}

// Indexed by the first number of each row in the group table, so inserting a text shifts all later
// captions. An initializer that is too short still compiles and leaves null pointers at the end,
// which GenLabelText can't turn into a string.
constexpr std::array<const char*, kGenLabelCount> kGenLabelTexts = {
    "Lat", "Long", "Course", "Speed", "COG", "SOG", "Hdg",                      // 0-6
    "Lat", "Long", "Brg", "Rng",                                                 // 7-10
    "Name", "Lat", "Long", "Brg", "Rng", "VMG", "TTG", "ETA", "   ", "XTE", "Steer",  // 11-21
    "Set", "Drift",                                                              // 22-23
    "Name", "Lat", "Long", "Brg", "Rng", "Course", "Speed", "Hdg",               // 24-31
    "Name", "Lat", "Long", "Speed", "Course",                                    // 32-36
    "Name", "Date", "Time", "Lat", "Long", "Speed", "Hdg", "Status", "DR Speed", "DR Course",
    "Rng", "Brg",                                                                // 37-48
    "Off Line", "",                                                              // 49-50
    "MMSI", "Class", "IMO", "Call Sign", "Name", "Type", "Status", "Update", "Lat", "Long",
    "Accuracy", "Nav ", "SOG", "COG", "ROT", "Gyro", "Length", "Width", "Draft",
    "Destination", "ETA",                                                        // 51-71
};

// Brings fractional pixel sums back to whole 16-bit pixels; panel heights are fractional because
// they come from twips, for example 852 / 15 = 56.8.
int16_t Round16(double value) { return Vb::CInt(value); }

}  // namespace

const std::vector<FieldGroup>& FieldGroups() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  static const std::vector<FieldGroup> groups = BuildGroups();
  return groups;
}

int ValueLabelCount(int panel) {
  static constexpr std::array<int, kPanelCount> counts = {0, 7, 4, 11, 2, 8, 5, 12, 21};
  return panel >= 0 && panel < kPanelCount ? counts[static_cast<std::size_t>(panel)] : 0;
}

std::string GenLabelText(int index) {
  if (index < 0 || index >= kGenLabelCount) return {};
  return kGenLabelTexts[static_cast<std::size_t>(index)];
}

std::string PanelCaption(int panel) {
  static constexpr std::array<const char*, kPanelCount> captions = {
      "Navigation Status", "Vessel", "Vessel - Cursor ", "No Active Waypoint", "Tide",
      "ARPA - Active Target", "ActiveTarget (DDE)", "Tracking - Active Target",
      "AIS - Active Target"};
  return panel >= 0 && panel < kPanelCount ? captions[static_cast<std::size_t>(panel)] : "";
}

std::vector<int16_t> ChoiceSettings() {
  std::vector<int16_t> settings;
  for (const FieldGroup& g : FieldGroups()) {
    // The tracking groups carry -1 and have no stored choice, so they add nothing here.
    if (g.setting >= 0) settings.push_back(g.setting);
    // Set only for the waypoint ETA group, which therefore yields two settings.
    if (g.dateSetting >= 0) settings.push_back(g.dateSetting);
  }
  return settings;
}

// The comparison is case-sensitive and only spaces are trimmed: " True " is on, while "true", "1"
// and empty or all-blank text are off.
bool ChoiceFromText(const std::string& stored) {
  const auto first = stored.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  const auto last = stored.find_last_not_of(' ');
  return stored.compare(first, last - first + 1, "True") == 0;
}

PanelRows LayoutPanelRows(int panel, const Choices& choices) {
  PanelRows out;
  if (panel == NavStatus) {
    out.height = kNavStatusHeight;
    return out;
  }
  // Sized before any row is placed, since rows are written by index; entries that no group touches
  // stay hidden at top 0.
  out.values.resize(static_cast<std::size_t>(ValueLabelCount(panel)));
  auto place = [&](const Row& row, bool shown, int top) {
    out.genLabels.push_back({row.genLabel, {shown, top}});
    out.values[static_cast<std::size_t>(row.value)] = {shown, top};
  };
  int y = kFirstRowTop;
  bool any = false;
  for (const FieldGroup& g : FieldGroups()) {
    if (g.panel != panel) continue;
    if (g.kind == GroupKind::WaypointEta) {
      const bool time = choices.Get(g.setting);
      const bool date = choices.Get(g.dateSetting);
      // Both ETA rows share one caption label, so it is added once, beside whichever row comes
      // first. With every waypoint field chosen, the time sits at 2460, the date at 2760 and XTE
      // at 3060; with the time off, the date moves up to 2460 and XTE to 2760.
      out.genLabels.push_back({g.rows[0].genLabel, {time || date, y}});
      out.values[static_cast<std::size_t>(g.rows[0].value)] = {time, y};
      if (time) y += g.advance;
      out.values[static_cast<std::size_t>(g.rows[1].value)] = {date, y};
      if (date) y += g.advance;
      any = any || time || date;
      continue;
    }
    const bool chosen = choices.Get(g.setting);
    for (std::size_t r = 0; r < g.rows.size(); ++r) {
      int top = y + static_cast<int>(r) * kRowPitch;
      // The second row of this group sits 500 twips down instead of the usual 300, leaving the
      // first row more height; the group's advance of 800 covers both.
      if (g.kind == GroupKind::AisEta && r == 1) top = y + 500;
      place(g.rows[r], chosen, chosen ? top : 0);
    }
    // A group that is off takes no space, so the next one moves up: without the vessel position,
    // the course row starts at 360 instead of 960.
    if (chosen) {
      y += g.advance;
      any = true;
    }
  }
  // With no group chosen the height is 0, not the 360 twips above the first row. A full AIS panel
  // gives 360 + 7200 + 100 = 7660 twips.
  out.height = any ? (panel == Ais ? y + kAisExtra : y) : 0;
  return out;
}

Pages AssignPages(const std::array<double, kPanelCount>& heights, int innerHeight,
                  int16_t currentPage, int16_t lastPage) {
  Pages out;
  out.currentPage = currentPage;
  const int16_t pageHeight = Round16(innerHeight - 4);
  int16_t n = 0;
  int16_t room = pageHeight;
  for (std::size_t i = 0; i < heights.size(); ++i) {
    const double h = heights[i];
    // The test is strict, so a panel exactly as tall as the remaining room starts a new page. With
    // an inner height of 604 a page holds 600; a first panel of 56.8 leaves 543, and a following
    // one of 543 goes to page 1.
    if (h < room) {
      out.framePage[i] = n;
      room = Round16(room - h);
    } else {
      ++n;
      out.framePage[i] = n;
      room = Round16(pageHeight - h);
    }
  }
  // The current page changes only when there are now fewer pages than before; it then becomes the
  // new last page.
  if (n < lastPage) out.currentPage = n;
  out.lastPage = n;
  out.pageButtonEnabled = n != 0;
  return out;
}

std::array<std::optional<PanelPlace>, kPanelCount> PlacePanels(
    const std::array<double, kPanelCount>& heights, const Pages& pages, int framesTop,
    int available) {
  std::array<std::optional<PanelPlace>, kPanelCount> out;
  int16_t y = Round16(framesTop + 1);
  const int bottom = framesTop + available;
  for (std::size_t i = 0; i < heights.size(); ++i) {
    // Skipped panels leave their entry empty and use no vertical space.
    if (pages.framePage[i] != pages.currentPage) continue;
    PanelPlace p;
    p.top = y;
    p.height = heights[i];
    // A panel taller than the chart area is shown clipped to it rather than
    // never shown at all.
    if (heights[i] >= available) {
      // Measured from this panel's own top, so panels above it reduce what is left. With framesTop
      // 2 and 600 available, a 700 pixel panel starting at 61 is shown 541 high; the lower limit
      // of 0 prevents a negative height.
      p.height = std::max(0, bottom - y);
      p.clipped = true;
    }
    out[i] = p;
    // Advances by the height shown, not the full one, plus the one pixel gap: a panel of 56.8 at
    // top 3 puts the next at 61.
    y = Round16(y + p.height + 1);
  }
  return out;
}

}  // namespace Console
