// The data console's tables and arithmetic, without any window: the field
// groups of the nine panels, the rows each group puts in its panel, the
// panels' heights in twips, the division of the panels into pages and their
// tops on the current page. The window side (console.h) applies the results.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Console {

inline constexpr int kPanelCount = 9;
inline constexpr int kGenLabelCount = 72;
inline constexpr int kFirstRowTop = 360;   // twips, below the panel's caption
inline constexpr int kRowPitch = 300;      // twips between the rows of a group
inline constexpr double kTwipsPerPixel = 15.0;

// The panels in index order.
enum Panel : int16_t {
  NavStatus = 0, Vessel = 1, Cursor = 2, Waypoint = 3, Tide = 4, Arpa = 5, Dde = 6,
  Tracking = 7, Ais = 8,
};

// One row: its caption label (GenLabel index) and value label (index in the
// panel's own array).
struct Row {
  int16_t genLabel;
  int16_t value;
};

enum class GroupKind { Plain, WaypointEta, AisEta };

// A field group. `setting` is the choice's setting index, -1 for the
// tracking panel's groups (always shown). The waypoint ETA group has two
// choices: `setting` for the time row, `dateSetting` for the date row.
struct FieldGroup {
  int16_t panel;
  const char* caption;  // the check box's caption in the options form ("" for none)
  int16_t setting;
  std::vector<Row> rows;
  int16_t advance;      // twips taken when chosen
  GroupKind kind = GroupKind::Plain;
  int16_t dateSetting = -1;
  const char* dateCaption = "";
};

// Every field group of panels 1 to 8, panel by panel, in placing order.
const std::vector<FieldGroup>& FieldGroups();
// The number of value labels of a panel (0 for panel 0).
int ValueLabelCount(int panel);
// The fixed text of a caption label.
std::string GenLabelText(int index);
// A panel's caption as the console starts ("No Active Waypoint" for panel 3).
std::string PanelCaption(int panel);

// The field choices, by setting index; a setting index outside the console's
// settings is always off, the tracking groups (-1) always on.
class Choices {
 public:
  Choices() { on.fill(true); }
  bool Get(int16_t setting) const {
    if (setting < 0) return true;
    return setting < static_cast<int16_t>(on.size()) && on[static_cast<std::size_t>(setting)];
  }
  void Set(int16_t setting, bool value) {
    if (setting >= 0 && setting < static_cast<int16_t>(on.size()))
      on[static_cast<std::size_t>(setting)] = value;
  }

 private:
  std::array<bool, 201> on{};
};
// The setting index of every choice (the check boxes and the DDE choices).
std::vector<int16_t> ChoiceSettings();
// A choice is on exactly when its stored text, less leading and trailing
// blanks, is "True".
bool ChoiceFromText(const std::string& stored);

// Where a label goes: shown at a top in twips from its panel's top, or hidden.
struct LabelPlace {
  bool shown = false;
  int top = 0;
};

struct PanelRows {
  int height = 0;  // twips; 0 when no group is chosen
  std::vector<std::pair<int16_t, LabelPlace>> genLabels;  // GenLabel index, place
  std::vector<LabelPlace> values;                         // by value label index
};
// The rows of panel 1 to 8 for the choices; panel 0 keeps its fixed height
// of 852 twips and no rows.
PanelRows LayoutPanelRows(int panel, const Choices& choices);

// Result of the page assignment.
struct Pages {
  std::array<int16_t, kPanelCount> framePage{};
  int16_t lastPage = 0;
  int16_t currentPage = 0;
  bool pageButtonEnabled = false;
};
// Greedy assignment of panels (heights in pixels, fractional) to pages of
// the chart picture's inner height less 4; `currentPage` and `lastPage` are
// the values before, the result holds the corrected ones.
Pages AssignPages(const std::array<double, kPanelCount>& heights, int innerHeight,
                  int16_t currentPage, int16_t lastPage);

// A panel's place on the current page: its top in pixels and the height
// it is shown with (less than its own height when clipped to the chart
// area's height).
struct PanelPlace {
  int16_t top = 0;
  double height = 0;
  bool clipped = false;
};
// The panels of the current page one pixel apart from `framesTop` + 1;
// panels of other pages have no place. A panel at least as tall as the
// available height A is shown clipped to what is left of A below its top.
std::array<std::optional<PanelPlace>, kPanelCount> PlacePanels(
    const std::array<double, kPanelCount>& heights, const Pages& pages, int framesTop,
    int available);

}  // namespace Console
