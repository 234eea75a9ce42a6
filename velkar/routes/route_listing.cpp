/*
 * Prints the route listings as tables and turns courses into bearing text. PrintListing checks
 * that a report is allowed, copies the route table, picks the routes and hands them one by one to
 * Listing, all inside RunRouteReport, which handles a failure. Listing keeps its place on the page
 * in the shared printer's CurrentY, so its steps must run in order: title, route header, column
 * headings, rows, page frame. Before each row Room decides whether a new page is needed.
 */
#include "velkar/routes/route_listing.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/busy_pointer.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/foundation/ui/printer_object.h"
#include "velkar/foundation/ui/printout.h"
#include "velkar/foundation/units.h"
#include "velkar/navcalc/deviation.h"
#include "velkar/navcalc/nav_types.h"
#include "velkar/navlines/chart_lines.h"

namespace Routes {

namespace {

using Printout::PrintCell;
using Printout::PrintRow;

constexpr int kLastIcon = 35;  // the whole icon strip prints

// Descriptions prints a row for each point, FromTo a row for each leg, so a route with a single
// point gets no rows in the latter.
enum class Kind { Descriptions, FromTo };

// A row of cells of the given widths (in 108ths), each with the text "~".
PrintRow Row(std::initializer_list<float> widths, double layout = 0, int16_t bold = 0) {
  PrintRow row;
  // A blank cell 3 wide stands before the columns, so the first real column is row[1]. The listing
  // tables have columns of 104 in all, which with this cell makes 107 of the 108.
  row.push_back(PrintCell{"", 0, 0, 3});
  for (float w : widths) row.push_back(PrintCell{"~", layout, bold, w});
  return row;
}

// In a cell whose text starts with "~", Value carries the layout number; in a "####" cell it
// carries the number to print.
void Set(PrintCell& cell, const std::string& text, double layout) {
  cell.Text = "~" + text;
  cell.Value = layout;
}

// An icon number without a picture leaves the cell empty.
void SetIcon(PrintCell& cell, int16_t icon) {
  // Icon 35 still goes in as its number with layout 4; 36 or -1 gives an empty text with layout 0.
  const bool picture = icon >= 0 && icon <= kLastIcon;
  Set(cell, picture ? std::to_string(icon) : "", picture ? 4 : 0);
}

class Listing {
 public:
  Listing(Kind kind, const std::string& title) : m_kind(kind), m_title(title), m_pr(Printout::Printer()) {}

  // Prints one route from the top of a page. `last` keeps the closing frame from starting another
  // page.
  void Route(const RouteRecord& r, bool last) {
    PageTop();
    Header(r);
    m_pr.CurrentY += m_pr.TextHeight("X");
    Headings();
    // A negative count is taken as 0, which leaves the header and the headings without rows.
    const auto points = static_cast<int16_t>(std::max<int16_t>(r.PointCount, 0));
    if (m_kind == Kind::Descriptions) {
      for (int j = 1; j <= points; ++j) DescriptionRow(r, j);
    } else {
      for (int j = 1; j < points; ++j) FromToRow(r, j);
    }
    Printout::PrintPageFrame(!last);
  }

 private:
  void PageTop() {
    Printout::PrintReportTitle(m_title);
    // Set outright rather than added to, so that the table starts at the same height on each page.
    m_pr.CurrentY = 6 * m_pr.TextHeight("X");
  }

  void Header(const RouteRecord& r) {
    float total = 0;
    // Only legs 1 to PointCount - 1 count; the record after them belongs to no leg. The sum is
    // kept in single precision, as are the distances in the rows.
    for (int j = 1; j < r.PointCount; ++j) total += static_cast<float>(Leg(r, j).Distance);
    const std::string texts[3][2] = {{"Name", r.Name},
                                     {"Distance", RLGC::DistanceText(static_cast<double>(total))},
                                     {"Description", r.Description}};
    for (int i = 0; i < 3; ++i) {
      PrintRow row = Row({18, 25});
      row[1].Bold = 1;
      Set(row[1], texts[i][0], 0);
      Set(row[2], texts[i][1], i == 0 ? 0 : i == 1 ? 2 : 3);
      Printout::PrintTableRow(row, i == 0 ? Printout::RuleAboveAndBelow : Printout::RuleBelow);
    }
  }

