// Serivo's property sheet: one tab per port page, and in place of the
// standard buttons two icon buttons of its own below the tabs, "Ok" and
// "Cancel". Only the page shown monitors its port.
#pragma once

#include <QDialog>
#include <QTabWidget>
#include <vector>

class CIconButton;
class CRS232PP;

class CMyPropertySheet : public QDialog {
 public:
  explicit CMyPropertySheet(const QString& title, QWidget* parent = nullptr);
  ~CMyPropertySheet() override;

  void AddPage(CRS232PP* page, const QString& title);
  QTabWidget& Tabs() { return *m_tabs; }
  CRS232PP* Page(int index) { return m_pages[static_cast<size_t>(index)]; }
  int PageCount() const { return static_cast<int>(m_pages.size()); }
  CIconButton& OkButton() { return *m_ok; }
  CIconButton& CancelButton() { return *m_cancel; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void OnPageChanged(int index);
  void PlaceButtons();

  QTabWidget* m_tabs;
  CIconButton* m_ok;
  CIconButton* m_cancel;
  std::vector<CRS232PP*> m_pages;
  int m_activePage = -1;
};
