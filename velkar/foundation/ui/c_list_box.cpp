/*
 * Draws a grid of text cells with a heading band onto a picture box and turns mouse and key input
 * into selection, column widths and scrolling. The scroll bar's value is the number of the top
 * row, so drawing, hit testing and key handling all start from it. Input handlers change the state
 * first and then draw the list again, either directly or through the scroll bar's change signal.
 * Vectors keep an unused slot 0 so that rows and columns can be indexed from 1. AttachListBox must
 * have joined list, canvas and bar before input or scrolling can reach the list.
 */
#include "velkar/foundation/ui/c_list_box.h"

#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/text.h"
#include "platform/vbnum.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/ui/picture_box.h"

namespace Common {

namespace {

// ColoursOf fills these members by position. They are all QColor, so a changed order here still
// compiles and only shows as wrong colours.
struct SystemColours {
  QColor light3D, shadow, darkShadow, highlight3D, window, highlight, highlightText, windowText,
      fore;
};

SystemColours ColoursOf(const PictureBox& canvas) {
  const QPalette& p = canvas.palette();
  return {p.color(QPalette::Midlight), p.color(QPalette::Dark),      p.color(QPalette::Shadow),
          p.color(QPalette::Light),    p.color(QPalette::Base),      p.color(QPalette::Highlight),
          p.color(QPalette::HighlightedText), p.color(QPalette::WindowText), canvas.ForeColor()};
}

// A horizontal or vertical line from (x1, y1) to (x2, y2), the end point left
// out as the runtime draws lines.
void Line(QPainter& p, int x1, int y1, int x2, int y2, const QColor& colour) {
  // Both corners of a QRect built from two points are painted, so the end is pulled in by one
  // pixel. From x 0 to 10 this fills 0 to 9, and from 10 to 5 it fills 10 down to 6. Equal ends
  // draw nothing.
  if (y1 == y2) {
    if (x2 == x1) return;
    const int from = std::min(x1, x2 + (x2 < x1 ? 1 : 0));
    const int to = std::max(x1, x2 - (x2 > x1 ? 1 : 0));
    p.fillRect(QRect(QPoint(from, y1), QPoint(to, y1)), colour);
  } else {
    const int from = std::min(y1, y2 + (y2 < y1 ? 1 : 0));
    const int to = std::max(y1, y2 - (y2 > y1 ? 1 : 0));
    p.fillRect(QRect(QPoint(x1, from), QPoint(x1, to)), colour);
  }
}

// Text clipped to its rectangle, and to `limit` when one is given.
void Text(QPainter& p, const QRect& rect, const std::string& text, const QColor& colour,
          const QRect* limit = nullptr) {
  // Only the clip shrinks with the limit. The text is still laid out in the full rectangle, so a
  // row cut off at the bottom keeps its text at the normal height instead of centring it in the
  // visible part.
  const QRect clip = limit ? rect & *limit : rect;
  if (rect.width() <= 0 || rect.height() <= 0 || clip.isEmpty()) return;
  p.save();
  p.setClipRect(clip);
  p.setPen(colour);
  p.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
             Platform::Text::FromCp1252(text));
  p.restore();
}

}  // namespace

namespace {
// The vector is created by the first list's constructor, so lists with static lifetime can
// register in any order and the vector outlives them. It holds plain pointers and owns none of the
// lists.
std::vector<const cListBox*>& LiveLists() {
  static std::vector<const cListBox*> lists;
  return lists;
}
}  // namespace

// Row 0 exists in each of the 13 cell columns from the start, so every column always holds one
// cell more than the row count.
cListBox::cListBox() : m_items(MaxCellColumns + 1, std::vector<std::string>(1)) { LiveLists().push_back(this); }

// A copy is a list of its own: registered, then given the other's contents.
cListBox::cListBox(const cListBox& other) : cListBox() { *this = other; }

cListBox::~cListBox() { std::erase(LiveLists(), this); }

const std::vector<const cListBox*>& cListBox::Lists() { return LiveLists(); }

void cListBox::VScrollBar(QScrollBar* bar) { m_scroll = bar; }

int cListBox::VisibleRows(int canvasHeight) {
  // A height of 204 gives 200 / 20 - 1 = 9 rows. At 194 the result is 8.5, which rounds to 8, and
  // at 214 it is 9.5, which rounds to 10.
  return static_cast<int>(Vb::RoundEven((canvasHeight - 4) / 20.0 - 1.0));
}

