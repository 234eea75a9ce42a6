// The screens a window is placed on: the primary screen and the virtual
// screen (all monitors together), each screen with its work area (the part
// panels and docks leave free). QGuiApplication's screens by default; tests
// and hosts that want a fixed layout put their own list in.
#pragma once

#include <QRect>

#include <vector>

namespace Frame {

// The screens, primary first; a list with no screen falls back to 640 x 480.
std::vector<QRect> Screens();
// The work areas of Screens(), in the same order.
std::vector<QRect> WorkAreas();
// Replaces the screens with a fixed list and their work areas (the whole
// screens when none are given); an empty list returns to the application's
// own screens.
void SetScreens(std::vector<QRect> screens, std::vector<QRect> workAreas = {});

// Size of the primary screen.
QSize PrimaryScreenSize();
// The rectangle bounding every screen.
QRect VirtualScreen();

}  // namespace Frame
