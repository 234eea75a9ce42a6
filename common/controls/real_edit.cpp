/*
 * Holds a number as m_value and keeps it in step with the text in the window, with variants for
 * distances and scale factors. SetValue formats the number into the window and GetValue reads it
 * back from there. Typing, cutting and pasting build a new text through the EditEntry functions,
 * then store the number and post UM_EDIT_UPDATE to the parent. Leaving the field runs the number
 * through SetValue again, which restores the field's format.
 */
#include "common/controls/real_edit.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

#include "common/angle.h"
#include "common/controls/registered_messages.h"
#include "common/units.h"
#include "platform/text.h"

static const unsigned UM_EDIT_UPDATE = Platform::Messages::Register(kUmEditUpdate);

CRealEdit::CRealEdit(int kind, QWidget* parent) : CMyEdit(kind, parent), m_value(kNoValue) {
  m_maxLength = m_field.width;
}

void CRealEdit::SetFormat(int width, int decimals) {
  // A format that does not fit is ignored and the old one stays: width 8 with 6 decimals is
  // refused, width 9 is accepted.
  if (width <= 0 || decimals < 0 || decimals + 2 >= width) return;
  m_field.width = width;
  m_field.decimals = decimals;
  m_maxLength = width;
  Redisplay();
}

void CRealEdit::SetSigned(bool on) {
  m_field.negativeAllowed = on;
  if (!on) m_field.plusSign = false;
  Redisplay();
}

void CRealEdit::SetValue(double value) {
  m_text.clear();
  // The suffix comes on top of the width, so the limit leaves room for it.
  const int limit = m_field.width + static_cast<int>(m_field.suffix.size());
  // Set before the text is shown, because QLineEdit cuts text that is longer than its limit.
  if (m_attached && maxLength() != limit) setMaxLength(limit);
  m_value = value;
  const std::string text = value != kNoValue ? EditEntry::FormatNumberField(m_field, value) : "n/a";
  ShowValueText(text);
  m_toolTip.SetTipText(this, "Real");
}

double CRealEdit::WindowNumber() const {
  const std::string text = WindowText();
  // These texts stand in for the number and can't be read back, so the stored value is returned.
  // This is how a disabled field keeps its value.
  if (EditEntry::IsOverflowText(text) || text == "N/A") return m_value;
  return EditEntry::NumberOfText(text);
}

double CRealEdit::GetValue() {
  if (m_attached) {
    // From here on m_value is what the text says; digits the format left out are lost.
    m_value = WindowNumber();
    m_displayPending = false;
  }
  return m_value;
}

void CRealEdit::SetEnabled(int enabled) {
  m_enabled = enabled;
  if (enabled == 1)
    SetValue(m_value);
  else if (m_attached)
    ShowNotAvailable();
  if (m_attached) setEnabled(enabled != 0);
}

void CRealEdit::ApplyPendingState() {
  // Done before ApplyState, which clears the pending mark. The edit is attached by now, so
  // SetEnabled writes to the window.
  if (m_displayPending) SetEnabled(m_enabled);
  ApplyState();
}

void CRealEdit::TakeText(double before) {
  m_text = WindowText();
  m_value = WindowNumber();
  // Only a change of the number is reported: going from 1.5 to 1.50 stores the new text but posts
  // nothing. Callers must therefore read `before` ahead of changing the window.
  if (m_value != before) {
    m_displayPending = true;
    PostToParent(UM_EDIT_UPDATE);
    FitCellWidth();
  }
}

void CRealEdit::OnChar(char ch) {
  if (m_readOnly) return;
  if (ch == EditEntry::kCtrlX) return Cut();
  if (ch == EditEntry::kCtrlV) return Paste();
  const double before = WindowNumber();
  const EditEntry::Result r = EditEntry::NumberChar(m_field, WindowText(), SelStart(), SelEnd(), ch);
  if (r.action == EditEntry::Result::Refused) return;
  if (r.text != WindowText()) ShowText(r.text);
  // setText puts the caret at the end, so it is placed after the text.
  SetCaret(r.caret);
  TakeText(before);
}