  void Headings() {
    if (m_kind == Kind::Descriptions) {
      PrintRow row = Row({6, 6, 8, 10, 20, 5, 10, 10, 29}, 1, 1);
      const char* names[] = {"Leg", "RL/GC", "Course", "Distance", "WayPoint", "Icon", "Latitude", "Longitude",
                             "Description"};
      // The names start at 0 but the columns at 1, behind the blank cell, hence i - 1.
      for (std::size_t i = 1; i < row.size(); ++i) row[i].Text = std::string("~") + names[i - 1];
      Printout::PrintTableRow(row, Printout::RuleAboveAndBelow);
      return;
    }
    PrintRow upper = Row({6, 8, 10, 40, 40}, 1, 1);
    const char* names[] = {"Leg", "Course", "Distance", "From", "To"};
    for (std::size_t i = 1; i < upper.size(); ++i) upper[i].Text = std::string("~") + names[i - 1];
    Printout::PrintTableRow(upper, Printout::RuleAbove);
    // "From" and "To" above are each 40 wide, exactly the 13 + 5 + 11 + 11 of the four columns
    // under them. Cells 4 to 7 describe the first point and 8 to 11 the second, so the four names
    // are used twice.
    PrintRow lower = FromToRow(1, 1);
    const char* under[] = {"WayPoint", "Icon", "Latitude", "Longitude"};
    for (std::size_t i = 0; i < 8; ++i) lower[4 + i].Text = std::string("~") + under[i % 4];
    Printout::PrintTableRow(lower, Printout::RuleBelow);
  }

  // Headings and rows share these widths; a change here must keep each group of four equal to the
  // 40 in the upper heading.
  static PrintRow FromToRow(double layout, int16_t bold) {
    return Row({6, 8, 10, 13, 5, 11, 11, 13, 5, 11, 11}, layout, bold);
  }

  // Both lookups check the index, so a record whose arrays are shorter than its PointCount throws
  // instead of being read past the end.
  static const PassageLegRecord& Leg(const RouteRecord& r, int16_t j) {
    return r.Legs.at(static_cast<std::size_t>(j));
  }
  static const PointRecord& Point(const RouteRecord& r, int16_t j) {
    return r.Points.at(static_cast<std::size_t>(j));
  }

  // The wrap width of a column: its share of the page less the cell's two
  // blanks, as the row printer wraps it.
  double WrapWidth(float width) { return m_pr.ScaleWidth() * width / 108 - 2 * m_pr.TextWidth("x"); }

  // A fresh page when a row of these two wrapped texts would pass the foot
  // of this one; a row is never split, so one taller than a page prints
  // whole on its own.
  void Room(const std::string& a, float wa, const std::string& b, float wb) {
    // Measured row by row: the page frame leaves the printer in its own scale.
    const int lines = std::max(Printout::WrapPrintText(a, 0, WrapWidth(wa), m_lines),
                               Printout::WrapPrintText(b, 0, WrapWidth(wb), m_lines));
    // Two text heights stay free at the foot, and each line takes 1.2. On a page 50 heights tall
    // with CurrentY at 45, two lines end at 47.4 and fit within 48, while three would end at 48.6
    // and go to a new page.
    const double th = m_pr.TextHeight("X");
    if (m_pr.ScaleHeight() - 2 * th >= m_pr.CurrentY + 1.2 * th * lines) return;
    // The new page repeats the title and column headings but not the route's header.
    Printout::PrintPageFrame(true);
    PageTop();
    Headings();
  }

  void Position(PrintRow& row, std::size_t at, const PointRecord& p) {
    std::string latitude, longitude;
    GenFuncs::FormatLatLong(latitude, longitude, p.Position, 1, p.HasShiftData);
    Set(row[at], latitude, 0);
    Set(row[at + 1], longitude, 0);
  }

  void DescriptionRow(const RouteRecord& r, int16_t j) {
    const PointRecord& p = Point(r, j);
    // Has to come before the row is printed, and its widths 20 and 29 must match the name and
    // description columns below.
    Room(p.Name, 20, p.Description, 29);
    PrintRow row = Row({6, 6, 8, 10, 20, 5, 10, 10, 29});
    if (j == 1) {
      Set(row[1], "Start", 2);
    } else {
      // Point j is reached by leg j - 1, so the row for point 4 shows 4 in the first column beside
      // the course and distance of leg 3.
      const PassageLegRecord& leg = Leg(r, static_cast<int16_t>(j - 1));
      row[1] = PrintCell{"####", static_cast<double>(j), 0, 6};
      Set(row[2], leg.LegType != 0 ? "GC" : "RL", 1);
      // Assigned directly, because ListingCourseText already puts the "~" in front that Set would
      // add again.
      row[3].Text = ListingCourseText(leg.Course, p.MagVar);
      row[3].Value = 1;
      Set(row[4], RLGC::DistanceText(static_cast<double>(static_cast<float>(leg.Distance))), 2);
    }
    Set(row[5], p.Name, 3);
    SetIcon(row[6], p.Icon);
    Position(row, 7, p);
    Set(row[9], p.Description, 3);
    Printout::PrintTableRow(row, Printout::RuleBelow);
  }

