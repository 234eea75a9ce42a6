/*
 * Shows the used waypoint slots of the open database in a modal window and runs the buttons on the
 * highlighted row. One form and one list live in a static Window and are set up together by
 * InitWaypointList, on demand through WaypointDBForm. S().SelectedWaypoint links the window to the
 * other waypoint code: button clicks copy the highlighted row's number into it before they act,
 * and mouse and keys pass the same step as a callback. FillWaypointList rebuilds the rows from
 * S().WaypointTable, and ViewWaypointDB clears the selection once the window has closed.
 */
#include "velkar/waypoints/waypoint_list.h"

#include <QPointer>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <cstddef>
#include <string>

#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/cursor.h"
#include "velkar/foundation/ui/common.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/vessel/vessel.h"
#include "velkar/waypoints/list_window.h"
#include "velkar/waypoints/waypoint_chart.h"
#include "velkar/waypoints/waypoint_db.h"
#include "velkar/waypoints/waypoint_upload.h"

namespace Waypoints {

namespace {

// The captions double as the button's state: the ComActivate handler compares the text with
// kActivate to choose its action.
constexpr const char* kActivate = "&Activate";
constexpr const char* kDeactivate = "&De-activate";

struct Window {
  // Turns null by itself when the form is deleted, here or as a child of the main window, and the
  // next WaypointDBForm call then makes a new one.
  QPointer<FrmWayPointDB> form;
  Common::cListBox list;
};
Window& W() {
  static Window w;
  return w;
}

// The zero test keeps "Activate" on the button when both indexes are 0, which the comparison alone
// would take for a match.
void CaptionActivateButton() {
  WaypointDBForm().ComActivate()->setText(S().SelectedWaypoint != 0 && S().SelectedWaypoint == S().ActiveWaypointIndex
                                               ? kDeactivate
                                               : kActivate);
}

// The selection is the highlighted row, however it got there.
void TakeHighlightedWaypoint() {
  // With no rows there is no number to read, so the selection and the caption stay as they are.
  if (WaypointList().Rows() == 0) return;
  S().SelectedWaypoint = ListWindow::RowNumber(WaypointList(), WaypointList().Selected());
  CaptionActivateButton();
}

// The highlighted row is taken before the body runs, so a body can rely on SelectedWaypoint and on
// a caption that fits it.
template <class F>
void Button(QPushButton* button, const char* procedure, F body) {
  QObject::connect(button, &QPushButton::clicked, button, [procedure, body] {
    Platform::ErrorTail(procedure, [&] {
      TakeHighlightedWaypoint();
      body();
    });
  });
}

}  // namespace

FrmWayPointDB::FrmWayPointDB(QWidget* parent) : DialogForm(parent) {
  setObjectName("FrmWayPointDB");
  setWindowTitle("Waypoint DB");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // The picture holds the four columns (344 pixels) beside its scroll bar;
  // the buttons and the datum frame take "Export to GPS" whole.
  SetFormSize(7440, 3840);
  m_picture = new Common::PictureBox(this);
  m_picture->setObjectName("PicWaypoints");
  m_picture->setGeometry(Twips(60, 60, 5520, 3648));
  m_picture->setFocusPolicy(Qt::StrongFocus);
  m_scroll = new QScrollBar(Qt::Vertical, m_picture);
  m_scroll->setObjectName("VScroll1");
  // 5262 + 255 = 5517, so the bar ends just inside the picture's width of 5520.
  m_scroll->setGeometry(Twips(5262, 0, 255, 3528));
  m_scroll->setPageStep(3);
  // The buttons share one column; their tops are 510 twips apart, which leaves 135 between buttons
  // 375 high.
  auto button = [this](const char* caption, const char* name, int top) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setGeometry(Twips(5712, top, 1620, 375));
    return b;
  };
  m_properties = button("&Properties", "ComProperties", 90);
  m_properties->setDefault(true);
  m_activate = button(kActivate, "ComActivate", 600);
  m_zoom = button("&Zoom", "ComZoom", 1110);
  m_delete = button("&Delete", "ComDelete", 1620);
  m_export = button("E&xport to GPS", "ComExport", 2130);
  auto* frame = new QGroupBox("Datum", this);
  frame->setObjectName("Frame1");
  frame->setGeometry(Twips(5712, 2730, 1620, 1005));
  m_datum[0] = new QRadioButton("WGS84", frame);
  m_datum[0]->setGeometry(Twips(150, 270, 1300, 300));
  m_datum[1] = new QRadioButton("Chart", frame);
  m_datum[1]->setGeometry(Twips(150, 600, 1300, 300));
  // The datum options react to clicked, which setChecked does not emit. A fill at this point would
  // find W().form still null and build a second window.
  m_datum[0]->setChecked(true);
  for (QRadioButton* option : m_datum)
    connect(option, &QRadioButton::clicked, this, [] { Platform::ErrorTail("OptDatum", FillWaypointList); });