int cListBox::TopRow() const { return m_scroll ? m_scroll->value() : 1; }

// ---- cells ----

void cListBox::CheckCell(int column, int row) const {
  // Column 0 and row 0 pass the check, since their cells exist although they are not drawn.
  if (column < 0 || column > MaxCellColumns || row < 0 || row > m_rows ||
      static_cast<size_t>(row) >= m_items[static_cast<size_t>(column)].size())
    Platform::Raise(9);
}

const std::string& cListBox::Item(int column, int row) const {
  CheckCell(column, row);
  return m_items[column][row];
}

void cListBox::Item(int column, int row, const std::string& text) {
  if (column < 0 || column > MaxCellColumns || row < 0) Platform::Raise(9);
  // The list must grow before the check, which would otherwise refuse the new row. Writing row 8
  // of a 5-row list makes it 8 rows long, with rows 6 and 7 empty.
  if (row > m_rows) Rows(row);
  CheckCell(column, row);
  m_items[column][row] = text;
}

void cListBox::ClearRows() {
  // Emptying needs its own method because Rows(0) does nothing. The selection and the scroll bar
  // are left as they are.
  m_rows = 0;
  for (auto& column : m_items) column.assign(1, std::string());
}

int cListBox::Rows() const {
  // A larger count can be stored, but reading it raises an overflow, as a 16-bit integer would.
  if (m_rows > 32767) Platform::Raise(6);
  return m_rows;
}

void cListBox::Rows(int count) {
  if (count == 0) return;
  if (count < 0) Platform::Raise(9);
  m_rows = count;
  for (auto& column : m_items) column.resize(static_cast<size_t>(count) + 1);
}

void cListBox::AddColumn(const std::string& title, int width) {
  // Slot 0 of both vectors is already taken, so the entries added here land at the index that
  // m_cols now has.
  ++m_cols;
  m_widths.push_back(width);
  m_titles.push_back(title);
}

void cListBox::ClearColumns() {
  m_cols = 0;
  // Slot 0 is put back at once, so the next AddColumn again fills index 1.
  m_widths.assign(1, 0);
  m_titles.assign(1, std::string());
  // The cells go, the rows stay: every column keeps one cell per row.
  m_items.assign(MaxCellColumns + 1, std::vector<std::string>(static_cast<size_t>(m_rows) + 1));
  // A heading held or a separator dragged belongs to a column that is gone.
  m_pressedHeading = 0;
  m_resizedColumn = 0;
  m_resizeStartX = 0;
}

int cListBox::ColumnWidth(int column) const {
  if (column < 0 || column > m_cols) Platform::Raise(9);
  return m_widths[column];
}

const std::string& cListBox::ColumnTitle(int column) const {
  if (column < 0 || column > m_cols) Platform::Raise(9);
  return m_titles[column];
}

// ---- drawing ----

void cListBox::Draw() {
  try {
    DrawBody();
  } catch (const std::exception& e) {
    // A VbError carries its own description, while other exceptions offer only what().
    const Platform::VbError* vb = dynamic_cast<const Platform::VbError*>(&e);
    const std::string description = vb ? vb->description : std::string(e.what());
    Platform::GetPrompter().MsgBox("Error: " + description + " while drawing chartlist.",
                                   Platform::Mb::OKOnly, Globals::S().ProgramTitle);
  }
  // Runs after a failure too, so that whatever was painted reaches the screen. The canvas may be
  // null here, as that is one of the failures DrawBody raises.
  if (m_canvas) m_canvas->Refresh();
}

