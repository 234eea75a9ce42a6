/*
 * Turns keystrokes, cuts, pastes and clicks on a masked angle text into values of m_angle. A typed
 * character goes from OnChar to ProcessChar, which asks the EditEntry rules what to do, given the
 * mask from Field, the text and the selection; TakeText then parses the window text back into
 * m_angle. Cut and Paste update both text and angle themselves and end in Notify. Values set from
 * code come in through SetAngle or SetValue, which do not call Notify.
 */
#include "common/controls/angle_edit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>

#include "common/controls/registered_messages.h"
#include "platform/text.h"

static const unsigned UM_EDIT_UPDATE = Platform::Messages::Register(kUmEditUpdate);
static const unsigned UM_EDIT_ANGLE = Platform::Messages::Register(kUmEditAngle);

CAngleEdit::CAngleEdit(QWidget* parent) : CMyEdit(KindAngle, parent), m_angle(0.0, ANGLE_BEARING) {}

void CAngleEdit::SetAngle(double radians) {
  m_angle.SetRadians(radians);
  // A copy is passed because SetValue assigns its argument to m_angle, which would otherwise be
  // assigned to itself.
  SetValue(CAngle(m_angle));
}

void CAngleEdit::SetValue(const CAngle& value) {
  m_text.clear();
  const int length = value.GetTextLength();
  // The limit must fit before the text is shown, since a line edit cuts off text beyond its
  // maximum length.
  if (m_attached && length > 0 && maxLength() != length) setMaxLength(length);
  m_angle.Assign(value);
  ShowValueText(m_angle.Format());
  m_toolTip.SetTipText(this, "Angle");
}

void CAngleEdit::Display() { SetValue(CAngle(m_angle)); }

// Only 1 shows the angle. Any other value shows the not-available text on an attached control,
// while the widget itself is disabled by 0 alone.
void CAngleEdit::SetEnabled(int enabled) {
  m_enabled = enabled;
  if (enabled == 1) {
    SetValue(CAngle(m_angle));
  } else if (m_attached) {
    ShowNotAvailable();
  }
  if (m_attached) setEnabled(enabled != 0);
}

void CAngleEdit::ApplyPendingState() {
  if (m_displayPending) SetEnabled(m_enabled);
  ApplyState();
}

EditEntry::AngleField CAngleEdit::Field() const {
  EditEntry::AngleField field;
  field.templ = m_angle.GetTemplate(&field.mask);
  // Zero takes the flags and decimals of the angle, so its text has the same format as the one
  // being edited.
  CAngle zero(0.0, m_angle.Flags());
  zero.SetDecimals(m_angle.Decimals());
  field.zero = zero.Format();
  // The preference is applied before the kind is read. Longitude takes the east/west default,
  // every other kind the north/south one.
  const int kind = GetAngleKind(ApplyAnglePreference(m_angle.EffectiveFlags(0))) & 0xFF;
  field.hemisphereDefault = static_cast<char>(kind == ANGLE_LONGITUDE ? GetEastWestDefault() : GetNorthSouthDefault());
  return field;
}

void CAngleEdit::Notify() {
  m_displayPending = true;
  PostToParent(UM_EDIT_ANGLE);
  PostToParent(UM_EDIT_UPDATE);
}

void CAngleEdit::TakeText(const CAngle& before) {
  m_angle.Parse(WindowText());
  if (m_angle.IsDifferent(before)) {
    m_text = WindowText();
    Notify();
  }
}

void CAngleEdit::OnChar(char ch) {
  if (m_readOnly) return;
  if (ch == EditEntry::kCtrlX) return Cut();
  if (ch == EditEntry::kCtrlV) return Paste();
  // The old value is read from the text, not taken from m_angle, so TakeText compares two readings
  // of text and digits that the text does not show are no change.
  CAngle before(m_angle);
  before.Parse(WindowText());
  ProcessChar(ch);
  TakeText(before);
}

void CAngleEdit::OnDeleteKey() {
  if (m_readOnly) return;
  // Delete cuts the selection; without one there is nothing to cut.
  if (hasSelectedText()) Cut();
}

void CAngleEdit::ProcessChar(char ch) {
  const EditEntry::Result r = EditEntry::AngleChar(Field(), WindowText(), SelStart(), SelEnd(), ch);
  switch (r.action) {
    case EditEntry::Result::Changed:
      ShowText(r.text);
      SetCaret(r.caret);
      break;
    case EditEntry::Result::Moved:
      // A mere caret move leaves an unchanged text alone; Refused touches neither text nor caret.
      if (r.text != WindowText()) ShowText(r.text);
      SetCaret(r.caret);
      break;
    case EditEntry::Result::Cut:
      Cut();
      break;
    case EditEntry::Result::Paste:
      Paste();
      break;
    case EditEntry::Result::Refused:
      break;
  }
}

void CAngleEdit::Cut() {
  if (m_readOnly) return;
  const int start = SelStart(), end = SelEnd();
  const EditEntry::AngleField field = Field();
  const std::string text = WindowText();
  // With a template of 9 characters, a selection of 0 to 9 goes to the else branch and zeroes the
  // angle; 2 to 9 or 0 to 5 is a partial cut. In both, copy() comes first, while the selection
  // still exists.
  if (start != 0 || end < static_cast<int>(field.templ.size())) {
    copy();
    ShowText(EditEntry::AngleCutText(field, text, start, end));
    m_angle.Parse(WindowText());
    SetCaret(start);
  } else {
    copy();
    m_angle.SetRadians(0.0);
    ShowText(m_angle.Format());
  }
  Notify();
}

void CAngleEdit::Paste() {
  if (m_readOnly) return;
  const std::string clip = ClipboardText();
  const std::string pasted = EditEntry::AnglePasteText(WindowText(), SelStart(), SelEnd(), clip);
  if (pasted.empty()) return;
  m_angle.Parse(pasted);
  // The angle's own format is shown, not the pasted text, so the field keeps its layout.
  ShowText(m_angle.Format());
  Notify();
}

void CAngleEdit::mousePressEvent(QMouseEvent* e) {
  QLineEdit::mousePressEvent(e);
  // The base class has already put the cursor where the click fell; it is then moved on to an
  // entry position of the mask. A selection is left as it is.
  if (e->button() == Qt::LeftButton && !hasSelectedText())
    SetCaret(EditEntry::NextAngleFieldPosition(Field(), cursorPosition()));
}
