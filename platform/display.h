// Whether a program has a display, and the offscreen platform for programs
// that only draw into pictures. Call these before the Qt application exists.
#pragma once

#include <QtGlobal>

namespace Platform {

// A desktop to show windows on: an X or Wayland display, or a Qt platform
// chosen by the caller (QT_QPA_PLATFORM, e.g. offscreen for tests).
inline bool HasDisplay() {
  return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
         !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// Command-line tools draw into pictures and show no window: they run on Qt's
// offscreen platform unless the caller chose another one.
inline void UseOffscreenPlatform() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

}  // namespace Platform
