// The grid view's mouse, keys and button box: dragging pans, Shift-drag
// draws a zoom box applied at the next paint, Ctrl-drag measures range and
// bearing; keys zoom, pan and turn; every mouse event over the plan is
// reported to the host.
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/messages.h"
#include "platform/printer.h"
#include "plenara/grid_frame.h"
#include "plenara/grid_view.h"

void CGridView::Report(int message) {
  emit MouseReported(message, m_MouseRecord);
  static const unsigned mouse = Platform::Messages::Register(kUmMouse);
  // Packs x into the low 32 bits and y into the high ones. Going through uint32_t first keeps the
  // sign bits of a negative x from overwriting y.
  const qintptr pixel = static_cast<qintptr>(static_cast<uint32_t>(m_MouseRecord.pixel.x)) |
                        (static_cast<qintptr>(static_cast<uint32_t>(m_MouseRecord.pixel.y)) << 32);
  if (QWidget* main = Platform::Messages::MainWindow())
    Platform::Messages::Post(main, mouse, static_cast<quintptr>(message), pixel, this);
}

void CGridView::mousePressEvent(QMouseEvent* event) {
  const Platform::Point p{static_cast<int>(event->position().x()), static_cast<int>(event->position().y())};
  double e = 0, n = 0;
  const bool inside = GetEngAndNngFromXY(p, e, n) == 1;
  if (event->button() == Qt::RightButton) {
    if (inside) {
      m_ButtonDownE = e;
      m_ButtonDownN = n;
      m_MouseRecord = {e, n, p, this};
      Report(GRID_RBUTTON_DOWN);
    }
    return;
  }
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  // Stored even for a press off the plan, because a Shift-drag takes its first corner from here.
  m_PreviousPixel = p;
  if (!inside) return;
  m_ButtonDownE = e;
  m_ButtonDownN = n;
  const bool shift = event->modifiers() & Qt::ShiftModifier, ctrl = event->modifiers() & Qt::ControlModifier;
  if (ctrl) SetMeasuringLine(true, e, n, e, n);
  m_MouseRecord = {e, n, p, this};
  if (m_StatusBar) m_StatusBar->DisplayGrid(e, n);
  // A press with Shift or Ctrl starts a box or a measurement and is not reported as a button down,
  // though the moves and the release that follow are.
  if (shift) {
    setCursor(Qt::OpenHandCursor);
  } else if (ctrl) {
    setCursor(Qt::CrossCursor);
  } else {
    setCursor(Qt::ArrowCursor);
    Report(GRID_LBUTTON_DOWN);
  }
}

void CGridView::mouseMoveEvent(QMouseEvent* event) {
  const Platform::Point p{static_cast<int>(event->position().x()), static_cast<int>(event->position().y())};
  double e = 0, n = 0;
  const bool inside = GetEngAndNngFromXY(p, e, n) == 1;
  m_MouseRecord.easting = e;
  m_MouseRecord.northing = n;
  if (event->buttons() & Qt::LeftButton) {
    const bool shift = event->modifiers() & Qt::ShiftModifier, ctrl = event->modifiers() & Qt::ControlModifier;
    if (shift) {
      // The first move fixes one corner at the pressed pixel, and later moves change only the
      // other. This branch never advances m_PreviousPixel.
      if (!m_ZoomBoxDragging) m_ZoomCorner1 = m_PreviousPixel;
      m_ZoomBoxDragging = true;
      m_ZoomCorner2 = p;
    } else if (ctrl) {
      if (m_Measuring) SetMeasuringLine(true, m_ButtonDownE, m_ButtonDownN, e, n);
      if (m_StatusBar) m_StatusBar->DisplayRangeAndBearing(m_ButtonDownE, m_ButtonDownN, e, n);
      update();
    } else if (!m_DrawingInProgress && inside) {
      double dE = 0, dN = 0;
      // The centre moves against the drag so that the plan follows the pointer. Dragging from
      // (100, 100) to (110, 95) passes -10 and -5; the second difference is reversed because pixel
      // rows count downwards.
      ComputeShift(m_PreviousPixel.x - p.x, p.y - m_PreviousPixel.y, dE, dN);
      ShiftCentreScreen(dE, dN);
      // Each move shifts by the step since the last one; without this the whole drag would be
      // added again every time.
      m_PreviousPixel = p;
      update();
    }
  }
  if (inside) {
    if (m_StatusBar) m_StatusBar->DisplayGrid(e, n);
    m_MouseRecord.pixel = p;
    m_MouseRecord.view = this;
    Report(GRID_MOUSE_MOVE);
  } else if (m_StatusBar) {
    m_StatusBar->ClearDisplay();
  }
}

