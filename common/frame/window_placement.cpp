/*
 * Moves a window's placement between the widget and a text value in the settings store. Restoring
 * parses the text, fits the rectangle to the virtual screen's size, applies it and only then
 * issues the show command. Saving takes the rectangle from GetWindowPlacement but works out the
 * flags and show command from the widget's own state.
 */
#include "common/frame/window_placement.h"

#include <QWidget>

#include <algorithm>
#include <climits>

#include "common/frame/screens.h"
#include "common/settings.h"

namespace {

constexpr const char* kValueName = "Window Position";

const char* SectionOrDefault(const char* section) { return section && *section ? section : "Settings"; }

}  // namespace

// SW_SHOWNORMAL and SW_RESTORE have no case of their own and take the default branch along with
// unknown numbers.
void ShowWindowCommand(QWidget& window, int show) {
  switch (show) {
    case SW_HIDE: window.hide(); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE: window.showMinimized(); break;
    case SW_SHOWMAXIMIZED: window.showMaximized(); break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOW:
    case SW_SHOWNA:
    case SW_SHOWDEFAULT: window.show(); break;
    default:
      // Only a minimised or maximised window is restored: restoring a normal
      // one moves it to where the window system last put it.
      if (window.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        window.showNormal();
      else
        window.show();
      break;
  }
}

bool ReadWindowPlacement(const char* section, WindowPlacement& placement) {
  const auto read = ParseWindowPlacement(CSettings::GetString(section, kValueName, ""));
  if (!read) return false;
  WindowPlacement p = *read;
  const QRect screen = Frame::VirtualScreen();
  const long long w = screen.width(), h = screen.height();
  // In 64 bits: a saved rectangle may hold any 32-bit numbers.
  const auto toInt = [](long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); };
  // The width is taken before the right edge is overwritten. With w = 1920, left 1800 and right
  // 2200 become 1520 and 1920; a width of 2500 does not fit, so the result is 0 to 1920.
  if (p.right > w) {
    const long long width = static_cast<long long>(p.right) - p.left;
    p.right = toInt(w);
    p.left = toInt(w - std::min(w, width));
  }
  if (p.bottom > h) {
    const long long height = static_cast<long long>(p.bottom) - p.top;
    p.bottom = toInt(h);
    p.top = toInt(h - std::min(h, height));
  }
  placement = p;
  return true;
}

bool WriteWindowPlacement(const WindowPlacement& placement, const char* section) {
  return CSettings::WriteString(section, kValueName, FormatWindowPlacement(placement).c_str());
}

void RestoreWindowPlacement(QWidget& window, const char* section, int show) {
  WindowPlacement p;
  if (ReadWindowPlacement(SectionOrDefault(section), p)) {
    // SW_SHOWNORMAL acts as "no preference" and lets the saved command stand: a window saved
    // maximised comes back with command 3, one saved hidden stays hidden.
    if (show != SW_SHOWNORMAL) p.showCommand = static_cast<unsigned>(show);
    SetWindowPlacement(window, p);
    show = static_cast<int>(p.showCommand);
  }
  ShowWindowCommand(window, show);
}

bool SaveWindowPlacement(const QWidget& window, const char* section) {
  WindowPlacement p = GetWindowPlacement(window);
  p.flags = window.isMaximized() ? kPlacementRestoreToMaximized : 0;
  // The order matters: a hidden window can still carry the minimised or maximised state, and a
  // minimised one can also carry the maximised state, which then survives only in the flags.
  if (!window.isVisible())
    p.showCommand = SW_HIDE;
  else if (window.isMinimized())
    p.showCommand = SW_SHOWMINIMIZED;
  else if (window.isMaximized())
    p.showCommand = SW_SHOWMAXIMIZED;
  else
    p.showCommand = SW_SHOW;
  return WriteWindowPlacement(p, SectionOrDefault(section));
}
