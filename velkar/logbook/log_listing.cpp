// The Log Listing report: the voyage details beside the forecasts and the
// tides, then every entry with its wrapped narrative, on landscape pages.
#include <QDate>
#include <QGuiApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>

#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/text.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/foundation/ui/printer_object.h"
#include "velkar/foundation/ui/printout.h"
#include "velkar/logbook/frm_log.h"

namespace Logs {

namespace {

using Printout::PrintCell;
using Printout::PrintRow;

constexpr const char* kTitle = "Log Listing";

// Shows the wait cursor for as long as the object lives. Qt stacks override cursors, so each set
// needs exactly one restore: the destructor gives it even when an exception ends the printing, and
// a copy would restore twice.
struct WaitCursor {
  WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// A row of text cells: the margin, then the texts with their widths.
PrintRow Row(float margin, std::initializer_list<float> widths, int16_t layout, bool bold) {
  PrintRow row;
  row.push_back(PrintCell{"", 0, 0, margin});
  for (float w : widths) row.push_back(PrintCell{"~", static_cast<double>(layout), static_cast<int16_t>(bold), w});
  return row;
}

// Starts at cell 1 because Row() puts the margin in cell 0. The row needs at least as many text
// cells as there are texts; further cells keep their bare "~".
void Fill(PrintRow& row, std::initializer_list<std::string> texts) {
  size_t i = 1;
  for (const std::string& t : texts) row[i++].Text = "~" + t;
}

// Prints the report in one pass, with the printer's CurrentY as the record of how far down the
// page it is. The blocks after the voyage details ask Overflows() and call NewPage() themselves,
// so `th` can change in the middle of a block. Build it only after InitPrintout() has returned
// true, as the constructor already measures on the printer.
class Listing {
 public:
  Listing() : pr(Printout::Printer()), th(pr.TextHeight("X")) {}

  void Print() {
    const LogbookRecord& log = S().Log;
    Printout::PrintReportTitle(kTitle);
    pr.CurrentY = 6 * th;
    Voyage(log);
    // The foot of the voyage block plus one line. The right-hand blocks start again at 6 * th
    // beside it, so Entries() needs this to begin below the longer of the two columns.
    double below = Vb::RoundEven(pr.CurrentY + th);
    pr.CurrentY = 6 * th;
    const int page = pr.Page();
    if (log.NumForecasts >= 1) Forecasts(log);
    Tides(log);
    // The voyage block is on an earlier page once the right block broke.
    if (pr.Page() != page) below = 0;
    if (log.NumEntries >= 1) Entries(log, below);
    Printout::PrintPageFrame(false);
    pr.EndDoc();
  }

 private:
  // True when `lines` more lines would pass the foot of the page.
  bool Overflows(double lines) const { return pr.ScaleHeight() - 2 * th < pr.CurrentY + 1.2 * th * lines; }

  // Prints no column headings: Entries() calls Headings() after each break and wraps its narrative
  // again, because the old line count belongs to the old scale.
  void NewPage() {
    Printout::PrintPageFrame(true);
    Printout::PrintReportTitle(kTitle);
    // The page frame may leave the printer in another scale: measure anew.
    th = pr.TextHeight("X");
    pr.CurrentY = 6 * th;
  }

  // The widths 2 + 12 + 22 end at 36, left of the 40 where forecasts and tides begin, so the
  // blocks can stand side by side. Values and headings are paired by index and must keep the same
  // order.
  void Voyage(const LogbookRecord& log) {
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(log.LogDate)));
    const std::string values[] = {Platform::Text::ToCp1252(QLocale().toString(date, QLocale::LongFormat)),
                                  log.CurrPort, log.DestPort, log.ETD, log.NumCrew, log.Fuel, log.Water,
                                  log.EngineHours};
    const char* headings[] = {"Date", "Port", "Destination", "ETD", "No of Crew", "Fuel", "Water", "Engine Hours"};
    for (int i = 0; i < 8; ++i) {
      PrintRow row = Row(2, {12, 22}, 0, false);
      row[1].Bold = 1;
      Fill(row, {headings[i], values[i]});
      Printout::PrintTableRow(row, i == 0 ? Printout::RuleAboveAndBelow : Printout::RuleBelow);
    }
  }

