/*
 * Builds the main window and ties it to the rest of the program through shared tables of function
 * objects. The constructor creates the controls, then InstallHooks fills the tables with lambdas
 * through which the chart display, layout and menu code act on this window. A change of size, or a
 * call of an ArrangeMainWindow hook, leads to ArrangeMainWindow, which takes its rectangles and
 * separator lines from ChartDisplay, places the controls and keeps the lines in m_lines for
 * eventFilter to paint. Most of the lambdas hold a bare pointer to the window, so the destructor
 * has to empty the tables before the controls go.
 */
#include "velkar/mainwindow/frm_main.h"

#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStatusBar>

#include <algorithm>
#include <memory>

#include "oravel/binding/oravel_binding.h"
#include "oravel/draw_target.h"
#include "platform/text.h"
#include "platform/vbnum.h"
#include "velkar/chartdisplay/chart.h"
#include "velkar/chartdisplay/chart_services.h"
#include "velkar/chartdisplay/chart_view.h"
#include "velkar/chartdisplay/display_options.h"
#include "velkar/chartdisplay/display_services.h"
#include "velkar/chartdisplay/main_layout.h"
#include "velkar/chartdisplay/options_services.h"
#include "velkar/foundation/ui/common.h"
#include "velkar/mainwindow/frm_options.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/console.h"
#include "velkar/mainwindow/main_menu_bar.h"
#include "velkar/mainwindow/main_menus.h"
#include "velkar/mainwindow/main_window_links.h"
#include "velkar/mainwindow/menu_services.h"
#include "velkar/mainwindow/mouse_modes.h"
#include "velkar/mainwindow/tool_tip.h"
#include "velkar/mainwindow/toolbars.h"
#include "velkar/mainwindow/chart_mouse.h"

namespace {

// In pixels. It goes into the layout computation and is added again to the console frame's height,
// so both uses have to change together.
constexpr int kScrollBarThickness = 16;
constexpr int kStatusBarHeight = 20;

// Text reaches the hooks as Windows-1252 bytes. The panel getters convert the other way with
// ToCp1252.
QString ToQt(const std::string& text) { return Platform::Text::FromCp1252(text); }

}  // namespace

// The controls are created before InstallHooks, because the lambdas it publishes use them as soon
// as someone calls. The picture, the scroll bars and the info line must also exist before the
// console, toolbar and tooltip modules receive them.
FrmMain::FrmMain(QWidget* parent) : QMainWindow(parent) {
  setObjectName("FrmMain");
  m_area = new QWidget(this);
  setCentralWidget(m_area);

  m_picMain = new Common::PictureBox(m_area);
  m_picMain->setObjectName("PicMain");
  m_hScroll = new QScrollBar(Qt::Horizontal, m_area);
  m_hScroll->setObjectName("HScroll1");
  m_vScroll = new QScrollBar(Qt::Vertical, m_area);
  m_vScroll->setObjectName("VScroll1");
  m_console = new QFrame(m_area);
  m_console->setObjectName("FrameConsole");
  m_console->setFrameShape(QFrame::StyledPanel);
  m_console->setFixedWidth(200);
  m_console->hide();

  m_infoLine = new QStatusBar(m_area);
  m_infoLine->setObjectName("InfoLine");
  m_infoLine->setSizeGripEnabled(false);
  for (std::size_t i = 0; i < m_infoPanels.size(); ++i) {
    m_infoPanels[i] = new QLabel(m_infoLine);
    m_infoPanels[i]->setObjectName(QString("InfoLinePanel%1").arg(i + 1));
    // The first panel takes three shares of the spare width and the other four one each, so about
    // 3/7 of it goes to the first.
    m_infoLine->addWidget(m_infoPanels[i], i == 0 ? 3 : 1);
  }

  m_warnings = new QStatusBar(m_area);
  m_warnings->setObjectName("SBarWarnings");
  m_warnings->setSizeGripEnabled(false);
  for (std::size_t i = 0; i < m_warningPanels.size(); ++i) {
    m_warningPanels[i] = new QLabel(m_warnings);
    // Stretch 0 keeps the heading panel at its own width, and the shown panels beside it share the
    // rest. Those stay hidden until the SetWarningPanel hook shows them.
    m_warnings->addWidget(m_warningPanels[i], i == 0 ? 0 : 1);
    if (i > 0) m_warningPanels[i]->hide();
  }
  m_warningPanels[0]->setText("WARNINGS");
  m_warnings->hide();
  m_area->installEventFilter(this);
  // Without tracking, Qt sends mouse moves only while a button is held, and eventFilter could not
  // drop the tip when the pointer merely passes over the background.
  m_area->setMouseTracking(true);
  m_menus = new MainMenuBar(menuBar());
  // The window sees the keys typed in its controls first.
  qApp->installEventFilter(this);

  // The tooltip box, the console and the toolbars' canvases.
  m_picToolTip = new Common::PictureBox(m_area);
  m_picToolTip->setObjectName("PicToolTip");
  // The tip box must not take the keyboard focus away from the control that has it.
  m_picToolTip->setFocusPolicy(Qt::NoFocus);
  ToolTips::Attach(m_picToolTip, m_infoLine);
  Console::CreateControls(m_area, m_picMain, m_hScroll, m_infoLine);
  Toolbars::CreateControls(m_area, m_picMain);

  InstallHooks();
  new ChartMouseAdapter(this);
  // From here on Common::MainWindow() gives this window, which the option dialogs take as their
  // parent.
  Common::SetMainWindow(this);
}

