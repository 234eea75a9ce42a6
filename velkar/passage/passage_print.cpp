/*
 * Turns the planner's stored results into two printed reports: the plan leg by leg, and the table
 * of 24 trial departures. Each public print function checks that a report is allowed and the
 * printout starts, then, inside RunRouteReport, copies the route and results into a Plan and hands
 * it to a report class. The report prints a title and summary, then rows built with Row and Fill,
 * comparing CurrentY with the page height to break pages in time. Legs and trials count from 1;
 * leg 0 occurs only when the passage starts at the vessel.
 */
#include "velkar/passage/passage_print.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/prompter.h"
#include "platform/text.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/foundation/ui/printer_object.h"
#include "velkar/foundation/ui/printout.h"
#include "velkar/foundation/units.h"
#include "velkar/navlines/chart_lines.h"
#include "velkar/passage/passage_plan.h"
#include "velkar/routes/route_listing.h"
#include "velkar/routes/route_table.h"
#include "velkar/routes/route_window.h"

namespace PassagePlanning {

namespace {

using Printout::PrintCell;
using Printout::PrintRow;

const char* const kNotAvailable = "N/A";

// A row of text cells of the given widths (in 108ths) after the margin of 3.
PrintRow Row(std::initializer_list<float> widths, double layout, int16_t bold) {
  PrintRow row;
  // The empty margin cell takes index 0, so the first printed column is row[1].
  row.push_back(PrintCell{"", 0, 0, 3});
  // The second field holds the layout in a "~" cell, but the number to print in a cell with a
  // number pattern such as "####".
  for (float w : widths) row.push_back(PrintCell{"~", layout, bold, w});
  return row;
}

// The index is unchecked, so a caller must pass no more texts than Row was given widths.
void Fill(PrintRow& row, std::initializer_list<std::string> texts) {
  std::size_t i = 1;
  for (const std::string& t : texts) row[i++].Text = "~" + t;
}

// A serial date counts days, so floating-point error can leave noon at 0.499999999. Times 86400
// that is 43199.9999, which rounds to 43200 seconds and prints as 12:00; cut off instead, it would
// read 11:59.
QDateTime At(double when) {
  // On the whole second, as the planner counts them.
  return Platform::FromSerialDate(std::round(when * 86400.0) / 86400.0, QTimeZone::utc());
}

std::string LocaleText(const QString& text) { return Platform::Text::ToCp1252(text); }

// "Short Time", a blank, "Long Date".
std::string TimeAndLongDate(double when) {
  const QDateTime t = At(when);
  const QLocale locale;
  return LocaleText(locale.toString(t.time(), QLocale::ShortFormat) + " " +
                    locale.toString(t.date(), QLocale::LongFormat));
}
// The two halves of that text, for a cell too narrow to hold both on a line.
std::string ShortTimeOf(double when) { return LocaleText(QLocale().toString(At(when).time(), QLocale::ShortFormat)); }
std::string LongDateOf(double when) { return LocaleText(QLocale().toString(At(when).date(), QLocale::LongFormat)); }

// "Short Date", a blank, "Short Time".
std::string ShortDateAndTime(double when) {
  const QDateTime t = At(when);
  const QLocale locale;
  return LocaleText(locale.toString(t.date(), QLocale::ShortFormat) + " " +
                    locale.toString(t.time(), QLocale::ShortFormat));
}

std::string SpeedText(float knots) {
  return Units::FormatInUnits(Units::KindSpeed, knots, "###0.0") + " " + Units::UnitsLabel(Units::KindSpeed);
}

// Tidal gain against the still-water time of `distance` at the plan's speed,
// "N/A" where that time is zero (a leg or a route of no length).
std::string GainText(float distance, float speed, double minutes, const char* pattern, const char* suffix) {
  // At 5 knots, 10 NM take 10 / 5 * 60 = 120 minutes in still water. Made in 100 minutes, the gain
  // is (1 - 100 / 120) * 100 = 16.7 %; a passage slower than still water gives a negative gain.
  const float stillWater = distance / speed * 60.0F;
  // Written as !(x > 0) so that the NaN from 0 / 0 is caught too; a distance at zero speed gives
  // infinity, which the second test catches.
  if (!(stillWater > 0.0F) || !std::isfinite(stillWater)) return kNotAvailable;
  return Vb::Format((1.0 - minutes / static_cast<double>(stillWater)) * 100.0, pattern) + suffix;
}

// What both reports print from: copies of the route and of the results,
// since the page frame lets events run between pages.
struct Plan {
  RouteRecord route;
  PlanResults results;
  bool fromVessel = false;  // "Use Vessel Position as First WP" as it is now
  int16_t first = 1;        // the first leg printed and counted

