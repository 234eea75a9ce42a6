/*
 * Drives the program's periodic work from one 100 ms timer and handles the main window's resize
 * and close events. MainTimerTick polls the inputs first, then updates the vessel and its
 * dependent outputs from what came in, with the time stamps in S() deciding which slower steps are
 * due. Each step runs through Guarded, so a failure in one does not stop the rest. One handler
 * object owns the timer and filters the window's events; it stands alone until AttachToMainWindow
 * gives it to the window.
 */
#include "velkar/mainwindow/main_loop.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLocale>
#include <QPointer>
#include <QTimer>

#include <cmath>
#include <new>

#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/module_hooks.h"
#include "velkar/mainwindow/quorvel_main.h"

namespace MainLoop {
namespace {

using MainModules::Ask;
using MainModules::Call;

// Runs one step of a tick; a failure goes to the common error report under
// the called procedure's name, once per kind while the step keeps failing
// (a tick comes ten times a second), and the tick goes on.
template <class F>
void Guarded(const char* procedure, F&& body) {
  // The error record is kept per procedure name and outlives the tick, which is how a repeated
  // failure is recognised. Reset discards these records, so it must not be called from inside a
  // step.
  auto& errors = S().StepErrors;
  auto found = errors.find(procedure);
  if (found == errors.end()) found = errors.try_emplace(procedure, procedure).first;
  found->second.Run(std::forward<F>(body));
}

// The absolute value covers midnight, when the seconds start again at 0: from 86399.5 to 0.2 the
// difference is -86399.3, which counts as elapsed. Without it the steps would wait almost a day.
bool Elapsed(double now, double since, double seconds) { return std::fabs(now - since) >= seconds; }

// The timer and the main window's events.
class MainWindowHandler : public QObject {
 public:
  explicit MainWindowHandler(QObject* parent) : QObject(parent) {
    setObjectName("MainTimerHandler");
    m_timer.setObjectName("MainTimer");
    m_timer.setInterval(100);
    QObject::connect(&m_timer, &QTimer::timeout, [] { MainTimerTick(); });
  }
  QTimer& Timer() { return m_timer; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = qobject_cast<QWidget*>(watched);
    if (!window) return false;
    if (event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange) {
      // FrmMain lays itself out on resize; the placement is stored here.
      Platform::ErrorTail("Form_Resize", [&] {
        // Resizes before the window is shown are skipped, so layout during start-up does not
        // overwrite the stored placement.
        if (window->isVisible()) QuorvelMain::WritePlacement(QuorvelMain::PlacementOf(*window));
      });
    } else if (event->type() == QEvent::Close) {
      Platform::ErrorTail("Form_Unload", [&] {
        QuorvelMain::WritePlacement(QuorvelMain::PlacementOf(*window));
      });
      if (!QuorvelMain::ShutDownProgram()) {
        // The exit was cancelled: the window stays.
        event->ignore();
        // Returning true keeps the close event from reaching the window; the placement has been
        // stored by then even though the exit was cancelled.
        return true;
      }
    }
    return false;
  }

