/*
 * Keeps a list of file paths in the settings section named after the list's type, along with the
 * icons and patterns of the file types it takes. Load chooses the section, then Refresh fills the
 * list from it; Save writes to the current section and refreshes, so the type must be set before
 * either is called.
 */
#include "common/frame/file_list.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QStyle>
#include <QFileInfo>

#include <filesystem>

#include "common/data_folders.h"
#include "common/file_paths.h"
#include "common/settings.h"

namespace {
// The provider's icon, or the style's own when the desktop has no icon theme.
QIcon OrStandard(const QIcon& icon, QStyle::StandardPixmap standard) {
  // An icon can be non-null and still have no picture to draw, so a 16-pixel one is tried.
  if (!icon.isNull() && !icon.pixmap(16, 16).isNull()) return icon;
  return QApplication::style()->standardIcon(standard);
}
}  // namespace

CFileTypeImages::CFileTypeImages() { Reset(); }

void CFileTypeImages::Reset() {
  m_small.clear();
  m_large.clear();
  m_types.clear();
  QFileIconProvider provider;
  const QIcon file = OrStandard(provider.icon(QAbstractFileIconProvider::File), QStyle::SP_FileIcon);
  const QIcon folder = OrStandard(provider.icon(QAbstractFileIconProvider::Folder), QStyle::SP_DirIcon);
  // The order fixes the indices: 0 is any file, 1 a folder, and added types follow from 2.
  Add(file, file, "*");
  Add(folder, folder, ".");
}

int CFileTypeImages::Add(const QIcon& large, const QIcon& small, const std::string& type) {
  m_large.push_back(large.pixmap(32, 32));
  m_small.push_back(small.pixmap(16, 16));
  // "dxf" becomes ".dxf", while "*.dxf" stays as it is.
  m_types.push_back(type == "*" || type.find('.') != std::string::npos ? type : "." + type);
  return static_cast<int>(m_types.size() - 1);
}

void CFileList::SetType(const std::string& name) { m_type = name.empty() ? "ANY" : name; }

void CFileList::Load(const std::string& typeName) {
  SetType(typeName);
  m_loaded = true;
  m_folder = CSettings::GetString(m_type.c_str(), kPathValue, GetCompanyDataPath().c_str());
  Refresh();
}

int CFileList::Refresh() {
  m_files.clear();
  const int count = CSettings::GetInt(m_type.c_str(), "No Files", 0);
  // A negative stored count reads as 0.
  const int read = std::min(std::max(count, 0), kMaxFiles);
  for (int i = 0; i < read; ++i) {
    const std::string key = std::string(kFileNameValue) + " " + std::to_string(i);
    const std::string path = CSettings::GetString(m_type.c_str(), key.c_str(), "");
    std::error_code ec;
    // With an error code, a path that can't be examined is skipped instead of throwing. The
    // returned count can therefore exceed the number of files kept.
    if (!path.empty() && std::filesystem::is_regular_file(path, ec)) m_files.push_back(path);
  }
  return count;
}

void CFileList::Save(const std::vector<std::string>& files) {
  const int count = static_cast<int>(std::min<size_t>(files.size(), kMaxFiles));
  for (int i = 0; i < count; ++i) {
    const std::string key = std::string(kFileNameValue) + " " + std::to_string(i);
    CSettings::WriteString(m_type.c_str(), key.c_str(), files[static_cast<size_t>(i)].c_str());
  }
  // The count ends the list: after saving two files over five, "File Name 2" to "File Name 4"
  // remain stored but aren't read.
  CSettings::WriteInt(m_type.c_str(), "No Files", count);
  Refresh();
}

void CFileList::AddType(unsigned /*iconId*/, const std::string& type) {
  const size_t dot = type.rfind('.');
  // "dxf", ".dxf" and "*.dxf" all give the pattern "*.dxf".
  const std::string extension = dot == std::string::npos ? type : type.substr(dot + 1);
  // The desktop's icon for a file of that extension, in both sizes.
  QFileIconProvider provider;
  const QIcon icon =
      OrStandard(provider.icon(QFileInfo(QString::fromStdString("file." + extension))), QStyle::SP_FileIcon);
  m_images.Add(icon, icon, type);
  // Only patterns added so far are cleared; a type added after "*" limits the list again.
  if (type == "*")
    m_patterns.clear();
  else
    m_patterns.push_back("*." + extension);
}
