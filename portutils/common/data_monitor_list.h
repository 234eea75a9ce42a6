// The list box that shows a port's data as lines, in one of four display
// modes (Normal, ASCII with control-character names, Decimal, HEX), with
// wrapping of long lines, an optional cap on the lines kept, and a context
// menu to copy lines and change the mode. Texts are Windows-1252 bytes.
#pragma once

#include <QListWidget>
#include <memory>
#include <string>
#include <vector>

class QMenu;

class CDataMonitorList : public QListWidget {
 public:
  enum Mode : int { Normal = 0, Ascii = 1, Decimal = 2, Hex = 3 };
  enum Command : int {
    CmdCopy = 1001,
    CmdSelectAll = 1002,
    CmdNormal = 1004,
    CmdAscii = 1005,
    CmdDecimal = 1006,
    CmdHex = 1007
  };

  explicit CDataMonitorList(QWidget* parent = nullptr);

  void SetWrapWidth(int characters) { m_wrapWidth = characters; }
  void SetTrim(bool trim) { m_trim = trim; }
  // At most this many items are kept, the oldest deleted first (0: no cap).
  void SetLineCap(int lines) { m_lineCap = lines; }
  // 0 recomputes the count from the window at the next use.
  void SetVisibleLines(int count) { m_visibleLines = count; }
  int VisibleLines();
  Mode GetMode() const { return m_mode; }
  void SetMode(Mode mode) { m_mode = mode; }

  // The bytes in the display mode (length 0: up to the first NUL).
  void AddData(const char* bytes, int length);
  // The text as one item, or in pieces of the wrap width; then trims, and
  // scrolls so that the newest item is in view.
  void AddLine(const char* text, int length);
  // Each line as AddData takes it, trimmed and scrolled once at the end.
  void AddDataBatch(const std::vector<std::string>& lines);
  // The width in pixels of the widest item added (single-line text measure).
  int HorizontalExtent() const;

  // The context menu; each action carries its command number as data.
  std::unique_ptr<QMenu> MakeContextMenu();
  void OnCommand(int command);

  // The name ASCII mode shows for a byte («CR», «DEL», ...; others stand for themselves).
  static std::string ByteName(unsigned char byte);

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void AddItem(const std::string& text);
  void TrimAndScroll();
  void CopySelection();

  int m_wrapWidth = 0;
  bool m_trim = false;
  int m_lineCap = 0;
  int m_visibleLines = 0;
  Mode m_mode = Normal;
  bool m_modeMenu = true;
  int m_extent = 0;
  int m_batch = 0;  // inside AddDataBatch: no trim or scroll per line
};
