/*
 * Gathers a report's lines in memory and produces the output in one go at the end. Open fixes the
 * mode and obtains a target, OutLF stores each line with the alignment and tab then in force, and
 * Close hands the lines to WriteExport or PrintPages. Drawing through GetPrinterDC starts the
 * document early, and PrintPages then takes over that printer. A running job goes by m_openMode,
 * so SetPrintMode takes effect at the next Open.
 */
#include "outside/controls/print.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <exception>

#include "platform/fs.h"
#include "platform/prompter.h"
#include "platform/text.h"

namespace {

// The settings of the last print job, offered again to the next one.
Platform::PrintSettings& LastSettings() {
  // One copy serves all CPrint objects and lasts as long as the program runs.
  static Platform::PrintSettings settings;
  return settings;
}

// The style hint steers Qt to another monospaced font where this family is missing; PrintPages
// computes positions by counting characters and relies on equal widths.
QFont ReportFont() {
  QFont font(QStringLiteral("Liberation Mono"));
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  font.setPointSize(CPrint::kFontPoints);
  return font;
}

}  // namespace

CPrint::CPrint() = default;

CPrint::~CPrint() {
  if (m_printer) m_printer->Abort();
}

// The printer is kept only once both the document and its first page have started, so after a
// failure the next call tries afresh.
Platform::Dc* CPrint::GetPrinterDC() {
  if (!m_open || m_openMode != ModePrint) return nullptr;
  if (!m_printer) {
    auto printer = std::make_unique<Platform::Printer>(m_settings);
    if (!printer->StartDoc(m_name) || !printer->StartPage()) {
      printer->Abort();
      return nullptr;
    }
    m_printer = std::move(printer);
  }
  return m_printer->GetDc();
}

// Asking for the rectangle also starts the document, as it goes through GetPrinterDC.
QRect CPrint::GetDrawingRect() {
  const Platform::Dc* dc = GetPrinterDC();
  const QPainter* painter = dc ? dc->Painter() : nullptr;
  if (!painter || !painter->device()) return {};
  return {0, 0, painter->device()->width(), painter->device()->height()};
}

// Does not start a document itself: false until GetPrinterDC has succeeded.
bool CPrint::NewPage() { return m_printer && m_printer->NewPage(); }

bool CPrint::Open() {
  // Opening over a running job throws that job away. m_open stays false until a target is settled,
  // so after a cancel OutLF ignores its lines.
  if (m_printer) m_printer->Abort();
  m_printer.reset();
  m_lines.clear();
  m_centre = false;
  m_tab = 0;
  m_open = false;
  m_openMode = m_mode;
  if (m_openMode == ModeExport) {
    std::string start = m_folder;
    // An empty folder gets no slash, which would make the path start at the root: "" gives
    // "Report.txt", "/tmp" gives "/tmp/Report.txt".
    if (!start.empty() && start.back() != '/') start += '/';
    start += m_name + ".txt";
    const std::string chosen =
        Platform::GetPrompter().SaveFile("Export To File", start, "Text Files (*.txt);;All Files (*)");
    if (chosen.empty()) return false;
    m_exportFile = chosen;
  } else if (m_openMode == ModePrint) {
    Platform::PrintDialogRequest request;
    request.kind = Platform::PrintDialogRequest::Print;
    request.title = m_name;
    // The dialog works on a copy, so a cancel leaves the remembered settings as they were.
    Platform::PrintSettings settings = LastSettings();
    if (!Platform::GetPrintDialogs().Ask(request, settings)) return false;
    LastSettings() = settings;
    m_settings = settings;
  } else {
    return false;
  }
  m_open = true;
  return true;
}

void CPrint::OutLF(const std::string& text) {
  if (!m_open) return;
  // The tab indents left-aligned lines; a centred line is centred whatever the tab.
  m_lines.push_back({text, m_centre, m_centre ? 0 : m_tab});
}

std::string CPrint::ExportText(const std::vector<Line>& lines) {
  std::string out;
  for (const Line& line : lines) {
    // An empty line stays empty under a tab.
    if (!line.text.empty()) out.append(static_cast<size_t>(line.tab), ' ');
    // Lines are held as Windows-1252, but the file is written as UTF-8.
    out += Platform::Text::Cp1252ToUtf8(line.text);
    out += '\n';
  }
  return out;
}

