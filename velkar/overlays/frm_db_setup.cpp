/*
 * Builds the coast set-up dialog and carries its choices into the state that drawing and printing
 * read. Layer checks and a newly chosen file act at once, while the labels and the line width wait
 * for OK, which also saves the width and redraws the chart. One form is made on first use and
 * shown again each time, so its widgets are loaded from the state and the settings when it is
 * built, not at each showing.
 */
#include "velkar/overlays/frm_db_setup.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <filesystem>
#include <memory>

#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/overlays/coast_db.h"

namespace CoastDB {

namespace {

constexpr std::size_t kLabelWidth = 40;

std::string Join(const std::vector<std::string>& parts, std::size_t from, char separator) {
  std::string text;
  for (std::size_t i = from; i < parts.size(); ++i) {
    if (i > from) text += separator;
    text += parts[i];
  }
  return text;
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Worked example: "/home/user/charts/coast/europe/north/west.dat" has 45 characters. The head
// "/home/..." takes 9; with its separator and the rest from "user" that makes 49, from "charts" 44
// and from "coast" 37, so the result is "/home/.../coast/europe/north/west.dat".
std::string ShortenCoastPath(const std::string& path, char separator) {
  if (path.size() <= kLabelWidth) return path;
  std::string root;
  std::string rest = path;
  // The leading separator is taken off first; otherwise the first part would be an empty string
  // instead of the first folder.
  if (!rest.empty() && rest.front() == separator) {
    root = std::string(1, separator);
    rest.erase(0, 1);
  }
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at; (at = rest.find(separator, start)) != std::string::npos; start = at + 1)
    parts.push_back(rest.substr(start, at - start));
  parts.push_back(rest.substr(start));
  // No folder after the root: the end of the name.
  if (parts.size() < 2) return "..." + path.substr(path.size() - (kLabelWidth - 3));
  const std::string head = root + parts[0] + separator + "...";
  std::size_t first = 1;
  // Stops at the last part at the latest, so the file name stays whole even when the result is
  // then longer than the label.
  while (first + 1 < parts.size() && head.size() + 1 + Join(parts, first, separator).size() > kLabelWidth)
    ++first;
  return head + separator + Join(parts, first, separator);
}

FrmDBSetup::FrmDBSetup(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("COAST Data Setup"));
  setObjectName(QStringLiteral("FrmDBSetup"));
  auto* layout = new QVBoxLayout(this);
  auto* fileRow = new QHBoxLayout;
  lblCurrentCoastFile = new QLabel(this);
  lblCurrentCoastFile->setObjectName(QStringLiteral("lblCurrentCoastFile"));
  lblCurrentCoastFile->setStyleSheet(QStringLiteral("color: #000080"));
  lblCurrentCoastFile->setMinimumWidth(280);
  cmdCoastChange = new QPushButton(QStringLiteral("Change.."), this);
  cmdCoastChange->setObjectName(QStringLiteral("cmdCoastChange"));
  // Without this a focused Change button would become the default and take the Enter key from OK.
  cmdCoastChange->setAutoDefault(false);
  fileRow->addWidget(lblCurrentCoastFile, 1);
  fileRow->addWidget(cmdCoastChange);
  layout->addLayout(fileRow);
  layout->addWidget(new QLabel(QStringLiteral("Available Layers:"), this));
  lstLayers = new QListWidget(this);
  lstLayers->setObjectName(QStringLiteral("lstLayers"));
  layout->addWidget(lstLayers);
  chkCoastLabels = new QCheckBox(QStringLiteral("Display available labels"), this);
  chkCoastLabels->setObjectName(QStringLiteral("chkCoastLabels"));
  layout->addWidget(chkCoastLabels);
  auto* widthRow = new QHBoxLayout;
  optPenWidth[0] = new QRadioButton(QStringLiteral("Thin Lines"), this);
  optPenWidth[1] = new QRadioButton(QStringLiteral("Thick Lines"), this);
  for (int i = 0; i < 2; ++i) {
    optPenWidth[i]->setObjectName(QStringLiteral("optPenWidth%1").arg(i));
    widthRow->addWidget(optPenWidth[i]);
  }
  layout->addLayout(widthRow);
  auto* buttons = new QHBoxLayout;
  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  QFont bold = cmdOK->font();
  bold.setBold(true);
  cmdOK->setFont(bold);
  cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel->setAutoDefault(false);
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  layout->addLayout(buttons);