  void Forecasts(const LogbookRecord& log) {
    // Three lines are the title, the column heading and one forecast, so the headings are not left
    // alone at the foot of a page.
    if (Overflows(3)) NewPage();
    PrintRow title = Row(40, {66}, 1, true);
    Fill(title, {"Weather Forecast"});
    Printout::PrintTableRow(title, Printout::NoRules);
    // The six widths add up to 66, the width of the title cell, and the forecast rows below must
    // use the same six.
    PrintRow heading = Row(40, {5, 15, 10, 10, 13, 13}, 1, true);
    Fill(heading, {"Time", "Sea Area", "Wind Now", "Wind Later", "Weather", "Visibility"});
    Printout::PrintTableRow(heading, Printout::RuleAboveAndBelow);
    for (const ForecastRecord& f : log.Forecasts) {
      if (Overflows(1)) NewPage();
      PrintRow row = Row(40, {5, 15, 10, 10, 13, 13}, 0, false);
      Fill(row, {f.Time, f.SeaArea, f.WindNow, f.WindLater, f.Weather, f.Visibility});
      Printout::PrintTableRow(row, Printout::RuleBelow);
    }
  }

  void Tides(const LogbookRecord& log) {
    // The title and the four rows stay on one page, so the loop below has no check of its own.
    if (Overflows(5)) NewPage();
    PrintRow title = Row(40, {66}, 1, true);
    Fill(title, {"Tides"});
    Printout::PrintTableRow(title, Printout::NoRules);
    const auto& t = log.PortTide;
    // The array keeps both high waters before the low waters, so a printed row pairs index 1 with
    // 3 and 2 with 4; the local port is five places on.
    const std::string rows[4][6] = {{"Constant Port", t[0], "1st HW", t[1], "1st LW", t[3]},
                                    {"", "", "2nd HW", t[2], "2nd LW", t[4]},
                                    {"Local Port", t[5], "1st HW", t[6], "1st LW", t[8]},
                                    {"", "", "2nd HW", t[7], "2nd LW", t[9]}};
    for (const auto& texts : rows) {
      PrintRow row = Row(40, {13, 21, 8, 8, 8, 8}, 0, false);
      for (size_t i = 1; i <= 6; ++i) {
        row[i].Text = "~" + texts[i - 1];
        // Cells 1, 3 and 5 are the captions, 2, 4 and 6 their values.
        row[i].Bold = i % 2 == 1 ? 1 : 0;
      }
      Printout::PrintTableRow(row, Printout::RuleAboveAndBelow);
    }
  }

  // The margin and the first eleven widths add up to 87, and the narrative's 20 ends at 107.
  // Entries() measures narratives between these two positions, so a width changed here must be
  // changed there too.
  static PrintRow EntryRow(int16_t layout, bool bold) {
    return Row(1, {5, 9, 9, 8, 9, 8, 10, 7, 6, 8, 7, 20}, layout, bold);
  }

  void Headings() {
    PrintRow one = EntryRow(1, true);
    Fill(one, {"Time", "Latitude", "Longitude", "Course", "Speed", "Next Wp", "Range", "Bearing", "Log", "Wind",
               "Barom", "Narrative"});
    Printout::PrintTableRow(one, Printout::RuleAbove);
    PrintRow two = EntryRow(1, true);
    Fill(two, {"", "", "", "", "", "", "", "", "", "Spd/Dir", "", ""});
    Printout::PrintTableRow(two, Printout::RuleBelow);
  }

