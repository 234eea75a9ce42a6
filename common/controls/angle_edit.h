// The angle field: a masked overtype entry that holds a complete, valid
// text of the angle's format at all times and tells its parent of every
// change (UM_EDIT_ANGLE, then UM_EDIT_UPDATE).
#pragma once

#include "common/angle.h"
#include "common/controls/edit_entry.h"
#include "common/controls/my_edit.h"

class CAngleEdit : public CMyEdit {
  Q_OBJECT

 public:
  explicit CAngleEdit(QWidget* parent = nullptr);

  void SetAngle(double radians);
  void SetValue(const CAngle& value);
  // Shows the angle again (after a preference change).
  void Display();
  void SetEnabled(int enabled) override;
  void Cut() override;
  void Paste() override;

  // The typed angle; every change keeps it up to date. Dialogs set its kind
  // in the flags.
  CAngle& Angle() { return m_angle; }
  const CAngle& Angle() const { return m_angle; }
  // The entry rules of the angle's format now.
  EditEntry::AngleField Field() const;

 protected:
  void OnChar(char ch) override;
  void OnDeleteKey() override;
  bool KeysWhileReadOnly() const override { return false; }
  void ApplyPendingState() override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  void ProcessChar(char ch);
  // Parses the window text into the angle; on a change, notifies the parent.
  void TakeText(const CAngle& before);
  void Notify();

  CAngle m_angle;
};
