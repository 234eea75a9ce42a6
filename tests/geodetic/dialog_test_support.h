// What the geodetic dialog tests do as a user: find a control by its id
// and leave an edit (the focus moving on).
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

namespace DialogTest {

template <class T>
T* Child(QDialog* dialog, int id) {
  T* control = dialog->findChild<T*>(QString::number(id));
  EXPECT_NE(control, nullptr) << id;
  return control;
}

inline void Leave(QWidget* edit) {
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(edit, &out);
}

// Types a value over the whole text of an edit and leaves it.
inline void Type(QWidget* edit, const char* text) {
  edit->setFocus();
  static_cast<QLineEdit*>(edit)->selectAll();
  QTest::keyClicks(edit, QString::fromLatin1(text));
  Leave(edit);
}

// Types digits over the start of an angle edit (its degrees) and leaves it.
inline void TypeDegrees(QWidget* edit, const char* digits) {
  edit->setFocus();
  static_cast<QLineEdit*>(edit)->setCursorPosition(0);
  QTest::keyClicks(edit, QString::fromLatin1(digits));
  Leave(edit);
}

}  // namespace DialogTest
