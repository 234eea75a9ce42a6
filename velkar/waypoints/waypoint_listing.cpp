// The printed listing of the open waypoint database: one row a used slot
// (name, icon picture, WGS84 latitude and longitude, description) on as many
// landscape pages as it takes, each with the report frame, the title and the
// column headings.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/prompter.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/ui/printer_object.h"
#include "velkar/foundation/ui/printout.h"
#include "velkar/waypoints/waypoint_db.h"
#include "velkar/waypoints/waypoint_list.h"

namespace Waypoints {

namespace {

// Widths in 108ths of the page: margin, name, icon, latitude, longitude,
// description (107 in all).
constexpr float kWidths[6] = {3, 22, 5, 10, 10, 57};
constexpr int kLastIcon = 35;  // the whole icon strip prints

Printout::PrintRow EmptyRow() {
  Printout::PrintRow row(6);
  for (std::size_t i = 0; i < row.size(); ++i) row[i].Width = kWidths[i];
  return row;
}

void PrintHeading() {
  Printout::PrintReportTitle("Waypoint Database Listing");
  Printout::PrinterObject& pr = Printout::Printer();
  pr.CurrentY = 6 * pr.TextHeight("X");
  Printout::PrintRow row = EmptyRow();
  const char* const headings[] = {"~Reference", "~Icon", "~Latitude", "~Longitude", "~Description"};
  for (std::size_t i = 1; i < row.size(); ++i) {
    row[i].Text = headings[i - 1];
    row[i].Value = 1;
    row[i].Bold = 1;
  }
  Printout::PrintTableRow(row, Printout::RuleAboveAndBelow);
}

void Refuse(const char* caption, const char* text) {
  Platform::GetPrompter().MsgBox(text, Platform::Mb::OKOnly | Platform::Mb::Exclamation, caption);
}

}  // namespace

bool IsWaypointDBOpen() { return !S().WaypointDBName.empty(); }

int16_t PrintWaypointDBListing() {
  if (Chart::IsNoChart()) {
    Refuse("No Chart Selected", "Please select a Chart using the &Chart menu");
    return 0;
  }
  if (!IsWaypointDBOpen()) {
    Refuse("No Waypoint Database In Use", "Please select a waypoint database using the &WayPoint menu");
    return 0;
  }
  if (!Printout::InitPrintout()) return 0;
  Printout::PrinterObject& pr = Printout::Printer();
  pr.CurrentY = 6 * pr.TextHeight("X");
  PrintHeading();
  const State& s = S();
  std::vector<std::string> lines;
  for (int i = 1; i <= s.WaypointCount && static_cast<std::size_t>(i) <= s.WaypointTable.size(); ++i) {
    const PointRecord& p = s.WaypointTable[static_cast<std::size_t>(i - 1)];
    if (p.Number < 1) continue;
    // Measured row by row: the page frame leaves the printer in its own scale.
    const double sw = pr.ScaleWidth();
    const double th = pr.TextHeight("X");
    const int n = std::max(Printout::WrapPrintText(p.Name, 0, sw * 22 / 108, lines),
                           Printout::WrapPrintText(p.Description, 0, sw * 57 / 108 - pr.TextWidth("x"), lines));
    if (pr.ScaleHeight() - 2 * th < pr.CurrentY + 1.2 * n * th) {
      Printout::PrintPageFrame(true);
      PrintHeading();
    }
    std::string latitude, longitude;
    GenFuncs::FormatLatLong(latitude, longitude, p.Position, 1, p.HasShiftData);
    Printout::PrintRow row = EmptyRow();
    row[1].Text = "~" + p.Name;
    row[1].Value = 3;
    // An index without a picture leaves the cell empty; the listing goes on.
    const bool picture = p.Icon >= 0 && p.Icon <= kLastIcon;
    row[2].Text = picture ? "~" + std::to_string(p.Icon) : "~";
    row[2].Value = picture ? 4 : 0;
    row[3].Text = "~" + latitude;
    row[4].Text = "~" + longitude;
    row[5].Text = "~" + p.Description;
    row[5].Value = 3;
    Printout::PrintTableRow(row, Printout::RuleBelow);
  }
  Printout::PrintPageFrame(false);
  pr.EndDoc();
  return 0;
}

}  // namespace Waypoints
