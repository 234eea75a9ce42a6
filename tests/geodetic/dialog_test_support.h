// What the geodetic dialog tests do as a user: find a control by its id
// and leave an edit (the focus moving on).
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>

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

}  // namespace DialogTest
