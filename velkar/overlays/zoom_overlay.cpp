/*
 * Lists the loaded overlay files in a grid and moves the chart to the chosen one. OverlayZoom
 * holds the grid, the remembered file and the zoom position across dialogs, while FrmZoomToOverlay
 * exists for one Show and lends the grid its picture and scroll bar. Mouse and key input goes from
 * the form through OverlayZoom to the grid; OK and a double click both end in Zoom. The form's
 * constructor must run before the grid can draw, and its destructor detaches the grid again.
 */
#include "velkar/overlays/zoom_overlay.h"

#include <QEvent>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

#include "platform/errors.h"
#include "platform/prompter.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/display.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/chart_object_hooks.h"

namespace Overlays {

void OverlayZoom::Init() {
  grid.ClearColumns();
  grid.ClearRows();
  grid.AddColumn("Filename", 250);
  grid.RowLines(true);
  grid.ColumnLines(true);
}

void OverlayZoom::Show() {
  if (loaded().files.empty()) return;
  // Covers a Show before the start-up Init; once the column exists it is kept.
  if (grid.Cols() == 0) Init();
  // Made before Fill, because the constructor attaches the canvas and scroll bar that Draw needs.
  // The form is destroyed when Show returns.
  const std::unique_ptr<FrmZoomToOverlay> dialog = makeForm();
  Fill();
  MainWindowServices::SetMouseMode(1);
  dialog->SetShown(true);
  Platform::GetPrompter().ShowModal(dialog.get(), formName);
}

void OverlayZoom::Fill() {
  const auto& files = loaded().files;
  grid.ClearRows();
  // Row 1 is the default when the remembered file is not in this load. Grid rows count from 1 and
  // files from 0, hence `r - 1`; if a name occurs twice, the last one is selected.
  grid.Selected(1);
  for (std::size_t r = 1; r <= files.size(); ++r) {
    grid.Item(1, static_cast<int>(r), files[r - 1]);
    if (files[r - 1] == lastZoomed) grid.Selected(static_cast<int>(r));
  }
  grid.ScrollToSelected();
  Draw();
}

void OverlayZoom::Draw() {
  // Between dialogs the grid has neither, so a Fill then changes the rows without drawing.
  if (grid.Canvas() && grid.VScrollBar()) grid.Draw();
}

void OverlayZoom::Mouse(int kind, int x, int y) {
  if (grid.Rows() > 0) grid.MouseEvent(kind, x, y);
}

void OverlayZoom::Key(int keyCode) {
  static const int kKeys[] = {36, 35, 33, 34, 38, 40};
  // Other key codes are dropped, as is every key while the grid has no rows.
  if (grid.Rows() > 0 && std::find(std::begin(kKeys), std::end(kKeys), keyCode) != std::end(kKeys))
    grid.KeyScroll(keyCode);
}

void OverlayZoom::Zoom() {
  const int rows = grid.Rows();
  if (rows < 1) return;
  // Keeps the row valid whatever the grid reports: with three rows, a selection of 0 becomes 1 and
  // 5 becomes 3.
  const int row = std::clamp(grid.Selected(), 1, rows);
  // Remembered before the vertex search, so the file is selected next time even if the chart does
  // not move.
  lastZoomed = grid.Item(1, row);
  if (form) form->Unload();
  // A file that gave no vertex zooms to the next file's first vertex; with
  // none after it, nothing happens.
  const OverlayFileSet& set = loaded();
  const std::size_t k = set.FirstVertexOf(static_cast<std::size_t>(row - 1));
  // Index 0 can mean "none" because entry 0 of the vertex list is never used.
  if (k == 0) return;
  position = PositionRecord{};
  // Longitude goes first here, the reverse of AddVertex's order.
  position.wgs84 = {set.list.longitude[k], set.list.latitude[k]};
  ChartDisplay::PlaceWGS84Position(position);
  if (ChartObjects::H().ZoomToChart) ChartObjects::H().ZoomToChart(position);
}

// The column stays, so the next Show need not run Init again.
void OverlayZoom::Reset() {
  grid.ClearRows();
  grid.Selected(0);
  lastZoomed.clear();
  position = PositionRecord{};
}

FrmZoomToOverlay::FrmZoomToOverlay(OverlayZoom& zoom, QWidget* parent) : DialogForm(parent), m_zoom(zoom) {
  setObjectName(QString::fromLatin1(zoom.formName));
  setWindowTitle(QString::fromLatin1(zoom.caption));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  SetFormSize(4320, 3360);
  m_picture = new Common::PictureBox(this);
  m_picture->setObjectName(QString::fromLatin1(zoom.pictureName));
  m_picture->setGeometry(Twips(120, 120, 4080, 2520));
  m_picture->setAutoFillBackground(true);
  m_picture->setFocusPolicy(Qt::StrongFocus);
  m_scroll = new QScrollBar(this);
  m_scroll->setObjectName(QStringLiteral("VScroll1"));
  m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
  m_cancel->setObjectName(QStringLiteral("ComCancel"));
  m_cancel->setGeometry(Twips(1680, 2760, 1200, 375));
  m_cancel->setAutoDefault(false);
  m_ok = new QPushButton(QStringLiteral("OK"), this);
  m_ok->setObjectName(QStringLiteral("ComOK"));
  m_ok->setGeometry(Twips(3000, 2760, 1200, 375));
  m_ok->setDefault(true);

  // The grid asks through this callback whether the form is shown; the flag stays false while the
  // form is being built.
  Common::AttachListBox(zoom.grid, m_picture, m_scroll, [this] { return m_shown; });
  m_scroll->setMinimum(1);
  m_scroll->setPageStep(3);
  m_scroll->setValue(1);
  // The picture's mouse and keys go to the grid through the module.
  m_picture->SetMouseHandler([this](int kind, QPoint at, Qt::MouseButton) {
    // The temporary name string lives until ErrorTail returns, so its `c_str()` is valid
    // throughout the call.
    Platform::ErrorTail((std::string(m_zoom.pictureName) + "_Mouse").c_str(),
                        [&] { m_zoom.Mouse(kind, at.x(), at.y()); });
  });
  m_picture->SetKeyDownHandler([this](int key, Qt::KeyboardModifiers) {
    Platform::ErrorTail((std::string(m_zoom.pictureName) + "_KeyDown").c_str(), [&] { m_zoom.Key(key); });
  });
  // Gives the focus back after scrolling, so the keys keep reaching the picture's handler.
  connect(m_scroll, &QScrollBar::valueChanged, this, [this] {
    if (m_shown) m_picture->setFocus();
  });
  m_picture->installEventFilter(this);
  zoom.form = this;
  connect(m_ok, &QPushButton::clicked, this, [this] { Platform::ErrorTail("ComOK_Click", [this] { m_zoom.Zoom(); }); });
  connect(m_cancel, &QPushButton::clicked, this, [this] { Unload(); });
  StandardLoad();
}

FrmZoomToOverlay::~FrmZoomToOverlay() {
  // Cleared only while it still points here, so a form registered later is not forgotten.
  if (m_zoom.form == this) m_zoom.form = nullptr;
  // The grid outlives the form and would otherwise keep pointers to destroyed widgets.
  m_zoom.grid.Canvas(nullptr);
  m_zoom.grid.VScrollBar(nullptr);
}

void FrmZoomToOverlay::Unload() {
  m_shown = false;
  // OK closes through here too, so the dialog result is Rejected either way and does not tell
  // whether a file was chosen.
  done(QDialog::Rejected);
}

bool FrmZoomToOverlay::event(QEvent* event) {
  // The grid is filled again each time the form becomes the active window.
  if (event->type() == QEvent::WindowActivate)
    Platform::ErrorTail((std::string(m_zoom.formName) + "_Activate").c_str(), [this] { m_zoom.Fill(); });
  return DialogForm::event(event);
}

bool FrmZoomToOverlay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_picture && event->type() == QEvent::MouseButtonDblClick) {
    Platform::ErrorTail((std::string(m_zoom.pictureName) + "_DblClick").c_str(), [this] { m_zoom.Zoom(); });
    // Consumes the double click, so the picture does not handle it as well.
    return true;
  }
  return DialogForm::eventFilter(watched, event);
}

}  // namespace Overlays