  Plan() {
    const Routes::State& s = Routes::S();
    route = s.RouteTable.at(static_cast<std::size_t>(s.SelectedRoute));
    results = Results();
    fromVessel = Routes::Panel().useCurrVesPos;
    const int16_t active = s.ActiveRoutePoint;
    // With active point 3 the first leg is 3, from point 3 to 4; from the vessel it is 2, the leg
    // that ends at point 3. Active point 1 with the vessel gives leg 0, and an active point below
    // 1 gives leg 1 either way.
    first = active < 1 ? int16_t{1} : static_cast<int16_t>(fromVessel ? active - 1 : active);
  }
  // Leg i joins points i and i + 1, so a route of 4 points ends with leg 3.
  int16_t Last() const { return static_cast<int16_t>(route.PointCount - 1); }
  // The leg the calculation ran from the vessel.
  bool IsVesselLeg(int16_t i) const { return results.HasVesselLeg && results.FromVessel.Leg == i; }
  double Distance(int16_t i) const {
    return IsVesselLeg(i) ? results.FromVessel.Distance : route.Legs.at(static_cast<std::size_t>(i)).Distance;
  }
  // Legs before `first` stay out of the total and so out of the gain worked from it. With no legs
  // to count the total is 0 and the gain prints as N/A.
  float TotalDistance() const {
    float total = 0;
    for (int i = first; i <= Last(); ++i) total += static_cast<float>(Distance(i));
    return total;
  }
  const PointRecord& Point(int16_t i) const { return route.Points.at(static_cast<std::size_t>(i)); }
  const PassageLegResult& Result(int16_t i) const { return results.Legs.at(static_cast<std::size_t>(i)); }
};

// Called before InitPrintout, so a refusal does not start a printout. Without the test for 0, Plan
// would copy element 0 of the route table.
bool Allowed() {
  if (!Routes::RouteReportAllowed()) return false;
  if (Routes::S().SelectedRoute == 0) {
    Platform::GetPrompter().MsgBox("Please select a route and calculate a passage plan",
                                   Platform::Mb::OKOnly | Platform::Mb::Exclamation, "No Route selected");
    return false;
  }
  return true;
}

// The title, and the print position six text heights below the top.
void PageTop(const char* title) {
  Printout::PrintReportTitle(title);
  Printout::PrinterObject& pr = Printout::Printer();
  pr.CurrentY = 6 * pr.TextHeight("X");
}

void Summary(std::initializer_list<std::pair<std::string, std::string>> rows, double valueLayout) {
  bool firstRow = true;
  for (const auto& [heading, value] : rows) {
    PrintRow row = Row({18, 25}, 0, 0);
    row[1].Bold = 1;
    row[2].Value = valueLayout;
    Fill(row, {heading, value});
    // Only the first row draws an upper rule; each later row uses the lower rule of the row before
    // it.
    Printout::PrintTableRow(row, firstRow ? Printout::RuleAboveAndBelow : Printout::RuleBelow);
    firstRow = false;
  }
}

class PlanReport {
 public:
  explicit PlanReport(const Plan& plan) : m_plan(plan), m_pr(Printout::Printer()) {}

  void Print() {
    const PlanResults& r = m_plan.results;
    // The last leg's arrival is that of the whole passage; .at() throws if the results have no
    // entry for it.
    const double arrival = m_plan.Result(m_plan.Last()).Arrival;
    const float total = m_plan.TotalDistance();
    const bool gain = total > 0.0F && !r.TidalGain.empty();
    PageTop();
    Summary({{"Route Name", m_plan.route.Name},
             {"Total Route Distance", RLGC::DistanceText(static_cast<double>(total))},
             {"Vessel Speed", SpeedText(r.PassageSpeed)},
             {"Departure", TimeAndLongDate(r.PassageDeparture)},
             {"Total Time", TotalTimeText(WholeMinutes(r.PassageDeparture, arrival))},
             {"Total Tidal Gain", gain ? Vb::Format(r.TidalGain[0], "###0.0") + " % " : kNotAvailable},
             {"Estimated Arrival", TimeAndLongDate(arrival)}},
            0);
    // A CourseToSteer of -1 is no possible course; such a leg gets no block.
    for (int i = m_plan.first; i <= m_plan.Last(); ++i)
      if (m_plan.Result(i).CourseToSteer != -1.0) Block(i);
    // The argument is true where another page follows and false here, for the last page before
    // EndDoc.
    Printout::PrintPageFrame(false);
    m_pr.EndDoc();
  }

