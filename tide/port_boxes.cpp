/*
 * Shows the engine's ports in two combo boxes and in a list dialog. The three are filled in the
 * order of the port vector, so a row number doubles as an index into it, and nothing may sort or
 * filter the rows. The mark and flag icons are made on first use and then shared. A double click
 * in the dialog passes the port to a replaceable function, so this code does not depend on the
 * property pages that normally open.
 */
#include "tide/port_boxes.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>

#include "common/angle.h"
#include "common/controls/my_button.h"
#include "outside/controls/country_images.h"
#include "outside/controls/list_ctrl.h"
#include "platform/prompter.h"
#include "platform/text.h"
#include "tide/engine/tidal_port.h"

namespace {

// The sizes are compared first because std::equal with three iterators would read past the end of
// a shorter b. The casts matter for bytes above 127: tolower is undefined for negative values.
bool SameLetters(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The two 9 x 9 marks of the number box: an open square for a port whose
// name has small letters, a filled one for a name in capitals.
const std::vector<QIcon>& PortMarks() {
  // Built on the first call and not at program start, because a QPixmap needs the running
  // QApplication. The order matters: PortNameImage returns 0 for the open mark and 1 for the
  // filled one, and its result is used as the subscript.
  static const std::vector<QIcon> marks = [] {
    std::vector<QIcon> icons;
    for (int filled = 0; filled < 2; ++filled) {
      QPixmap pixmap(9, 9);
      pixmap.fill(Qt::transparent);
      QPainter p(&pixmap);
      p.setPen(QColor(0, 0, 128));
      p.setBrush(filled ? QBrush(QColor(0, 0, 128)) : QBrush(Qt::NoBrush));
      // With the one-pixel pen this outline covers pixels 1 to 7 both ways, which leaves a
      // transparent border of one pixel in the 9 x 9 icon.
      p.drawRect(1, 1, 6, 6);
      p.end();
      icons.emplace_back(pixmap);
    }
    return icons;
  }();
  return marks;
}

// One icon per image of the country table, in table order, so the result of CountryImageIndex is
// the subscript without conversion.
const std::vector<QIcon>& FlagIcons() {
  static const std::vector<QIcon> icons = [] {
    const CCountryImageList flags;
    std::vector<QIcon> out;
    for (int i = 0; i < flags.GetImageCount(); ++i) out.emplace_back(QPixmap::fromImage(flags.GetImage(i)));
    return out;
  }();
  return icons;
}

// Null empties and disables the box; otherwise it is enabled and, only while
// empty, filled with one row per port.
void FillPortBox(QComboBox& box, const TidalPortArray* ports,
                 const std::function<std::pair<QIcon, std::string>(const CTidalPort&)>& row) {
  if (!ports) {
    box.clear();
    box.setEnabled(false);
    return;
  }
  // Adding the first row to an empty QComboBox makes it current and emits currentIndexChanged. An
  // owner that listens to that signal has to ignore it while the box is being filled.
  box.setEnabled(true);
  if (box.count() > 0) return;
  for (const auto& port : *ports) {
    const auto [icon, text] = row(*port);
    box.addItem(icon, Platform::Text::FromCp1252(text));
  }
}

}  // namespace

int CountryImageIndex(const std::string& country) {
  static const std::pair<const char*, const char*> replacements[] = {
      {"Alaska (North)", "Alaska"},  {"Canadian Arctic", "Canada"}, {"Corsica", "France"},
      {"Franz Josef Land", "Russia"}, {"Labrador", "Canada"},       {"Netherlands", "Holland"},
      {"Newfoundland", "Canada"},    {"Sardinia", "Italy"},        {"Svalbard", "Norway"},
  };
  // The replacements match the exact spelling, unlike the lookup below. No replacement result is
  // itself a name to be replaced, so at most one applies: "Corsica" becomes "France" and stays so.
  std::string name = country;
  for (const auto& [from, to] : replacements)
    if (name == from) name = to;
  if (name.empty()) return 0;
  for (int i = 0; i < CCountryImageList::kCount; ++i)
    if (SameLetters(name, CCountryImageList::CountryName(i))) return i;
  return 0;
}

// Looks for small letters rather than for capitals, so digits, spaces and even an empty name count
// as capitals: "PORT 2" gives 1, "Port 2" gives 0.
int PortNameImage(const CTidalPort& port) {
  const bool capitals = std::none_of(port.m_Name.begin(), port.m_Name.end(),
                                     [](char c) { return std::islower(static_cast<unsigned char>(c)); });
  return capitals ? 1 : 0;
}

CPortNumberComboBoxEx::CPortNumberComboBoxEx(QWidget* parent) : QComboBox(parent) {
  setIconSize(QSize(9, 9));
}

void CPortNumberComboBoxEx::SetPorts(const TidalPortArray* ports) {
  FillPortBox(*this, ports, [](const CTidalPort& port) {
    return std::make_pair(PortMarks()[static_cast<size_t>(PortNameImage(port))], port.m_Number);
  });
}

CPortNameComboBoxEx::CPortNameComboBoxEx(QWidget* parent) : QComboBox(parent) {
  setIconSize(QSize(CCountryImageList::kWidth, CCountryImageList::kHeight));
}

void CPortNameComboBoxEx::SetPorts(const TidalPortArray* ports) {
  FillPortBox(*this, ports, [](const CTidalPort& port) {
    return std::make_pair(FlagIcons()[static_cast<size_t>(CountryImageIndex(port.m_Country))], port.m_Name);
  });
}

// ---- the list of ports --------------------------------------------------------

std::function<void(CTidalPort*)>& CListPortsDlg::ViewTidalPort() {
  // A static inside the function exists as soon as it is first asked for, so another source file
  // can install its handler during static initialisation whatever the order. Until then the
  // function is empty.
  static std::function<void(CTidalPort*)> view;
  return view;
}

CListPortsDlg::CListPortsDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CListPortsDlg"));
  setWindowTitle(QStringLiteral("Tidal Ports"));
  auto* layout = new QVBoxLayout(this);
  m_list = new CMyListCtrl(this);
  m_list->setObjectName(QStringLiteral("19713"));
  layout->addWidget(m_list);
  auto* ok = new CIconButton(this);
  ok->setObjectName(QStringLiteral("OK"));
  ok->SetToolTipId(41516);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(ok, 0, Qt::AlignRight);
  connect(m_list, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item) { OnDblclkPorts(m_list->indexOfTopLevelItem(item)); });
  resize(640, 420);
}

