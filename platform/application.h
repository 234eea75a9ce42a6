// The application object of the suite's programs: every event passes its
// dispatch, which is the one place where an error that escaped an event
// handler is caught. It is reported under the handler's name, as the
// handler's own error tail would, once per kind until that handler has run
// without an error again, and the program goes on with the next event.
#pragma once

#include <QApplication>

#include <map>
#include <string>

#include "platform/error_once.h"

namespace Platform {

class Application : public QApplication {
 public:
  Application(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // The name an error of this event is reported under: the receiver's
  // object name (its class when it has none), "_" and the event
  // ("PicMain_MouseMove", "FrmMain_KeyDown").
  static std::string HandlerName(const QObject* receiver, const QEvent* event);

  // Forgets the errors shown so far (tests).
  void ResetEventErrors() { m_errors.clear(); }

 private:
  std::map<std::string, ErrorOnce> m_errors;  // handlers whose errors were shown
  int m_depth = 0;                            // dispatches under way
};

// Work under way that the program's first picture must not show half done
// (a drawing loading while the window repaints): a screenshot waits until
// none is under way. Held for the work's length, on any thread.
class BusyScope {
 public:
  BusyScope();
  ~BusyScope();
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
  static bool Any();
};

}  // namespace Platform
