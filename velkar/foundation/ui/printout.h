// The printed-report framework: the page frame, the title, ruled table rows
// and word-wrapped cells that every tabular report of the program uses.
//
// All positions are fractions of the printable page: the width is divided
// into 108 units (U = scale width / 108) and column widths are given in
// these units. A report:
//   1. InitPrintout(); stop quietly when it returns false.
//   2. Fill the row's margin (cell 0) and column widths once.
//   3. Page top: PrintReportTitle, CurrentY = 6 text heights of "X", the
//      heading row with rule kind 3.
//   4. Per record: fill the cells, count the lines of the wrapped cells with
//      WrapPrintText; when CurrentY + 1.2 x T x lines would pass the page
//      height - 2 T, PrintPageFrame(true) and the page top again; then the
//      row with rule kind 2.
//   5. PrintPageFrame(false) and Printer().EndDoc().
#pragma once

#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "platform/printer.h"
#include "velkar/foundation/ui/printer_object.h"

namespace Printout {

// One cell of a table row.
struct PrintCell {
  // "~" + text for a text cell; for a number cell the format pattern of Value.
  std::string Text;
  // A number cell's number; a text cell's layout: 0 left, 1 centred, 2 right,
  // 3 wrapped over several lines, 4 waypoint icon (the text is its number).
  double Value = 0;
  int16_t Bold = 0;  // 1 bold
  float Width = 0;   // page units (108ths of the width)
};
// Cell 0 gives only the left margin in its Width; cells 1..n are the columns.
using PrintRow = std::vector<PrintCell>;

// Rule kinds of a row.
enum RuleKind : int16_t { RuleAbove = 1, RuleBelow = 2, RuleAboveAndBelow = 3, NoRules = 5 };

// The pictures the reports print: the maker's logo of the letterhead and the
// 36 waypoint icons of the whole icon strip (16 x 16 on white). Plain drawn stand-ins until the
// program installs its own art.
QImage Logo();
void SetLogo(const QImage& logo);
QImage WaypointIcon(int index);  // error 340 outside 0 to 35
void SetWaypointIcon(int index, const QImage& icon);

// The device reports print on. Without one set, InitPrintout asks the print
// dialog (answered by the headless dialogs in tests) for the printer or PDF
// file of each report.
void SetReportDevice(std::shared_ptr<Platform::PrintDevice> device);

// Landscape, Arial 10 on a raster printer, print position 6 text heights of
// "X" below the top. False, without a message, when anything fails.
bool InitPrintout();
// The title in Arial bold 16 at three quarters of the width, one text height
// from the top; leaves Arial regular 10.
void PrintReportTitle(const std::string& title);
// One row at the current position, which moves below it.
void PrintTableRow(const PrintRow& row, int16_t ruleKind);
// Splits the text into lines that fit between left and right (current
// scale): at a break character where possible (space . , : ; ! ? - ' " and
// line ends), else inside a word. Every line takes at least one character.
// The lines go to indices 1..count of `lines` (grown when short); returns count.
int WrapPrintText(const std::string& text, double left, double right, std::vector<std::string>& lines);
// The footer rule and "Page: n"; the letterhead (logo, program title, maker)
// on devices that can copy bitmaps; then a new page when asked. Returns true.
bool PrintPageFrame(bool newPage);

}  // namespace Printout
