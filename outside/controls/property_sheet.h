// CMyPropertySheet: a modal dialog of tabbed pages with OK and Cancel. OK
// asks every page to take over its values (a page that refuses keeps the
// sheet open on it). AddProperties adds the library's own preference pages
// (units, angles, clock) and runs the sheet.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QTabWidget;
class CPropertyPage;

class CMyPropertySheet : public QDialog {
  Q_OBJECT

 public:
  // Caption, style (1: tabs), parent, first page shown.
  CMyPropertySheet(const std::string& caption, int style, QWidget* parent, int selectPage);
  ~CMyPropertySheet() override;

  // The sheet does not own a page the caller made on the stack; pages made
  // with new are owned by the caller too, as in the callers' code: the
  // sheet only lets go of each page when it is destroyed.
  void AddPage(CPropertyPage* page);
  int GetPageCount() const;
  CPropertyPage* GetPage(int index) const;
  QTabWidget* Tabs() const { return m_tabs; }

  // Shows the sheet through the prompter; IDOK (1) or IDCANCEL (2).
  int DoModal();

  void accept() override;
  void reject() override;

 private:
  void ReleasePages();
  QTabWidget* m_tabs;
  std::vector<CPropertyPage*> m_pages;
  int m_selectPage;
};

// Flags: bit 0 shows the library's pages read-only (0x89), the other bits
// (0x88) are the callers' usual set and ask for the units, angle and clock
// pages. `text` is an optional caption for the sheet. Returns the sheet's result.
int AddProperties(CMyPropertySheet* sheet, int flags, const char* text);