void cListBox::DrawBody() {
  if (!m_canvas || !m_scroll) Platform::Raise(91);
  const int w = m_canvas->ScaleWidth();
  const int h = m_canvas->ScaleHeight();
  const int v = VisibleRows(h);

  {
    // Changing the range or the value can emit valueChanged, which AttachListBox connects to Draw.
    // Without the blocker, drawing would start itself again from within.
    const QSignalBlocker block(m_scroll);
    // With h = 204 there are 180 pixels for rows, so 9 rows need no bar. A tenth makes 200 and
    // shows it, with a maximum of 10 - 9 + 1 = 2, where rows 2 to 10 fill the area.
    if (m_rows * RowHeight > h - 24) {
      const int barWidth = m_scroll->sizeHint().width();
      m_scroll->setGeometry(w - barWidth, 2, barWidth, h - 4);
      m_scroll->setMaximum(std::max(m_scroll->minimum(), m_rows - v + 1));
      m_scroll->setPageStep(std::max(1, v - 1));
      m_scroll->setVisible(true);
    } else {
      m_scroll->setValue(1);
      m_scroll->setVisible(false);
    }
  }
  // Read only now, because the new range may have moved the value. The last row drawn is one
  // beyond the whole rows and may be cut off.
  const int top = m_scroll->value();
  const int last = std::min(top + v, m_rows);

  const SystemColours c = ColoursOf(*m_canvas);
  QPainter p(&m_canvas->Image());
  p.setFont(m_canvas->font());
  if (m_widenToText) {
    // 4 pixels before the text as drawn, 4 to the column's separator.
    const QFontMetrics metrics(p.font());
    // Every row is measured, not just those in view, so widths do not jump while scrolling, but
    // each drawing costs time for all cells. The result is stored in m_widths, so a column dragged
    // narrower than its text springs back at the next drawing.
    auto need = [&](const std::string& text) {
      return metrics.horizontalAdvance(Platform::Text::FromCp1252(text)) + 8;
    };
    for (int col = 1; col <= m_cols; ++col) {
      int widest = need(m_titles[col]);
      for (int r = 1; r <= m_rows; ++r) widest = std::max(widest, need(Item(col, r)));
      m_widths[col] = std::max(m_widths[col], widest);
    }
  }

  // Sunken border.
  p.fillRect(QRect(0, 0, w, h), c.light3D);
  Line(p, 0, 0, w - 1, 0, c.shadow);
  Line(p, 0, 0, 0, h - 1, c.shadow);
  Line(p, 1, 1, w - 2, 1, c.darkShadow);
  Line(p, 1, 1, 1, h - 2, c.darkShadow);
  Line(p, w - 1, 0, w - 1, h, c.highlight3D);
  Line(p, 0, h - 1, w, h - 1, c.highlight3D);
  Line(p, w - 2, 1, w - 2, h, c.light3D);
  Line(p, 1, h - 2, w, h - 2, c.light3D);

  // Header band and the list area.
  Line(p, 2, 2, w - 2, 2, c.highlight3D);
  Line(p, 2, 19, w - 2, 19, c.shadow);
  Line(p, 2, 20, w - 2, 20, c.darkShadow);
  // The list area. The row below the last whole one is drawn only as far as
  // the area goes, so it never paints over the border.
  const QRect listArea(QPoint(2, 21), QPoint(w - 3, h - 3));
  p.fillRect(listArea, c.window);

  // The selection is stored unchecked, so it is painted only if it lies among the rows drawn. With
  // top = 3, row 5 covers y from 61 to 80.
  const int sel = m_selected;
  if (sel > 0 && sel >= top && sel <= last)
    p.fillRect(QRect(QPoint(2, (sel - top) * RowHeight + 21), QPoint(w - 3, (sel - top) * RowHeight + 40)) &
                   listArea,
               c.highlight);

  int x = 2;
  for (int col = 1; col <= m_cols; ++col) {
    const bool isLast = col == m_cols;
    const bool pressed = col == m_pressedHeading;
    const int stored = m_widths[col];
    // The last column's heading reaches to the right border whatever its width, but its texts are
    // still clipped to the stored width. With w = 300 and widths 100 and 80, the second column
    // starts at 102 and its heading is 197 wide, yet its text gets 76.
    const int cw = isLast ? w - x - 1 : stored;

    Line(p, x, 2, x, 20, pressed ? c.shadow : c.highlight3D);
    if (!isLast) {
      Line(p, x + cw - 2, 3, x + cw - 2, 19, c.shadow);
      Line(p, x + cw - 1, 2, x + cw - 1, 20, c.darkShadow);
    }
    if (pressed) {
      Line(p, x, 2, x + cw - 1, 2, c.shadow);
      const int span = isLast ? cw - 1 : cw - 3;
      Line(p, x + 1, 19, x + 1 + span, 19, c.light3D);
      Line(p, x, 20, x + cw - 1, 20, c.shadow);
    } else {
      Line(p, x, 20, x + cw - 1, 20, c.darkShadow);
    }

    // A held heading moves its title one pixel right and down, which together with the swapped
    // edge colours makes it look pushed in.
    const int shift = pressed ? 1 : 0;
    Text(p, QRect(x + 4 + shift, 2 + shift, stored - 4, 16), m_titles[col], c.fore);

    for (int r = top; r <= last; ++r) {
      const int k = r - top;
      // The cell starts one pixel below the top of its row, leaving that pixel for the grid line
      // drawn at the end.
      const QRect cell(x + 4, 22 + RowHeight * k, stored - 4, 19);
      const std::string& text = Item(col, r);
      Text(p, cell, text, r == sel ? c.highlightText : c.fore, &listArea);
    }

    if (m_columnLines && !isLast) {
      // The line stops under the last row or at the border, whichever comes first. Five rows from
      // the top give 100 pixels, y 21 to 120.
      const int length = std::min((m_rows - top + 1) * RowHeight, h - 23);
      Line(p, x + cw - 1, 21, x + cw - 1, 21 + length, c.windowText);
    }
    x += cw;
  }

  // Drawn last so that the lines lie over the selection's highlight.
  if (m_rowLines)
    for (int k = 0; k <= last - top && 41 + RowHeight * k <= listArea.bottom(); ++k)
      Line(p, 2, 41 + RowHeight * k, w - 2, 41 + RowHeight * k, c.windowText);
}

