/*
 * Edits a list of file paths in a dialog, with the rows of the list widget as the working copy.
 * DoModal loads the rows from the caller's bound list, and Add and Remove then change the rows
 * alone, so the bound list is written once, after OK. The types registered with AddType shape both
 * the file filter and the row icons. They must be registered before DoModal, as a row takes its
 * icon when it is made.
 */
#include "outside/controls/file_selection.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "outside/controls/data_archives.h"
#include "outside/controls/edit_file_name_dlg.h"
#include "platform/prompter.h"
#include "platform/text.h"

namespace {

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}
// The type text's extension: after its last ".", or the whole text.
std::string ExtensionOf(const std::string& type) {
  // "*.dxf" gives "dxf", and "DXF" without a point is returned whole.
  const size_t dot = type.rfind('.');
  return dot == std::string::npos ? type : type.substr(dot + 1);
}

}  // namespace

CFileSelection::CFileSelection(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CFileSelection"));
  setWindowTitle(QStringLiteral("File Selection"));
  auto* layout = new QVBoxLayout(this);
  m_list = new QListWidget(this);
  m_list->setObjectName(QStringLiteral("Files"));
  m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  layout->addWidget(m_list);
  auto* row = new QHBoxLayout;
  auto* add = new QPushButton(QStringLiteral("Add..."), this);
  add->setObjectName(QStringLiteral("Add"));
  auto* remove = new QPushButton(QStringLiteral("Remove"), this);
  remove->setObjectName(QStringLiteral("Remove"));
  connect(add, &QPushButton::clicked, this, [this] { Add(); });
  connect(remove, &QPushButton::clicked, this, &CFileSelection::Remove);
  row->addWidget(add);
  row->addWidget(remove);
  row->addStretch();
  layout->addLayout(row);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  resize(420, 300);
}

void CFileSelection::AddType(const std::string& type, const QIcon& icon) {
  if (type == "*") {
    // With no types left, Filter offers all files; a type added after this narrows the list again.
    m_types.clear();  // any file
    return;
  }
  m_types.push_back({Upper(ExtensionOf(type)), icon});
}

// The path's extension keeps its point, so "chart.dxf" gives ".DXF" and matches the stored "DXF".
// The first matching type wins, and no match gives an empty icon.
QIcon CFileSelection::IconOf(const std::string& path) const {
  const std::string extension = Upper(std::filesystem::path(path).extension().string());
  for (const Type& t : m_types)
    if ("." + t.extension == extension) return t.icon;
  return {};
}

std::string CFileSelection::Filter() const {
  std::string patterns;
  for (const Type& t : m_types) {
    if (!patterns.empty()) patterns += ' ';
    patterns += DataArchives::ExtensionPatterns(t.extension);
  }
  return patterns.empty() ? "All Files (*)" : "Data Files (" + patterns + ");;All Files (*)";
}

void CFileSelection::AddRow(const std::string& path) {
  auto* item = new QListWidgetItem(IconOf(path), Platform::Text::FromCp1252(path), m_list);
  // Paths reads this stored path and not the visible text, so the display conversion never reaches
  // the caller's list.
  item->setData(Qt::UserRole, QString::fromStdString(path));
}

std::vector<std::string> CFileSelection::Paths() const {
  std::vector<std::string> paths;
  for (int r = 0; r < m_list->count(); ++r) paths.push_back(m_list->item(r)->data(Qt::UserRole).toString().toStdString());
  return paths;
}

bool CFileSelection::Add() {
  const std::string path = Platform::GetPrompter().OpenFile("Add File", m_folder, Filter());
  if (path.empty()) return false;
  const std::vector<std::string> listed = Paths();
  // The comparison is by exact text; a path already listed adds no row and leaves the starting
  // folder as it was.
  if (std::find(listed.begin(), listed.end(), path) != listed.end()) return false;
  AddRow(path);
  m_folder = std::filesystem::path(path).parent_path().string();
  return true;
}

void CFileSelection::Remove() {
  // selectedItems returns its own list of pointers, so the loop holds while deleting an item takes
  // its row out of the widget.
  for (QListWidgetItem* item : m_list->selectedItems()) delete item;
}

int CFileSelection::DoModal() {
  // Rows left from an earlier run, even a cancelled one, must go first or they would be listed
  // again.
  m_list->clear();
  if (m_paths)
    for (const std::string& path : *m_paths) AddRow(path);
  if (Platform::GetPrompter().ShowModal(this, "FileSelection") != QDialog::Accepted) return IDCANCEL;
  // Without a bound list OK still returns IDOK, and the result can be read through Paths.
  if (m_paths) *m_paths = Paths();
  return IDOK;
}