 private:
  QTimer m_timer;
};

// Becomes null by itself when the main window deletes the handler as its child, so EnsureHandler
// then makes a new one.
QPointer<MainWindowHandler>& Handler() {
  static QPointer<MainWindowHandler> handler;
  return handler;
}

MainWindowHandler& EnsureHandler() {
  if (!Handler()) Handler() = new MainWindowHandler(nullptr);
  return *Handler();
}

}  // namespace

MainLoopState& S() {
  static MainLoopState state;
  return state;
}

void Reset() {
  if (Handler()) {
    Handler()->Timer().stop();
    // A handler with a parent belongs to the window and is only stopped; deleting it here would
    // also remove the window's event filter.
    if (!Handler()->parent()) delete Handler().data();
  }
  S() = MainLoopState{};
}

std::string ShortTimeText() {
  const QTime now = Platform::GetClock().LocalNow().time();
  return Platform::Text::ToCp1252(QLocale::system().toString(now, QLocale::ShortFormat));
}

void MainTimerTick() {
  MainLoopState& s = S();
  // A step that runs an event loop, such as an open menu or message box, lets the timer fire
  // again; that inner tick must not poll the ports a second time.
  if (s.Busy) return;
  Platform::BusyFlag busy(s.Busy);
  MainModules::Hooks& m = MainModules::H();

  // Stays false if the poll fails, so the update below then waits for its one-second limit.
  bool positionHandled = false;
  Guarded("PollGPSInput", [&] { positionHandled = Ask(m.PollGPSInput, false); });
  Guarded("PollGyroInput", [&] {
    if (Ask(m.GyroHasOwnPort, false)) Call(m.PollGyroInput);
  });
  Guarded("PollAISInput", [&] {
    if (Ask(m.AisOnOwnPort, false)) Call(m.PollAISInput);
  });
  // Targets not heard within the time-out leave the decoder's table whichever
  // port brings the AIS sentences.
  Guarded("AisTimeout", [&] {
    if (Ask(m.IsAISEnabled, false)) Call(m.AisTimeout, Ask(m.AisTimeoutSeconds, 300.0));
  });
  Guarded("PollARPAInput", [&] {
    if (Ask(m.IsARPAEnabled, false)) Call(m.PollARPAInput);
  });
  Guarded("ReadTrackingFile", [&] { Call(m.ReadTrackingFile); });

  const double now = Platform::GetClock().Timer();
  if (Elapsed(now, s.LastVesselUpdateTime, 1.0) || positionHandled) {
    int16_t fixStatus = 0;
    Guarded("UpdateVesselPos", [&] { fixStatus = Ask(m.UpdateVesselPos, int16_t{0}); });
    bool active = false;
    Guarded("IsVesselActive", [&] { active = VesselServices::IsVesselActive(); });
    if (active) {
      Guarded("ShowARPAConsole", [&] { Call(m.ShowARPAConsole); });
      Guarded("ShowTrackingConsole", [&] { Call(m.ShowTrackingConsole); });
      const double clock = Platform::GetClock().Timer();
      // The test for 0 makes the first send immediate even just after midnight: at 1.5 seconds,
      // Elapsed against 0 would still be false.
      if (Elapsed(clock, s.LastNMEATime, 2.0) || s.LastNMEATime == 0) {
        // Stamped before sending, so a failing output is tried again after two seconds and not on
        // the next tick.
        s.LastNMEATime = clock;
        Guarded("SendNMEAOutput", [&] { Call(m.SendNMEAOutput, fixStatus); });
      }
      const double later = Platform::GetClock().Timer();
      if (Elapsed(later, s.LastLookAheadTime, 5.0) || s.LastLookAheadTime == 0) {
        s.LastLookAheadTime = later;
        Guarded("CheckAutoscroll", [&] { Call(m.CheckAutoscroll); });
      }
    }
    // Read again after the work, so the second counts from the end of the update, whether or not a
    // vessel was active.
    s.LastVesselUpdateTime = Platform::GetClock().Timer();
  }
  Guarded("MainTimer", [&] { MainWindowServices::SetStatusPanel(5, ShortTimeText()); });
}

void EnableTimer(bool enabled) {
  QTimer& timer = EnsureHandler().Timer();
  if (enabled)
    timer.start();
  else
    timer.stop();
}

// Asks without creating a handler, unlike EnableTimer.
bool IsTimerEnabled() { return Handler() && Handler()->Timer().isActive(); }

void AttachToMainWindow(FrmMain& window) {
  MainWindowHandler& handler = EnsureHandler();
  // Passes ownership to the window; a timer already started keeps running.
  handler.setParent(&window);
  window.installEventFilter(&handler);
}

}  // namespace MainLoop
