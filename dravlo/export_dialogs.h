// The export dialogs Dravlo's main frame runs for each drawing: a caption, a
// line of text, a progress bar and OK and Cancel. OK runs the export and
// closes; a failure is told in a message box first. Cancel writes nothing.
#pragma once

#include <QDialog>

#include "dravlo/export_support.h"

class QLabel;
class QProgressBar;
class CIconButton;

namespace Dravlo {

class CExportDlg : public QDialog {
  Q_OBJECT

 public:
  // Set by the caller before DoModal.
  const DataBase::CDxf* m_pDxf = nullptr;
  CDatum* m_pDatum = nullptr;
  CProjection* m_pProjection = nullptr;

  int DoModal();
  // The outcome of the last OK.
  const ExportResult& Result() const { return m_result; }
  QProgressBar* Progress() const { return m_progress; }

 protected:
  CExportDlg(QWidget* parent, const char* caption, const char* text, int progressId = 1045);
  virtual void OnInitDialog();
  virtual ExportResult Run(const ExportSetup& setup, const ExportProgress& progress) = 0;

 private:
  void OnOK();

  QLabel* m_text = nullptr;
  QProgressBar* m_progress = nullptr;
  CIconButton* m_ok = nullptr;
  CIconButton* m_cancel = nullptr;
  ExportResult m_result;
  bool m_cancelled = false;
};

// Dialog 150: the drawing as a GDD overlay.
class CDxfToGddDlg : public CExportDlg {
  Q_OBJECT

 public:
  explicit CDxfToGddDlg(QWidget* parent = nullptr);

 protected:
  ExportResult Run(const ExportSetup& setup, const ExportProgress& progress) override;
};

// Dialog 151: the drawing as a route database of the main program.
class CDxfToRouteDlg : public CExportDlg {
  Q_OBJECT

 public:
  explicit CDxfToRouteDlg(QWidget* parent = nullptr);

 protected:
  ExportResult Run(const ExportSetup& setup, const ExportProgress& progress) override;
};

// Dialog 187: the grid-shift copy; its caption is the drawing's name.
class CGridShiftDlg : public CExportDlg {
  Q_OBJECT

 public:
  explicit CGridShiftDlg(QWidget* parent = nullptr);

 protected:
  void OnInitDialog() override;
  ExportResult Run(const ExportSetup& setup, const ExportProgress& progress) override;
};

}  // namespace Dravlo