 private:
  static void PageTop() { PassagePlanning::PageTop("Passage Plan Printout"); }

  static std::string Latitude(const PositionRecord& p, int16_t flag, bool longitude) {
    std::string lat, lon;
    GenFuncs::FormatLatLong(lat, lon, p, 1, flag);
    return longitude ? lon : lat;
  }

  void Block(int16_t i) {
    // Room for a blank line and the block's five lines (the times' dates
    // take a line of their own), else a fresh page.
    const double th = m_pr.TextHeight("X");
    // With a text height of 10 the block needs 6 * 1.2 * 10 = 72, and 10 more stay free at the
    // foot, so on a page 1000 high it may start at 918 at the latest. One test for the whole block
    // keeps a leg's rows together.
    if (m_pr.ScaleHeight() - th < m_pr.CurrentY + 6 * 1.2 * th) {
      Printout::PrintPageFrame(true);
      PageTop();
    } else {
      m_pr.CurrentY += th;
    }
    const PlanResults& r = m_plan.results;
    const PassageLegResult& result = m_plan.Result(i);
    const bool vessel = m_plan.IsVesselLeg(i);
    // Looked up even for the vessel's leg, where it is not printed, so for leg 0 route.Points
    // needs an element 0 or .at() throws.
    const PointRecord& from = m_plan.Point(i);
    const PointRecord& to = m_plan.Point(static_cast<int16_t>(i + 1));

    // These widths and those of the second table both add up to 90, so the two tables end at the
    // same right edge. A data row must repeat its heading's widths to stay under it.
    PrintRow heading1 = Row({6, 18, 12, 12, 18, 12, 12}, 1, 1);
    Fill(heading1, {"Leg", "From Waypoint", "From Latitude", "From Longitude", "To Waypoint", "To Latitude",
                    "To Longitude"});
    Printout::PrintTableRow(heading1, Printout::RuleAboveAndBelow);

    PrintRow row1 = Row({6, 18, 12, 12, 18, 12, 12}, 0, 0);
    row1[1] = PrintCell{"####", static_cast<double>(i), 0, 6};
    // The vessel's position has no variation or datum flag of its own: its
    // leg takes those of the point it runs to (there is no point i for leg 0).
    const PointRecord& own = vessel ? to : from;
    const PositionRecord& start = vessel ? r.PassageStartPosition : from.Position;
    row1[2].Text = "~" + (vessel ? std::string("Vessel") : from.Name);
    row1[3].Text = "~" + Latitude(start, own.HasShiftData, false);
    row1[4].Text = "~" + Latitude(start, own.HasShiftData, true);
    row1[5].Text = "~" + to.Name;
    row1[6].Text = "~" + Latitude(to.Position, to.HasShiftData, false);
    row1[7].Text = "~" + Latitude(to.Position, to.HasShiftData, true);
    Printout::PrintTableRow(row1, Printout::RuleBelow);

    PrintRow heading2 = Row({8, 8, 10, 8, 10, 8, 19, 19}, 1, 1);
    Fill(heading2, {"Bearing", "CTS", "Distance", "Tidal Set", "Tidal Drift", "Tidal Gain", "Departure", "Arrival"});
    Printout::PrintTableRow(heading2, Printout::RuleAboveAndBelow);

    const double distance = m_plan.Distance(i);
    const double course = vessel ? r.FromVessel.Course : m_plan.route.Legs.at(static_cast<std::size_t>(i)).Course;
    const float variation = own.MagVar;
    PrintRow row2 = Row({8, 8, 10, 8, 10, 8, 19, 19}, 1, 0);
    // Dividing whole seconds keeps fractions of a minute for the gain: 5430 seconds make 90.5
    // minutes.
    const double minutes = WholeSeconds(result.Departure, result.Arrival) / 60.0;
    Fill(row2, {Routes::BearingText(course, variation), Routes::BearingText(result.CourseToSteer, variation),
                RLGC::DistanceText(static_cast<double>(static_cast<float>(distance))),
                Vb::Format(result.TideSet, "000") + " \xB0T", SpeedText(result.TideDrift),
                GainText(static_cast<float>(distance), r.PassageSpeed, minutes, "##0.0", " %"),
                ShortTimeOf(result.Departure), ShortTimeOf(result.Arrival)});
    row2[3].Value = 2;
    row2[5].Value = 2;
    row2[6].Value = 2;
    // A time and a long date do not fit a 19/108 cell on one line: the
    // dates go on a second line of the same cells.
    Printout::PrintTableRow(row2, 0);
    // No rule is drawn between the row above and this one, so they read as one; the six blank
    // texts keep the dates under their times.
    PrintRow dates = Row({8, 8, 10, 8, 10, 8, 19, 19}, 1, 0);
    Fill(dates, {"", "", "", "", "", "", LongDateOf(result.Departure), LongDateOf(result.Arrival)});
    Printout::PrintTableRow(dates, Printout::RuleBelow);
  }