  void Entries(const LogbookRecord& log, double below) {
    // With th 10, a right-hand block ending at 200 and `below` at 230 the entries start at 230;
    // with `below` 0 they start at 210.
    pr.CurrentY += th;
    if (pr.CurrentY < below) pr.CurrentY = below;
    // Room for the heading and one line of an entry, else a fresh page.
    // At a page's top a narrative longer than the page starts at once.
    bool fresh = false;
    if (Overflows(3)) {
      NewPage();
      fresh = true;
    }
    Headings();
    std::vector<std::string> lines;
    auto wrap = [&](const std::string& narrative) {
      // Measured between the bounds the row wraps it in, so the count is the
      // count printed.
      const double u = pr.ScaleWidth() / 108.0;
      const double xw = pr.TextWidth("x");
      return std::max(1, Printout::WrapPrintText(narrative, u * 87 + xw, u * 107 - xw, lines));
    };
    for (const LogEntryRecord& e : log.Entries) {
      int n = wrap(e.Narrative);
      PrintRow row = EntryRow(0, false);
      // Only hours and minutes are printed: "14:05:30" becomes "14:05", and a shorter text stays
      // as it is.
      Fill(row, {e.Time.substr(0, 5), e.Latitude, e.Longitude, e.Course, e.Speed, e.NextWaypoint, e.Range, e.Bearing,
                 e.LogReading, e.WindSpeed + " " + e.WindDirection, e.Barometer, e.Narrative});
      row[12].Value = 3;
      // An entry that does not fit moves whole to a new page. `fresh` holds only for the first
      // entry after the break above, where another page would give no more room.
      if (Overflows(n) && !fresh) {
        NewPage();
        Headings();
        n = wrap(e.Narrative);
      }
      // A narrative longer than a page goes on over the following pages.
      int first = 1;
      bool continued = false;
      while (Overflows(n - first + 1)) {
        // With th 10, ScaleHeight 800 and CurrentY 700 there are 80 units left above the foot, so
        // 6 lines of 12 fit. At least one line is taken, so that each pass moves on.
        const int fit = std::max(1, static_cast<int>((pr.ScaleHeight() - 2 * th - pr.CurrentY) / (1.2 * th)));
        row[12].Text = "~" + Join(lines, first, first + fit - 1);
        Printout::PrintTableRow(row, Printout::RuleBelow);
        // The other eleven columns are printed with the first part only.
        for (size_t i = 1; i < 12; ++i) row[i].Text = "~";
        first += fit;
        NewPage();
        Headings();
        // The rest, measured in the new page's scale.
        std::string rest = Join(lines, first, n);
        n = wrap(rest);
        // `lines` now holds just the rest, so counting starts again at 1.
        first = 1;
        row[12].Text = "~" + rest;
        continued = true;
      }
      // Gives the row the breaks just measured, not those of the page before.
      if (continued) row[12].Text = "~" + Join(lines, 1, n);
      Printout::PrintTableRow(row, Printout::RuleBelow);
      fresh = false;
    }
  }

  // Both ends are included, and `to` must be a valid index of `lines`. The result is empty when
  // `to` is below `from`.
  static std::string Join(const std::vector<std::string>& lines, int from, int to) {
    std::string s;
    for (int i = from; i <= to; ++i) {
      if (i > from) s += "\r\n";
      s += lines[static_cast<size_t>(i)];
    }
    return s;
  }

  // Must stay declared before `th`: members are initialised in declaration order, and `th` is
  // measured through `pr`.
  Printout::PrinterObject& pr;
  double th;
};

}  // namespace

// The chart, the log and the printout are checked in this order, and the first one lacking ends
// the call before anything is printed.
void PrintLogListing() {
  Platform::ErrorTail("PrintLogListing", [] {
    if (Chart::IsNoChart()) {
      Platform::GetPrompter().MsgBox("Please select a Chart using the &Chart menu", Platform::Mb::Exclamation,
                                     "No Chart Selected");
      return;
    }
    if (S().Log.LogDate == 0) {
      Platform::GetPrompter().MsgBox("Please select a Log using the Log menu", Platform::Mb::Exclamation, "No Log In Use");
      return;
    }
    if (!Printout::InitPrintout()) return;
    const WaitCursor wait;
    Listing().Print();
  });
}

}  // namespace Logs
