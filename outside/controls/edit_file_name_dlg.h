// CEditFileNameDlg: asks for the title of a file in a folder. Only a title
// that is safe as one file name comes back: never empty, no folder parts
// ("/", "\", ":", ".."), no control characters or characters a file name on
// a shared or removable disk cannot hold, no leading point (such files are
// hidden from every listing). An existing file of that title is replaced
// only after the user said so. GetYN asks a yes/no question.
#pragma once

#include <QDialog>

#include <string>

class QLineEdit;

// Message box results as the callers test them.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// A yes/no question through the prompter: IDYES (6) or IDNO (7).
int GetYN(const std::string& message, QWidget* parent, int flags);

class CEditFileNameDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CEditFileNameDlg(QWidget* parent = nullptr);

  // Shows the dialog through the prompter until the user gives a safe title
  // (and agrees to replace an existing file) or cancels: IDOK or IDCANCEL.
  // On IDOK m_FileName holds the title.
  int DoModal();

  // Whether `title` may name a file in a folder (Windows-1252 text).
  static bool IsSafeFileTitle(const std::string& title);

  std::string m_Title = "File Name";  // the dialog's caption
  std::string m_FileName;             // proposed, then chosen title
  std::string m_Folder;               // native path
  std::string m_Extension;            // without the point; "" = any
  int m_Flag = 0;

 private:
  // The existing file of the title in the folder, "" when none.
  std::string ExistingFile(const std::string& title) const;
  QLineEdit* m_edit;
};
