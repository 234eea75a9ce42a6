// CMyListCtrl: a report list (columns with headings, rows of texts, an image
// per row) and the three buttons that take a list elsewhere: as a CSV file,
// as a spreadsheet file, or to the printer. Texts are Windows-1252.
#pragma once

#include <QIcon>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

#include <map>
#include <string>
#include <vector>

#include "common/number_format.h"
#include "platform/image_list.h"

class CMyListCtrl : public QTreeWidget {
  Q_OBJECT

 public:
  explicit CMyListCtrl(QWidget* parent = nullptr);

  // Column number, heading, format (0 left, 1 right, 2 centre), width in
  // pixels, sub-item (-1: the column's own). Returns the column's number.
  int InsertColumn(int column, const std::string& heading, int format, int width, int subItem);
  // Each column as wide as its widest text or heading.
  void AdjustColumnWidth();
  int GetColumnCount() const { return columnCount(); }
  std::string GetColumnHeading(int column) const;

  // The images the rows show, by number (the rows already in take theirs at once).
  void SetImageList(const std::vector<QIcon>& images);
  // An image list of the class library as the list's normal (0) or small (1)
  // images, both shown beside the first text; the state images (2) are not kept.
  enum ImageListKind { LVSIL_NORMAL = 0, LVSIL_SMALL = 1, LVSIL_STATE = 2 };
  void SetImageList(const Platform::ImageList& images, int kind);
  // The background of every cell of a column (0x00BBGGRR); ClearColumnColour
  // takes it away again.
  void SetColumnColour(int column, ColourRef colour);
  void ClearColumnColour(int column) { m_columnColours.erase(column); viewport()->update(); }
  // A row at `row` (or the end) with its first text and image (-1: none).
  int InsertItem(int row, const std::string& text, int image = -1);
  bool SetItemText(int row, int column, const std::string& text);
  bool SetItemImage(int row, int image);
  std::string GetItemText(int row, int column) const;
  int GetItemImage(int row) const;
  int GetItemCount() const { return topLevelItemCount(); }
  void DeleteAllItems() { clear(); }

  // The row drawn in the highlight colour (-1: none), the colour, and
  // whether the user may sort by clicking a heading.
  ColourRef m_HighlightColour;
  int m_HighlightItem = -1;
  bool m_Sortable = false;

 protected:
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  std::vector<QIcon> m_images;
  std::map<int, ColourRef> m_columnColours;
};

// The base of the three buttons: the bound list and its title (the editor's
// name, "Datum"), which names the output.
class CListCtrlBtn : public QPushButton {
  Q_OBJECT

 public:
  explicit CListCtrlBtn(QWidget* parent = nullptr);
  void SetListCtrl(CMyListCtrl* list) { m_list = list; }
  CMyListCtrl* GetListCtrl() const { return m_list; }
  // What the click does; false when nothing was written.
  virtual bool Export() = 0;

  std::string m_Title = "List";
  std::string m_Folder;  // where the file is proposed

 protected:
  // The rows of the list, headings first.
  std::vector<std::vector<std::string>> Rows() const;
  // Asks for the file through the prompter; "" when cancelled.
  std::string AskFile(const char* extension, const char* filter) const;

 private:
  QPointer<CMyListCtrl> m_list;
};

// CSV: a field holding a comma, a double quote, CR or LF is quoted with its
// quotes doubled, so no text adds a field or a row; CR LF ends each row.
class CCsvListCtrlBtn : public CListCtrlBtn {
  Q_OBJECT

 public:
  explicit CCsvListCtrlBtn(QWidget* parent = nullptr);
  bool Export() override;
  static std::string CsvField(const std::string& text);
  static std::string CsvText(const std::vector<std::vector<std::string>>& rows);
};

// Spreadsheet: an XML Spreadsheet 2003 file (.xml), which the desktop
// spreadsheets open as a workbook; every cell a text cell, so nothing is
// read into a number or a date.
class CExcelListCtrlBtn : public CListCtrlBtn {
  Q_OBJECT

 public:
  explicit CExcelListCtrlBtn(QWidget* parent = nullptr);
  bool Export() override;
  static std::string SpreadsheetText(const std::string& title, const std::vector<std::vector<std::string>>& rows);
};

// Printer: the headings and rows in columns of the fixed-pitch report font.
class CPrintListCtrlBtn : public CListCtrlBtn {
  Q_OBJECT

 public:
  explicit CPrintListCtrlBtn(QWidget* parent = nullptr);
  bool Export() override;
  static std::vector<std::string> PrintLines(const std::vector<std::vector<std::string>>& rows);
};