// This body runs while the child controls still exist, since Qt deletes them later in the base
// class destructor. The modules that were given those controls are therefore shut down here first.
// ArrangeMainWindow and CloseMainWindow are emptied one by one because their tables are not among
// those that RemoveHooks resets as a whole.
FrmMain::~FrmMain() {
  Toolbars::DestroyControls();
  Console::DestroyControls();
  ToolTips::Detach();
  MainWindowLinks::H().ArrangeMainWindow = nullptr;
  MenuServices::H().CloseMainWindow = nullptr;
  RemoveHooks();
  // Another window may have registered itself in the meantime, and its registration has to stay.
  if (Common::MainWindow() == this) Common::SetMainWindow(nullptr);
}

// Each lambda that captures this is valid only as long as the window lives. A hook added here
// needs its counterpart in RemoveHooks or in the destructor.
void FrmMain::InstallHooks() {
  auto& h = MainWindowServices::H();
  h.SetCaption = [this](const std::string& text) { SetCaption(text); };
  h.SetStatusPanel = [this](int panel, const std::string& text) { SetStatusPanel(panel, text); };
  h.ShowChartWarning = [this](int16_t code) { ShowChartWarning(code); };
  h.ChartPictureSize = [this](int& width, int& height) {
    width = m_picMain->ScaleWidth();
    height = m_picMain->ScaleHeight();
  };
  h.SetScrollValues = [this](int horizontal, int vertical) { SetScrollValues(horizontal, vertical); };
  h.ReloadChart = [this](int32_t x, int32_t y) { ReloadChart(x, y); };
  h.CentreHiResChart = [](const ChartPixelPoint& p) { Chart::CentreHiResChart(p); };
  // repaint() draws before it returns, while the update() used in ArrangeMainWindow waits for the
  // event loop.
  h.RefreshMainWindow = [this] { repaint(); };
  // For a top-level window x() and y() give the corner of the outer frame, not of the client area.
  h.MainWindowOrigin = [this](int& left, int& top) {
    left = x();
    top = y();
  };
  InstallChartViewHooks();
  h.EnableToolbarButtons = [] { Toolbars::EnableToolbarButtons(); };
  MainWindowLinks::H().ArrangeMainWindow = [this] { ArrangeMainWindow(); };
  auto& l = MainLayoutServices::H();
  l.ShowOptionsForm = [](OptionsPages& pages) { return ShowOptionsForm(pages); };
  l.ArrangeMainWindow = [this] { ArrangeMainWindow(); };
  l.SetWarningPanel = [this](int panel, const std::string& text, bool shown) {
    // Panel 1 holds the fixed heading, so only 2 to 4 can be set and other numbers are ignored.
    // Panel 2 is element 1 of the array.
    if (panel < 2 || panel > 4) return;
    QLabel* label = m_warningPanels[static_cast<std::size_t>(panel - 1)];
    label->setText(ToQt(text));
    label->setVisible(shown);
  };
  l.SetPictureBackColour = [this](uint32_t colour) {
    QPalette palette = m_picMain->palette();
    // The colour is packed with red in the lowest byte. For example 0xFF8000 gives red 0, green
    // 128 and blue 255.
    palette.setColor(QPalette::Window, QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    m_picMain->setPalette(palette);
  };
  l.GetConsoleWidth = [] { return static_cast<int>(Console::GetConsoleWidth()); };
  l.GetDockedToolbarEdges = [] {
    Toolbars::DockedToolbarEdges docked;
    Toolbars::GetDockedToolbarEdges(docked);
    MainLayoutServices::DockedEdges edges;
    edges.left = docked.Left != 0;
    edges.top = docked.Top != 0;
    edges.right = docked.Right != 0;
    edges.bottom = docked.Bottom != 0;
    return edges;
  };
  l.ArrangeConsole = [](int top) { Console::ArrangeConsole(static_cast<int16_t>(top)); };
  l.ArrangeToolbars = [] { Toolbars::ArrangeToolbars(); };
  l.RedrawToolbars = [] { Toolbars::RedrawToolbars(); };
  MainMenus::InstallHooks();
  MenuServices::H().CloseMainWindow = [this] { close(); };
}

void FrmMain::InstallChartViewHooks() {
  auto& v = ChartViewServices::H();
  v.PictureWindow = [this] { return static_cast<OravelWindow>(m_picMain); };
  // The hook shares ownership of this one device context, which lives as long as the hook does.
  // Every call points it at the picture's current image and returns the same object, so a caller
  // must not delete it.
  auto dc = std::make_shared<OravelDc>();
  v.PictureDc = [this, dc] {
    dc->device = &m_picMain->Image();
    return dc.get();
  };
  v.RefreshPicture = [this] { m_picMain->Refresh(); };
  // The chart is loaded in the palette of the display options (Day,
  // Twilight or Night), as the toolbar's palette group shows it.
  v.GetPaletteIndex = [] { return ChartDisplay::GetPaletteIndex(); };
  v.EnableScrollBars = [this](bool enabled) {
    m_hScroll->setEnabled(enabled);
    m_vScroll->setEnabled(enabled);
  };
  // Both ranges start at 0. Qt pulls a current value that lies above a new maximum down to it, so
  // narrowing a range can move a scroll bar.
  v.SetScrollRanges = [this](const ChartViewServices::ScrollRanges& r) {
    m_hScroll->setRange(0, r.horizontalMax);
    m_hScroll->setPageStep(r.horizontalLarge);
    m_hScroll->setSingleStep(r.horizontalSmall);
    m_vScroll->setRange(0, r.verticalMax);
    m_vScroll->setPageStep(r.verticalLarge);
    m_vScroll->setSingleStep(r.verticalSmall);
  };
  v.GetScrollValues = [this](int32_t& horizontal, int32_t& vertical) {
    horizontal = m_hScroll->value();
    vertical = m_vScroll->value();
  };
  // The position is relative to the picture's top left corner. It can be negative or exceed the
  // picture's size when the pointer is outside it.
  v.CursorClientPosition = [this](int32_t& x, int32_t& y) {
    const QPoint at = m_picMain->mapFromGlobal(QCursor::pos());
    x = at.x();
    y = at.y();
  };
}

// Works on the shared tables alone and needs no window, hence static.
void FrmMain::RemoveHooks() {
  MainMenus::RemoveHooks();
  MainWindowServices::Reset();
  MainLayoutServices::Reset();
  ChartDisplay::ResetWarnings();
  ChartViewServices::Reset();
}

std::string FrmMain::InfoLinePanel(int panel) const {
  // Panels are numbered from 1 to the array's size; any other number gives an empty text.
  if (panel < 1 || panel > static_cast<int>(m_infoPanels.size())) return {};
  return Platform::Text::ToCp1252(m_infoPanels[static_cast<std::size_t>(panel - 1)]->text());
}

std::string FrmMain::WarningPanel(int panel) const {
  if (panel < 1 || panel > static_cast<int>(m_warningPanels.size())) return {};
  return Platform::Text::ToCp1252(m_warningPanels[static_cast<std::size_t>(panel - 1)]->text());
}

bool FrmMain::IsWarningPanelShown(int panel) const {
  if (panel < 1 || panel > static_cast<int>(m_warningPanels.size())) return false;
  // isHidden() tells the panel's own state. isVisible() would also be false whenever the warnings
  // bar or the window itself is not shown.
  return !m_warningPanels[static_cast<std::size_t>(panel - 1)]->isHidden();
}

int FrmMain::GetConsoleWidth() const { return Console::GetConsoleWidth(); }

// Can be called at any time, as it works everything out anew from the size of m_area, the console
// width, the docked toolbars and the number of warnings. A minimised window is left as it is.
void FrmMain::ArrangeMainWindow() {
  if (isMinimized()) return;
  const int innerWidth = m_area->width();
  const int innerHeight = m_area->height();
  const int c = GetConsoleWidth();
  const MainLayoutServices::DockedEdges edges = MainLayoutServices::GetDockedToolbarEdges();
  const bool warnings = ChartDisplay::WarningCount() != 0;
  if (!warnings) m_warnings->hide();
  const ChartDisplay::MainWindowLayout l = ChartDisplay::ComputeMainWindowLayout(
      innerWidth, innerHeight, c, edges, kScrollBarThickness, warnings);
  // Only stored here; the lines are drawn in the next paint event of m_area, which the update at
  // the end requests.
  m_lines = ChartDisplay::DrawMainWindowLines(edges.top, innerWidth, innerHeight, c);
  auto place = [](QWidget* w, const ChartDisplay::LayoutRect& r) {
    w->setGeometry(r.left, r.top, r.width, r.height);
  };
  place(m_vScroll, l.vScroll);
  place(m_hScroll, l.hScroll);
  place(m_infoLine, l.infoLine);
  if (warnings) {
    place(m_warnings, l.warnings);
    m_warnings->show();
  }
  place(m_picMain, l.picture);
  // c includes a gap of 8 pixels beside the console, so a c of 208 gives a frame 200 wide. The
  // added scroll bar thickness carries the frame down past the picture by the height of the
  // horizontal bar.
  if (!m_console->isHidden())
    m_console->setGeometry(0, l.top, c - 8, l.picture.height + kScrollBarThickness);
  MainLayoutServices::ArrangeConsole(l.top);
  MainLayoutServices::ArrangeToolbars();
  update();
  m_area->update();
}

// Installed on the application and on m_area, so it sees the events of every widget and has to
// test the receiver. It does not swallow the keys and moves it handles: false lets them go on to
// their receiver.
bool FrmMain::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    // Once per key: at its first receiver, the focused control (or the
    // window itself when none has the focus).
    QWidget* first = QApplication::focusWidget();
    // Qt offers an unhandled key to one parent after another, and the application filter sees each
    // of these deliveries. Taking just the first keeps one key press from acting on the chart
    // several times. Keys typed in a dialog fail the window test and stay out of the chart.
    if (watched == (first ? static_cast<QObject*>(first) : static_cast<QObject*>(this)) &&
        (!first || first->window() == this)) {
      const QString text = static_cast<QKeyEvent*>(event)->text();
      // Shift, the arrows and similar keys carry no text and are passed over. The key "n" arrives
      // as the character code 110.
      if (text.size() == 1) ChartMouse::HandleChartKey(text.at(0).unicode());
    }
    return false;
  }
  if (watched == m_area && event->type() == QEvent::MouseMove) {
    // Over the window's background, outside its controls: no tip.
    if (!m_area->childAt(static_cast<QMouseEvent*>(event)->position().toPoint())) ToolTips::ShowToolTip(0);
    return false;
  }
  // Qt allows painting on a widget only during its paint event, which is the case here. The
  // painter is gone at the end of the block, before the event goes on to m_area, a plain QWidget
  // that draws nothing over the lines.
  if (watched == m_area && event->type() == QEvent::Paint) {
    QPainter painter(m_area);
    const QPalette& palette = m_area->palette();
    for (const ChartDisplay::WindowLine& line : m_lines) {
      const QColor colour = line.colour == ChartDisplay::WindowLine::Shadow      ? palette.color(QPalette::Mid)
                            : line.colour == ChartDisplay::WindowLine::Highlight ? palette.color(QPalette::Light)
                                                                                 : palette.color(QPalette::Dark);
      painter.setPen(colour);
      painter.drawLine(line.x1, line.y1, line.x2, line.y2);
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void FrmMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  ArrangeMainWindow();
}

void FrmMain::SetCaption(const std::string& text) { setWindowTitle(ToQt(text)); }

void FrmMain::SetStatusPanel(int panel, const std::string& text) {
  // Numbers outside the panels are ignored, so callers need no check of their own.
  if (panel < 1 || panel > static_cast<int>(m_infoPanels.size())) return;
  m_infoPanels[static_cast<std::size_t>(panel - 1)]->setText(ToQt(text));
  // Draws the new text at once, so that it shows even when the caller goes on working without
  // returning to the event loop.
  m_infoLine->repaint();
}

void FrmMain::ShowChartWarning(int16_t code) { ChartDisplay::ShowChartWarning(code); }

// Qt clamps each value to the bar's current range, so new ranges have to be set through
// SetScrollRanges before the values that need them.
void FrmMain::SetScrollValues(int horizontal, int vertical) {
  m_hScroll->setValue(horizontal);
  m_vScroll->setValue(vertical);
}

void FrmMain::ReloadChart(int32_t x, int32_t y) { Chart::ReloadChart(x, y); }