  Button(m_properties, "ComProperties", EditWaypoint);
  // The caption was refreshed for the highlighted row just before this runs. With waypoint 5
  // active and 7 highlighted it reads "Activate", so 7 is activated; with 5 highlighted, the other
  // branch runs.
  Button(m_activate, "ComActivate", [this] {
    if (m_activate->text() != kActivate) {
      DeactivateWaypoint(0);
      m_activate->setText(kActivate);
    } else {
      ActivateWaypoint();
      m_activate->setText(kDeactivate);
    }
    FillWaypointList();
  });
  Button(m_zoom, "ComZoom", [] { ZoomToWaypoint(0); });
  Button(m_delete, "ComDelete", [] { DeleteWaypoint(1); });
  Button(m_export, "ComExport", WaypointUpload::ExportSelectedWaypointToGPS);
  StandardLoad();
}

FrmWayPointDB& WaypointDBForm() {
  if (!W().form) InitWaypointList();
  return *W().form;
}
Common::cListBox& WaypointList() { return W().list; }

// The list was bound to the picture and scroll bar that go with the form, so it is replaced by a
// fresh one. Without a form the delete does nothing.
void UnloadWaypointListWindow() {
  delete W().form.data();
  W().list = Common::cListBox();
}

void InitWaypointList() {
  Window& w = W();
  if (w.form) return;
  // Stored before the list is bound, so that a handler calling WaypointDBForm finds this form and
  // does not start another.
  w.form = new FrmWayPointDB(Common::MainWindow());
  w.list = Common::cListBox();
  ListWindow::Bind(w.list, w.form->PicWaypoints(), w.form->VScroll1(), WaypointListMouse, WaypointListKeyDown,
                   ScrollWaypointList);
  ListWindow::AddPointColumns(w.list);
  w.list.RowLines(true);
  w.list.ColumnLines(true);
}

void ViewWaypointDB() {
  if (S().WaypointDBName.empty()) OpenExistingWaypointDB();
  // Still no name means that no database was opened, and there is nothing to show.
  if (S().WaypointDBName.empty()) return;
  ChartMouse::SetMouseMode(ChartMouse::kModeIdle);
  FrmWayPointDB& form = WaypointDBForm();
  form.setWindowTitle(QString::fromStdString(S().WaypointDBName));
  form.ComActivate()->setText(kActivate);
  FillWaypointList();
  Platform::GetPrompter().ShowModal(&form, "FrmWayPointDB");
  form.hide();
  // A selection lasts as long as the window is up; the zero also makes the next fill start on row
  // 1.
  S().SelectedWaypoint = 0;
}

void FillWaypointList() {
  State& s = S();
  Common::cListBox& list = WaypointList();
  FrmWayPointDB& form = WaypointDBForm();
  list.ClearRows();
  int rows = 0;
  // 1 asks for WGS84 positions, 0 for positions on the chart's datum.
  const int16_t datum = form.OptDatum(0)->isChecked() ? int16_t{1} : int16_t{0};
  for (int i = 1; i <= s.WaypointCount && static_cast<std::size_t>(i) <= s.WaypointTable.size(); ++i) {
    const PointRecord& p = s.WaypointTable[static_cast<std::size_t>(i - 1)];
    // Unused slots take no row, so row and slot can differ: with numbers 1, 0, 3 the third slot
    // lands in row 2 as "003". Go from row to waypoint through ListWindow::RowNumber.
    if (p.Number <= 0) continue;
    ++rows;
    std::string lat, lon;
    GenFuncs::FormatLatLong(lat, lon, p.Position, datum, p.HasShiftData);
    list.Item(1, rows, Vb::Format(p.Number, "000"));
    list.Item(2, rows, p.Name);
    list.Item(3, rows, lat);
    list.Item(4, rows, lon);
  }
  const bool any = rows > 0;
  if (any) {
    // A highlight that still fits is kept across refills. If row 5 was highlighted and 4 rows are
    // left, or nothing is selected, row 1 and its waypoint are taken together.
    if (list.Selected() < 1 || list.Selected() > rows || s.SelectedWaypoint == 0) {
      list.Selected(1);
      s.SelectedWaypoint = ListWindow::RowNumber(list, 1);
    }
  } else {
    list.Selected(0);
  }
  for (QPushButton* b : {form.ComProperties(), form.ComActivate(), form.ComZoom(), form.ComDelete()})
    b->setEnabled(any);
  const int16_t mode = Vessel::GetVesselMode();
  // Export needs a row like the other buttons, and is also off in vessel modes 2 and 3.
  form.ComExport()->setEnabled(any && mode != 2 && mode != 3);
  list.Draw();
}

void WaypointListKeyDown(int key) { ListWindow::KeyDown(WaypointList(), key, TakeHighlightedWaypoint); }

void WaypointListMouse(int kind) { ListWindow::Mouse(WaypointList(), kind, TakeHighlightedWaypoint); }

void ScrollWaypointList() {
  if (WaypointDBForm().isVisible()) FillWaypointList();
}

int16_t SelectWaypointRowAbove() { return ListWindow::SelectRowAbove(WaypointList()); }

void MoveWaypointListWindow() {
  QWidget* main = Common::MainWindow();
  // Tests the stored pointer instead of calling WaypointDBForm, which would create the window just
  // to move it.
  if (!W().form || !main) return;
  W().form->move(main->pos() + QPoint(10, 80));
}

}  // namespace Waypoints
