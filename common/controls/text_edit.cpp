/*
 * Edits a text by working out the whole new text, showing it and then placing the caret, which a
 * new text can move. Typing, cut, paste and delete end in Changed, which copies the window's text
 * to m_text and tells the parent. Before the window is attached, a text is only stored and marked
 * pending for ApplyPendingState.
 */
#include "common/controls/text_edit.h"

#include <QClipboard>
#include <QGuiApplication>

#include "common/controls/edit_entry.h"
#include "common/controls/registered_messages.h"
#include "platform/text.h"

static const unsigned UM_EDIT_UPDATE = Platform::Messages::Register(kUmEditUpdate);
static const unsigned UM_EDIT_FINISH = Platform::Messages::Register(kUmEditFinish);

CTextEdit::CTextEdit(QWidget* parent) : CMyEdit(KindText, parent) {
  m_characterClasses = EditEntry::TEXT_LETTERS | EditEntry::TEXT_DIGITS | EditEntry::TEXT_SPACE;
  m_maxLength = 64;
}

void CTextEdit::SetText(const std::string& text) {
  m_text = text;
  if (m_attached) {
    // The limit is set first, as Qt cuts a text that is longer. A maximum of 0 still gives the
    // widget 1, while TextChar gets the real 0.
    setMaxLength(std::max(m_maxLength, 1));
    ShowText(text);
  } else {
    m_displayPending = true;
  }
  m_toolTip.SetTipText(this, "Alphanumeric");
}

const std::string& CTextEdit::GetText() {
  if (m_attached && m_enabled) m_text = WindowText();
  m_displayPending = false;
  return m_text;
}

void CTextEdit::SetEnabled(int enabled) {
  m_enabled = enabled;
  if (m_attached) {
    // The not-available mark replaces only the shown text; m_text keeps the real one for the
    // return to 1.
    if (enabled == 1) {
      setMaxLength(std::max(m_maxLength, 1));
      ShowText(m_text);
    } else {
      ShowNotAvailable();
    }
    setEnabled(enabled != 0);
  }
}

void CTextEdit::ApplyPendingState() {
  // SetEnabled shows the mark, not the text, for a field that was disabled before it was attached.
  if (m_displayPending) SetEnabled(m_enabled);
  ApplyState();
}

bool CTextEdit::IsCharAllowed(char ch) const { return EditEntry::IsTextCharAllowed(m_characterClasses, ch); }

void CTextEdit::Changed() {
  m_text = WindowText();
  m_displayPending = true;
  PostToParent(UM_EDIT_UPDATE);
  FitCellWidth();
}

void CTextEdit::OnChar(char ch) {
  if (m_readOnly) return;
  if (ch == EditEntry::kCtrlV) return Paste();
  if (ch == EditEntry::kCtrlX) return Cut();
  const EditEntry::Result r =
      EditEntry::TextChar(m_characterClasses, m_maxLength, WindowText(), SelStart(), SelEnd(), ch);
  if (r.text != WindowText()) ShowText(r.text);
  SetCaret(r.caret);
  if (r.finished) PostToParent(UM_EDIT_FINISH);
  // Runs also when the key left the text as it was, so the parent gets an update then too.
  Changed();
}

void CTextEdit::OnDeleteKey() {
  if (m_readOnly) return;
  if (hasSelectedText()) return Cut();
  const int caret = cursorPosition();
  std::string text = WindowText();
  if (caret >= static_cast<int>(text.size())) return;
  // Closes the gap: ABCD with the caret at 1 becomes ACD.
  text.erase(static_cast<size_t>(caret), 1);
  ShowText(text);
  SetCaret(caret);
  Changed();
}

void CTextEdit::Cut() {
  if (m_readOnly) return;
  const int start = SelStart(), end = SelEnd();
  if (end <= start) return;
  // The copy needs the selection, so it comes before ShowText.
  copy();
  std::string text = WindowText();
  text.erase(static_cast<size_t>(start), static_cast<size_t>(end - start));
  ShowText(text);
  SetCaret(start);
  Changed();
}

void CTextEdit::Paste() {
  if (m_readOnly) return;
  const std::string clip = ClipboardText();
  int caret = 0;
  const std::string pasted =
      EditEntry::TextPasteText(m_characterClasses, m_maxLength, WindowText(), SelStart(), SelEnd(), clip, &caret);
  ShowText(pasted);
  SetCaret(caret);
  Changed();
}

void CTextEdit::focusInEvent(QFocusEvent* e) {
  CMyEdit::focusInEvent(e);
  if (m_readOnly) return;
  setMaxLength(std::max(m_maxLength, 1));
  const std::string text = WindowText();
  // ABCDEF with a maximum of 4 becomes ABCD; no update is posted for this.
  if (static_cast<int>(text.size()) > m_maxLength) ShowText(text.substr(0, static_cast<size_t>(m_maxLength)));
  selectAll();
}