void CListPortsDlg::OnInitDialog() {
  if (auto* ok = findChild<CIconButton*>(QStringLiteral("OK"))) ok->SetIcons(30568, 0);
  m_list->clear();
  m_list->setAllColumnsShowFocus(true);
  const char* headings[] = {"Number", "Name", "Country", "Latitude", "Longitude", ""};
  for (int c = 0; c < 6; ++c) m_list->InsertColumn(c, headings[c], 0, -1, c);
  // The same packed number, 0x99FFFF, as kPaleYellow of the property pages.
  m_list->m_HighlightColour = 255u | (255u << 8) | (153u << 16);
  m_list->m_HighlightItem = -1;
  // The rows must stay in the order of m_ports, because OnDblclkPorts uses the row as an index.
  m_list->m_Sortable = false;
  m_list->SetImageList(PortMarks());
  if (m_ports) {
    for (const auto& port : *m_ports) {
      const int row = m_list->InsertItem(-1, port->m_Number, PortNameImage(*port));
      m_list->SetItemText(row, 1, port->m_Name);
      m_list->SetItemText(row, 2, port->m_Country);
      m_list->SetItemText(row, 3, FormatAngleDecimals(port->m_Latitude, 512 + 8, 2));
      m_list->SetItemText(row, 4, FormatAngleDecimals(port->m_Longitude, 512 + 16, 2));
    }
  }
  m_list->AdjustColumnWidth();
}

// The range check also turns away -1, and the second test covers a handler that was not installed.
// The handler gets a plain pointer; the port still belongs to the vector.
void CListPortsDlg::OnDblclkPorts(int row) {
  if (!m_ports || row < 0 || row >= static_cast<int>(m_ports->size())) return;
  if (ViewTidalPort()) ViewTidalPort()((*m_ports)[static_cast<size_t>(row)].get());
}

// The list is filled again at each showing, so it follows ports that changed since the last one.
// Closing without OK gives 2.
int CListPortsDlg::DoModal() {
  OnInitDialog();
  return Platform::GetPrompter().ShowModal(this, "CListPortsDlg") == QDialog::Accepted ? 1 : 2;
}