  // Held by reference, so the Plan must outlive the report.
  const Plan& m_plan;
  Printout::PrinterObject& m_pr;
};

class BestDepartureReport {
 public:
  explicit BestDepartureReport(const Plan& plan) : m_plan(plan), m_pr(Printout::Printer()) {}

  void Print() {
    const PlanResults& r = m_plan.results;
    const float total = m_plan.TotalDistance();
    const int16_t best = r.BestDepartureIndex;
    // The range is tested first, so .at() is not reached with an index outside 1 to 24.
    const bool found = best >= 1 && best <= 24 && !r.TrialFailed.at(static_cast<std::size_t>(best));
    PageTop();
    Summary({{"Route Name", m_plan.route.Name},
             {"Total Distance", RLGC::DistanceText(static_cast<double>(total))},
             {"Vessel Speed", SpeedText(r.PassageSpeed)},
             {"Best Departure",
              found ? ShortDateAndTime(r.TrialDepartures.at(static_cast<std::size_t>(best))) : "None found"}},
            2);
    m_pr.CurrentY += m_pr.TextHeight("X");
    Heading();
    for (std::size_t k = 1; k <= 24; ++k) {
      const double th = m_pr.TextHeight("X");
      if (m_pr.ScaleHeight() - th < m_pr.CurrentY + 1.2 * th) {
        Printout::PrintPageFrame(true);
        PageTop();
        Heading();
      }
      // A failed trial keeps its row and departure time, with N/A in the other three cells.
      const bool failed = r.TrialFailed.at(k);
      const double minutes = static_cast<double>(r.TrialMinutes.at(k));
      PrintRow row = Row({20, 20, 15, 10}, 1, 0);
      Fill(row, {GridDateTime(r.TrialDepartures.at(k)), failed ? kNotAvailable : GridDateTime(r.TrialArrivals.at(k)),
                 failed ? kNotAvailable : DurationText(static_cast<int32_t>(r.TrialMinutes.at(k))),
                 failed ? kNotAvailable : GainText(total, r.PassageSpeed, minutes, "##00.00", " %")});
      Printout::PrintTableRow(row, Printout::RuleBelow);
    }
    Printout::PrintPageFrame(false);
    m_pr.EndDoc();
  }

 private:
  static void PageTop() { PassagePlanning::PageTop("Best Departure Printout"); }
  static void Heading() {
    PrintRow row = Row({20, 20, 15, 10}, 1, 1);
    Fill(row, {"Departure Time", "Arrival Time", "Time (dd, hh, mm)", "Tidal Gain"});
    Printout::PrintTableRow(row, Printout::RuleAboveAndBelow);
  }

  const Plan& m_plan;
  Printout::PrinterObject& m_pr;
};

}  // namespace

std::string TotalTimeText(int32_t minutes) {
  // 1590 minutes give 1590 / 1440 = 1 day with 150 left, so 2 hours and 30 minutes. A negative
  // time keeps 0 days: -90 splits into -1 hours and -30 minutes, as C++ division truncates towards
  // zero.
  const int32_t days = minutes < 0 ? 0 : minutes / 1440;
  const int32_t rest = minutes - days * 1440;
  return Vb::Format(days, "###0") + " days " + Vb::Format(rest / 60, "#0") + " hours " +
         Vb::Format(rest % 60 + 0.005, "#0.#") + " minutes";
}

void PrintPassagePlan() {
  if (!Allowed() || !Printout::InitPrintout()) return;
  // The Plan is built inside the callback, so an index error while copying the route is raised
  // within RunRouteReport.
  Routes::RunRouteReport("PrintPassagePlan", [] {
    const Plan plan;
    PlanReport(plan).Print();
  });
}

void PrintBestDeparture() {
  if (!Allowed() || !Printout::InitPrintout()) return;
  Routes::RunRouteReport("PrintBestDeparture", [] {
    const Plan plan;
    BestDepartureReport(plan).Print();
  });
}

}  // namespace PassagePlanning
