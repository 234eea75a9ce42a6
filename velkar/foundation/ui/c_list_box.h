// The main program's own multi-column list: a grid of text cells under a
// raised header band, drawn whole onto a picture box and scrolled by a
// vertical scroll bar that the owning window provides. Columns resize by
// dragging the separators in the header, a heading looks pressed while held,
// one row can be selected with the mouse or the keys, and grid lines are
// optional. The owner forwards the canvas's mouse and key events and the
// scroll bar's changes (AttachListBox does that wiring), and reads Selected.
//
// Rows and columns count from 1. Cells exist for columns 1 to 12; a 13th
// column may be added but drawing it or touching its cells is a subscript
// error (9). Geometry in canvas pixels: header band 0 to 20, rows 20 high
// from y = 21, a 2-pixel sunken border.
#pragma once

#include <functional>
#include <string>
#include <vector>

class QScrollBar;

namespace Common {

class PictureBox;

class cListBox {
 public:
  static constexpr int MaxCellColumns = 12;
  static constexpr int RowHeight = 20;

  cListBox();
  cListBox(const cListBox& other);
  cListBox& operator=(const cListBox& other) = default;
  ~cListBox();
  // Every list that exists, so that a window's layout can be checked with
  // its lists' columns (what the columns show against what they hold).
  static const std::vector<const cListBox*>& Lists();

  // The surface to draw on and the scroll bar (placed inside the canvas).
  void Canvas(PictureBox* canvas) { m_canvas = canvas; }
  PictureBox* Canvas() const { return m_canvas; }
  void VScrollBar(QScrollBar* bar);
  QScrollBar* VScrollBar() const { return m_scroll; }

  // Mouse events: kind 0 button down, 1 move, 2 button up, at (px, py) in
  // canvas pixels. Defined for lists with at least one row.
  void MouseEvent(int kind, int px, int py);
  // Moves the selection by a navigation key code (36 Home, 35 End, 33 Page Up,
  // 34 Page Down, 38 Up, 40 Down) and scrolls it into view.
  void KeyScroll(int keyCode);
  // Redraws the whole list. A failure is shown in a message box and leaves
  // the canvas as far as it was drawn.
  void Draw();

  // The selected row, 0 when none. Setting stores the value as given (0 clears).
  int Selected() const { return m_selected > 0 ? m_selected : 0; }
  void Selected(int row) { m_selected = row; }
  // Sets the scroll bar so that the selected row is the top one shown, as
  // far as the rows below it allow (the bar's range as Draw sets it).
  void ScrollToSelected();

  void AddColumn(const std::string& title, int width);
  // No columns and no cells; the row count stays.
  void ClearColumns();
  int Cols() const { return m_cols; }
  int ColumnWidth(int column) const;
  const std::string& ColumnTitle(int column) const;

  // When on, each drawing widens a column that is narrower than its title or
  // its widest cell in the canvas's font (never narrows one).
  void WidenToText(bool on) { m_widenToText = on; }

  bool ColumnLines() const { return m_columnLines; }
  void ColumnLines(bool on) { m_columnLines = on; }
  bool RowLines() const { return m_rowLines; }
  void RowLines(bool on) { m_rowLines = on; }

  // Cell text; setting a row past the end makes it the last row. Columns
  // outside 0 to 12 or rows outside 0 to the row count raise error 9.
  const std::string& Item(int column, int row) const;
  void Item(int column, int row, const std::string& text);
  void ClearRows();
  int Rows() const;
  // 0 is ignored; any other count keeps the cells of the rows that remain.
  void Rows(int count);

  // A heading was clicked (pressed and released on it). Headings do not sort.
  void DoHeaderClicked() { ++m_headerClicks; }
  int HeaderClicks() const { return m_headerClicks; }

  // State of the mouse handling, for the owner's pointer and for tests.
  int PressedHeading() const { return m_pressedHeading; }
  int ResizedColumn() const { return m_resizedColumn; }
  int ButtonDownRow() const { return m_buttonDownRow; }

  // Visible rows for a canvas of height h: (h - 4) / 20 - 1, halves to even.
  static int VisibleRows(int canvasHeight);

 private:
  void CheckCell(int column, int row) const;
  void DrawBody();
  int TopRow() const;

  PictureBox* m_canvas = nullptr;
  QScrollBar* m_scroll = nullptr;
  int m_cols = 0;
  int m_rows = 0;
  std::vector<int> m_widths{0};
  std::vector<std::string> m_titles{std::string()};
  std::vector<std::vector<std::string>> m_items;  // [column 0..12][row 0..rows]
  int m_buttonDownRow = 0;
  int m_selected = 0;
  bool m_columnLines = false;
  bool m_rowLines = false;
  bool m_widenToText = false;
  int m_pressedHeading = 0;
  int m_resizeStartX = 0;
  int m_resizedColumn = 0;
  int m_headerClicks = 0;
};

// Wires a list to its canvas and scroll bar as the owning windows do: the
// scroll bar (minimum 1) redraws the list on change, and the canvas hands on
// its mouse events and its navigation keys while the list has rows. With
// `drawWhen`, a scroll bar change draws only while it answers true (the
// owning window is showing).
void AttachListBox(cListBox& list, PictureBox* canvas, QScrollBar* bar,
                   std::function<bool()> drawWhen = nullptr);

}  // namespace Common
