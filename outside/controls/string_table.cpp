/*
 * Turns numeric string ids into fixed texts held in a single map. LoadString searches the map
 * directly and needs no setup, while InstallStringTable passes the same search to the shared
 * controls.
 */
#include "outside/controls/string_table.h"

#include <map>

#include "common/controls/control_support.h"

namespace ControlsLibrary {

namespace {

// Built on first use, so it is ready even for a call made during static initialisation. Ids must
// be unique, since the map silently drops a repeated key; texts may repeat, as "Projection" does.
const std::map<int, const char*>& Table() {
  static const std::map<int, const char*> table = {
      {40416, "Compass"},
      {40417, "Bearing Decimal Places"},
      {40419, "Magnetic"},
      {40422, "True"},
      {40424, "Bearings"},
      {40469, "Cancel"},
      {40555, "Clock"},
      {40667, "Datum"},
      {40780, "Distance Decimal Places"},
      {40781, "Distance Mode"},
      {40782, "Distance"},
      {40902, "Export To File"},
      {41012, "Four"},
      {41018, "From Projection"},
      {41019, "From Spheroid"},
      {41034, "Geographical"},
      {41056, "Spheroid"},
      {41059, "Great Circle"},
      {41202, "Kilometres"},
      {41273, "Projection"},
      {41274, "Target Spheroid"},
      {41341, "Metres"},
      {41397, "Nautical Miles"},
      {41477, "None"},
      {41516, "OK"},
      {41520, "One"},
      {41622, "Properties"},
      {41635, "Projection"},
      {41639, "Properties"},
      {41733, "Rhumbline"},
      {41939, "Spheroid"},
      {41957, "Statute Miles"},
      {42028, "Three"},
      {42077, "To Projection"},
      {42078, "To Spheroid"},
      {42107, "Two"},
      {42136, "Units"},
  };
  return table;
}

}  // namespace

// An unknown id is not an error: a page titled with the empty result falls back to its window
// title in the sheet.
std::string LoadString(int id) {
  const auto it = Table().find(id);
  return it == Table().end() ? std::string() : std::string(it->second);
}

void InstallStringTable() {
  // Each sheet's constructor calls this, so the flag keeps the same lookup from being added again
  // and again.
  static bool installed = false;
  if (installed) return;
  installed = true;
  Controls::AddStringLookup([](int id) { return LoadString(id); });
}

}  // namespace ControlsLibrary
