/*
 * Gives edit fields their shared handling of keys, focus, menu and attachment, while derived
 * classes decide what a character, cut or paste does to the text. State set before attachment is
 * kept in members and applied by ApplyPendingState once m_attached is set. Key presses go through
 * keyPressEvent to OnChar and its companions, so typed text does not reach QLineEdit's own
 * insertion. An in-cell edit ends by key or by loss of focus; both lead to EndCellEdit, which
 * reports once and schedules the deletion.
 */
#include "common/controls/my_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include "common/controls/edit_entry.h"
#include "common/controls/registered_messages.h"
#include "platform/text.h"

QEvent::Type CellEditEndEvent::EventType() {
  // Registered once on first use, so all events of this class carry the same type number.
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

CMyEdit::CMyEdit(int kind, QWidget* parent) : QLineEdit(parent), m_controlKind(kind) {
  setAcceptDrops(false);
  setContextMenuPolicy(Qt::DefaultContextMenu);
}

CMyEdit::~CMyEdit() = default;

void CMyEdit::SetReadOnly(bool on) {
  m_readOnly = on;
  // Before attachment the flag is only remembered; ApplyState passes it on later.
  if (m_attached) setReadOnly(on);
}

bool CMyEdit::Create(const QRect& rect, QWidget* parent, int id) {
  m_created = true;
  setParent(parent);
  setGeometry(rect);
  m_controlId = id;
  // Must be set before ApplyPendingState, because ShowValueText only writes to the window of an
  // attached edit.
  m_attached = true;
  ApplyPendingState();
  // setParent hides a widget, so it has to be shown again.
  show();
  return true;
}

void CMyEdit::PreSubclassWindow() {
  m_attached = true;
  if (!m_created) ApplyPendingState();
}

void CMyEdit::ApplyState() {
  // Clears the pending mark, so an override of ApplyPendingState must look at m_displayPending
  // before it calls this.
  m_displayPending = false;
  if (!m_enabled) setEnabled(false);
  if (m_readOnly) setReadOnly(true);
  m_created = true;
}

bool CMyEdit::CreateInCell(const QRect& rect, QWidget* list) {
  if (!list) return false;
  m_inCell = 1;
  m_cellList = list;
  m_created = true;
  m_attached = true;
  setParent(list);
  setGeometry(rect);
  setFrame(true);
  m_controlId = kCellEditId;
  setFont(list->font());
  // A value still waiting goes through the derived class's ApplyPendingState; otherwise the stored
  // text is shown as it is.
  if (m_displayPending)
    ApplyPendingState();
  else
    ShowText(m_text);
  show();
  setFocus(Qt::OtherFocusReason);
  selectAll();
  // Measured last, when the list's font and the final text are in place.
  FitCellWidth();
  return true;
}

bool CMyEdit::HandleCellKey(char ch) {
  if (!m_inCell) return false;
  // The flags are set before the focus moves, because losing the focus can run EndCellEdit at once
  // and that reads them.
  if (ch == '\t')
    m_endedByTab = 1;
  else if (ch == '\x1b')
    m_cancelled = 1;
  else if (ch != '\r')
    return false;
  if (m_cellList) m_cellList->setFocus(Qt::OtherFocusReason);
  // Without an active window the focus does not move; the edit ends all the same.
  EndCellEdit();
  return true;
}

void CMyEdit::FitCellWidth() {
  if (!m_inCell || !parentWidget()) return;
  const int needed = fontMetrics().horizontalAdvance(text()) + 5;
  if (width() >= needed) return;
  // QRect::right() is the last pixel inside, hence the 1. With a list 200 wide, an edit at x 150
  // that is 30 wide and needs 80 grows to 50. The outer max keeps it from shrinking when it
  // already passes the edge.
  const int right = parentWidget()->contentsRect().right() + 1;
  resize(std::max(width(), std::min(needed, right - x())), height());
}

void CMyEdit::EndCellEdit() {
  if (!m_inCell || m_cellEnded) return;
  // Set before the event goes out: the receiver may move the focus, and hide() may too, and either
  // can call this method again.
  m_cellEnded = true;
  CellEditRecord record;
  record.list = m_cellList.data();
  record.id = m_controlId;
  record.item = m_cellItem;
  record.subitem = m_cellSubitem;
  if (!m_cancelled) record.text = WindowText();
  record.endedByTab = m_endedByTab != 0;
  if (QWidget* list = m_cellList.data()) {
    // A list without a parent receives the event itself. If the list is already gone, nothing is
    // reported.
    QWidget* owner = list->parentWidget() ? list->parentWidget() : list;
    CellEditEndEvent event(std::move(record));
    QApplication::sendEvent(owner, &event);
  }
  hide();
  // Deletion waits for the event loop, because HandleCellKey and the event handlers that led here
  // still have to return through this object.
  deleteLater();
}

QMenu* CMyEdit::BuildContextMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  const bool writable = !m_readOnly;
  struct Item {
    const char* caption;
    int command;
    bool enabled;
  } items[] = {{"Cut", CommandCut, writable},
               {"Copy", CommandCopy, writable || CopyWhileReadOnly()},
               {"Paste", CommandPaste, writable}};
  for (const Item& item : items) {
    QAction* action = menu->addAction(QString::fromLatin1(item.caption));
    action->setData(item.command);
    action->setEnabled(item.enabled);
  }
  return menu;
}

