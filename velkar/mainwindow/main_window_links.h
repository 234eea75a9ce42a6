// What the console, the tooltips and the toolbars take from the rest of the
// program: the main window's layout, the console's options form and popup
// menu, and the commands of the toolbar buttons. The main window and the
// owning subsystems fill these in; until then a hook does nothing (or gives
// the neutral value noted), and tests put recording fakes there.
#pragma once

#include <QPoint>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace MainWindowLinks {

// One check box of the console options form.
struct ConsoleCheckBox {
  std::string tab;
  std::string caption;
  int16_t setting;
  bool checked;
};

struct Hooks {
  // Lays the main window out again.
  std::function<void()> ArrangeMainWindow;
  // The console options form, modal: sets the boxes' checked flags and
  // gives true for "OK", false for Cancel, Escape or the close box.
  std::function<bool(std::vector<ConsoleCheckBox>& boxes)> ShowConsoleOptionsForm;
  // The console's popup menu at a screen point.
  std::function<void(QPoint screen)> OpenConsoleMenu;
  // The View menu's "&Console" check mark.
  std::function<void(bool checked)> SetConsoleMenuChecked;
  // The View > Toolbar items (0 view, 1 navigation).
  std::function<void(int item, bool checked)> SetToolbarMenuChecked;

  // Commands of the toolbar buttons.
  std::function<void()> ShowChartManager, ShowHiResChart, ShowLoResChart, PixelZoomIn,
      PixelZoomOut, ShowChartNotes, SelectPlan, CentreOnVessel, ViewTideStreams, StartDividers,
      AddVector, AddWaypointByMouse, CreateNewRoute, CreateNewBoundary, ToggleManOverboard;
  // Autoscroll on or off; the flag says the request came from the toolbar
  // and is cleared when the request was refused or changed.
  std::function<void(bool on, bool& fromToolbar)> SetAutoscroll;
  std::function<void(int16_t palette)> SetChartPalette;
  std::function<int16_t()> GetPaletteIndex;  // 0 without a hook
  std::function<void(int16_t index)> RunOtherProg;
  std::function<void(int16_t kind)> AddLogEntry;
};
Hooks& H();
void Reset();

}  // namespace MainWindowLinks
