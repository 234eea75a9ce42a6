// What the waypoint, boundary and boundary-mark list windows share: a
// cListBox bound to its picture box and scroll bar, the navigation keys and
// the mouse that move the highlighted row, and the slot number a row shows.
#pragma once

#include <cstdint>

#include "velkar/foundation/ui/c_list_box.h"

class QScrollBar;

namespace Common {
class PictureBox;
}

namespace ListWindow {

// The slot number in column 1 of `row`; 0 outside the rows.
int16_t RowNumber(const Common::cListBox& list, int row);
// Binds the list to its canvas and bar; the canvas's mouse and keys call
// `mouse` and `keys`, a change of the bar calls `scroll` and gives the focus
// back to the canvas so that the keys keep working.
void Bind(Common::cListBox& list, Common::PictureBox* canvas, QScrollBar* bar, void (*mouse)(int),
          void (*keys)(int), void (*scroll)());
// A list's mouse and keys: the row under the pointer on a release, or the
// row the keys move to, becomes the selection through `take`. Empty lists
// and other keys are ignored.
void Mouse(Common::cListBox& list, int kind, void (*take)());
void KeyDown(Common::cListBox& list, int key, void (*take)());
// After a deletion from a list window: the highlight one row up and the slot
// of that row; 0 from the first row (row 0 above it has no cells).
int16_t SelectRowAbove(Common::cListBox& list);
// The columns "No.", "Name", "Latitude" and "Longitude" of a list of points
// (44, 120, 90 and 90 pixels by design). The position columns take their
// widest values whole in the canvas's font; the name column gives up what
// they need, so that the last one ends before the scroll bar.
void AddPointColumns(Common::cListBox& list);

}  // namespace ListWindow
