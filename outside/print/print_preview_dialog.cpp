/*
 * Runs a print job or a preview through the same overridable steps: prepare, begin, then prepare
 * the device and print for each page, then end. PrintPages holds the page loop, and its callers
 * supply only the way to start a page, on a Platform::Printer or on the QPrinter of Qt's preview.
 * Settings accepted in the print dialog are kept for the process and offered to the next job.
 */
#include "outside/print/print_preview_dialog.h"

#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>

#include "platform/prompter.h"

namespace {

// The printer of the last job, offered again to the next one.
Platform::PrintSettings& LastSettings() {
  static Platform::PrintSettings settings;
  return settings;
}

// The whole device in its own pixels, or an empty rectangle when there is no active painter.
QRect DeviceRect(const Platform::Dc* dc) {
  const QPainter* painter = dc ? dc->Painter() : nullptr;
  if (!painter || !painter->device()) return {};
  return {0, 0, painter->device()->width(), painter->device()->height()};
}

}  // namespace

CPrintPreviewDialog::CPrintPreviewDialog(int dialogId, QWidget* parent) : QDialog(parent), m_dialogId(dialogId) {}

CPrintPreviewDialog::~CPrintPreviewDialog() = default;

bool CPrintPreviewDialog::OnCommand(int id) {
  switch (id) {
    case ID_FILE_PRINT:
      OnFilePrint();
      return true;
    case ID_FILE_PRINT_PREVIEW:
      OnFilePrintPreview();
      return true;
    default:
      return false;
  }
}

bool CPrintPreviewDialog::DoPreparePrinting(CPrintInfo* info) {
  m_settings = LastSettings();
  // A preview takes the remembered settings and asks nothing.
  if (info->m_bPreview) return true;
  Platform::PrintDialogRequest request;
  request.kind = Platform::PrintDialogRequest::Print;
  request.title = m_documentName;
  request.pageRange = info->m_nMaxPage != CPrintInfo::kUnknownPages;
  request.minPage = info->m_nMinPage;
  // With an unknown page count no range is offered, and the largest page is set to the first.
  request.maxPage = request.pageRange ? info->m_nMaxPage : info->m_nMinPage;
  // The dialog works on a copy, so a cancel leaves the remembered settings untouched.
  Platform::PrintSettings settings = m_settings;
  if (!Platform::GetPrintDialogs().Ask(request, settings)) return false;
  LastSettings() = m_settings = settings;
  if (settings.fromPage > 0) {
    info->m_nFromPage = settings.fromPage;
    info->m_nToPage = settings.toPage;
  }
  return true;
}

bool CPrintPreviewDialog::OnPreparePrinting(CPrintInfo* info) { return DoPreparePrinting(info); }
void CPrintPreviewDialog::OnBeginPrinting(Platform::Dc*, CPrintInfo*) {}
void CPrintPreviewDialog::OnPrepareDC(Platform::Dc*, CPrintInfo* info) {
  // With an unknown page count the loop goes on only for page 1; an override that knows where the
  // document ends can set m_bContinuePrinting for later pages.
  if (info->m_nMaxPage == CPrintInfo::kUnknownPages) info->m_bContinuePrinting = info->m_nCurPage == 1;
}
void CPrintPreviewDialog::OnPrint(Platform::Dc*, CPrintInfo*) {}
void CPrintPreviewDialog::OnEndPrinting(Platform::Dc*, CPrintInfo*) {}

void CPrintPreviewDialog::PrintPages(Platform::Dc* dc, CPrintInfo* info, const std::function<bool(int)>& startPage) {
  // The pages printed are those in both ranges: a document of 1 to 4 with 3 to 9 asked for prints
  // 3 and 4.
  const int last = std::min(info->m_nMaxPage, info->m_nToPage);
  int printed = 0;
  for (int page = std::max(info->m_nMinPage, info->m_nFromPage); page <= last; ++page) {
    info->m_nCurPage = page;
    info->m_bContinuePrinting = true;
    OnPrepareDC(dc, info);
    // OnPrepareDC decides before the page is started, so stopping there leaves no blank page
    // behind.
    if (!info->m_bContinuePrinting || !startPage(printed)) break;
    info->m_rectDraw = DeviceRect(dc);
    OnPrint(dc, info);
    ++printed;
  }
}

bool CPrintPreviewDialog::OnFilePrint() {
  CPrintInfo info;
  if (!OnPreparePrinting(&info)) return false;
  Platform::Printer printer(m_settings);
  if (!printer.StartDoc(m_documentName)) {
    printer.Abort();
    Platform::GetPrompter().MsgBox("The document could not be printed.", Platform::Mb::OKOnly | Platform::Mb::Exclamation,
                                   m_documentName);
    return false;
  }
  Platform::Dc* dc = printer.GetDc();
  OnBeginPrinting(dc, &info);
  bool ok = true;
  PrintPages(dc, &info, [&](int printed) {
    // The previous page is ended just before the next starts; the first has none to end. The last
    // page is therefore still open after the loop and is ended below.
    ok = (printed == 0 || printer.EndPage()) && printer.StartPage();
    return ok;
  });
  if (printer.PageNumber() > 0) printer.EndPage();
  // Runs after a failed page too, so that it pairs with OnBeginPrinting.
  OnEndPrinting(dc, &info);
  if (!ok || printer.PageNumber() == 0) {
    printer.Abort();
    return false;
  }
  return printer.EndDoc();
}

void CPrintPreviewDialog::PaintPreview(QPrinter* printer) {
  CPrintInfo info;
  info.m_bPreview = true;
  if (!OnPreparePrinting(&info)) return;
  QPainter painter(printer);
  Platform::Dc dc(printer, &painter);
  OnBeginPrinting(&dc, &info);
  // The painter begins on the printer's first page, so newPage is needed only from the second on.
  PrintPages(&dc, &info, [&](int printed) { return printed == 0 || printer->newPage(); });
  OnEndPrinting(&dc, &info);
}

void CPrintPreviewDialog::OnFilePrintPreview() {
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewDialog preview(&printer, this);
  preview.setObjectName(QStringLiteral("PrintPreview"));
  // Qt emits this whenever the preview needs its pages again, such as after a change of paper, and
  // each time the whole job is run anew.
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PaintPreview(p); });
  Platform::GetPrompter().ShowModal(&preview, "PrintPreview");
}
