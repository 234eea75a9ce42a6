/*
 * Feeds bytes and lines to the monitor list widget and reads back what its rows show. Each test
 * builds its own lists, so modes, wrap widths and trimming don't carry over; the application
 * clipboard is the one state they touch outside a list. Row texts are compared as Windows-1252,
 * where a mark such as « is one byte, so a string's size is also its width in characters. Qt needs
 * a QApplication before the first widget is made.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QScrollBar>
#include <string>
#include <vector>

#include "platform/text.h"
#include "portutils/common/data_monitor_list.h"

namespace {

std::vector<std::string> Items(const CDataMonitorList& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.count(); ++i) out.push_back(Platform::Text::ToCp1252(list.item(i)->text()));
  return out;
}

// Literals here are UTF-8, so an expected text with « or é must pass through this before it can
// equal what Items returns.
std::string U(const char* utf8) { return Platform::Text::Utf8ToCp1252(utf8); }

TEST(DataMonitorList, HexAndDecimalPiecesWrapBelowTheWidth) {
  CDataMonitorList list;
  list.SetWrapWidth(128);
  list.SetMode(CDataMonitorList::Hex);
  std::string bytes;
  std::string expected;
  for (int i = 0; i < 40; ++i) {
    // The values run from 0xF0 past 0xFF and on to 0x17, so high bytes and control codes are both
    // covered. The mask in the expected text follows the same wrap: i = 16 gives $00.
    bytes.push_back(static_cast<char>(0xF0 + i));
    char piece[8];
    std::snprintf(piece, sizeof piece, "\xAB$%02X\xBB", (0xF0 + i) & 0xFF);
    expected += piece;
  }
  list.AddData(bytes.data(), 40);
  auto items = Items(list);
  ASSERT_EQ(items.size(), 2u);
  // A piece is 5 characters and is never split: 25 make 125, and a 26th would make 130, over 128.
  EXPECT_EQ(items[0].size(), 125u);  // 25 pieces
  EXPECT_EQ(items[1].size(), 75u);   // 15 pieces
  EXPECT_EQ(items[0] + items[1], expected);

  list.clear();
  list.SetMode(CDataMonitorList::Decimal);
  // CR and LF are pieces like the rest here and start no new row. 0xFF must come out as 255, not
  // as a negative char.
  list.AddData("\r\n\xFF", 3);
  EXPECT_EQ(Items(list), std::vector<std::string>{U("«013»«010»«255»")});
}

TEST(DataMonitorList, AsciiNamesTheControlCharacters) {
  struct Case {
    unsigned char byte;
    const char* shown;
  };
  // Control codes, 127 and 255 get a name or number between marks, while é and « stand for
  // themselves. A data byte 0xAB therefore looks the same as an opening mark.
  for (const Case& c : {Case{0, "«NUL»"}, Case{9, "«TAB»"}, Case{13, "«CR»"}, Case{27, "«ESC»"}, Case{31, "«US»"},
                        Case{127, "«DEL»"}, Case{255, "«255»"}, Case{'A', "A"}, Case{0xE9, "é"}, Case{0xAB, "«"}}) {
    EXPECT_EQ(CDataMonitorList::ByteName(c.byte), U(c.shown)) << int(c.byte);
  }
  CDataMonitorList list;
  list.SetMode(CDataMonitorList::Ascii);
  list.AddData("$GP\r\n", 0);  // length 0: up to the NUL
  EXPECT_EQ(Items(list), std::vector<std::string>{U("$GP«CR»«LF»")});
}

TEST(DataMonitorList, NormalLinesAreCutAtTheWrapWidth) {
  CDataMonitorList list;
  std::string text(300, 'x');
  // Index 128 is the first byte past a full row, so the y must lead the second piece; a cut one
  // byte off would move it.
  text[128] = 'y';
  list.AddLine(text.data(), 300);
  EXPECT_EQ(list.count(), 1);  // no wrap width: one item
  list.SetWrapWidth(128);
  list.AddData(text.data(), 300);
  auto items = Items(list);
  // One uncut row from AddLine, then 128 + 128 + 44 = 300.
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[1], std::string(128, 'x'));
  EXPECT_EQ(items[2], "y" + std::string(127, 'x'));
  EXPECT_EQ(items[3], std::string(44, 'x'));
}

TEST(DataMonitorList, TrimKeepsOneMoreThanTheBoxShowsAndTheNewestInView) {
  CDataMonitorList probe;
  probe.addItem("x");
  // Row height depends on font and style, so it is measured on a real item and the boxes below are
  // sized in rows.
  const int itemHeight = probe.sizeHintForRow(0);
  ASSERT_GT(itemHeight, 0);

  CDataMonitorList list;
  list.resize(200, 10 * itemHeight + itemHeight / 2);
  list.SetTrim(true);
  for (int i = 0; i < 30; ++i) {
    std::string line = "line " + std::to_string(i);
    list.AddLine(line.data(), static_cast<int>(line.size()));
  }
  EXPECT_EQ(list.VisibleLines(), 11);
  auto items = Items(list);
  ASSERT_EQ(items.size(), 11u);
  EXPECT_EQ(items.front(), "line 19");
  EXPECT_EQ(items.back(), "line 29");

  // A taller box after a reset of the count keeps more.
  list.resize(200, 20 * itemHeight + itemHeight / 2);
  // Zero makes the list work out its count again from the new height, here 20 + 1.
  list.SetVisibleLines(0);
  for (int i = 30; i < 60; ++i) {
    std::string line = "line " + std::to_string(i);
    list.AddLine(line.data(), static_cast<int>(line.size()));
  }
  EXPECT_EQ(list.count(), 21);

  // Without trimming every line stays, and the top item follows the newest.
  CDataMonitorList all;
  all.resize(200, 10 * itemHeight + itemHeight / 2);
  for (int i = 0; i < 30; ++i) all.AddLine("abc", 3);
  EXPECT_EQ(all.count(), 30);
  // 30 - 11 + 1 = 20 puts rows 20 to 29 in view, ten whole ones. The bar clamps its value to its
  // maximum, hence the min.
  EXPECT_EQ(all.verticalScrollBar()->value(), std::min(30 - 11 + 1, all.verticalScrollBar()->maximum()));

  // A line wider than the box brings the horizontal scroll bar: the newest
  // line is still shown whole above it.
  CDataMonitorList wide;
  wide.resize(200, 10 * itemHeight + itemHeight / 2);
  wide.show();
  const std::string longLine(400, 'w');
  for (int i = 0; i < 30; ++i) {
    wide.AddLine(longLine.data(), static_cast<int>(longLine.size()));
    // Layout and scroll bar changes take effect as events run, so the bar appears while lines are
    // still arriving.
    QApplication::processEvents();
  }
  // Without the bar the check below would prove nothing.
  ASSERT_TRUE(wide.horizontalScrollBar()->isVisible());
  const QRect newest = wide.visualItemRect(wide.item(wide.count() - 1));
  // QRect's bottom is the last pixel row inside the rectangle, hence the - 1. The viewport height
  // already leaves out the scroll bar.
  EXPECT_LE(newest.bottom(), wide.viewport()->height() - 1) << "the newest line is hidden under the scroll bar";
}

TEST(DataMonitorList, ContextMenuCopySelectAllAndModes) {
  CDataMonitorList list;
  for (const char* line : {"a", "b", "c", "d"}) list.AddLine(line, 1);

  auto menu = list.MakeContextMenu();
  std::vector<std::pair<std::string, int>> entries;
  for (QAction* action : menu->actions())
    entries.emplace_back(action->isSeparator() ? "-" : action->text().toStdString(),
                         action->isSeparator() ? 0 : action->data().toInt());
  const std::vector<std::pair<std::string, int>> expected = {{"Copy", 1001},  {"Select ALL", 1002}, {"-", 0},
                                                             {"Normal", 1004}, {"ASCII", 1005},     {"Decimal", 1006},
                                                             {"HEX", 1007}};
  EXPECT_EQ(entries, expected);

  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setText("before");
  list.OnCommand(CDataMonitorList::CmdCopy);  // nothing selected: nothing happens
  EXPECT_EQ(clipboard->text(), "before");
  list.item(1)->setSelected(true);
  list.item(3)->setSelected(true);
  list.OnCommand(CDataMonitorList::CmdCopy);
  // Rows come in list order, and each ends in CR LF, the last one too.
  EXPECT_EQ(clipboard->text(), "b\r\nd\r\n");
  list.OnCommand(CDataMonitorList::CmdSelectAll);
  list.OnCommand(CDataMonitorList::CmdCopy);
  EXPECT_EQ(clipboard->text(), "a\r\nb\r\nc\r\nd\r\n");

  // A mode changes what comes next, not what is shown.
  list.OnCommand(CDataMonitorList::CmdHex);
  EXPECT_EQ(list.GetMode(), CDataMonitorList::Hex);
  list.AddData("A", 1);
  // A is 0x41; the four earlier rows keep their text.
  EXPECT_EQ(Items(list), (std::vector<std::string>{"a", "b", "c", "d", U("«$41»")}));
  list.OnCommand(CDataMonitorList::CmdNormal);
  EXPECT_EQ(list.GetMode(), CDataMonitorList::Normal);
}

}  // namespace
