/*
 * Answers a string id with its text, whole or split into prompt and tool tip. LoadString does the
 * lookup in one constant table; CommandPrompt and CommandTip go through Part, which cuts what
 * LoadString returns at its first newline. An unknown id travels the same path as an empty string,
 * so no caller gets an error.
 */
#include "marivex/marivex_strings.h"

#include <map>

namespace Marivex {

namespace {

// Built on the first call, so lookups don't depend on the start-up order of other static objects.
// Ids must be unique: from an initializer list the map keeps the first of two equal keys and drops
// the later one silently.
const std::map<int, std::string>& Table() {
  static const std::map<int, std::string> table = {
      // Commands: prompt, then tool tip.
      {19101, "Port Properties\nPort Properties"},
      {19102, "Show Tidal Angle and Factors\nTidal Angle and Factors"},
      {19103, "Show Moon Phases\nMoon Phases"},
      {19108, "Edit Vessel Clearance\nClearance"},
      {32773, "Export tidal heights and high and low waters to files\nExport To CSV"},
      {32774, "Import Zip File\nImport Zip"},
      {59392, "Show or hide the toolbar\nToggle ToolBar"},
      {57344, "Brindell"},
      {57345, "Ready"},
      {57664, "Display program information, version number and copyright\nAbout"},
      {57665, "Quit the application\nExit"},
      {57600, "Create a new document\nNew"},
      {57601, "Open an existing document\nOpen"},
      // The tidal data notice. The data are the yearly files the user
      // installs; the program names their kinds of source, no one else.
      {40256,
       "The tidal predictions of this program are computed from the yearly tidal data files installed "
       "in its tide data folder. They are the work of the supplier of those files "},
      {41107, "the hydrographic office that publishes the yearly tidal data"},
      {41117, "the national authorities whose harmonic constants it includes"},
      {41433, "the port authorities whose tide gauges the constants are derived from"},
      {41409, "the almanac offices whose astronomical arguments give the tidal angles"},
      {41922, "any further licensor named in the files' own documentation"},
      {42055,
       "Tidal predictions are estimates. Weather, river flow and surges change real water levels; "
       "always check against the official tide tables for the port."},
  };
  return table;
}

// For 19108 the newline is at index 21: the prompt is "Edit Vessel Clearance" and the tip
// "Clearance". A text without a newline, such as 57345, is all prompt and its tip is empty.
std::string Part(int id, bool tip) {
  const std::string text = LoadString(id);
  const size_t split = text.find('\n');
  if (split == std::string::npos) return tip ? std::string() : text;
  return tip ? text.substr(split + 1) : text.substr(0, split);
}

}  // namespace

std::string LoadString(int id) {
  const auto it = Table().find(id);
  return it == Table().end() ? std::string() : it->second;
}

std::string CommandPrompt(int id) { return Part(id, false); }
std::string CommandTip(int id) { return Part(id, true); }

}  // namespace Marivex
