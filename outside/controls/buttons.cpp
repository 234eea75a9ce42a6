/*
 * Turns clicks on small buttons into work or into messages for the direct parent. The preference
 * buttons run a page in a modal dialog and the folder button asks the prompter; they post only
 * once the user has confirmed. The print button and the speed switch post at each click, while
 * help opens a page or tells that there is none. A button without a parent still does its own
 * part, but nobody is told.
 */
#include "outside/controls/buttons.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QUrl>
#include <QVBoxLayout>

#include "common/controls/registered_messages.h"
#include "platform/folders.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "outside/controls/preference_pages.h"
#include "outside/controls/string_table.h"

namespace {

// The message numbers are handed out by name at run time, so they are no compile-time constants
// and cannot serve as case labels.
const unsigned UM_PRINT = Platform::Messages::Register(kUmPrint);
const unsigned UM_GEOG_PREFERENCE = Platform::Messages::Register(kUmGeogPreference);
const unsigned UM_UNITS_PREFERENCE = Platform::Messages::Register(kUmUnitsPreference);
const unsigned UM_SETPATH = Platform::Messages::Register(kUmSetPath);
const unsigned UM_SPEED_PREFERENCE = Platform::Messages::Register(kUmSpeedPreference);

// One page in a dialog with OK and Cancel; the page saves on OK.
bool RunPage(QWidget* owner, CPropertyPage* page, const char* caption, const char* name) {
  // The dialog lives on the stack and becomes the page's parent, so it deletes the page on every
  // return. The caller passes a page made with new and must not touch it afterwards.
  QDialog dialog(owner);
  dialog.setWindowTitle(QString::fromLatin1(caption));
  auto* layout = new QVBoxLayout(&dialog);
  page->setParent(&dialog);
  layout->addWidget(page);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  if (Platform::GetPrompter().ShowModal(&dialog, name) != QDialog::Accepted) return false;
  // OnApply runs after the dialog has closed but while the page still exists. If it returns false
  // the caller sees the same as for Cancel, and no message goes out.
  return page->OnApply();
}

}  // namespace

CPrinterSelect::CPrinterSelect(QWidget* parent) : CIconButton(parent) {
  SetControlId(kControlId);
  setObjectName(QStringLiteral("Print"));
  setText(QStringLiteral("Print"));
  connect(this, &QPushButton::clicked, this, &CPrinterSelect::OnClicked);
}

void CPrinterSelect::OnClicked() {
  // Posted: the parent prints after this handler has returned.
  if (QObject* receiver = parent()) Platform::Messages::Post(receiver, UM_PRINT, kControlId, 0, this);
}

CComputeStatus::CComputeStatus(QWidget* parent) : QCheckBox(parent) {
  setObjectName(QStringLiteral("Compute"));
  setText(QStringLiteral("Compute"));
  // It shows a state; the user does not set it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // Ignoring the mouse is not enough: with the focus the space bar would still toggle the box.
  // SetCheck is not affected by either setting.
  setFocusPolicy(Qt::NoFocus);
}

void CComputeStatus::SetCheck(bool computed) {
  setChecked(computed);
  update();
}

CHelp::CHelp(QWidget* parent) : CIconButton(parent) {
  SetControlId(kControlId);
  setObjectName(QStringLiteral("Help"));
  setText(QStringLiteral("Help"));
  connect(this, &QPushButton::clicked, this, &CHelp::OnClicked);
}

// The page is named after the context number: context 7 looks for Help/7.html in the program
// folder, and the default 0 for Help/0.html.
void CHelp::OnClicked() {
  const auto page = Platform::Folders::ProgramFolder() / "Help" / (std::to_string(m_context) + ".html");
  if (QFileInfo::exists(Platform::Fs::PathToQString(page))) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(Platform::Fs::PathToQString(page)));
    return;
  }
  Platform::GetPrompter().MsgBox("No help is installed for this window.",
                                 Platform::Mb::OKOnly | Platform::Mb::Information, "Help");
}

CGeogPreference::CGeogPreference(QWidget* parent) : QPushButton(parent) {
  setObjectName(QStringLiteral("GeogPreference"));
  setText(QStringLiteral("Lat/Lon..."));
  connect(this, &QPushButton::clicked, this, [this] { Run(); });
}

// The dialog is owned by the top-level window, but the message goes to the direct parent. It is
// posted after the page has applied its settings, so a parent that reads them on receipt finds the
// new ones.
bool CGeogPreference::Run() {
  ControlsLibrary::InstallStringTable();
  if (!RunPage(window(), new CAnglePage(false), "Angle Format", "CGeogPreference")) return false;
  if (QObject* receiver = parent()) Platform::Messages::Post(receiver, UM_GEOG_PREFERENCE, 0, 0, this);
  return true;
}

CUnitsPreference::CUnitsPreference(QWidget* parent) : QPushButton(parent) {
  setObjectName(QStringLiteral("UnitsPreference"));
  setText(QStringLiteral("Units..."));
  connect(this, &QPushButton::clicked, this, [this] { Run(); });
}

// Works as CGeogPreference::Run does, with the units page and its own message.
bool CUnitsPreference::Run() {
  ControlsLibrary::InstallStringTable();
  if (!RunPage(window(), new CUnitsPage(false), "Units", "CUnitsPreference")) return false;
  if (QObject* receiver = parent()) Platform::Messages::Post(receiver, UM_UNITS_PREFERENCE, 0, 0, this);
  return true;
}

CSetPath::CSetPath(QWidget* parent, int controlId) : QPushButton(parent), m_controlId(controlId) {
  setObjectName(QStringLiteral("SetPath"));
  setText(QStringLiteral("..."));
  setToolTip(QStringLiteral("Select a folder"));
  connect(this, &QPushButton::clicked, this, [this] { Choose(); });
}

bool CSetPath::Choose() {
  const std::string chosen = Platform::GetPrompter().ChooseFolder(m_title, m_path);
  // An empty answer means that no folder was chosen; the present path stays and nothing is posted.
  if (chosen.empty()) return false;
  // Kept before the post: the message carries the control id and not the path, so the parent has
  // to ask GetPath for it.
  m_path = chosen;
  if (QObject* receiver = parent())
    Platform::Messages::Post(receiver, UM_SETPATH, static_cast<quintptr>(m_controlId), 0, this);
  return true;
}

CNauticalSpeedPreference::CNauticalSpeedPreference(QWidget* parent, int controlId) : CIconButton(parent) {
  SetControlId(controlId);
  setObjectName(QStringLiteral("SpeedPreference"));
  SetIcon();
  connect(this, &QPushButton::clicked, this, &CNauticalSpeedPreference::OnClicked);
}

// Any value but 0 means knots, so SetCheck(2) makes GetCheck return 1. Nothing is posted from
// here, so a parent can set the state without getting a message back.
void CNauticalSpeedPreference::SetCheck(int knots) {
  m_knots = knots != 0;
  SetIcon();
}

void CNauticalSpeedPreference::SetIcon() {
  setText(m_knots ? QStringLiteral("Knots") : QStringLiteral("m/s"));
  setToolTip(m_knots ? QStringLiteral("Rates in knots") : QStringLiteral("Rates in metres per second"));
}

// The state flips before the post, so lParam holds the new unit: from the initial knots, the first
// click posts 0 and the second 1.
void CNauticalSpeedPreference::OnClicked() {
  SetCheck(!m_knots);
  if (QObject* receiver = parent())
    Platform::Messages::Post(receiver, UM_SPEED_PREFERENCE, static_cast<quintptr>(GetDlgCtrlID()), GetCheck(), this);
}
