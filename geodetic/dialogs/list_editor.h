// The editors of the user files (spheroids, projections, datums) share one
// window: a list of the built-in rows and the user files of one folder,
// sorted by display name, the export buttons, Add, Remove and Edit (the
// last two shown only while a user row is chosen) and OK. After Add and
// Remove the list is built again; after Edit only the edited row is shown
// again, in place.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "common/controls/my_button.h"
#include "outside/controls/list_ctrl.h"

namespace GeodeticDialogs {

class CListEditor : public QDialog {
  Q_OBJECT

 public:
  struct Row {
    std::string displayName;  // the sort key
    int index = 0;            // built-in number, or the user file's number from the first user index up
    std::string fileTitle;    // empty for a built-in row
    int type = 0;             // the projection type, where the editor lists several
    bool user = false;
    bool readable = true;     // false: a user file that cannot be read
  };
  // The dialog's width, and the ids, icons and places of the Add, Remove and Edit buttons.
  struct Buttons {
    int add, remove, edit;
    int addIcon, removeIcon, editIcon;
    int width = 379;
    int addX = 144, removeX = 172, editX = 200;
  };

  // The folder of the user files; set it before DoModal.
  void SetPath(const std::string& folder) { m_folder = folder; }
  std::string GetPath() const { return m_folder; }
  // Runs the editor through the prompter: IDOK (1) or IDCANCEL (2).
  int DoModal();

  CMyListCtrl* List() const { return m_list; }
  const std::vector<Row>& Rows() const { return m_rows; }

  // What the user does: choose a row (-1: none), double-click it, press a button.
  void OnItemchangedList(int row);
  void OnDblclkList(int row);
  void OnAddItem();
  void OnRemoveItem();
  void OnEditItem();
  // Builds the list again from the catalogue and the folder.
  void DisplayItems();

 protected:
  CListEditor(QWidget* parent, const char* name, const char* caption, const char* title, const Buttons& buttons);
  ~CListEditor() override;

  // The headings of the columns.
  virtual std::vector<std::string> Headings() const = 0;
  // Every row, unsorted: the built-in ones and one per user file.
  virtual std::vector<Row> ListRows() = 0;
  // Shows the row's columns as list row k.
  virtual void DisplayRow(int k, const Row& row) = 0;
  // Runs the adding dialog; true when something was saved.
  virtual bool AddItem() = 0;
  // Runs the editing dialog on a user row; true when it was saved, and then
  // `row` holds what the file says now.
  virtual bool EditItem(Row& row) = 0;
  // Whether a user row may be edited (all of them unless a kind has no dialog).
  virtual bool CanEdit(const Row&) const { return true; }
  // The file of a user row.
  virtual std::string FileOf(const Row& row) const = 0;
  // Inserts row k or replaces its first column, with the row's image.
  void PutRow(int k, const Row& row, const std::string& first);

  std::string m_folder;

 private:
  void OnInitDialog();
  int Selected() const;
  void ShowUserButtons(bool show);

  std::string m_name;
  CMyListCtrl* m_list;
  CIconButton* m_ok;
  QPushButton* m_add;
  QPushButton* m_remove;
  QPushButton* m_edit;
  std::vector<Row> m_rows;
};

// "%s_%s" of the two names as a file title: blanks and the characters a file
// name cannot hold become "_".
std::string ProposedFileTitle(const std::string& name, const std::string& country);

// Asks for the title of a new file ("Spheroid File Name", "Projection File
// Name") while the title is empty: false when the user cancelled.
bool AskFileTitle(const char* caption, const std::string& folder, const std::string& extension,
                  const std::string& name, const std::string& country, std::string& title);
// Says that the file could not be written.
void ReportSaveFailure(const std::string& folder, const std::string& title, const std::string& extension,
                       const char* caption);

}  // namespace GeodeticDialogs