  void FromToRow(const RouteRecord& r, int16_t j) {
    const PointRecord& from = Point(r, j);
    const PointRecord& to = Point(r, static_cast<int16_t>(j + 1));
    const PassageLegRecord& leg = Leg(r, j);
    Room(from.Name, 13, to.Name, 13);
    PrintRow row = FromToRow(0, 0);
    row[1] = PrintCell{"####", static_cast<double>(j), 0, 6};
    // The course is shown with the variation at the leg's first point, whereas the descriptions
    // listing uses that of the point it arrives at.
    row[2].Text = ListingCourseText(leg.Course, from.MagVar);
    row[2].Value = 1;
    Set(row[3], RLGC::DistanceText(static_cast<double>(static_cast<float>(leg.Distance))), 2);
    std::size_t at = 4;
    for (const PointRecord* p : {&from, &to}) {
      Set(row[at], p->Name, 3);
      SetIcon(row[at + 1], p->Icon);
      Position(row, at + 2, *p);
      at += 4;
    }
    Printout::PrintTableRow(row, Printout::RuleBelow);
  }

  Kind m_kind;
  std::string m_title;
  Printout::PrinterObject& m_pr;
  // Room's working space for wrapped lines; only the line counts are used.
  std::vector<std::string> m_lines;
};

void Refuse(const char* caption, const char* text) {
  Platform::GetPrompter().MsgBox(text, Platform::Mb::OKOnly | Platform::Mb::Exclamation, caption);
}

// The result is 0 whether the listing was printed, refused or failed.
int16_t PrintListing(Kind kind, int16_t route, const char* procedure) {
  if (!RouteReportAllowed() || !Printout::InitPrintout()) return 0;
  RunRouteReport(procedure, [kind, route] {
    // The page frame lets events run between pages: the listing prints from
    // its own copy of the routes.
    const std::vector<RouteRecord> table = S().RouteTable;
    const int16_t count = S().RouteCount;
    Listing listing(kind, route != 0 ? "Single Route Listing" : "Routes Database Listing");
    std::vector<const RouteRecord*> routes;
    const int16_t first = route != 0 ? route : int16_t{1};
    const int16_t last = route != 0 ? route : count;
    // The routes are gathered before anything prints, so a number outside the table raises error 9
    // with no page begun. The pointers stay good because `table` is a local copy that does not
    // change.
    for (int i = first; i <= last; ++i) {
      if (i < 1 || static_cast<std::size_t>(i) >= table.size()) Platform::Raise(9);
      const RouteRecord& r = table[static_cast<std::size_t>(i)];
      if (route == 0 && r.Displayed != -1) continue;
      routes.push_back(&r);
    }
    // The last route printed ends without a new page, so a hidden route at
    // the end of the table leaves no empty page behind.
    for (std::size_t k = 0; k < routes.size(); ++k) listing.Route(*routes[k], k + 1 == routes.size());
    Printout::Printer().EndDoc();
  });
  return 0;
}

}  // namespace

std::string BearingText(double bearing, float variation) {
  double c = bearing;
  if (Units::GetBearingUnits() != 0) {
    // Adding 360 keeps the difference from going negative: bearing 2 with variation 5 gives 357.
    // The deviation is then looked up for this magnetic bearing, and its sum is brought into the
    // circle again, so 358 with deviation 3 becomes 1.
    c = NavCalc::WholeDegrees360(static_cast<double>(static_cast<float>(c) - variation + 360.0F));
    if (Units::IsCompassBearings())
      c = NavCalc::WholeDegrees360(c + static_cast<double>(Deviation::GetDeviation(static_cast<float>(c))));
  }
  return Units::FormatInUnits(Units::KindBearing, static_cast<float>(c), "000") + " " +
         Units::UnitsLabel(Units::KindBearing);
}

std::string ListingCourseText(double course, float variation) {
  // Rounding comes before the variation and can change the result: 44.5 with variation 0.6 becomes
  // 44, then 43.4 and prints as 43, where the unrounded course would give 43.9 and 44.
  return "~" + BearingText(Vb::RoundEven(course), variation);
}

bool RouteReportAllowed() {
  if (Chart::IsNoChart()) {
    Refuse("No Chart Selected", "Please select a Chart using the &Chart menu");
    return false;
  }
  if (!IsRouteDBOpen()) {
    Refuse("No Route Database In Use", "Please select a route database using the Route menu");
    return false;
  }
  return true;
}

void RunRouteReport(const char* procedure, const std::function<void()>& body) {
  // Lives outside the inner block so that the error survives until the hourglass is gone.
  std::optional<Platform::VbError> failure;
  {
    ChartFields::BusyPointer hourglass;
    Platform::CatchVbError(body, [&failure](const Platform::VbError& e) {
      Printout::Printer().KillDoc();
      failure = e;
    });
  }
  // Told once, with the pointer back.
  if (failure) Platform::ReportToTail(procedure, *failure);
}

int16_t PrintRouteDescriptionListing(int16_t route) {
  return PrintListing(Kind::Descriptions, route, "PrintRouteDescriptionListing");
}

int16_t PrintRouteFromToListing(int16_t route) {
  return PrintListing(Kind::FromTo, route, "PrintRouteFromToListing");
}

void PrintSelectedRouteListing() { PrintRouteFromToListing(S().SelectedRoute); }

}  // namespace Routes
