/*
 * Carries a page set-up into print jobs and asks for that set-up through replaceable dialogs.
 * ApplySettings writes a PrintSettings into a QPrinter, and ReadSettings reads back what the user
 * chose in the Qt dialog. A job runs StartDoc, then StartPage and EndPage for each sheet, then
 * EndDoc or Abort; the Dc holds the painter, so dropping it is what finishes the output. The fake
 * device takes the same calls but logs them and paints into images. One process-wide pointer
 * decides which dialogs answer.
 */
#include "platform/printer.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "platform/fs.h"
#include "platform/prompter.h"
#include "platform/text.h"

namespace Platform {

namespace {

void ApplySettings(QPrinter& printer, const PrintSettings& s) {
  if (s.printerName.empty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
  } else {
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(QString::fromStdString(s.printerName));
  }
  printer.setResolution(s.resolution > 0 ? s.resolution : 600);
  const double width = s.paperWidthMm > 0 ? s.paperWidthMm : 210.0;
  const double height = s.paperHeightMm > 0 ? s.paperHeightMm : 297.0;
  // The margin is held to a quarter of the shorter side, so at least half of each side stays
  // printable: A4 allows up to 210 / 4 = 52.5 mm.
  const double margin = std::clamp(s.marginMm, 0.0, std::min(width, height) / 4);
  // The size is given as it stands in portrait and the orientation turns it, so width and height
  // must not be swapped for landscape.
  const QPageLayout layout(QPageSize(QSizeF(width, height), QPageSize::Millimeter),
                           s.orientation == PrintSettings::Landscape ? QPageLayout::Landscape
                                                                     : QPageLayout::Portrait,
                           QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter);
  printer.setPageLayout(layout);
  printer.setFullPage(false);
  printer.setColorMode(s.colour ? QPrinter::Color : QPrinter::GrayScale);
  printer.setCopyCount(std::max(1, s.copies));
  // A range counts only when both ends make sense; 5 to 3, or a start of 0, prints everything. The
  // other branch also clears the range an earlier job may have left on the same QPrinter.
  if (s.fromPage > 0 && s.toPage >= s.fromPage) {
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(s.fromPage, s.toPage);
  } else {
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(0, 0);
  }
}

// Counterpart of ApplySettings for an accepted dialog. The margin is not read back, so the
// caller's marginMm survives, and a PDF printer without a file name leaves outputFile as it was.
void ReadSettings(const QPrinter& printer, PrintSettings& s) {
  if (printer.outputFormat() == QPrinter::PdfFormat) {
    s.printerName.clear();
    if (!printer.outputFileName().isEmpty()) s.outputFile = printer.outputFileName().toStdString();
  } else {
    s.printerName = printer.printerName().toStdString();
  }
  const QPageLayout layout = printer.pageLayout();
  // QPageSize holds the size before orientation is applied, so landscape A4 still reads as 210 by
  // 297 and the next ApplySettings does not turn it twice.
  const QSizeF paper = layout.pageSize().size(QPageSize::Millimeter);
  s.paperWidthMm = paper.width();
  s.paperHeightMm = paper.height();
  s.orientation = layout.orientation() == QPageLayout::Landscape ? PrintSettings::Landscape
                                                                 : PrintSettings::Portrait;
  s.resolution = printer.resolution();
  s.colour = printer.colorMode() == QPrinter::Color;
  s.copies = std::max(1, printer.copyCount());
  if (printer.printRange() == QPrinter::PageRange) {
    s.fromPage = printer.fromPage();
    s.toPage = printer.toPage();
  } else {
    s.fromPage = s.toPage = 0;
  }
}

// Removes an unfinished document's temporary file, if any, and forgets it.
void DiscardTempFile(std::string& path) {
  if (path.empty()) return;
  std::error_code ec;
  std::filesystem::remove(path, ec);
  path.clear();
}

}  // namespace

// Pixel sizes come from the page layout at the printer's resolution, so margin and orientation are
// already in them. Portrait A4 at 600 dpi with 5 mm margins gives a paper width of about 210 /
// 25.4 * 600 = 4961, an offset of about 118 and a widthMm of 200.
DeviceCaps CapsOf(const QPrinter& printer) {
  DeviceCaps caps;
  caps.technology = DeviceCaps::RasterPrinter;
  caps.rasterCaps = DeviceCaps::AllRasterCaps;
  caps.dpiX = printer.logicalDpiX();
  caps.dpiY = printer.logicalDpiY();
  const int dpi = printer.resolution();
  const QPageLayout layout = printer.pageLayout();
  const QRect paper = layout.fullRectPixels(dpi);
  const QRect paint = layout.paintRectPixels(dpi);
  caps.paperWidth = paper.width();
  caps.paperHeight = paper.height();
  caps.pageWidth = paint.width();
  caps.pageHeight = paint.height();
  caps.offsetX = paint.left();
  caps.offsetY = paint.top();
  const QRectF paintMm = layout.paintRect(QPageLayout::Millimeter);
  caps.widthMm = static_cast<int>(std::lround(paintMm.width()));
  caps.heightMm = static_cast<int>(std::lround(paintMm.height()));
  caps.colour = printer.colorMode() == QPrinter::Color;
  caps.bitsPerPixel = caps.colour ? 24 : 8;
  return caps;
}

// ---- Printer ----

Printer::Printer(const PrintSettings& settings) : m_settings(settings) {}

Printer::~Printer() {
  if (m_inDoc) Abort();
}

// Ignored while a document is open, so a running job keeps its paper and resolution. A QPrinter
// not yet made gets the settings later, in Configure.
void Printer::SetSettings(const PrintSettings& settings) {
  if (m_inDoc) return;
  m_settings = settings;
  if (m_printer) ApplySettings(*m_printer, m_settings);
}

void Printer::Configure() {
  if (!m_printer) m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  ApplySettings(*m_printer, m_settings);
}

// Settings are applied here only when the QPrinter is first made, but StartDoc applies them again
// and can overwrite what a caller changed on the returned object.
QPrinter& Printer::QtPrinter() {
  if (!m_printer) Configure();
  return *m_printer;
}

DeviceCaps Printer::Caps() const {
  if (m_printer) return CapsOf(*m_printer);
  QPrinter printer(QPrinter::HighResolution);
  ApplySettings(printer, m_settings);
  return CapsOf(printer);
}

// Refuses a second document while one is open, and PDF output without a file. Until m_inDoc is set
// at the end, each failure cleans up for itself, because Abort does nothing before that.
bool Printer::StartDoc(const std::string& documentName) {
  if (m_inDoc) return false;
  Configure();
  m_tempFile.clear();
  if (m_settings.printerName.empty()) {
    if (m_settings.outputFile.empty()) return false;
    // Written beside the output file and renamed over it at the end, so a
    // failed or abandoned job leaves the old file as it was.
    const QFileInfo target(QString::fromStdString(m_settings.outputFile));
    // For report.pdf this gives .report.pdf-XXXXXX.part, with the X's replaced by Qt. Staying in
    // the same folder keeps the final rename within one file system.
    QTemporaryFile temp(target.absoluteDir().filePath(QStringLiteral(".%1-XXXXXX.part").arg(target.fileName())));
    // The QTemporaryFile object ends with this block, before the document is written, and would
    // otherwise take its file with it.
    temp.setAutoRemove(false);
    if (!temp.open()) return false;
    m_tempFile = temp.fileName().toStdString();
    temp.close();
    m_printer->setOutputFileName(QString::fromStdString(m_tempFile));
  }
  m_printer->setDocName(Text::FromCp1252(documentName));
  // The program that prints (the main program, a tool, a test).
  const QString program = QCoreApplication::applicationName();
  m_printer->setCreator(program.isEmpty() ? QStringLiteral("Velkar") : program);
  m_dc = std::make_unique<Dc>(static_cast<QPaintDevice*>(m_printer.get()));
  if (!m_dc->IsValid()) {
    m_dc.reset();
    DiscardTempFile(m_tempFile);
    return false;
  }
  m_inDoc = true;
  m_inPage = false;
  m_pages = 0;
  return true;
}

bool Printer::StartPage() {
  if (!m_inDoc || m_inPage) return false;
  // The first page comes with the document; each later one is a new sheet.
  if (m_pages > 0 && !m_printer->newPage()) return false;
  ++m_pages;
  m_inPage = true;
  return true;
}

// Only the state changes; the next StartPage advances the sheet, so the last page leaves no blank
// one behind it.
bool Printer::EndPage() {
  if (!m_inPage) return false;
  m_inPage = false;
  return true;
}

// The document counts as closed whatever the outcome, so a new StartDoc is possible after a
// failure. The printer's state is read only once the Dc is gone, since errors can still arise
// while the end is written.
bool Printer::EndDoc() {
  if (!m_inDoc) return false;
  m_inDoc = false;
  m_inPage = false;
  m_dc.reset();  // ends the painter, which writes the document
  bool ok = m_printer->printerState() != QPrinter::Error &&
            m_printer->printerState() != QPrinter::Aborted;
  if (!m_tempFile.empty()) {
    std::error_code ec;
    // The temporary file was made for the user alone; the document gets the
    // mode a rewritten file keeps, or a new file's mode (the umask).
    if (ok) ok = ::chmod(m_tempFile.c_str(), Fs::ModeForReplacing(m_settings.outputFile)) == 0;
    if (ok) std::filesystem::rename(m_tempFile, m_settings.outputFile, ec);
    if (ok && !ec) {
      m_tempFile.clear();
    } else {
      ok = false;
      DiscardTempFile(m_tempFile);
    }
  }
  return ok;
}

// The printer is told before the Dc goes, so the painter ends on an aborted job. The file is
// removed last, after the painter has let go of it.
void Printer::Abort() {
  if (!m_inDoc) return;
  if (m_printer) m_printer->abort();
  m_dc.reset();
  m_inDoc = false;
  m_inPage = false;
  DiscardTempFile(m_tempFile);
}

// ---- FakePrintDevice ----

FakePrintDevice::FakePrintDevice() : m_pages(std::make_unique<std::vector<QImage>>()) {
  // 210 mm at 100 dpi is 826.8 pixels, rounded to 827. Page and paper are equal and the offsets
  // stay 0, so this device has no margin.
  caps.dpiX = caps.dpiY = 100;
  caps.paperWidth = caps.pageWidth = 827;   // 210 mm
  caps.paperHeight = caps.pageHeight = 1169;  // 297 mm
  caps.widthMm = 210;
  caps.heightMm = 297;
}

FakePrintDevice::~FakePrintDevice() { m_dc.reset(); }

const std::vector<QImage>& FakePrintDevice::Pages() const { return *m_pages; }

// The call is logged even when refused. Old pages go only when a new document really starts, so a
// test can read them after EndDoc or Abort.
bool FakePrintDevice::StartDoc(const std::string& documentName) {
  m_calls.push_back("StartDoc:" + documentName);
  if (failStartDoc || m_inDoc) return false;
  m_dc.reset();
  m_pages->clear();
  m_inDoc = true;
  m_pageNumber = 0;
  return true;
}

void FakePrintDevice::NewImage() {
  // The drawing state carries over to the next page, as on a printer; the
  // Dc itself points into the page list, which may move.
  QImage scratch(1, 1, QImage::Format_RGB32);
  // A Dc on a one-pixel image holds the state while the old Dc is closed and the list grows. For
  // the first page there is nothing to copy and the fresh state is used.
  Dc state(&scratch);
  if (m_dc) state.CopyStateFrom(*m_dc);
  m_dc.reset();
  QImage page(std::max(1, caps.pageWidth), std::max(1, caps.pageHeight), QImage::Format_RGB32);
  page.fill(Qt::white);
  page.setDotsPerMeterX(static_cast<int>(std::lround(caps.dpiX / 0.0254)));
  page.setDotsPerMeterY(static_cast<int>(std::lround(caps.dpiY / 0.0254)));
  m_pages->push_back(std::move(page));
  m_dc = std::make_unique<Dc>(&m_pages->back());
  m_dc->CopyStateFrom(state);
}

bool FakePrintDevice::StartPage() {
  m_calls.push_back("StartPage");
  if (failStartPage || !m_inDoc) return false;
  NewImage();
  ++m_pageNumber;
  return true;
}

bool FakePrintDevice::EndPage() {
  m_calls.push_back("EndPage");
  return !failEndPage && m_inDoc;
}

bool FakePrintDevice::EndDoc() {
  m_calls.push_back("EndDoc");
  const bool wasOpen = m_inDoc;
  m_dc.reset();
  m_inDoc = false;
  return !failEndDoc && wasOpen;
}

void FakePrintDevice::Abort() {
  m_calls.push_back("Abort");
  m_dc.reset();
  m_inDoc = false;
}

// ---- Dialogs ----

bool QtPrintDialogs::Ask(const PrintDialogRequest& request, PrintSettings& settings) {
  // The dialog works on a QPrinter of its own, so cancelling leaves the caller's settings
  // untouched.
  QPrinter printer(QPrinter::HighResolution);
  ApplySettings(printer, settings);
  if (settings.printerName.empty() && !settings.outputFile.empty())
    printer.setOutputFileName(QString::fromStdString(settings.outputFile));
  // The set-up dialog is the print dialog without a page range: Qt's page
  // set-up dialog cannot serve the PDF printer.
  const bool setup = request.kind == PrintDialogRequest::Setup;
  QPrintDialog dialog(&printer, m_parent);
  if (!request.title.empty()) {
    dialog.setWindowTitle(Text::FromCp1252(request.title));
  } else if (setup) {
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
  }
  QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintToFile |
                                                     QAbstractPrintDialog::PrintShowPageSize;
  if (request.pageRange && !setup) {
    options |= QAbstractPrintDialog::PrintPageRange;
    dialog.setMinMax(std::max(1, request.minPage), std::max(request.minPage, request.maxPage));
  }
  dialog.setOptions(options);
  const int result = GetPrompter().ShowModal(&dialog, setup ? "PrintSetupDialog" : "PrintDialog");
  if (result != QDialog::Accepted) return false;
  // ReadSettings sets the range to 0, 0 when the printer holds none, so the old one is kept aside
  // for requests that offered no range.
  const int fromPage = settings.fromPage;
  const int toPage = settings.toPage;
  ReadSettings(printer, settings);
  if (!request.pageRange || setup) {  // a range is only chosen where one is offered
    settings.fromPage = fromPage;
    settings.toPage = toPage;
  }
  return true;
}

HeadlessPrintDialogs::HeadlessPrintDialogs(std::string outputFile, PrintChoices defaults)
    : m_outputFile(std::move(outputFile)), m_defaults(std::move(defaults)) {}

// A queued answer replaces the defaults as a whole; the two are not merged. Cancelling uses up the
// queued answer but changes no setting. Clearing the printer name sends the job to PDF.
bool HeadlessPrintDialogs::Ask(const PrintDialogRequest& request, PrintSettings& settings) {
  m_requests.push_back(request);
  PrintChoices choices = m_defaults;
  if (!m_queue.empty()) {
    choices = m_queue.front();
    m_queue.pop_front();
  }
  if (choices.cancel) return false;
  settings.printerName.clear();
  if (!choices.outputFile.empty()) {
    settings.outputFile = choices.outputFile;
  } else if (!m_outputFile.empty()) {
    settings.outputFile = m_outputFile;
  }
  if (request.kind == PrintDialogRequest::Print && request.pageRange) {
    if (choices.fromPage > 0) {
      const int low = std::max(1, request.minPage);
      const int high = std::max(low, request.maxPage);
      // Both ends are forced into the offered range, and a missing end means one page. With pages
      // 1 to 5 offered, 4 to 9 becomes 4 to 5, 3 to 0 becomes 3 to 3, and 7 to 8 becomes 5 to 5.
      settings.fromPage = std::clamp(choices.fromPage, low, high);
      settings.toPage = std::clamp(std::max(choices.toPage, choices.fromPage), settings.fromPage, high);
    } else {
      settings.fromPage = settings.toPage = 0;
    }
  }
  if (choices.orientation == PrintSettings::Portrait || choices.orientation == PrintSettings::Landscape)
    settings.orientation = choices.orientation;
  if (choices.paperWidthMm > 0 && choices.paperHeightMm > 0) {
    settings.paperWidthMm = choices.paperWidthMm;
    settings.paperHeightMm = choices.paperHeightMm;
  }
  if (choices.copies > 0) settings.copies = choices.copies;
  if (choices.resolution > 0) settings.resolution = choices.resolution;
  return true;
}

namespace {
std::shared_ptr<PrintDialogs>& CurrentDialogs() {
  static std::shared_ptr<PrintDialogs> dialogs;
  return dialogs;
}
}  // namespace

// Makes the Qt dialogs on first need and keeps them. The reference holds no ownership, so it must
// not be used after SetPrintDialogs installs others.
PrintDialogs& GetPrintDialogs() {
  auto& current = CurrentDialogs();
  if (!current) current = std::make_shared<QtPrintDialogs>();
  return *current;
}

void SetPrintDialogs(std::shared_ptr<PrintDialogs> dialogs) { CurrentDialogs() = std::move(dialogs); }

std::shared_ptr<HeadlessPrintDialogs> SetHeadlessPrinting(const std::string& outputFile,
                                                          const PrintChoices& choices) {
  auto dialogs = std::make_shared<HeadlessPrintDialogs>(outputFile, choices);
  SetPrintDialogs(dialogs);
  return dialogs;
}

void ClearHeadlessPrinting() { SetPrintDialogs(nullptr); }

// Looks at the pointer directly, as GetPrintDialogs would create the Qt dialogs; a null pointer
// casts to null and gives false.
bool IsHeadlessPrinting() {
  return dynamic_cast<HeadlessPrintDialogs*>(CurrentDialogs().get()) != nullptr;
}

}  // namespace Platform
