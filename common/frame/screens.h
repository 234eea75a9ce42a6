// The screens a window is placed on: the primary screen and the virtual
// screen (all monitors together). QGuiApplication's screens by default; tests
// and hosts that want a fixed layout put their own list in.
#pragma once

#include <QRect>

#include <vector>

namespace Frame {

// The screens, primary first; a list with no screen falls back to 640 x 480.
std::vector<QRect> Screens();
// Replaces the screens with a fixed list; an empty list returns to the
// application's own screens.
void SetScreens(std::vector<QRect> screens);

// Size of the primary screen.
QSize PrimaryScreenSize();
// The rectangle bounding every screen.
QRect VirtualScreen();

}  // namespace Frame
