/*
 * Runs one export of a drawing from a modal dialog that stays responsive while the work goes on.
 * DoModal prepares the widgets and shows the dialog; OK enters OnOK, which packs the caller's
 * three pointers into an ExportSetup and hands it to the subclass's Run with a progress callback.
 * That callback pumps the event loop, so a click on Cancel can set m_cancelled in the middle of a
 * run, and its return value tells the export to stop.
 */
#include "dravlo/export_dialogs.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>

#include "common/controls/my_button.h"
#include "dravlo/gdd_export.h"
#include "dravlo/grid_shift.h"
#include "dravlo/route_export.h"
#include "platform/prompter.h"
#include "platform/text.h"

namespace Dravlo {

namespace {

constexpr int kOkIcon = 30568;
constexpr int kCancelIcon = 30509;

CIconButton* IconButton(QDialog* dialog, int id, int icon, const char* text) {
  auto* button = new CIconButton(dialog);
  button->setObjectName(QString::number(id));
  button->SetIcons(icon, 0);
  button->setText(QString::fromUtf8(text));
  return button;
}

}  // namespace

CExportDlg::CExportDlg(QWidget* parent, const char* caption, const char* text, int progressId) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8(caption));
  auto* grid = new QGridLayout(this);
  m_text = new QLabel(QString::fromUtf8(text), this);
  m_progress = new QProgressBar(this);
  m_progress->setObjectName(QString::number(progressId));
  m_ok = IconButton(this, 1, kOkIcon, "OK");
  m_cancel = IconButton(this, 2, kCancelIcon, "Cancel");
  grid->addWidget(m_text, 0, 0, 1, 2);
  grid->addWidget(m_progress, 1, 0, 1, 2);
  grid->addWidget(m_ok, 2, 0);
  grid->addWidget(m_cancel, 2, 1);
  connect(m_ok, &QPushButton::clicked, this, &CExportDlg::OnOK);
  connect(m_cancel, &QPushButton::clicked, this, [this] {
    // Set before reject(), which closes the dialog but does not stop an export running in OnOK;
    // the export learns of it at its next progress call.
    m_cancelled = true;
    reject();
  });
}

int CExportDlg::DoModal() {
  // Called here, not in the constructor, where a virtual call would not reach a subclass's
  // override and the caller has not yet set the drawing.
  OnInitDialog();
  return Platform::GetPrompter().ShowModal(this, "DxfExport") == QDialog::Accepted ? 1 : 2;
}

void CExportDlg::OnInitDialog() {
  m_ok->PreSubclassWindow();
  m_cancel->PreSubclassWindow();
  m_progress->hide();
}

void CExportDlg::OnOK() {
  m_progress->show();
  // processEvents below delivers clicks during the run; a disabled OK can't start a second export
  // inside the first.
  m_ok->setEnabled(false);
  m_cancelled = false;
  const ExportSetup setup{m_pDxf, m_pDatum, m_pProjection};
  // No exception may leave the handler: a failure becomes the message.
  try {
    m_result = Run(setup, [this](size_t done, size_t total) {
      m_progress->setRange(0, 1000);
      // Scaled to thousandths, so 512 of 2048 shows as 250. A total of 0, which AwaitDatumGrid
      // passes when it has no loader to ask, shows as 0 instead of dividing by zero.
      m_progress->setValue(total > 0 ? static_cast<int>(1000.0 * static_cast<double>(done) / total) : 0);
      QApplication::processEvents();
      return !m_cancelled;
    });
  } catch (const std::exception& e) {
    m_result = ExportResult{};
    m_result.message = e.what();
  }
  m_ok->setEnabled(true);
  // Cancel has already closed the dialog with reject(); going on would show a message and accept()
  // it.
  if (m_cancelled) return;
  // A copy written short of what was asked is a warning, not news; the
  // message quotes paths and names in UTF-8, the box reads Windows-1252.
  if (!m_result.message.empty())
    Platform::GetPrompter().MsgBox(Platform::Text::Utf8ToCp1252(m_result.message),
                                   !m_result.ok              ? Platform::Mb::Critical
                                   : m_result.Incomplete()   ? Platform::Mb::Exclamation
                                                             : Platform::Mb::Information,
                                   Platform::Text::ToCp1252(windowTitle()));
  accept();
}

CDxfToGddDlg::CDxfToGddDlg(QWidget* parent) : CExportDlg(parent, "DXF File to GDD", "Create GDD file from a DXF File") {
  setObjectName(QStringLiteral("150"));
}

ExportResult CDxfToGddDlg::Run(const ExportSetup& setup, const ExportProgress& progress) {
  return ExportGdd(setup, progress);
}

CDxfToRouteDlg::CDxfToRouteDlg(QWidget* parent)
    : CExportDlg(parent, "DXF File to Kestavo Quorvel Files", "Create Kestavo Quorvel files from a DXF File", 22712) {
  setObjectName(QStringLiteral("151"));
}

ExportResult CDxfToRouteDlg::Run(const ExportSetup& setup, const ExportProgress& progress) {
  return ExportRoutes(setup, progress);
}

CGridShiftDlg::CGridShiftDlg(QWidget* parent) : CExportDlg(parent, "", "Create Grid Shift Co-ordinates") {
  setObjectName(QStringLiteral("187"));
}

void CGridShiftDlg::OnInitDialog() {
  CExportDlg::OnInitDialog();
  if (m_pDxf) setWindowTitle(QString::fromStdString(m_pDxf->m_name));
}

ExportResult CGridShiftDlg::Run(const ExportSetup& setup, const ExportProgress& progress) {
  return ExportGridShiftCopy(setup, progress);
}

}  // namespace Dravlo