void CRealEdit::OnDeleteKey() {
  if (m_readOnly) return;
  // Delete cuts the selection; without one there is nothing to cut.
  if (hasSelectedText()) Cut();
}

void CRealEdit::Cut() {
  if (m_readOnly) return;
  const double before = WindowNumber();
  const int start = SelStart(), end = SelEnd();
  // Copied first, since replacing the text drops the selection.
  copy();
  ShowText(EditEntry::NumberCutText(m_field, WindowText(), start, end));
  SetCaret(start);
  TakeText(before);
}

void CRealEdit::Paste() {
  if (m_readOnly) return;
  const std::string clip = ClipboardText();
  const int start = SelStart(), end = SelEnd();
  const std::string pasted = EditEntry::NumberPasteText(m_field, WindowText(), start, end, clip);
  m_value = EditEntry::NumberOfText(pasted);
  // Unlike typed text, a paste is put into the field's format at once, and the parent is told even
  // if the number is the same.
  ShowText(EditEntry::FormatNumberField(m_field, m_value));
  // The caret goes to the old end of the selection, but not past the new text: an end of 6 in a
  // text of 4 characters gives 4.
  SetCaret(std::min(end, static_cast<int>(text().size())));
  m_displayPending = true;
  PostToParent(UM_EDIT_UPDATE);
}

void CRealEdit::focusInEvent(QFocusEvent* e) {
  CMyEdit::focusInEvent(e);
  if (m_readOnly) return;
  setMaxLength(m_field.width + static_cast<int>(m_field.suffix.size()));
  if (WindowText().size() > m_field.width + m_field.suffix.size()) {
    m_value = 0;
    Redisplay();
  }
  // If the new limit cut the text, the base class's selection is gone, so select again.
  selectAll();
}

void CRealEdit::focusOutEvent(QFocusEvent* e) {
  // Goes first, so an in-cell edit reports the text as it was typed, before it is reformatted
  // below.
  CMyEdit::focusOutEvent(e);
  // A field showing no value that the user only passed through (typing
  // replaces the text) keeps showing none, not 0.
  if (WindowText() == "n/a") return;
  SetValue(GetValue());
}

// ---- Distance ---------------------------------------------------------------

CDistanceEdit::CDistanceEdit(QWidget* parent) : CRealEdit(KindDistance, parent) {
  m_field.width = 12;
  m_field.decimals = GetUnitsDecimals();
  m_maxLength = m_field.width;
}

void CDistanceEdit::SetDistance(double metres) {
  // Taken afresh on each call, so a change of units counts from the next SetDistance. With a units
  // factor of 0.3048, 30.48 metres is shown as 100.
  m_unitFactor = 1.0 / GetUnitsFactor();
  SetValue(metres == kNoValue ? kNoValue : metres * m_unitFactor);
}

double CDistanceEdit::GetDistance() {
  const double value = GetValue();
  // Divides by the stored factor, the reverse of SetDistance. kNoValue is a marker and is not
  // scaled either way.
  return value == kNoValue ? kNoValue : value / m_unitFactor;
}

void CDistanceEdit::SetFormat(int width, int decimals) {
  if (width >= 20 || width < decimals + 2) return;
  CRealEdit::SetFormat(width, decimals);
  UpdateUnits();
}

// ---- Scale factor -------------------------------------------------------------

CScaleFactorEdit::CScaleFactorEdit(QWidget* parent) : CRealEdit(KindScaleFactor, parent) {
  m_field.width = 14;
  m_field.decimals = 10;
  m_maxLength = m_field.width;
}

void CScaleFactorEdit::SetScaleFactor(double factor) {
  SetFormat(m_field.width, m_field.decimals);
  SetValue(factor);
}

double CScaleFactorEdit::GetScaleFactor() {
  double value = GetValue();
  // A scale factor of 0 is replaced by 1, and the result is written back so that the window agrees
  // with what the caller gets.
  if (value == 0) value = 1.0;
  SetValue(value);
  return value;
}

void CScaleFactorEdit::focusOutEvent(QFocusEvent* e) {
  CRealEdit::focusOutEvent(e);
  // The base class has just read the window into m_value, so a field left at 0 shows 1 as soon as
  // the focus goes.
  if (m_value == 0) SetValue(1.0);
}
