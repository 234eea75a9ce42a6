// The date or time picker bound to a clock record: Display shows the
// record in the "Clock" preference's format, and a change made in the
// picker goes into the record and is told to the parent by UM_EDIT_CLOCK
// and UM_EDIT_UPDATE. A user program never sets the computer's clock, so
// mode 1 acts as mode 0.
#pragma once

#include <QDateTimeEdit>
#include <QString>

#include "common/clock_functions.h"
#include "common/controls/tool_tip.h"

class CClockEdit : public QDateTimeEdit {
  Q_OBJECT

 public:
  // `timeStyle`: the picker shows the time of day, else the date.
  explicit CClockEdit(bool timeStyle = false, QWidget* parent = nullptr);

  void SetControlId(int id) { m_controlId = id; }
  int GetDlgCtrlID() const { return m_controlId; }
  // The record the picker reads and writes (null: its own record).
  void Attach(ClockRecord* record) { m_attached = record; }
  ClockRecord* Attached() const { return m_attached; }
  ClockRecord& OwnClock() { return m_clock; }
  void SetMode(int mode) { m_mode = mode; }
  int Mode() const { return m_mode; }
  bool TimeStyle() const { return m_timeStyle; }

  // 0 "dd/MM/yyy", 1 "dd MMM yyy", 2 "dd MMMM yyy", 4 "MM\dd\yyy"; other values change nothing.
  void SetDateFormat(int format);
  // 0 "HH:mm", 1 and 2 "HH:mm:ss"; other values change nothing.
  void SetTimeFormat(int format);
  // The picker format last set, as given.
  const QString& PickerFormat() const { return m_pickerFormat; }
  // Shows the attached record (or the own record) in the preferred format.
  void Display();

 private:
  void SetPickerFormat(const QString& format);
  void OnChanged(const QDateTime& value);

  CMyToolTipCtrl m_toolTip;
  ClockRecord m_clock;
  ClockRecord* m_attached = nullptr;
  int m_mode = 0;
  int m_controlId = 0;
  bool m_timeStyle;
  bool m_displaying = false;
  QString m_pickerFormat;
};