void CGridView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  if (m_ZoomBoxDragging) {
    m_ZoomBoxDragging = false;
    SetPendingZoomBox(m_ZoomCorner1, m_ZoomCorner2);
    update();
  }
  setCursor(Qt::ArrowCursor);
  if (m_StatusBar) m_StatusBar->DisplayRangeAndBearing();
  // update() only queues a repaint, so the paint runs after m_Measuring is cleared below and no
  // longer finds a measurement under way.
  if (m_Measuring) update();
  m_Measuring = false;
  Report(GRID_LBUTTON_UP);
}

void CGridView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
  const Platform::Point p{static_cast<int>(event->position().x()), static_cast<int>(event->position().y())};
  double e = 0, n = 0;
  if (GetEngAndNngFromXY(p, e, n) != 1) return;
  m_ButtonDownE = e;
  m_ButtonDownN = n;
  m_MouseRecord = {e, n, p, this};
  Report(GRID_LBUTTON_DBLCLK);
}

// Turns Qt keys into the Windows virtual key codes KeyPress works with, or 0 for a key not listed.
// The keypad is tested first because Qt gives its digits the same key values as the main row: 9
// becomes 105 on the keypad and 57 elsewhere. Keypad arrows match nothing in that block and fall
// through to the last switch.
int CGridView::VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers) {
  if (modifiers & Qt::KeypadModifier) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 96 + (qtKey - Qt::Key_0);
    switch (qtKey) {
      case Qt::Key_Asterisk: return 106;
      case Qt::Key_Plus: return 107;
      case Qt::Key_Minus: return 109;
      case Qt::Key_Slash: return 111;
      default: break;
    }
  }
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 65 + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 48 + (qtKey - Qt::Key_0);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return 112 + (qtKey - Qt::Key_F1);
  switch (qtKey) {
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    default: return 0;
  }
}

void CGridView::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange) OnActivateView(isActiveWindow());
  QWidget::changeEvent(event);
}

void CGridView::keyPressEvent(QKeyEvent* event) {
  KeyPress(VirtualKeyOf(event->key(), event->modifiers()));
  // QWidget's handler ignores the key, so it also travels on to the parent widget after being
  // acted on here.
  QWidget::keyPressEvent(event);
}

// Shared by the keyboard and the button box, so both behave alike. Code 0 and codes without a case
// do nothing.
void CGridView::KeyPress(int code) {
  switch (code) {
    case 33: case 73: case 105:
      if (m_ScaleIndex > 1) {
        --m_ScaleIndex;
        m_Redraw = 1;
      }
      if (m_ToolBar) m_ToolBar->SetScale();
      update();
      break;
    // Page Down, O and the keypad slash step to a higher index, stopping at 20, the last row of
    // the tool bar's scale box.
    case 34: case 79: case 111:
      if (m_ScaleIndex + 1 < 21) {
        ++m_ScaleIndex;
        m_Redraw = 1;
      }
      if (m_ToolBar) m_ToolBar->SetScale();
      update();
      break;
    case 35:
      // End toggles: any other orientation goes to north up with the angle offset passed along,
      // and north up goes to vessel relative with offset 0.
      if (m_OrientationMode != NORTH_UP) {
        SetOrientationMode(NORTH_UP, m_AngleOffset);
      } else {
        SetOrientationMode(VESSEL_RELATIVE, 0);
      }
      break;
    case 36: CentreScreen(); update(); break;
    case 37: PanScreen(1); update(); break;
    case 38: PanScreen(2); update(); break;
    case 39: PanScreen(3); update(); break;
    case 40: PanScreen(4); update(); break;
    case 80: case 112: PrintGrid(); break;
    default: break;
  }
}

