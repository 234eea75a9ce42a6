#include "portutils/common/data_monitor_list.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/text.h"

namespace {

constexpr const char* kControlNames[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                           "BS",  "TAB", "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                           "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                           "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
// « and » in Windows-1252.
constexpr char kOpen = '\xAB';
constexpr char kClose = '\xBB';

}  // namespace

CDataMonitorList::CDataMonitorList(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  // Each item is one text row as wide as its text: no cut with "…", and the
  // horizontal extent follows the widest item.
  setUniformItemSizes(false);
  setTextElideMode(Qt::ElideNone);
  setWordWrap(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QPalette colours = palette();
  colours.setColor(QPalette::Base, Qt::white);
  setPalette(colours);
}

int CDataMonitorList::VisibleLines() {
  if (m_visibleLines <= 0) {
    int itemHeight = count() > 0 ? sizeHintForRow(0) : 0;
    if (itemHeight <= 0) itemHeight = std::max(1, fontMetrics().height());
    m_visibleLines = height() / itemHeight + 1;
  }
  return m_visibleLines;
}

std::string CDataMonitorList::ByteName(unsigned char byte) {
  std::string name;
  if (byte < 32) name = kControlNames[byte];
  else if (byte == 127) name = "DEL";
  else if (byte == 255) name = "255";
  else return std::string(1, static_cast<char>(byte));
  return kOpen + name + kClose;
}

void CDataMonitorList::AddData(const char* bytes, int length) {
  if (!bytes) return;
  if (length == 0) length = static_cast<int>(std::strlen(bytes));
  if (length <= 0) return;
  if (m_mode == Normal) {
    // The line without its ending, so that an item is one row and Copy gives
    // one line end per line; a CR, LF or NUL inside shows by its name.
    int end = length;
    if (end > 0 && bytes[end - 1] == '\n') --end;
    if (end > 0 && bytes[end - 1] == '\r') --end;
    std::string text;
    for (int i = 0; i < end; ++i) {
      const char c = bytes[i];
      if (c == '\r' || c == '\n' || c == '\0') text += ByteName(static_cast<unsigned char>(c));
      else text.push_back(c);
    }
    if (text.empty()) return;  // a bare line end
    AddLine(text.data(), static_cast<int>(text.size()));
    return;
  }
  std::string text;
  try {
    text.reserve(static_cast<size_t>(length) * 5 + 1);
  } catch (const std::bad_alloc&) {
    return;  // no room for the converted text: nothing is added
  }
  for (int i = 0; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (m_mode == Ascii) {
      text += ByteName(byte);
      continue;
    }
    char piece[8];
    if (m_mode == Decimal) std::snprintf(piece, sizeof piece, "%c%03d%c", kOpen, byte, kClose);
    else std::snprintf(piece, sizeof piece, "%c$%02X%c", kOpen, byte, kClose);
    text += piece;
    if (m_wrapWidth > 0 && static_cast<int>(text.size()) > m_wrapWidth - 5) {
      AddLine(text.data(), static_cast<int>(text.size()));
      text.clear();
    }
  }
  if (!text.empty()) AddLine(text.data(), static_cast<int>(text.size()));
}

void CDataMonitorList::AddLine(const char* text, int length) {
  if (!text || length <= 0) return;
  if (m_wrapWidth > 0 && length > m_wrapWidth) {
    for (int start = 0; start < length; start += m_wrapWidth)
      AddItem(std::string(text + start, static_cast<size_t>(std::min(m_wrapWidth, length - start))));
  } else {
    AddItem(std::string(text, static_cast<size_t>(length)));
  }
  if (m_batch == 0) TrimAndScroll();
}

void CDataMonitorList::AddDataBatch(const std::vector<std::string>& lines) {
  ++m_batch;
  for (const std::string& line : lines) AddData(line.data(), static_cast<int>(line.size()));
  --m_batch;
  TrimAndScroll();
}

void CDataMonitorList::TrimAndScroll() {
  const int visible = VisibleLines();
  int keep = count();
  if (m_trim) keep = std::min(keep, visible);
  if (m_lineCap > 0) keep = std::min(keep, m_lineCap);
  // The oldest items in one removal, not one at a time.
  if (count() > keep) model()->removeRows(0, count() - keep);
  // The newest item in view: the top item is (count - visible + 1), and
  // further down when the horizontal scroll bar would hide part of it.
  verticalScrollBar()->setValue(std::max(0, count() - visible + 1));
  if (count() > 0 && visualItemRect(item(count() - 1)).bottom() >= viewport()->height()) scrollToBottom();
}

void CDataMonitorList::AddItem(const std::string& text) {
  const QString shown = Platform::Text::FromCp1252(text);
  addItem(shown);
  m_extent = std::max(m_extent, fontMetrics().horizontalAdvance(shown));
}

int CDataMonitorList::HorizontalExtent() const {
  // The widest item that was added and may still be kept (items deleted by
  // the trim or the cap leave the extent as it was, as a list box's extent).
  return m_extent;
}

std::unique_ptr<QMenu> CDataMonitorList::MakeContextMenu() {
  auto menu = std::make_unique<QMenu>(this);
  auto add = [&](const char* caption, int command) {
    QAction* action = menu->addAction(QString::fromLatin1(caption));
    action->setData(command);
  };
  add("Copy", CmdCopy);
  add("Select ALL", CmdSelectAll);
  if (m_modeMenu) {
    menu->addSeparator();
    add("Normal", CmdNormal);
    add("ASCII", CmdAscii);
    add("Decimal", CmdDecimal);
    add("HEX", CmdHex);
  }
  return menu;
}

void CDataMonitorList::contextMenuEvent(QContextMenuEvent* event) {
  auto menu = MakeContextMenu();
  if (QAction* chosen = menu->exec(event->globalPos())) OnCommand(chosen->data().toInt());
}

void CDataMonitorList::OnCommand(int command) {
  switch (command) {
    case CmdCopy: CopySelection(); break;
    case CmdSelectAll: selectAll(); break;
    case CmdNormal: m_mode = Normal; break;
    case CmdAscii: m_mode = Ascii; break;
    case CmdDecimal: m_mode = Decimal; break;
    case CmdHex: m_mode = Hex; break;
    default: break;
  }
}

void CDataMonitorList::CopySelection() {
  std::string joined;
  bool any = false;
  for (int row = 0; row < count(); ++row) {
    if (!item(row)->isSelected()) continue;
    joined += Platform::Text::ToCp1252(item(row)->text());
    joined += "\r\n";
    any = true;
  }
  if (!any) return;
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setText(Platform::Text::FromCp1252(joined));
}
