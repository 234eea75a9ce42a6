// The waypoint list window (FrmWayPointDB): the used slots of the open
// database in a cListBox made once at start-up, and the buttons that act on
// the waypoint of the highlighted row (properties, activation, zoom,
// deletion, upload to the GPS), with the datum of the positions shown.
// The waypoint listing printout of the Chart > Print menu.
#pragma once

#include <cstdint>

#include "velkar/foundation/ui/c_list_box.h"
#include "velkar/foundation/ui/dialog_form.h"

class QPushButton;
class QRadioButton;
class QScrollBar;

namespace Common {
class PictureBox;
}

namespace Waypoints {

class FrmWayPointDB : public Common::DialogForm {
  Q_OBJECT

 public:
  explicit FrmWayPointDB(QWidget* parent = nullptr);
  Common::PictureBox* PicWaypoints() const { return m_picture; }
  QScrollBar* VScroll1() const { return m_scroll; }
  QPushButton* ComProperties() const { return m_properties; }
  QPushButton* ComActivate() const { return m_activate; }
  QPushButton* ComZoom() const { return m_zoom; }
  QPushButton* ComDelete() const { return m_delete; }
  QPushButton* ComExport() const { return m_export; }
  QRadioButton* OptDatum(int index) const { return m_datum[index]; }

 private:
  Common::PictureBox* m_picture;
  QScrollBar* m_scroll;
  QPushButton* m_properties;
  QPushButton* m_activate;
  QPushButton* m_zoom;
  QPushButton* m_delete;
  QPushButton* m_export;
  QRadioButton* m_datum[2];
};

// The window and its list (made by InitWaypointList).
FrmWayPointDB& WaypointDBForm();
Common::cListBox& WaypointList();
void UnloadWaypointListWindow();

void InitWaypointList();
void ViewWaypointDB();
void FillWaypointList();
void WaypointListKeyDown(int key);
void WaypointListMouse(int kind);
void ScrollWaypointList();
// After a deletion from the window: the row above, 0 from the first row.
int16_t SelectWaypointRowAbove();
// After "Zoom": the window 10 pixels right of and 80 below the main
// window's top-left corner, so the centred waypoint stays in sight.
void MoveWaypointListWindow();

// The printed listing of the open database (WGS84 positions, six cells a
// row, a new page with title and headings when a row would pass the bottom).
int16_t PrintWaypointDBListing();
bool IsWaypointDBOpen();

}  // namespace Waypoints