// ---- mouse and keys ----

void cListBox::MouseEvent(int kind, int px, int py) {
  if (!m_canvas || !m_scroll) return;
  const int w = m_canvas->ScaleWidth();
  const int top = TopRow();

  if (kind == 0) {
    if (py < 3 || py > 20) {
      // With top = 3, a press at y = 65 gives n = 3 and so row 5. The row is only remembered here,
      // and the release decides whether it is selected.
      const int n = py / RowHeight;
      // A press that hits no row forgets the last one, so a release elsewhere
      // cannot select it.
      m_buttonDownRow = n <= m_rows - top + 1 ? top + n - 1 : 0;
      return;
    }
    int x0 = 2;
    for (int col = 1; col <= m_cols; ++col) {
      const int cw = m_widths[col];
      const bool isLast = col == m_cols;
      // Tested before the heading itself, since the zone of 2 pixels on either side of a separator
      // overlaps the headings. The column's left edge is kept because the drag computes the new
      // width from it.
      if (!isLast && px >= x0 + cw - 2 && px <= x0 + cw + 2) {
        m_resizedColumn = col;
        m_resizeStartX = x0;
        return;
      }
      if (px >= x0 && (px <= x0 + cw || isLast)) {
        m_pressedHeading = col;
        Draw();
        return;
      }
      x0 += cw;
    }
    return;
  }

  if (kind == 1) {
    if (m_resizedColumn > 0) {
      // A column starting at 102 becomes 80 wide with the pointer at 182, and 0 wide when it is
      // dragged past its own left edge.
      m_widths[m_resizedColumn] = std::max(0, px - m_resizeStartX);
      Draw();
      return;
    }
    if (m_pressedHeading == 0) {
      // With no button action under way, a move only sets the pointer shape. The last column is
      // left out because it has no separator to drag.
      bool onEdge = false;
      if (py > 2 && py <= 20) {
        int edge = 2;
        for (int col = 1; col < m_cols; ++col) {
          edge += m_widths[col];
          if (px >= edge - 2 && px <= edge + 2) onEdge = true;
        }
      }
      m_canvas->setCursor(onEdge ? Qt::SizeHorCursor : Qt::ArrowCursor);
      return;
    }
    int x0 = 2;
    for (int col = 1; col < m_pressedHeading; ++col) x0 += m_widths[col];
    const int cw = m_pressedHeading == m_cols ? w - x0 - 2 : m_widths[m_pressedHeading];
    if (px >= x0 && py >= 3 && py <= 20 && px <= x0 + cw - 1) return;
    // Leaving the heading drops it for good. Moving back does not press it again, so the release
    // that follows is not counted as a click.
    m_pressedHeading = 0;
    Draw();
    return;
  }

  if (kind == 2) {
    if (m_resizedColumn > 0) {
      m_widths[m_resizedColumn] = std::max(0, px - m_resizeStartX);
      m_resizedColumn = 0;
      m_resizeStartX = 0;
      Draw();
      return;
    }
    if (m_pressedHeading == 0) {
      const int n = py / RowHeight;
      // A row is selected only if press and release fall on the same one, so sliding off a row
      // before letting go keeps the old selection.
      if (m_buttonDownRow > 0 && top + n - 1 == m_buttonDownRow) m_selected = m_buttonDownRow;
      Draw();
      return;
    }
    DoHeaderClicked();
    m_pressedHeading = 0;
    Draw();
  }
}

