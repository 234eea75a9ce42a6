// The hourglass for the lifetime of a scope (nothing without a GUI application).
#pragma once

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace ChartFields {

class BusyPointer {
 public:
  // `on` false: the hourglass comes only with On().
  explicit BusyPointer(bool on = true) {
    if (on) On();
  }
  void On() {
    if (m_set || qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_set = true;
  }
  ~BusyPointer() {
    if (m_set && QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;

 private:
  bool m_set = false;
};

}  // namespace ChartFields