bool CGridView::PrintGrid() {
  // The grid goes to the printer the user picks, drawn as on the screen; a
  // job refused or failing leaves no output behind.
  try {
    Platform::PrintDialogRequest request;
    request.kind = Platform::PrintDialogRequest::Print;
    request.title = "Grid";
    Platform::PrintSettings settings;
    if (!Platform::GetPrintDialogs().Ask(request, settings)) return false;
    Platform::Printer printer(settings);
    // The tests stop at the first failure, so a page is begun only in a started document and the
    // device is asked for only once the page is open.
    if (!printer.StartDoc(request.title) || !printer.StartPage() || !printer.GetDc()) {
      printer.Abort();
      return false;
    }
    DrawGrid(printer.GetDc());
    if (printer.EndPage() && printer.EndDoc()) return true;
    // Reached when the page or document could not be finished. An exception skips this too and
    // ends in the same false result.
    printer.Abort();
  } catch (const std::exception&) {
  }
  return false;
}

int CGridView::PanScreen(int direction) {
  // One step is 2% of the current scale value: at 1000, direction 1 shifts by 20 east and 0 north,
  // direction 6 by -20 in both. A direction outside 1 to 8 uses row 0 and does not move.
  const double s = m_NavScales[m_ScaleIndex] * 0.02;
  static const int steps[9][2] = {{0, 0}, {1, 0}, {0, -1}, {-1, 0}, {0, 1}, {1, -1}, {-1, -1}, {1, 1}, {-1, 1}};
  const int* step = (direction >= 1 && direction <= 8) ? steps[direction] : steps[0];
  double dE = step[0] * s, dN = step[1] * s;
  // Steps are laid out along the screen, so a turned view needs them rotated into grid axes. With
  // sine 1 and cosine 0, a step of (20, 0) becomes (0, -20).
  if (IsRotated()) {
    const double e = dN * m_Sine + dE * m_Cosine;
    const double n = dN * m_Cosine - dE * m_Sine;
    dE = e;
    dN = n;
  }
  ShiftCentreScreen(dE, dN);
  m_Redraw = 1;
  return 1;
}

// Shifts the view when the point comes within 50 pixels of an edge of the drawing area, and moves
// the caller's point along with the plan. Returns false, changing nothing, when the point is null,
// has neither coordinate above zero, or is clear of the edges.
bool CGridView::AutoPan(Platform::Point* point) {
  if (!point || (point->x <= 0 && point->y <= 0)) return false;
  const Platform::Rect& r = m_DrawingRect;
  int dx = 0, dy = 0;
  // With the right edge at 800 and the point at 780, dx is 20 and the point ends up at 760.
  if (point->x > r.right - 50) {
    dx = r.right - point->x;
  } else if (point->x < r.left + 50) {
    dx = r.left - point->x;
  }
  if (point->y > r.bottom - 50) {
    dy = r.bottom - point->y;
  } else if (point->y < r.top + 50) {
    dy = r.top - point->y;
  }
  if (dx == 0 && dy == 0) return false;
  point->x -= dx;
  point->y -= dy;
  double dE = 0, dN = 0;
  PixelShift(dx, dy, dE, dN);
  ShiftCentreScreen(dE, dN);
  // Goes through the tool bar so that the buttons follow the mode; a view with no tool bar keeps
  // its tracking mode.
  if (m_ToolBar) m_ToolBar->SetTrackMode(TRACKING_OFF);
  return true;
}

// Translates box buttons to the codes KeyPress expects, for instance 1 to Page Up and 4 to Home.
// Unlisted buttons give 0, which KeyPress ignores.
int CGridView::ButtonBoxCodeToKey(int button) {
  switch (button) {
    case 1: return 33;
    case 2: return 34;
    case 4: return 36;
    case 6: return 39;
    case 8: return 35;
    case 9: return 37;
    case 10: return 40;
    case 12: return 38;
    case 15: return 121;
    default: return 0;
  }
}

void CGridView::PressButtonBoxKey(int button) { KeyPress(ButtonBoxCodeToKey(button)); }