void cListBox::KeyScroll(int keyCode) {
  if (!m_canvas || !m_scroll) return;
  const int v = VisibleRows(m_canvas->ScaleHeight());
  const int top = TopRow();
  const int lastFull = std::min(top + v - 1, m_rows);

  // Moves start from the selected row, or from 0 if there is none, and are then held within 1 and
  // the row count. Without a selection, Down and Up therefore both end on row 1.
  int target;
  switch (keyCode) {
    case 36: target = 1; break;
    case 35: target = m_rows; break;
    case 33: target = Selected() - (v - 1); break;
    case 34: target = Selected() + (v - 1); break;
    case 38: target = Selected() - 1; break;
    case 40: target = Selected() + 1; break;
    default: target = Selected(); break;
  }
  if (target < 1) target = 1;
  if (target > m_rows) target = m_rows;
  m_selected = target;

  // A row above the view becomes the top one, and a row below it becomes the last whole one. With
  // 9 visible rows and top = 1, moving to row 10 makes row 2 the top.
  int newTop = top;
  if (target < top)
    newTop = target;
  else if (target > lastFull && m_rows > v)
    newTop = target - v + 1;
  if (newTop != top) {
    // The scroll bar's change redraws; make sure its range allows the value.
    if (m_scroll->maximum() < newTop) {
      const QSignalBlocker block(m_scroll);
      m_scroll->setMaximum(std::max(1, m_rows - v + 1));
    }
    m_scroll->setValue(newTop);
    // If the value moved, its change signal has already led to the redraw, which is why m_selected
    // is set earlier. If the bar kept its value no signal came, and Draw must be called here.
    if (m_scroll->value() != top) return;
  }
  Draw();
}

void cListBox::ScrollToSelected() {
  if (!m_scroll) return;
  const int visible = VisibleRows(m_canvas ? m_canvas->ScaleHeight() : 0);
  // The range comes first because setValue clamps to it. With 30 rows and 9 visible the maximum is
  // 22, so selecting row 25 shows rows 22 to 30.
  m_scroll->setMaximum(std::max(m_scroll->minimum(), m_rows - visible + 1));
  m_scroll->setValue(std::min(Selected(), m_scroll->maximum()));
}

void AttachListBox(cListBox& list, PictureBox* canvas, QScrollBar* bar, std::function<bool()> drawWhen) {
  // The list is captured by reference in the handlers below, so it must live as long as the canvas
  // can send events. The canvas becomes the bar's parent and deletes it.
  list.Canvas(canvas);
  list.VScrollBar(bar);
  bar->setParent(canvas);
  bar->setOrientation(Qt::Vertical);
  // The value is a row number, so it may not be 0. It is set before the signal is connected, so
  // this step draws nothing.
  bar->setMinimum(1);
  bar->hide();
  QObject::connect(bar, &QScrollBar::valueChanged, canvas, [&list, drawWhen] {
    if (!drawWhen || drawWhen()) list.Draw();
  });
  // Errors end at the event, as an event procedure's error tail ends them.
  canvas->SetMouseHandler([&list](int kind, QPoint pos, Qt::MouseButton) {
    Platform::ErrorTail("cListBox.MouseEvent", [&] {
      if (list.Rows() > 0) list.MouseEvent(kind, pos.x(), pos.y());
    });
  });
  canvas->SetKeyDownHandler([&list](int key, Qt::KeyboardModifiers) {
    // Other keys must be kept out, because KeyScroll would still clamp the selection for them and
    // so select row 1 in a list that has none.
    static const int kKeys[] = {36, 35, 33, 34, 38, 40};
    Platform::ErrorTail("cListBox.KeyScroll", [&] {
      if (list.Rows() > 0 && std::find(std::begin(kKeys), std::end(kKeys), key) != std::end(kKeys))
        list.KeyScroll(key);
    });
  });
}

}  // namespace Common

