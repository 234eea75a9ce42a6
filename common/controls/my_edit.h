// The base of the suite's edit fields: a tool tip, enabled and read-only
// states that can be set before the window is attached, select-all on the
// first click, a Cut/Copy/Paste context menu, Enter as Tab, and in-cell
// editing over a list, which ends by handing the list's parent a
// CellEditEndEvent.
#pragma once

#include <QEvent>
#include <QLineEdit>
#include <QPointer>

#include <optional>
#include <string>

#include "common/controls/tool_tip.h"

class QMenu;

// The end-of-edit record of an in-cell edit, sent to the list's parent.
struct CellEditRecord {
  QWidget* list = nullptr;
  int id = 0;  // the edit's control id
  int item = 0;
  int subitem = 0;
  std::optional<std::string> text;  // none when the edit was cancelled (Windows-1252)
  bool endedByTab = false;
};

class CellEditEndEvent : public QEvent {
 public:
  explicit CellEditEndEvent(CellEditRecord record) : QEvent(EventType()), m_record(std::move(record)) {}
  static QEvent::Type EventType();
  const CellEditRecord& Record() const { return m_record; }

 private:
  CellEditRecord m_record;
};

class CMyEdit : public QLineEdit {
  Q_OBJECT

 public:
  enum Kind { KindText = 0, KindAngle = 1, KindDistance = 4, KindNumber = 15, KindScaleFactor = 16 };
  enum MenuCommand { CommandCut = 100, CommandCopy = 101, CommandPaste = 102 };
  static constexpr int kCellEditId = 1000;

  explicit CMyEdit(int kind, QWidget* parent = nullptr);
  ~CMyEdit() override;

  void SetControlId(int id) { m_controlId = id; }
  int GetDlgCtrlID() const { return m_controlId; }

  virtual void SetEnabled(int enabled) = 0;
  // Read-only: no typing, cutting or pasting. Applied at once when attached.
  virtual void SetReadOnly(bool on);
  void SetEnterAsTab(bool on) { m_enterAsTab = on; }

  // Creates the window: parent, place, control id; then applies the state
  // that was set before.
  bool Create(const QRect& rect, QWidget* parent, int id);
  // Attaches an edit that a dialog placed itself (its parent set): applies
  // the state that was set before, unless Create already did.
  void PreSubclassWindow();

  // In-cell editing: the owner sets the cell and the text, then creates the
  // edit over the cell's rectangle in the list. An edit made this way
  // deletes itself once it has reported the end of the edit, so create it
  // with new.
  void SetCell(int item, int subitem) {
    m_inCell = 1;
    m_cellItem = item;
    m_cellSubitem = subitem;
  }
  virtual bool CreateInCell(const QRect& rect, QWidget* list);
  // Enter, Tab and Escape end an in-cell edit; true when `ch` was one of them.
  bool HandleCellKey(char ch);
  // Widens an in-cell edit to its text plus 5 pixels, not past the list's
  // right edge.
  void FitCellWidth();

  // The text member (Windows-1252).
  const std::string& GetTextData() const { return m_text; }

  // The context menu of the edit (Cut, Copy, Paste, greyed as the state
  // asks) and the command it runs.
  QMenu* BuildContextMenu(QWidget* parent);
  void RunMenuCommand(int command);

  virtual void Cut() = 0;
  virtual void Paste() = 0;

  int ControlKind() const { return m_controlKind; }
  int Enabled() const { return m_enabled; }
  bool ReadOnly() const { return m_readOnly; }
  bool DisplayPending() const { return m_displayPending; }
  bool Attached() const { return m_attached; }
  bool InCell() const { return m_inCell != 0; }
  const CMyToolTipCtrl& ToolTip() const { return m_toolTip; }

 protected:
  // A typed character (Windows-1252; Backspace is 8, Ctrl+X 24, Ctrl+V 22).
  virtual void OnChar(char ch) = 0;
  // Delete and Insert.
  virtual void OnDeleteKey() = 0;
  virtual void OnInsertKey() { Paste(); }
  // Whether the caret keys and the other keys without text still work while
  // read-only (the angle edit ignores every key then).
  virtual bool KeysWhileReadOnly() const { return true; }
  // Whether Copy stays available while read-only.
  virtual bool CopyWhileReadOnly() const { return true; }
  virtual void ApplyPendingState() { ApplyState(); }
  void ApplyState();

  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;

  // Shows Windows-1252 text in the window.
  void ShowText(const std::string& text);
  // "N/A" in the window of a disabled edit; the text member keeps the value.
  void ShowNotAvailable();
  // A value's text: shown when the window is attached, else kept until then.
  void ShowValueText(const std::string& text);
  // The clipboard's text (Windows-1252); empty without a clipboard.
  static std::string ClipboardText();
  std::string WindowText() const;
  int SelStart() const;
  int SelEnd() const;
  void SetCaret(int pos);
  void SetSelection(int start, int end);
  // Posts a registered message to the parent with the edit's wParam.
  void PostToParent(unsigned message);
  void EndCellEdit();

  int m_inCell = 0;
  int m_cellItem = 0;
  int m_cellSubitem = 0;
  int m_endedByTab = 0;
  int m_cancelled = 0;
  int m_controlKind;
  int m_enabled = 1;
  bool m_readOnly = false;
  bool m_displayPending = false;
  bool m_enterAsTab = false;
  bool m_selectOnClick = false;
  int m_caret = 0;
  int m_characterClasses = 0;
  int m_maxLength = 0;
  std::string m_text;
  CMyToolTipCtrl m_toolTip;
  bool m_created = false;
  bool m_attached = false;

 private:
  int m_controlId = 0;
  bool m_cellEnded = false;
  QPointer<QWidget> m_cellList;
};
