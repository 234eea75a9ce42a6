#include "platform/beep.h"

#include <QApplication>

namespace Platform {

namespace {

class DesktopBeep : public BeepSink {
 public:
  void Beep() override {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
  }
};

std::shared_ptr<BeepSink>& Sink() {
  static std::shared_ptr<BeepSink> sink;
  return sink;
}

}  // namespace

void Beep() {
  if (Sink()) {
    Sink()->Beep();
    return;
  }
  static DesktopBeep desktop;
  desktop.Beep();
}

void SetBeepSink(std::shared_ptr<BeepSink> sink) { Sink() = std::move(sink); }

}  // namespace Platform
