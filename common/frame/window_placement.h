// A window's placement kept in the settings store as the text value
// "Window Position" of a section (section "Settings" when none is given), in
// the form of FormatWindowPlacement: flags, show command, minimised and
// maximised positions, then the normal rectangle.
#pragma once

#include "common/controls/look_and_feel.h"

class QWidget;

// The show commands a window is shown with.
enum ShowCommand : int {
  SW_HIDE = 0,
  SW_SHOWNORMAL = 1,
  SW_SHOWMINIMIZED = 2,
  SW_SHOWMAXIMIZED = 3,
  SW_SHOWNOACTIVATE = 4,
  SW_SHOW = 5,
  SW_MINIMIZE = 6,
  SW_SHOWMINNOACTIVE = 7,
  SW_SHOWNA = 8,
  SW_RESTORE = 9,
  SW_SHOWDEFAULT = 10,
};

// Shows, hides, minimises or maximises the window as the command says; an
// unknown command shows it in its normal state.
void ShowWindowCommand(QWidget& window, int show);

// True when the section holds a value of all ten numbers; the normal
// rectangle is then pulled onto the virtual screen (a right or bottom edge
// beyond it becomes the screen's edge, keeping the width or height where it
// fits). A missing or malformed value leaves `placement` untouched.
bool ReadWindowPlacement(const char* section, WindowPlacement& placement);
bool WriteWindowPlacement(const WindowPlacement& placement, const char* section);

// Applies the saved placement, if there is one, and shows the window: a show
// command other than SW_SHOWNORMAL replaces the saved one. Without a saved
// value the window keeps its rectangle and is shown with `show`.
void RestoreWindowPlacement(QWidget& window, const char* section, int show);
// Saves the window's normal rectangle with flag 2 when it is maximised and
// show command 0 hidden, 2 minimised, 3 maximised, else 5.
bool SaveWindowPlacement(const QWidget& window, const char* section);