void CMyEdit::RunMenuCommand(int command) {
  switch (command) {
    case CommandCut:
      if (!m_readOnly) Cut();
      break;
    case CommandCopy:
      // The state is tested again here, since this method can be called without the menu and its
      // greyed items.
      if (!m_readOnly || CopyWhileReadOnly()) copy();
      break;
    case CommandPaste:
      if (!m_readOnly) Paste();
      break;
    default:
      break;
  }
}

void CMyEdit::contextMenuEvent(QContextMenuEvent* e) {
  e->accept();
  if (!m_enabled) return;
  QMenu* menu = BuildContextMenu(this);
  const QAction* chosen = menu->exec(e->globalPos());
  // The action belongs to the menu, so its number is read before the menu is deleted. A dismissed
  // menu gives 0, which matches no command.
  const int command = chosen ? chosen->data().toInt() : 0;
  delete menu;
  RunMenuCommand(command);
}

bool CMyEdit::event(QEvent* e) {
  // Tab would move the focus before keyPressEvent sees it.
  if (m_inCell && e->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(e);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      // Shift+Tab is reported as a Tab as well, so the record's endedByTab does not tell the
      // direction.
      HandleCellKey('\t');
      return true;
    }
  }
  return QLineEdit::event(e);
}

void CMyEdit::keyPressEvent(QKeyEvent* e) {
  e->accept();
  const int key = e->key();
  const bool control = e->modifiers() & Qt::ControlModifier;
  if (m_inCell && !control) {
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && HandleCellKey('\r')) return;
    if (key == Qt::Key_Escape && HandleCellKey('\x1b')) return;
  }
  if (!m_inCell && m_enterAsTab && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
    focusNextChild();
    return;
  }
  if (e->matches(QKeySequence::Copy) || (control && key == Qt::Key_Insert)) {
    copy();
    return;
  }
  // The event was accepted at the top, so keys dropped here do not travel on to the dialog.
  if (m_readOnly && !KeysWhileReadOnly()) return;
  if (control && key == Qt::Key_X) return OnChar(EditEntry::kCtrlX);
  if (control && key == Qt::Key_V) return OnChar(EditEntry::kCtrlV);
  if (key == Qt::Key_Backspace) return OnChar(EditEntry::kBackspace);
  if (key == Qt::Key_Insert) {
    if (!m_readOnly) OnInsertKey();
    return;
  }
  if (key == Qt::Key_Delete) {
    if (!m_readOnly) OnDeleteKey();
    return;
  }
  const QString typed = e->text();
  if (!control && typed.size() == 1 && typed[0].isPrint()) {
    // A character that converts to no Windows-1252 byte is dropped.
    const std::string bytes = Platform::Text::ToCp1252(typed);
    if (!bytes.empty()) OnChar(bytes[0]);
    return;
  }
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
      QLineEdit::keyPressEvent(e);
      return;
    default:
      if (e->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
      }
      // Enter, Escape and the rest belong to the dialog.
      e->ignore();
  }
}

void CMyEdit::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && m_selectOnClick) {
    m_selectOnClick = false;
    // The click that brings the focus clears the selection made by focusInEvent, so its release
    // selects all again. Text the user selected by dragging is left alone.
    if (!hasSelectedText()) {
      selectAll();
      e->accept();
      return;
    }
  }
  QLineEdit::mouseReleaseEvent(e);
}

void CMyEdit::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  if (!m_readOnly) {
    selectAll();
    m_selectOnClick = true;
  }
}

void CMyEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  EndCellEdit();
}

void CMyEdit::dragEnterEvent(QDragEnterEvent* e) { e->ignore(); }
void CMyEdit::dropEvent(QDropEvent* e) { e->ignore(); }

void CMyEdit::ShowText(const std::string& text) {
  m_text = text;
  setText(Platform::Text::FromCp1252(text));
}

void CMyEdit::ShowNotAvailable() {
  // A shorter limit would cut the three characters.
  if (maxLength() < 3) setMaxLength(3);
  setText(QStringLiteral("N/A"));
}

void CMyEdit::ShowValueText(const std::string& text) {
  if (m_attached) {
    ShowText(text);
    m_displayPending = false;
  } else {
    m_text = text;
    m_displayPending = true;
  }
}

std::string CMyEdit::ClipboardText() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard ? Platform::Text::ToCp1252(clipboard->text()) : std::string();
}

std::string CMyEdit::WindowText() const { return Platform::Text::ToCp1252(text()); }

// Without a selection both ends are the caret, so callers can treat an insertion as replacing an
// empty range.
int CMyEdit::SelStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }
int CMyEdit::SelEnd() const { return hasSelectedText() ? selectionEnd() : cursorPosition(); }

void CMyEdit::SetCaret(int pos) { setCursorPosition(pos); }
// QLineEdit wants a length: 2 to 5 selects three characters.
void CMyEdit::SetSelection(int start, int end) { setSelection(start, end - start); }

void CMyEdit::PostToParent(unsigned message) { PostEditMessage(parentWidget(), message, m_controlId); }
