// The loader dialog of the fishing-hazard and Tervik overlays: a folder
// list, the overlay files in it, the progress of a load and "&Apply". It is
// loaded on its first showing and only hidden afterwards, so it keeps its
// folder for the run.
#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "velkar/overlays/overlay_files.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace Common {
class DirListBox;
}

namespace Overlays {

// What differs between the two dialogs.
struct FolderFormKind {
  const char* name;         // "FrmSeafish"
  const char* caption;      // "Seafish"
  const char* pattern;      // "*.kis"
  const char* menuArray;    // the menu whose "&Display" item "&Apply" checks
  std::function<std::string()> startFolder;  // the folder the form opens on when loaded
  std::function<void(const std::string& folder, const std::vector<std::string>& files, const LoadProgress&)> load;
};

class FrmOverlayFolder : public QDialog {
 public:
  explicit FrmOverlayFolder(FolderFormKind kind, QWidget* parent = nullptr);

  // Opens the folder in Dir1 and lists its files in File1.
  void SetFolder(const std::string& folder);
  std::string Folder() const;
  // The names File1 lists, in its order.
  std::vector<std::string> ListedFiles() const;
  // "&Apply": loads the listed files, checks "&Display", hides the dialog.
  void ApplyClicked();

  Common::DirListBox* Dir1 = nullptr;
  QListWidget* File1 = nullptr;
  QLabel* lblFileNo = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QLabel* lblFileName = nullptr;
  QProgressBar* ProgressBar2 = nullptr;
  QPushButton* cmdOk = nullptr;

 private:
  void FillFiles();
  FolderFormKind m_kind;
};

// Shows `form` modally on `folder`; gives the folder it holds afterwards.
std::string ShowOverlayFolder(FrmOverlayFolder& form, const std::string& folder);

}  // namespace Overlays
