// What the instrument ports need of the modules above them (the main loop,
// the menus, the own vessel, the chart view and the traffic targets). Those
// modules fill the table in at start-up; until they do, each hook does
// nothing (the vessel mode reads as 0, off line). Tests put recording fakes here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace PortsHooks {

struct Hooks {
  // Own vessel: the vessel mode (0 off line, 1 DR, 2 GPS, 3 GPS connecting,
  // 4 GPS without fix, 5 FILE DR) and its setter with the no-redraw flag.
  std::function<int16_t()> GetVesselMode;
  std::function<void(int16_t mode, bool noRedraw)> SetVesselMode;
  // Chart view.
  std::function<void()> RedrawChartView;
  // Menus and database windows: locks the port settings entries and the
  // export-to-GPS commands (true) or frees them (false); "Satellite Info"
  // follows the opposite way.
  std::function<void(bool locked)> LockPortSettings;
  // The settings dialogs of the AIS, ARPA and gyro inputs.
  std::function<void()> ShowAISSettings;
  std::function<void()> ShowARPASettings;
  std::function<void()> ShowGyroSettings;
  // Traffic targets: the active ARPA and AIS targets become none.
  std::function<void()> ClearActiveTargets;
  // Lets pending window events run (the main loop's timer among them).
  std::function<void()> ProcessEvents;
  // A warning shown without blocking the main loop (a non-modal box or the
  // status bar): text, message box icon flags, caption.
  std::function<void(const std::string& text, int flags, const std::string& title)> ShowNotice;
  // The lasting "output failing" state of the GPS port (true while writes fail).
  std::function<void(bool failing)> SetOutputFailing;
  // The busy mouse pointer.
  std::function<void(bool busy)> SetBusyPointer;
};

Hooks& H();
void Reset();

// Callers: each runs its hook when one is set.
int16_t VesselMode();
void Notice(const std::string& text, int flags, const std::string& title);

}  // namespace PortsHooks
