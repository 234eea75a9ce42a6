// CFileSelection: the dialog in which the user keeps a list of data files:
// the files listed with the icon of their type, Add (a file of one of the
// list's types, through the prompter), Remove (the selected rows), OK and
// Cancel. The caller binds its list of paths; OK writes the edited list
// back, Cancel leaves it as it was.
#pragma once

#include <QDialog>
#include <QIcon>

#include <string>
#include <vector>

class QListWidget;

class CFileSelection : public QDialog {
  Q_OBJECT

 public:
  explicit CFileSelection(QWidget* parent = nullptr);

  // The list the dialog edits (native paths); not owned.
  void SetFileList(std::vector<std::string>* paths) { m_paths = paths; }
  // A file type the list takes: its extension ("DXF"; "*" any file) and the
  // icon its rows show.
  void AddType(const std::string& type, const QIcon& icon = QIcon());
  // The folder Add starts in.
  void SetFolder(const std::string& folder) { m_folder = folder; }

  // Shows the dialog through the prompter (form "FileSelection"): IDOK or IDCANCEL.
  int DoModal();
  // What Add does: asks for a file and lists it (once); false when none was added.
  bool Add();
  // Removes the selected rows.
  void Remove();
  // The listed paths as the dialog holds them now.
  std::vector<std::string> Paths() const;

 private:
  struct Type {
    std::string extension;
    QIcon icon;
  };
  QIcon IconOf(const std::string& path) const;
  std::string Filter() const;
  void AddRow(const std::string& path);

  std::vector<std::string>* m_paths = nullptr;
  std::vector<Type> m_types;
  std::string m_folder;
  QListWidget* m_list;
};