  connect(cmdCoastChange, &QPushButton::clicked, this, [this] {
    Platform::ErrorTail("cmdCoastChange_Click", [this] { ChangeClicked(); });
  });
  connect(cmdOK, &QPushButton::clicked, this, [this] {
    Platform::ErrorTail("cmdOK_Click", [this] { OkClicked(); });
  });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  // A check takes effect at once; Cancel keeps it.
  connect(lstLayers, &QListWidget::itemChanged, this, [](QListWidgetItem* item) {
    // FillLayers stores the layer number in the item, so the layer is found without reading the
    // caption back.
    const int16_t number = static_cast<int16_t>(item->data(Qt::UserRole).toInt());
    for (Layer& l : S().layers)
      if (l.number == number) l.checked = item->checkState() == Qt::Checked;
  });
  // Comes last because it writes into the widgets made above.
  LoadForm();
}

void FrmDBSetup::LoadForm() {
  const auto width = Overlays::FieldNumber(Registry::ReadSetting(Registry::Setting::CoastLinestyle));
  // A missing setting, or one that does not round to 1, means thin lines. The result must be 0 or
  // 1, since it picks one of the two radio buttons below.
  S().penWidth = (width && Vb::RoundEven(*width) == 1) ? 1 : 0;
  optPenWidth[S().penWidth]->setChecked(true);
  lblCurrentCoastFile->setText(Q(ShortenCoastPath(S().folder + S().fileName)));
  chkCoastLabels->setChecked(S().labelsOn);
  lstLayers->clear();
}

void FrmDBSetup::FillLayers() {
  // Items join the list as they are made, so setting a check would emit itemChanged before the
  // layer number is stored; the handler would then read 0 and change layer 0.
  const QSignalBlocker block(lstLayers);
  lstLayers->clear();
  for (const Layer& l : S().layers) {
    auto* item = new QListWidgetItem(Q(l.Caption()), lstLayers);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(l.checked ? Qt::Checked : Qt::Unchecked);
    item->setData(Qt::UserRole, l.number);
  }
}

void FrmDBSetup::ChangeClicked() {
  std::string start = S().folder;
  if (start.empty()) start = Globals::S().ProgramFolder.string();
  const std::string chosen = Platform::GetPrompter().OpenFile("", start, "All Files (*.*)");
  // No choice made: the present file, its data and the list stay as they are.
  if (chosen.empty()) return;
  gsdlgFileName = chosen;
  const std::size_t cut = chosen.find_last_of(std::filesystem::path::preferred_separator);
  // The folder keeps its separator because loading joins folder and name as they stand:
  // "/data/coast/uk.txt" becomes "/data/coast/" and "uk.txt". A bare name leaves the folder empty.
  S().folder = cut == std::string::npos ? std::string() : chosen.substr(0, cut + 1);
  S().fileName = cut == std::string::npos ? chosen : chosen.substr(cut + 1);
  lblCurrentCoastFile->setText(Q(ShortenCoastPath(chosen)));
  // Loading rebuilds the layers, so the list can be filled only afterwards.
  LoadCoastData();
  FillLayers();
}

void FrmDBSetup::OkClicked() {
  // The state is set before the redraw below, so that the chart is drawn with the new choices.
  S().labelsOn = chkCoastLabels->isChecked();
  S().penWidth = optPenWidth[1]->isChecked() ? 1 : 0;
  Registry::WriteSetting(Registry::Setting::CoastLinestyle, S().penWidth == 1 ? " 1" : " 0");
  ChartDisplay::RedrawChartView();
  accept();
}

namespace {

std::unique_ptr<FrmDBSetup>& Form() {
  static std::unique_ptr<FrmDBSetup> form;
  return form;
}

}  // namespace

// The form is made without a parent, so the pointer in Form() is its only owner.
FrmDBSetup& SetupForm() {
  if (!Form()) Form() = std::make_unique<FrmDBSetup>();
  return *Form();
}

void ShowCoastDataSetup() {
  FrmDBSetup& form = SetupForm();
  Platform::GetPrompter().ShowModal(&form, "FrmDBSetup");
}

// Deletes the form, so references got from SetupForm must not be used afterwards; the next call
// builds a new one, which reads the width setting again.
void ResetSetupForm() { Form().reset(); }

}  // namespace CoastDB
