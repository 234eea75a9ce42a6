/*
 * Keeps seconds of the day in m_value and shows them as a text of fixed length. Setting a value or
 * a format ends in Show, which turns m_value into text. Cut and paste go the other way through
 * Reread, which parses the new text, shows the result and tells the parent. A typed character
 * changes only the shown text.
 */
#include "common/controls/time_edit.h"

#include <QClipboard>
#include <QGuiApplication>

#include "common/clock_functions.h"
#include "common/controls/registered_messages.h"
#include "common/controls/time_entry.h"
#include "platform/text.h"

static const unsigned UM_EDIT_UPDATE = Platform::Messages::Register(kUmEditUpdate);

namespace {

int ResolvedFormat(int format) { return format == kClockPreference ? GetTimeFormatPreference() : format; }

}  // namespace

CTimeEdit::CTimeEdit(int format, QWidget* parent) : CMyEdit(KindText, parent) { SetFormat(format); }

void CTimeEdit::Show() {
  // The preference is resolved at each Show, so a changed one takes effect the next time the value
  // is shown.
  m_textLength = EditEntry::TimeTextLength(ResolvedFormat(m_format));
  if (m_attached) setMaxLength(m_textLength);
  ShowValueText(EditEntry::TimeText(m_value, m_textLength));
}

void CTimeEdit::SetValue(double seconds) {
  m_valueSet = true;
  // NaN fails the comparison and becomes 0 too.
  m_value = seconds >= 0 && seconds < 86400 ? seconds : 0;
  Show();
}

void CTimeEdit::SetFormat(int format) {
  if (format < 0 || format > 16) return;
  m_format = format;
  Show();
}

void CTimeEdit::SetReadOnly(bool on) {
  CMyEdit::SetReadOnly(on);
  if (!on && static_cast<int>(m_text.size()) != m_textLength) SetValue(GetLocalClock().secondsOfDay);
}

void CTimeEdit::SetEnabled(int enabled) {
  m_enabled = enabled;
  if (m_attached) setEnabled(enabled != 0);
}

void CTimeEdit::ApplyPendingState() {
  // The window's initial text is the value when nothing was set before.
  if (!m_valueSet && !text().isEmpty()) m_value = ParseTimeToSeconds(WindowText());
  Show();
  ApplyState();
}

void CTimeEdit::Reread(const std::string& text) {
  const double value = ParseTimeToSeconds(text);
  SetValue(value);
  PostToParent(UM_EDIT_UPDATE);
}

void CTimeEdit::OnChar(char ch) {
  if (m_readOnly) return;
  if (ch == EditEntry::kCtrlX) return Cut();
  if (ch == EditEntry::kCtrlV) return Paste();
  const EditEntry::Result r = EditEntry::TimeChar(WindowText(), m_textLength, SelStart(), SelEnd(), ch);
  // The text is shown for a refused character as well, because TimeChar may already have cleared a
  // selection in it.
  ShowText(r.text);
  SetCaret(r.caret);
}

void CTimeEdit::Cut() {
  if (m_readOnly) return;
  const int start = SelStart(), end = SelEnd();
  if (end <= start) return;
  copy();
  // With [3, 5) selected, 12:34:56 becomes 12:00:56. The caret is set last because Reread shows a
  // new text.
  Reread(EditEntry::TimeCutText(WindowText(), m_textLength, start, end));
  SetCaret(start);
}

void CTimeEdit::Paste() {
  if (m_readOnly) return;
  const int start = SelStart();
  Reread(EditEntry::TimePasteText(WindowText(), m_textLength, start, ClipboardText()));
  SetCaret(start);
}

void CTimeEdit::focusInEvent(QFocusEvent* e) {
  CMyEdit::focusInEvent(e);
  if (m_readOnly) return;
  setMaxLength(m_textLength);
  // The local time replaces a text that does not fit the format, and no update is posted for it.
  if (static_cast<int>(WindowText().size()) != m_textLength) SetValue(GetLocalClock().secondsOfDay);
  selectAll();
}
