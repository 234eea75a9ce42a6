/*
 * Runs a line edit as an integer field. Keys and clipboard text go through the EditEntry
 * functions, which work on plain strings, and the widget shows what they return. OnChar, Cut and
 * Paste read the number first, change the text, then hand the old number to TakeText, which stores
 * the new one and posts the update if they differ. m_value keeps the number while the window shows
 * "n/a" or "N/A".
 */
#include "common/controls/integer_edit.h"

#include <QContextMenuEvent>

#include <algorithm>

#include "common/controls/registered_messages.h"

static const unsigned UM_EDIT_UPDATE = Platform::Messages::Register(kUmEditUpdate);

CIntegerEdit::CIntegerEdit(QWidget* parent) : CMyEdit(KindNumber, parent) { m_maxLength = m_field.width; }

void CIntegerEdit::SetValue(int32_t value) {
  m_value = value;
  m_valueSet = true;
  const int limit = m_field.width + static_cast<int>(m_field.suffix.size());
  m_maxLength = limit;
  // Has to come before the text is shown, because QLineEdit cuts text longer than maxLength. Width
  // 1 without a suffix gives a limit of 1, raised to 3 here.
  if (m_attached && maxLength() != std::max(limit, 3)) setMaxLength(std::max(limit, 3));  // "n/a" fits
  ShowValueText(EditEntry::IntegerFieldText(m_field, value));
  if (!m_toolTip.Created()) m_toolTip.SetTipText(this, "Integer");
}

int32_t CIntegerEdit::WindowNumber() const {
  const std::string text = WindowText();
  if (text == "n/a" || text == "N/A") return m_value;
  return EditEntry::IntegerOfText(text);
}

int32_t CIntegerEdit::GetValue() {
  if (m_attached) {
    m_value = WindowNumber();
    m_displayPending = false;
  }
  return m_value;
}

void CIntegerEdit::SetWidth(int width) {
  if (width == 0) return;
  m_field.width = width;
  SetValue(m_value);
}

void CIntegerEdit::SetEnabled(int enabled) {
  m_enabled = enabled;
  if (enabled)
    SetValue(m_value);
  else if (m_attached)
    ShowNotAvailable();
  if (m_attached) setEnabled(enabled != 0);
}

void CIntegerEdit::ApplyPendingState() {
  // The window's initial text is the value when none was set before.
  if (!m_valueSet && !text().isEmpty()) {
    m_value = EditEntry::IntegerOfText(WindowText());
    m_valueSet = true;
  }
  if (m_valueSet) SetEnabled(m_enabled);
  ApplyState();
}

void CIntegerEdit::TakeText(int32_t before) {
  m_text = WindowText();
  m_value = WindowNumber();
  // Numbers are compared, not texts, so going from "7" to "07" posts nothing.
  if (m_value != before) {
    m_modified = true;
    PostToParent(UM_EDIT_UPDATE);
    FitCellWidth();
  }
}

void CIntegerEdit::OnChar(char ch) {
  if (m_readOnly) return;
  if (ch == EditEntry::kCtrlX) return Cut();
  if (ch == EditEntry::kCtrlV) return Paste();
  const int32_t before = WindowNumber();
  const EditEntry::Result r = EditEntry::IntegerChar(m_field, WindowText(), SelStart(), SelEnd(), ch);
  if (r.action == EditEntry::Result::Refused) return;
  if (r.text != WindowText()) ShowText(r.text);
  SetCaret(r.caret);
  TakeText(before);
}

void CIntegerEdit::OnDeleteKey() {
  if (m_readOnly) return;
  // Delete cuts a selection that ends past the first place, else acts as Backspace.
  if (hasSelectedText() && SelEnd() > 0)
    Cut();
  else
    OnChar(EditEntry::kBackspace);
}

void CIntegerEdit::Cut() {
  if (m_readOnly) return;
  const int32_t before = WindowNumber();
  const int start = SelStart(), end = SelEnd();
  if (end > start) copy();
  ShowText(EditEntry::IntegerCutText(WindowText(), start, end));
  SetCaret(start);
  TakeText(before);
}

void CIntegerEdit::Paste() {
  if (m_readOnly) return;
  const int32_t before = WindowNumber();
  const int start = SelStart(), end = SelEnd();
  const std::string pasted = EditEntry::IntegerPasteText(m_field, WindowText(), start, end, ClipboardText());
  // Reading the pasted text as a number and formatting it again drops what follows the digits:
  // "12ab" gives 12, and "abc" gives 0.
  ShowText(EditEntry::IntegerFieldText(m_field, EditEntry::IntegerOfText(pasted)));
  SetCaret(static_cast<int>(text().size()));
  TakeText(before);
}

void CIntegerEdit::focusInEvent(QFocusEvent* e) {
  CMyEdit::focusInEvent(e);
  if (m_readOnly) return;
  setMaxLength(std::max(m_field.width + static_cast<int>(m_field.suffix.size()), 3));
  if (WindowText().size() > m_field.width + m_field.suffix.size()) SetValue(0);
  const QString trimmed = text().trimmed();
  if (trimmed != text()) setText(trimmed);
  // Comes after setText, which clears the selection. With everything selected, the first digit
  // typed replaces the old number.
  selectAll();
}

void CIntegerEdit::focusOutEvent(QFocusEvent* e) {
  CMyEdit::focusOutEvent(e);
  // Formats the typed text again with its plus sign, zeros and suffix. A disabled field is left
  // out, or its "N/A" would be overwritten.
  if (m_enabled) SetValue(GetValue());
}

void CIntegerEdit::contextMenuEvent(QContextMenuEvent* e) {
  if (!m_contextMenu) {
    // Accepted, or Qt would pass the event on to the parent widget.
    e->accept();
    return;
  }
  CMyEdit::contextMenuEvent(e);
}
