/*
 * Shows a folder and those of its files that match a pattern, and loads all the listed files on
 * Apply. The FolderFormKind passed in supplies the captions, the pattern, the start folder and the
 * load function, so the dialog itself knows nothing of what is loaded. A change of folder refills
 * the file list; Apply hands folder and names to the load function, whose callbacks drive the two
 * progress bars.
 */
#include "velkar/overlays/frm_overlay_folder.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "velkar/foundation/ui/folder_lists.h"
#include "velkar/mainwindow/main_menus.h"

namespace Overlays {

namespace {

// Progress bars hold ints: byte positions are scaled into their range.
int BarValue(std::uintmax_t value, std::uintmax_t maximum) {
  // Worked example: with a maximum of 3,000,000 the divisor is 3 + 1 = 4, so the bar ends at
  // 750,000 and position 1,500,000 shows as 375,000. The added 1 keeps the result below kBarMax,
  // and a value past the maximum is held at the end.
  constexpr std::uintmax_t kBarMax = 1'000'000;
  if (maximum <= kBarMax) return static_cast<int>(std::min(value, maximum));
  return static_cast<int>(std::min(value, maximum) / (maximum / kBarMax + 1));
}

int BarMaximum(std::uintmax_t maximum) { return BarValue(maximum, maximum); }

}  // namespace

// `kind` is moved from here, so the body must read m_kind.
FrmOverlayFolder::FrmOverlayFolder(FolderFormKind kind, QWidget* parent) : QDialog(parent), m_kind(std::move(kind)) {
  setObjectName(QString::fromLatin1(m_kind.name));
  setWindowTitle(QString::fromLatin1(m_kind.caption));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  auto* lists = new QHBoxLayout;
  Dir1 = new Common::DirListBox(this);
  Dir1->setObjectName(QStringLiteral("Dir1"));
  File1 = new QListWidget(this);
  File1->setObjectName(QStringLiteral("File1"));
  // Nothing can be selected because Apply takes every file listed.
  File1->setSelectionMode(QAbstractItemView::NoSelection);
  lists->addWidget(Dir1);
  lists->addWidget(File1);
  layout->addLayout(lists);
  lblFileNo = new QLabel(this);
  lblFileNo->setObjectName(QStringLiteral("lblFileNo"));
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  lblFileName = new QLabel(this);
  lblFileName->setObjectName(QStringLiteral("lblFileName"));
  ProgressBar2 = new QProgressBar(this);
  ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
  for (QProgressBar* bar : {ProgressBar1, ProgressBar2}) {
    bar->setRange(0, 1);
    bar->setValue(0);
    bar->setTextVisible(false);
  }
  layout->addWidget(lblFileNo);
  layout->addWidget(ProgressBar1);
  layout->addWidget(lblFileName);
  layout->addWidget(ProgressBar2);
  cmdOk = new QPushButton(QStringLiteral("&Apply"), this);
  cmdOk->setObjectName(QStringLiteral("cmdOk"));
  cmdOk->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOk);
  layout->addLayout(buttons);

  connect(Dir1, &Common::DirListBox::PathChanged, this, [this] { FillFiles(); });
  connect(cmdOk, &QPushButton::clicked, this, [this] {
    Platform::ErrorTail("cmdOk_Click", [this] { ApplyClicked(); });
  });
  // Loading the form: both labels empty, the lists on the overlay's folder.
  SetFolder(m_kind.startFolder ? m_kind.startFolder() : std::string());
}

void FrmOverlayFolder::SetFolder(const std::string& folder) {
  // The data folders may be spelt in another case on disk.
  if (!folder.empty()) Dir1->SetPath(Platform::Fs::PathToQString(Platform::Fs::Resolve(folder)));
  // Called directly rather than left to PathChanged: with an empty `folder` the path is not set,
  // yet the current folder's files must be listed.
  FillFiles();
}

std::string FrmOverlayFolder::Folder() const { return Platform::Fs::PathFromQString(Dir1->Path()).string(); }

// Names come from the list as shown, not from a new look at the disk, so what is loaded is what
// the user saw.
std::vector<std::string> FrmOverlayFolder::ListedFiles() const {
  std::vector<std::string> names;
  for (int i = 0; i < File1->count(); ++i)
    names.push_back(Platform::Fs::PathFromQString(File1->item(i)->text()).string());
  return names;
}

void FrmOverlayFolder::FillFiles() {
  File1->clear();
  for (const std::string& name : ListOverlayFiles(Folder(), m_kind.pattern))
    File1->addItem(Platform::Fs::PathToQString(name));
}

void FrmOverlayFolder::ApplyClicked() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  cmdOk->setEnabled(false);
  // A destructor does the tidying so that it also happens when the load throws. Override cursors
  // stack in Qt, so the one set above needs exactly one restore.
  struct Restore {
    FrmOverlayFolder* form;
    ~Restore() {
      form->cmdOk->setEnabled(true);
      QApplication::restoreOverrideCursor();
      form->lblFileNo->clear();
      form->lblFileName->clear();
      form->ProgressBar1->setValue(0);
      form->ProgressBar2->setValue(0);
    }
  } restore{this};
  // Shared by two callbacks: SetFileName stores the size and SetBytePosition scales by it, so a
  // file's name must come before its positions. Both hold it by reference, so `progress` must not
  // be used after this method ends.
  std::uintmax_t fileBytes = 0;
  LoadProgress progress;
  progress.SetFileCount = [this](int files) { ProgressBar1->setRange(0, files); };
  progress.SetFileNumber = [this](int fileNo, const std::string& text) {
    ProgressBar1->setValue(fileNo);
    lblFileNo->setText(QString::fromStdString(text));
  };
  progress.SetFileName = [this, &fileBytes](const std::string& text, std::uintmax_t bytes) {
    fileBytes = bytes;
    ProgressBar2->setRange(0, BarMaximum(bytes));
    ProgressBar2->setValue(0);
    lblFileName->setText(QString::fromStdString(text));  // the name as the file system spells it
  };
  progress.SetBytePosition = [this, &fileBytes](std::uintmax_t position) {
    ProgressBar2->setValue(BarValue(position, fileBytes));
  };
  m_kind.load(Folder(), ListedFiles(), progress);
  // Reached only when the load returns; if it throws, the menu entry is left alone and the dialog
  // stays open.
  MainMenus::SetChecked(m_kind.menuArray, 3, true);
  done(QDialog::Accepted);
}

// The folder is returned however the dialog was closed, so a folder picked without Apply comes
// back too.
std::string ShowOverlayFolder(FrmOverlayFolder& form, const std::string& folder) {
  form.SetFolder(folder);
  Platform::GetPrompter().ShowModal(&form, form.objectName().toStdString());
  return form.Folder();
}

}  // namespace Overlays
