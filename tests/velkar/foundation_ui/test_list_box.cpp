#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include "platform/errors.h"
#include "ui_test_env.h"
#include "velkar/foundation/ui/c_list_box.h"
#include "velkar/foundation/ui/picture_box.h"

namespace {

using Common::cListBox;

// A list on a 300 x 124 canvas: 5 visible rows, so 5 rows fit exactly.
class UiListBoxTest : public UiTest::UiEnv {
 protected:
  void SetUp() override {
    UiEnv::SetUp();
    canvas = std::make_unique<Common::PictureBox>();
    QPalette pal = canvas->palette();
    pal.setColor(QPalette::Midlight, kLight3D);
    pal.setColor(QPalette::Dark, kShadow);
    pal.setColor(QPalette::Shadow, kDarkShadow);
    pal.setColor(QPalette::Light, kHighlight3D);
    pal.setColor(QPalette::Base, kWindow);
    pal.setColor(QPalette::Highlight, kHighlight);
    pal.setColor(QPalette::HighlightedText, Qt::white);
    pal.setColor(QPalette::WindowText, kWindowText);
    canvas->setPalette(pal);
    canvas->resize(300, 124);
    bar = new QScrollBar();
    Common::AttachListBox(list, canvas.get(), bar);
    list.AddColumn("Number", 65);
    list.AddColumn("Title", 100);
    list.AddColumn("Scale", 60);
  }
  void TearDown() override {
    canvas.reset();
    UiEnv::TearDown();
  }
  void Fill(int rows) {
    for (int r = 1; r <= rows; ++r) {
      list.Item(1, r, std::to_string(4000 + r));
      list.Item(2, r, "Chart " + std::to_string(r));
    }
  }
  // y of a point inside row r when the list shows row 1 at the top.
  static int RowY(int r) { return 20 * r + 5; }
  QRgb At(int x, int y) { return canvas->Image().pixel(x, y); }
  void Click(int x, int y) { list.MouseEvent(0, x, y); list.MouseEvent(2, x, y); }

