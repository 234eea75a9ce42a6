// The coast data set-up dialog: the coast file, its layers to show, the
// labels and the line width. Loaded on its first showing and only hidden
// afterwards, so its choices last for the run.
#pragma once

#include <QDialog>

#include <string>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace CoastDB {

// A path for a 40-character label: whole when it fits, else the root, the
// first folder and "...", then as much of the end as fits (at least the
// file name).
std::string ShortenCoastPath(const std::string& path, char separator = '/');

class FrmDBSetup : public QDialog {
 public:
  explicit FrmDBSetup(QWidget* parent = nullptr);
  // The path last chosen.
  std::string gsdlgFileName;

  // What loading the form does: the pen width from setting 75, the current
  // file, the labels choice.
  void LoadForm();
  void ChangeClicked();
  void OkClicked();
  void FillLayers();

  QLabel* lblCurrentCoastFile = nullptr;
  QPushButton* cmdCoastChange = nullptr;
  QListWidget* lstLayers = nullptr;
  QCheckBox* chkCoastLabels = nullptr;
  QRadioButton* optPenWidth[2] = {nullptr, nullptr};
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
};

// The one form of the run, made on first use.
FrmDBSetup& SetupForm();
void ShowCoastDataSetup();
void ResetSetupForm();

}  // namespace CoastDB
