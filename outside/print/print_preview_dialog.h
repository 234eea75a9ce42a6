// CPrintPreviewDialog: the base of dialogs that print what they show. It
// handles the print (57607) and print-preview (57609) commands and runs a
// job through five virtual steps, in this order: OnPreparePrinting (the page
// count, and the print dialog), OnBeginPrinting, then for each page
// OnPrepareDC and OnPrint, and OnEndPrinting. Printing goes through the
// platform's printer (PDF, the print dialogs headless in tests); the preview
// is Qt's print-preview dialog, shown through the prompter.
#pragma once

#include <QDialog>
#include <QRect>

#include <functional>
#include <string>

#include "platform/printer.h"

class QPrinter;

// The state of one print job, as the steps see and change it.
struct CPrintInfo {
  static constexpr int kUnknownPages = 0xFFFF;
  int m_nCurPage = 1;
  bool m_bContinuePrinting = true;  // cleared by OnPrepareDC to end the job
  bool m_bPreview = false;
  QRect m_rectDraw;                 // the printable page in device pixels
  void SetMinPage(int page) { m_nMinPage = page; }
  void SetMaxPage(int page) { m_nMaxPage = page; }
  int GetMinPage() const { return m_nMinPage; }
  int GetMaxPage() const { return m_nMaxPage; }
  int GetFromPage() const { return m_nFromPage; }
  int GetToPage() const { return m_nToPage; }

  int m_nMinPage = 1;
  int m_nMaxPage = kUnknownPages;
  int m_nFromPage = 1;  // the range the user chose
  int m_nToPage = kUnknownPages;
};

class CPrintPreviewDialog : public QDialog {
  Q_OBJECT

 public:
  enum Command { ID_FILE_PRINT = 57607, ID_FILE_PRINT_PREVIEW = 57609 };

  explicit CPrintPreviewDialog(int dialogId = 0, QWidget* parent = nullptr);
  ~CPrintPreviewDialog() override;

  int DialogId() const { return m_dialogId; }
  // The message map: the two commands; false for any other id. Derived
  // dialogs chain theirs to it.
  virtual bool OnCommand(int id);
  // Prints: true when the job ran to its end.
  bool OnFilePrint();
  // Shows the preview (form "PrintPreview"); its pages drawn by the steps.
  void OnFilePrintPreview();
  // The dialog's data exchange; the base exchanges nothing.
  virtual void DoDataExchange(bool /*saveAndValidate*/) {}
  // The document name of the job.
  void SetDocumentName(const std::string& name) { m_documentName = name; }

 protected:
  // Sets the page count and asks for the printer; false ends the job. The
  // base asks through DoPreparePrinting.
  virtual bool OnPreparePrinting(CPrintInfo* info);
  virtual void OnBeginPrinting(Platform::Dc* dc, CPrintInfo* info);
  // Before each page; the base ends a job of unknown length after page 1.
  virtual void OnPrepareDC(Platform::Dc* dc, CPrintInfo* info);
  virtual void OnPrint(Platform::Dc* dc, CPrintInfo* info);
  virtual void OnEndPrinting(Platform::Dc* dc, CPrintInfo* info);
  // The print dialog with the job's page range (none for a preview); false
  // when the user cancelled.
  bool DoPreparePrinting(CPrintInfo* info);

 private:
  // The pages of a job on a device that is already in its document.
  void PrintPages(Platform::Dc* dc, CPrintInfo* info, const std::function<bool(int)>& newPage);
  void PaintPreview(QPrinter* printer);

  int m_dialogId;
  std::string m_documentName = "Document";
  Platform::PrintSettings m_settings;
};