  static inline const QColor kLight3D{200, 200, 200}, kShadow{128, 128, 128}, kDarkShadow{64, 64, 64},
      kHighlight3D{255, 255, 255}, kWindow{250, 250, 230}, kHighlight{0, 0, 160}, kWindowText{20, 0, 0};
  std::unique_ptr<Common::PictureBox> canvas;
  QScrollBar* bar = nullptr;
  cListBox list;
};

TEST_F(UiListBoxTest, CellsAndRows) {
  EXPECT_EQ(list.Selected(), 0);  // nothing selected reads 0
  list.Item(2, 3, "Solent");
  EXPECT_EQ(list.Rows(), 3);
  EXPECT_EQ(list.Item(2, 3), "Solent");
  EXPECT_EQ(list.Item(1, 2), "");
  list.Rows(0);  // ignored
  EXPECT_EQ(list.Rows(), 3);
  list.Rows(2);
  EXPECT_EQ(list.Rows(), 2);
  EXPECT_THROW(list.Item(2, 3), Platform::VbError);
  try {
    list.Item(13, 1, "x");
    FAIL() << "no error for a 13th column";
  } catch (const Platform::VbError& e) {
    EXPECT_EQ(e.number, 9);
  }
  list.ClearRows();
  EXPECT_EQ(list.Rows(), 0);
  list.Selected(4);
  EXPECT_EQ(list.Selected(), 4);  // stored as given
  list.ClearColumns();
  EXPECT_EQ(list.Cols(), 0);
}

// The owner rebuilds its columns on a list that keeps its rows: every cell of
// every row is there again (empty), on the first fill and on the refill.
TEST_F(UiListBoxTest, ClearColumnsKeepsCellsForEveryRow) {
  Fill(6);
  for (int round = 1; round <= 2; ++round) {
    list.ClearColumns();
    EXPECT_EQ(list.Rows(), 6);
    list.AddColumn("Plan", 80);
    list.AddColumn("Scale", 80);
    for (int c = 0; c <= cListBox::MaxCellColumns; ++c)
      for (int r = 0; r <= 6; ++r) ASSERT_EQ(list.Item(c, r), "") << c << "," << r;
    for (int r = 1; r <= 6; ++r) list.Item(2, r, "1:" + std::to_string(round * 1000 + r));
    list.Item(1, 7, "new last row");
    EXPECT_EQ(list.Rows(), 7);
    EXPECT_EQ(list.Item(2, 6), "1:" + std::to_string(round * 1000 + 6));
    EXPECT_EQ(list.Item(1, 7), "new last row");
    list.Draw();
    list.Rows(6);
  }
  EXPECT_TRUE(Prompter().Records().empty());
}

// A heading held or a separator dragged when the columns go is forgotten:
// the mouse goes on without touching the old column's width or clicking it.
TEST_F(UiListBoxTest, ClearColumnsEndsPressAndDrag) {
  Fill(3);
  list.Draw();
  const struct {
    const char* what;
    int x;  // the press in the header band
  } cases[] = {{"drag of the separator of Number", 67}, {"held heading Number", 20}};
  for (const auto& c : cases) {
    list.MouseEvent(0, c.x, 10);
    ASSERT_NE(list.ResizedColumn() + list.PressedHeading(), 0) << c.what;
    list.ClearColumns();
    EXPECT_EQ(list.ResizedColumn(), 0) << c.what;
    EXPECT_EQ(list.PressedHeading(), 0) << c.what;
    list.MouseEvent(1, 150, 12);
    list.MouseEvent(2, 150, 12);
    EXPECT_EQ(list.HeaderClicks(), 0) << c.what;
    list.AddColumn("Number", 65);
    list.AddColumn("Title", 100);
    EXPECT_EQ(list.ColumnWidth(1), 65) << c.what;
  }
  EXPECT_TRUE(Prompter().Records().empty());
}

TEST_F(UiListBoxTest, ThirteenthColumnFailsInDraw) {
  for (int c = 4; c <= 13; ++c) list.AddColumn("C" + std::to_string(c), 10);
  Fill(2);
  list.Draw();
  ASSERT_EQ(Prompter().Records().size(), 1u);
  EXPECT_EQ(Prompter().Last().text, "Error: Subscript out of range while drawing chartlist.");
  EXPECT_EQ(Prompter().Last().flags, Platform::Mb::OKOnly);
  EXPECT_EQ(Prompter().Last().title, UiTest::kTitle);
}

TEST_F(UiListBoxTest, PressAndReleaseOnOneRowSelects) {
  Fill(4);
  list.Draw();
  Click(100, RowY(2));
  EXPECT_EQ(list.Selected(), 2);
  // Press on one row, release on another: nothing changes.
  list.MouseEvent(0, 100, RowY(3));
  list.MouseEvent(2, 100, RowY(4));
  EXPECT_EQ(list.Selected(), 2);
  // A press below the last row hits nothing, so releasing on the row that
  // was pressed before does not select it.
  list.MouseEvent(0, 100, RowY(3));
  list.MouseEvent(2, 100, RowY(3));
  EXPECT_EQ(list.Selected(), 3);
  list.Selected(1);
  list.MouseEvent(0, 100, RowY(5) + 1);
  list.MouseEvent(2, 100, RowY(3));
  EXPECT_EQ(list.Selected(), 1);
}

TEST_F(UiListBoxTest, HeadingPressedAndDraggedOff) {
  Fill(3);
  list.Draw();
  list.MouseEvent(0, 100, 10);  // on "Title"
  EXPECT_EQ(list.PressedHeading(), 2);
  list.MouseEvent(1, 120, 12);  // still on it
  EXPECT_EQ(list.PressedHeading(), 2);
  list.MouseEvent(1, 120, RowY(2));  // off it: the click is cancelled
  EXPECT_EQ(list.PressedHeading(), 0);
  list.MouseEvent(2, 120, RowY(2));
  EXPECT_EQ(list.HeaderClicks(), 0);
  EXPECT_EQ(list.Selected(), 0);

  list.MouseEvent(0, 250, 10);  // the last heading takes the rest of the width
  EXPECT_EQ(list.PressedHeading(), 3);
  list.MouseEvent(2, 250, 10);
  EXPECT_EQ(list.HeaderClicks(), 1);
  EXPECT_EQ(list.PressedHeading(), 0);
}

TEST_F(UiListBoxTest, ColumnResizedToZero) {
  Fill(3);
  list.Draw();
  list.MouseEvent(0, 67, 10);  // right separator of "Number" (2 + 65)
  EXPECT_EQ(list.ResizedColumn(), 1);
  EXPECT_EQ(list.PressedHeading(), 0);
  list.MouseEvent(1, 40, 10);
  EXPECT_EQ(list.ColumnWidth(1), 38);
  list.MouseEvent(1, 0, 10);  // left of the column's own left edge
  EXPECT_EQ(list.ColumnWidth(1), 0);
  list.MouseEvent(2, -7, 10);
  EXPECT_EQ(list.ColumnWidth(1), 0);
  EXPECT_EQ(list.ResizedColumn(), 0);
  // The separator is now at x = 2; "Title" starts there.
  list.MouseEvent(0, 30, 10);
  EXPECT_EQ(list.PressedHeading(), 2);
  list.MouseEvent(2, 30, 10);
}

TEST_F(UiListBoxTest, SizingPointerOverSeparators) {
  Fill(1);
  list.MouseEvent(1, 68, 10);
  EXPECT_EQ(canvas->cursor().shape(), Qt::SizeHorCursor);
  list.MouseEvent(1, 100, 10);
  EXPECT_EQ(canvas->cursor().shape(), Qt::ArrowCursor);
  list.MouseEvent(1, 68, RowY(1));
  EXPECT_EQ(canvas->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(UiListBoxTest, NavigationKeys) {
  Fill(20);
  list.Draw();
  EXPECT_EQ(cListBox::VisibleRows(124), 5);
  struct Step {
    int key;
    int selected;
    int top;
  } steps[] = {
      {40, 1, 1},    // Down with nothing selected: row 1
      {38, 1, 1},    // Up stays on row 1
      {34, 5, 1},    // Page Down by V - 1
      {34, 9, 5},    // ... scrolls the row to the bottom of the view
      {33, 5, 5},    // Page Up
      {35, 20, 16},  // End: the last row at the bottom
      {40, 20, 16},  // Down stays on the last row
      {36, 1, 1},    // Home: the top
      {65, 1, 1},    // any other key: no move
  };
  for (const Step& s : steps) {
    list.KeyScroll(s.key);
    EXPECT_EQ(list.Selected(), s.selected) << "key " << s.key;
    EXPECT_EQ(bar->value(), s.top) << "key " << s.key;
  }
}

TEST_F(UiListBoxTest, ScrollBarOnlyWhenRowsOverflow) {
  Fill(5);  // 5 x 20 = H - 24: they fit
  bar->setMaximum(10);
  bar->setValue(3);
  list.Draw();
  EXPECT_TRUE(bar->isHidden());
  EXPECT_EQ(bar->value(), 1);
  Fill(6);
  list.Draw();
  EXPECT_FALSE(bar->isHidden());
  EXPECT_EQ(bar->maximum(), 6 - 5 + 1);
  EXPECT_EQ(bar->pageStep(), 4);
  EXPECT_EQ(bar->geometry(), QRect(300 - bar->width(), 2, bar->width(), 120));
}

TEST_F(UiListBoxTest, RenderedEmptyList) {
  list.RowLines(true);
  list.ColumnLines(true);
  list.Draw();
  // Sunken border, header band, empty list area; no grid lines without rows.
  EXPECT_EQ(At(150, 0), kShadow.rgb());
  EXPECT_EQ(At(0, 60), kShadow.rgb());
  EXPECT_EQ(At(150, 1), kDarkShadow.rgb());
  EXPECT_EQ(At(299, 60), kHighlight3D.rgb());
  EXPECT_EQ(At(150, 123), kHighlight3D.rgb());
  for (int x : {4, 70, 170}) {
    EXPECT_EQ(At(x, 2), kHighlight3D.rgb()) << x;
    EXPECT_EQ(At(x, 19), kShadow.rgb()) << x;
    EXPECT_EQ(At(x, 20), kDarkShadow.rgb()) << x;
  }
  // Heading separators of "Number": (x+w-2) shadow and (x+w-1) dark shadow.
  EXPECT_EQ(At(65, 10), kShadow.rgb());
  EXPECT_EQ(At(66, 10), kDarkShadow.rgb());
  for (int y : {21, 41, 61, 100, 120}) EXPECT_EQ(At(150, y), kWindow.rgb()) << y;
  EXPECT_EQ(At(66, 50), kWindow.rgb());
  EXPECT_TRUE(bar->isHidden());
  // What is painted is the image.
  canvas->show();
  const QImage shown = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shown.pixel(150, 20), kDarkShadow.rgb());
  EXPECT_EQ(shown.pixel(150, 60), kWindow.rgb());
}

TEST_F(UiListBoxTest, RenderedOverflowingList) {
  Fill(20);
  list.RowLines(true);
  list.ColumnLines(true);
  list.Selected(2);
  list.Draw();
  EXPECT_FALSE(bar->isHidden());
  EXPECT_EQ(At(150, 20), kDarkShadow.rgb());
  // A row line under every drawn row.
  for (int y : {41, 61, 81, 101, 121}) EXPECT_EQ(At(150, y), kWindowText.rgb()) << y;
  EXPECT_EQ(At(150, 70), kWindow.rgb());
  // The selected row is highlighted between its lines.
  EXPECT_EQ(At(150, 50), kHighlight.rgb());
  // Column lines at the right edge of every column but the last.
  for (int y : {25, 70, 119}) {
    EXPECT_EQ(At(66, y), kWindowText.rgb()) << y;
    EXPECT_EQ(At(166, y), kWindowText.rgb()) << y;
  }
  EXPECT_NE(At(250, 70), kWindowText.rgb());
  // Scrolled: the view follows the scroll bar.
  bar->setValue(2);
  EXPECT_EQ(At(150, 30), kHighlight.rgb());  // row 2 is now at the top
}

// The row below the last whole one is cut at the list area: its highlight,
// text and row line never cover the sunken border at the bottom.
TEST_F(UiListBoxTest, PartRowKeepsBottomBorder) {
  Fill(20);
  for (int r = 1; r <= 20; ++r) list.Item(3, r, "Wgjpqy|");  // ink from top to bottom of a line
  list.RowLines(true);
  list.ColumnLines(true);
  for (int h : {124, 134, 143, 150}) {
    canvas->resize(300, h);
    const int v = cListBox::VisibleRows(h);
    list.Selected(v + 1);  // the part row under the last whole one
    list.Draw();
    ASSERT_EQ(bar->value(), 1);
    for (int x = 2; x <= 297; ++x) {
      ASSERT_EQ(At(x, h - 2), kLight3D.rgb()) << "h " << h << " x " << x;
      ASSERT_EQ(At(x, h - 1), kHighlight3D.rgb()) << "h " << h << " x " << x;
    }
    // The part row is still drawn as far as the area goes (below the line
    // under the row above it).
    if (v * 20 + 22 <= h - 3) {
      EXPECT_EQ(At(150, v * 20 + 22), kHighlight.rgb()) << h;
    }
  }
}

TEST_F(UiListBoxTest, OwnerForwardsEvents) {
  Fill(8);
  list.Draw();
  auto send = [&](QEvent::Type type, int y) {
    QMouseEvent e(type, QPointF(100, y), canvas->mapToGlobal(QPointF(100, y)), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas.get(), &e);
  };
  send(QEvent::MouseButtonPress, RowY(3));
  send(QEvent::MouseButtonRelease, RowY(3));
  EXPECT_EQ(list.Selected(), 3);
  QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
  QApplication::sendEvent(canvas.get(), &end);
  EXPECT_EQ(list.Selected(), 8);
  EXPECT_EQ(bar->value(), 4);
  // An empty list gets no events.
  list.ClearRows();
  send(QEvent::MouseButtonPress, 10);
  EXPECT_EQ(list.PressedHeading(), 0);
}

}  // namespace
