/*
 * Prints landscape table reports on the shared Printer object. InitPrintout comes first: it drops
 * a leftover document, settles the device and sets the starting position. A table row begins at
 * the printer's current Y and leaves it at the row's lower edge, so rows stack in the order of the
 * calls. Columns and wrapping are measured in the printer's current font and scale. Pictures, the
 * report device and the last dialog settings sit in static slots that last for the whole run.
 * PrintPageFrame can move on to a new page, but nothing here ends the document.
 */
#include "velkar/foundation/ui/printout.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <optional>

#include "platform/errors.h"
#include "platform/vbnum.h"
#include "velkar/foundation/globals.h"

namespace Printout {

namespace {

constexpr int kIcons = 36;

// Stays empty until a logo is set or first asked for. Being a function static, it is ready even
// when used during start-up.
std::optional<QImage>& LogoSlot() {
  static std::optional<QImage> logo;
  return logo;
}

std::array<std::optional<QImage>, kIcons>& IconSlots() {
  static std::array<std::optional<QImage>, kIcons> icons;
  return icons;
}

std::shared_ptr<Platform::PrintDevice>& ReportDevice() {
  static std::shared_ptr<Platform::PrintDevice> device;
  return device;
}

// Holds the settings last accepted in the print dialog, which the next dialog starts from.
Platform::PrintSettings& LastSettings() {
  static Platform::PrintSettings settings;
  return settings;
}

// A stand-in logo: a navy shield with a white wave.
QImage DrawnLogo() {
  QImage img(96, 96, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(0, 32, 96));
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(QRectF(6, 6, 84, 84), 12, 12);
  p.setPen(QPen(Qt::white, 7));
  QPainterPath wave;
  wave.moveTo(16, 58);
  wave.cubicTo(32, 38, 48, 78, 80, 52);
  p.drawPath(wave);
  p.end();
  return img;
}

// A stand-in icon: a black figure by number on white.
QImage DrawnIcon(int index) {
  QImage img(16, 16, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setPen(Qt::black);
  // Fill follows index % 2 and shape index % 3, so the looks repeat every six: index 4 is a white
  // square, index 5 a black triangle.
  p.setBrush(index % 2 ? Qt::black : Qt::white);
  switch (index % 3) {
    case 0: p.drawEllipse(QRect(3, 3, 9, 9)); break;
    case 1: p.drawRect(QRect(3, 3, 9, 9)); break;
    default: {
      const QPoint tri[3] = {QPoint(8, 2), QPoint(13, 13), QPoint(2, 13)};
      p.drawPolygon(tri, 3);
    }
  }
  p.end();
  return img;
}

bool IsBreak(char c) {
  switch (c) {
    case ' ': case '.': case ',': case ':': case ';': case '!': case '?': case '-': case '\'':
    case '"': case '\r': case '\n':
      return true;
    default:
      return false;
  }
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

void SetArial(PrinterObject& pr, double size, bool bold) {
  pr.SetFontName("Arial");
  pr.SetFontSize(size);
  pr.SetFontBold(bold);
}

}  // namespace

// ---- pictures ----

QImage Logo() {
  if (!LogoSlot()) LogoSlot() = DrawnLogo();
  return *LogoSlot();
}

void SetLogo(const QImage& logo) { LogoSlot() = logo; }

QImage WaypointIcon(int index) {
  // Valid indexes run from 0 to 35; others raise error 340 before the array is touched.
  if (index < 0 || index >= kIcons)
    Platform::Raise(340, "Control array element '" + std::to_string(index) + "' doesn't exist");
  auto& slot = IconSlots()[static_cast<size_t>(index)];
  if (!slot) slot = DrawnIcon(index);
  return *slot;
}

void SetWaypointIcon(int index, const QImage& icon) {
  if (index < 0 || index >= kIcons)
    Platform::Raise(340, "Control array element '" + std::to_string(index) + "' doesn't exist");
  IconSlots()[static_cast<size_t>(index)] = icon;
}

void SetReportDevice(std::shared_ptr<Platform::PrintDevice> device) {
  // A null device makes InitPrintout ask with the print dialog again.
  ReportDevice() = std::move(device);
}

// ---- report operations ----

bool InitPrintout() {
  // False means either that the user cancelled the dialog or that something threw a standard
  // exception; the caller cannot tell which.
  try {
    PrinterObject& pr = Printer();
    // A report that failed half way left its document open: it is abandoned.
    pr.KillDoc();
    if (ReportDevice()) {
      if (pr.Device() != ReportDevice().get()) pr.SetDevice(ReportDevice());
    } else {
      Platform::PrintDialogRequest request;
      request.kind = Platform::PrintDialogRequest::Print;
      request.title = "Velkar";
      // The dialog works on a copy, so cancelling leaves the remembered settings as they were.
      Platform::PrintSettings settings = LastSettings();
      settings.orientation = Platform::PrintSettings::Landscape;
      if (!Platform::GetPrintDialogs().Ask(request, settings)) return false;
      LastSettings() = settings;
      pr.SetDevice(std::make_shared<Platform::Printer>(settings));
    }
    // Must come before TextHeight below: measuring opens the document, and an open document no
    // longer passes a new orientation to the device.
    pr.SetOrientation(PrinterObject::Landscape);
    if (pr.Caps().IsRasterPrinter()) SetArial(pr, 10, pr.FontBold());
    pr.CurrentX = 0;
    // Leaves six text lines free at the top. The head drawn by PrintPageFrame ends about five and
    // a half lines down.
    pr.CurrentY = 0 + 6 * pr.TextHeight("X");
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void PrintReportTitle(const std::string& title) {
  PrinterObject& pr = Printer();
  SetArial(pr, 16, true);
  // Centres the title at three quarters of the page width: with a width of 6000 and a title of
  // 1000 it starts at 4500 - 500 = 4000. The font is set first, because the width depends on it.
  pr.CurrentX = 0.75 * pr.ScaleWidth() - pr.TextWidth(title) / 2;
  pr.CurrentY = 0 + pr.TextHeight("X");
  pr.Print(title);
  SetArial(pr, 10, false);
}

// Element 0 of the row gives only the left indent; the columns are elements 1 to n. Each cell is
// printed from the same top, the lowest text line sets the row's bottom, and the side rules are
// drawn last because only then is that bottom known.
void PrintTableRow(const PrintRow& row, int16_t ruleKind) {
  // An empty row would make row.size() - 1 wrap round to a huge number.
  if (row.empty()) Platform::Raise(9);
  PrinterObject& pr = Printer();
  pr.SetFontName("Arial");
  pr.SetFontSize(10);
  // Widths are in 108ths of the printable width. With a ScaleWidth of 10800, u is 100, so an
  // indent of 5 and columns of 20 and 30 put the edges at 500, 2500 and 5500.
  const double u = pr.ScaleWidth() / 108.0;
  const double t = pr.TextHeight("X");
  const double xw = pr.TextWidth("x");
  const size_t n = row.size() - 1;

  const double l0 = u * row[0].Width;
  double r = l0;
  for (size_t i = 1; i <= n; ++i) r += u * row[i].Width;
  const Platform::ColourRef black = 0;

  if (ruleKind == RuleAbove || ruleKind == RuleAboveAndBelow) {
    pr.SetDrawWidth(1);
    pr.Line(l0, pr.CurrentY, r, pr.CurrentY, black);
  }

  const double y0 = pr.CurrentY;
  // A row without a text line keeps its top rather than jumping to the top
  // of the page.
  double bottom = y0;
  double left = l0;
  std::vector<double> rights;
  std::vector<std::string> lines;
  for (size_t i = 1; i <= n; ++i) {
    const PrintCell& cell = row[i];
    const double right = left + u * cell.Width;
    rights.push_back(right);
    // Set before the cell is measured, because bold text is wider and would otherwise be aligned
    // wrongly.
    pr.SetFontBold(cell.Bold == 1);
    pr.CurrentY = y0 + 0.1 * t;
    // A leading ~ marks a text cell, whose Value chooses the layout. In other cells Text is a
    // format applied to Value, and the result is set at the right.
    if (!cell.Text.empty() && cell.Text[0] == '~') {
      const std::string s = cell.Text.substr(1);
      const int layout = static_cast<int>(cell.Value);
      bool measured = true;
      // A Value with a fraction matches no layout: 1.5 truncates to 1, which is not equal to it,
      // so -1 is used and the cell stays blank.
      switch (cell.Value == layout ? layout : -1) {
        case 0:
          pr.CurrentX = left + xw;
          pr.Print(s);
          break;
        case 1:
          pr.CurrentX = (left + right) / 2 - pr.TextWidth(s) / 2;
          pr.Print(s);
          break;
        case 2:
          pr.CurrentX = right - pr.TextWidth(s) - xw;
          pr.Print(s);
          break;
        case 3: {
          // The vector is reused from cell to cell, so only entries 1 to count belong to this
          // text.
          const int count = WrapPrintText(s, left + xw, right - xw, lines);
          for (int k = 1; k <= count; ++k) {
            pr.CurrentX = left + xw;
            pr.Print(lines[static_cast<size_t>(k)]);
          }
          break;
        }
        case 4: {
          const QImage icon = WaypointIcon(Vb::CInt(Vb::Val(s)));
          // At its own size: pixels of a 96 dpi screen.
          const double w = pr.FromPixelsX(icon.width() * pr.Caps().dpiX / 96.0);
          // At 600 dpi a 16 pixel icon becomes 16 * 600 / 96 = 100 device pixels.
          const double h = pr.FromPixelsY(icon.height() * pr.Caps().dpiY / 96.0);
          pr.PaintPicture(icon, left + 2 * xw, pr.CurrentY, w, h);
          // PaintPicture does not move the current position, so there is no text line to measure.
          measured = false;
          break;
        }
        default:
          measured = false;
          break;
      }
      if (measured && pr.CurrentY > bottom) bottom = pr.CurrentY;
    } else {
      const std::string s = Vb::Format(cell.Value, cell.Text);
      pr.CurrentX = right - pr.TextWidth(s) - xw;
      pr.Print(s, false);
    }
    // Back to the top of the row for the next cell.
    pr.CurrentY = y0;
    left = right;
  }
  bottom += 0.1 * t;

  if (ruleKind != NoRules) {
    pr.SetDrawWidth(1);
    pr.Line(l0, y0, l0, bottom, black);
    for (double x : rights) pr.Line(x, y0, x, bottom, black);
  }
  // Each cell put CurrentY back to the top, so the end of the row has to be set for the next row
  // to start below it.
  pr.CurrentY = bottom;
  if (ruleKind == RuleBelow || ruleKind == RuleAboveAndBelow) pr.Line(l0, bottom, r, bottom, black);
  pr.CurrentY = bottom;
  pr.SetFontBold(false);
}

// Breaks a text into lines no wider than right - left in the current font and stores them from
// index 1. p walks to each break character and b remembers the last one that fitted. If five equal
// characters fit, "aa bb cc" gives "aa" and "bb cc": at the second space the text so far is six
// wide, so the line ends at the first. An empty text gives 0 lines.
int WrapPrintText(const std::string& text, double left, double right, std::vector<std::string>& lines) {
  PrinterObject& pr = Printer();
  const double width = right - left;
  auto fits = [&](const std::string& s) { return pr.TextWidth(s) <= width; };
  int count = 0;
  auto add = [&](std::string line) {
    ++count;
    // The vector grows but never shrinks, and entry 0 is not used, so the returned count is what
    // tells how much of it is valid.
    if (lines.size() < static_cast<size_t>(count) + 1) lines.resize(static_cast<size_t>(count) + 1);
    lines[static_cast<size_t>(count)] = std::move(line);
  };

  // The longest head of s that fits, at least one character.
  auto fitting = [&](const std::string& rest) {
    // Measures ever longer heads of the text and stops at the first that is too wide.
    size_t k = 0;
    while (k < rest.size() && fits(rest.substr(0, k + 1))) ++k;
    return std::max<size_t>(k, 1);  // a column narrower than one character still takes one
  };

  std::string s = text;
  size_t p = 1;  // 1-based position in s
  size_t b = 0;  // last break: the line would end after b characters
  while (p <= s.size()) {
    const char c = s[p - 1];
    if (!IsBreak(c)) {
      ++p;
      continue;
    }
    // The break character itself is part of the measured width.
    if (!fits(s.substr(0, p))) {
      if (b > 0) {
        add(s.substr(0, b));
        s.erase(0, b + 1);
      } else if (p > 1) {
        // A word wider than the column is cut where the column ends; the
        // rest of it goes on with the text.
        const size_t k = fits(s.substr(0, p - 1)) ? p - 1 : fitting(s);
        add(s.substr(0, k));
        s.erase(0, k);
      } else {
        // Not even the break character fits: it makes a line of its own,
        // so the text always gets shorter.
        add(s.substr(0, 1));
        s.erase(0, 1);
      }
      // What is left is scanned from its start. Each cut removes at least one character, so the
      // loop comes to an end.
      b = 0;
      p = 1;
    } else if (IsLineEnd(c)) {
      add(s.substr(0, p - 1));
      // As p counts from 1, s[p] is the character after the break; this takes CR LF as one line
      // end.
      s.erase(0, p < s.size() && IsLineEnd(s[p]) ? p + 1 : p);
      b = 0;
      p = 1;
    } else {
      b = p - 1;
      ++p;
    }
  }
  // The loop measures only at break characters, so the last word is still untested. With room for
  // five, "aa bbbb" gets here whole and is split into "aa" and "bbbb".
  if (!fits(s) && b > 0) {
    add(s.substr(0, b));
    s.erase(0, b + 1);
  }
  // What is still too wide is cut at the column edge, piece by piece.
  while (!s.empty() && !fits(s)) {
    const size_t k = fitting(s);
    add(s.substr(0, k));
    s.erase(0, k);
  }
  if (!s.empty()) add(s);
  return count;
}

// Draws the footer in twips and then, where the device can copy bitmaps, the head in pixels. The
// result is true on every normal return.
bool PrintPageFrame(bool newPage) {
  PrinterObject& pr = Printer();
  // Lets windows repaint but holds back user input, so no click or key press is handled in the
  // middle of the report.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  pr.TextHeight("X");  // the page exists from here on
  const Platform::DeviceCaps caps = pr.Caps();
  // The clip stays in force on later pages, until the document is ended or dropped.
  pr.ClipDevice(1, 1, caps.pageWidth, caps.pageHeight);
  pr.SetScaleMode(PrinterObject::Twips);
  if (caps.IsRasterPrinter()) SetArial(pr, 10, pr.FontBold());
  const Platform::ColourRef black = 0;

  double t = pr.TextHeight("X");
  const double u = pr.ScaleWidth() / 108.0;
  // The footer text starts one line height above the lower edge of the printable area, with its
  // rule a tenth of a line higher.
  const double f = Vb::RoundEven(pr.ScaleHeight() - t);

  pr.SetDrawWidth(2);
  pr.Line(u, f - t / 10, pr.ScaleWidth() - u, f - t / 10, black);
  pr.SetDrawWidth(1);

  pr.CurrentY = f;
  pr.CurrentX = 99 * u;
  pr.Print("Page:", false);
  const std::string number = std::to_string(pr.Page());
  // Sets the number flush with the right end of the rule, which lies at 108 - 1 = 107 units.
  pr.CurrentX = 107 * u - pr.TextWidth(number);
  pr.CurrentY = f;
  pr.Print(number);

  if (caps.Has(Platform::DeviceCaps::BitBlt)) {
    // The scale is still pixels on return. PrintTableRow copes because it takes its measures from
    // the printer anew for each row.
    pr.SetScaleMode(PrinterObject::Pixels);
    const double t10 = pr.TextHeight("X");
    // With a line height of 100 pixels the logo starts at 50 and is 500 high, so the rule under
    // the head lies at 550.
    const double v = Vb::RoundEven(0.5 * t10);
    const double h = Vb::RoundEven(5 * t10);
    // Measured before the 24 point font is set, which would make this margin wider.
    const double logoLeft = Vb::RoundEven(pr.TextWidth("XX"));
    const QImage logo = Logo();
    const double w = Vb::RoundEven(h / logo.height() *
                                   (static_cast<double>(caps.dpiY) / caps.dpiX) * logo.width());
    SetArial(pr, 24, true);
    const double x = Vb::RoundEven(pr.TextWidth("XXX") + w);
    pr.CurrentY = 0.25 * pr.TextHeight("X") + v;
    pr.CurrentX = x;
    pr.Print(Globals::S().ProgramTitle);
    pr.SetFontSize(16);
    // Print moved CurrentX to 0 after the first line, so the indent is set again.
    pr.CurrentX = x;
    pr.Print("Kestavo Lumbrine Ltd");
    pr.SetFontBold(false);
    pr.PaintPicture(logo, logoLeft, v, w, h);
    pr.SetFontSize(10);
    pr.SetDrawWidth(2);
    // The margins of this rule keep the unit of the footer (twips) in pixels.
    pr.Line(u / 3, v + h, pr.ScaleWidth() - u / 4, v + h, black);
    pr.SetDrawWidth(1);
    pr.CurrentY = v + h;
  }
  // Comes last, because NewPage ends the page that the frame was drawn on and puts the position at
  // 0, 0 of the next.
  if (newPage) pr.NewPage();
  return true;
}

}  // namespace Printout