// The last output is updated after a successful write, so on failure it still names the earlier
// job's.
bool CPrint::WriteExport() {
  try {
    Platform::Fs::AtomicWrite(m_exportFile, ExportText(m_lines));
  } catch (const std::exception&) {
    Platform::GetPrompter().MsgBox("The file " + m_exportFile + " could not be written.",
                                   Platform::Mb::OKOnly | Platform::Mb::Exclamation, "Export To File");
    return false;
  }
  m_lastOutput = m_exportFile;
  m_lastPages = 0;
  return true;
}

// Moving the printer into a local leaves m_printer null, so it is released on every way out.
bool CPrint::PrintPages() {
  // A job drawn on through its device context goes on in the same document.
  std::unique_ptr<Platform::Printer> owned = std::move(m_printer);
  if (owned) {
    // A job with drawings but no lines skips this, which avoids a blank page at the end.
    if (!m_lines.empty() && !owned->NewPage()) {
      owned->Abort();
      return false;
    }
  } else {
    owned = std::make_unique<Platform::Printer>(m_settings);
    if (!owned->StartDoc(m_name) || !owned->StartPage()) {
      owned->Abort();
      return false;
    }
  }
  Platform::Printer& printer = *owned;
  QPainter* painter = printer.GetDc() ? printer.GetDc()->Painter() : nullptr;
  if (!painter) {
    printer.Abort();
    return false;
  }
  // Tying font and metrics to the painter's device gives sizes in the printer's resolution, not
  // the screen's.
  const QFont font(ReportFont(), painter->device());
  painter->setFont(font);
  painter->setPen(Qt::black);
  const QFontMetrics metrics(font, painter->device());
  const int charWidth = std::max(1, metrics.horizontalAdvance(QLatin1Char('0')));
  const int lineHeight = std::max(1, metrics.lineSpacing());
  const int pageWidth = painter->device()->width();
  const int pageHeight = painter->device()->height();
  // A margin of two lines above and below, four characters at the sides.
  const int top = 2 * lineHeight;
  // With a line height of 50 and a page height of 3000, lines run from 100 to 2900, which makes 56
  // to a page.
  const int bottom = pageHeight - 2 * lineHeight;
  const int left = 4 * charWidth;
  const int usable = std::max(charWidth, pageWidth - 2 * left);

  int y = top;
  size_t i = 0;
  while (i < m_lines.size()) {
    // A paragraph of centred lines (up to an empty line or a change of
    // alignment or tab) is centred as one block, so its columns stay aligned.
    size_t end = i + 1;
    // Windows-1252 uses one byte per character, so size() is the width in columns.
    size_t widest = m_lines[i].text.size();
    if (m_lines[i].centred && !m_lines[i].text.empty()) {
      while (end < m_lines.size() && m_lines[end].centred && !m_lines[end].text.empty() &&
             m_lines[end].tab == m_lines[i].tab) {
        widest = std::max(widest, m_lines[end].text.size());
        ++end;
      }
    }
    for (size_t k = i; k < end; ++k) {
      const Line& line = m_lines[k];
      // Without the test on `top`, a page too short for one line would be left blank before the
      // first line was drawn.
      if (y + lineHeight > bottom && y > top) {
        if (!printer.NewPage()) {
          printer.Abort();
          return false;
        }
        // The new page needs its painter fetched and set up again. `widest` is kept, so a centred
        // block split over two pages stays aligned.
        painter = printer.GetDc()->Painter();
        painter->setFont(font);
        painter->setPen(Qt::black);
        y = top;
      }
      int x = left + line.tab * charWidth;
      if (line.centred) {
        // With usable 800, character width 10 and a widest line of 20, the block is 200 wide and
        // shifts right by 300, its shorter lines too. A block wider than the page starts at the
        // left margin and is not wrapped.
        const int block = static_cast<int>(widest) * charWidth;
        x += std::max(0, (usable - line.tab * charWidth - block) / 2);
      }
      // drawText places the baseline, while y is the line's top, hence the ascent.
      if (!line.text.empty()) painter->drawText(x, y + metrics.ascent(), Platform::Text::FromCp1252(line.text));
      y += lineHeight;
    }
    i = end;
  }
  const int pages = printer.PageNumber();
  if (!printer.EndDoc()) return false;
  m_lastOutput = m_settings.printerName.empty() ? m_settings.outputFile : m_settings.printerName;
  m_lastPages = pages;
  return true;
}

// The job is marked closed before any output, so a second Close returns false, and the lines are
// dropped even when the output fails.
bool CPrint::Close() {
  if (!m_open) return false;
  m_open = false;
  const bool ok = m_openMode == ModeExport ? WriteExport() : PrintPages();
  m_lines.clear();
  m_centre = false;
  m_tab = 0;
  return ok;
}
