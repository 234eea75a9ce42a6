// A list of data files kept in the settings store (section = the list's
// type name: "Path", "No Files" and "File Name %d"), with the file patterns
// and icons of the types it takes.
#pragma once

#include <QIcon>
#include <QPixmap>

#include <string>
#include <vector>

// Icons of file types in two sizes, 16 and 32 pixels, and their extensions,
// taken from the desktop's icon provider.
class CFileTypeImages {
 public:
  CFileTypeImages();
  // Empties the lists and adds "*" (any file) and "." (a folder).
  void Reset();
  // Returns the new index. The type is kept as it is when it is "*" or holds
  // a "."; else with a "." in front.
  int Add(const QIcon& large, const QIcon& small, const std::string& type);
  size_t Count() const { return m_types.size(); }
  const std::string& Type(size_t i) const { return m_types[i]; }
  const QPixmap& Small(size_t i) const { return m_small[i]; }
  const QPixmap& Large(size_t i) const { return m_large[i]; }

 private:
  std::vector<QPixmap> m_small, m_large;
  std::vector<std::string> m_types;
};

class CFileList {
 public:
  // The type name, or "ANY" for none.
  void SetType(const std::string& name);
  // Sets the type, reads the folder ("Path", default GetCompanyDataPath) and refreshes.
  void Load(const std::string& typeName);
  // Reads the listed paths again, keeping those that exist; returns the stored count.
  int Refresh();
  // Stores `files` as the list ("No Files", "File Name %d") and reads it again.
  void Save(const std::vector<std::string>& files);
  // Adds the type's icon and its pattern "*.ext" ("*" clears the patterns: any file).
  void AddType(unsigned iconId, const std::string& type);

  const std::vector<std::string>& Files() const { return m_files; }
  const std::string& Folder() const { return m_folder; }
  const std::string& TypeName() const { return m_type; }
  bool Loaded() const { return m_loaded; }
  const std::vector<std::string>& Patterns() const { return m_patterns; }
  const CFileTypeImages& Images() const { return m_images; }

  // More listed files than this are not read.
  static constexpr int kMaxFiles = 100000;

 private:
  std::vector<std::string> m_files;
  std::string m_folder;
  std::string m_type = "ANY";
  bool m_loaded = false;
  std::vector<std::string> m_patterns;
  CFileTypeImages m_images;
};
