/*
 * Shows a clock record in a date or time picker and writes the user's changes back. Display reads
 * the attached record, or the picker's own when none is attached; OnChanged writes only to an
 * attached record, but posts its two messages either way. The m_displaying flag separates the two
 * directions.
 */
#include "common/controls/clock_edit.h"

#include <QLocale>

#include "common/controls/registered_messages.h"

static const unsigned UM_EDIT_CLOCK = Platform::Messages::Register(kUmEditClock);
static const unsigned UM_EDIT_UPDATE = Platform::Messages::Register(kUmEditUpdate);

CClockEdit::CClockEdit(bool timeStyle, QWidget* parent) : QDateTimeEdit(parent), m_timeStyle(timeStyle) {
  m_clock = GetLocalClockRecord();
  m_clock.daylight = IsDaylightTime();
  // Month names in the picker are English, as the tide texts are.
  setLocale(QLocale::c());
  if (timeStyle)
    SetTimeFormat(1);
  else
    SetDateFormat(1);
  // Connected last, so the format set above cannot trigger OnChanged.
  connect(this, &QDateTimeEdit::dateTimeChanged, this, &CClockEdit::OnChanged);
}

void CClockEdit::SetPickerFormat(const QString& format) {
  m_pickerFormat = format;
  // The picker's three-letter year is the full year.
  QString qt = format;
  // "dd/MM/yyy" becomes "dd/MM/yyyy". A format passed in must not already hold four y's, as the
  // replacement would make them five.
  qt.replace(QStringLiteral("yyy"), QStringLiteral("yyyy"));
  setDisplayFormat(qt);
}

void CClockEdit::SetDateFormat(int format) {
  switch (format) {
    case 0: return SetPickerFormat(QStringLiteral("dd/MM/yyy"));
    case 1: return SetPickerFormat(QStringLiteral("dd MMM yyy"));
    case 2: return SetPickerFormat(QStringLiteral("dd MMMM yyy"));
    case 4: return SetPickerFormat(QStringLiteral("MM\\dd\\yyy"));
    default: return;
  }
}

void CClockEdit::SetTimeFormat(int format) {
  switch (format) {
    case 0: return SetPickerFormat(QStringLiteral("HH:mm"));
    case 1:
    case 2: return SetPickerFormat(QStringLiteral("HH:mm:ss"));
    default: return;
  }
}

void CClockEdit::Display() {
  const ClockRecord& r = m_attached ? *m_attached : m_clock;
  if (m_timeStyle)
    SetTimeFormat(GetTimeFormatPreference());
  else
    SetDateFormat(GetDateFormatPreference());
  // setDateTime emits dateTimeChanged before it returns; without the flag, showing a record would
  // write it back and notify the parent.
  m_displaying = true;
  setDateTime(QDateTime(QDate(r.year, r.month, r.day), QTime(r.hour, r.minute, r.second, r.millisecond)));
  m_displaying = false;
}

void CClockEdit::OnChanged(const QDateTime& value) {
  if (m_displaying) return;
  // Mode 1 (set the computer's clock) is taken as mode 0: the record follows the picker.
  if (m_attached) {
    // Only the half that the picker shows is written, so a time picker keeps the record's date.
    // Milliseconds become 0, as the time formats have none.
    if (m_timeStyle)
      m_attached->SetTime(value.time().hour(), value.time().minute(), value.time().second(), 0);
    else
      m_attached->SetDate(value.date().day(), value.date().month(), value.date().year());
  }
  PostEditMessage(parentWidget(), UM_EDIT_CLOCK, m_controlId);
  PostEditMessage(parentWidget(), UM_EDIT_UPDATE, m_controlId);
}
