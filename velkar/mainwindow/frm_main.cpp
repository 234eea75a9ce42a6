#include "velkar/mainwindow/frm_main.h"

#include <QCursor>
#include <QFrame>
#include <QLabel>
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
#include "velkar/chartdisplay/display_services.h"
#include "velkar/foundation/ui/common.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/chart_mouse.h"

namespace {

constexpr int kScrollBarThickness = 16;
constexpr int kStatusBarHeight = 20;
constexpr int kChartTop = 2;

QString ToQt(const std::string& text) { return Platform::Text::FromCp1252(text); }

}  // namespace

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
    m_infoLine->addWidget(m_infoPanels[i], i == 0 ? 3 : 1);
  }

  m_warnings = new QStatusBar(m_area);
  m_warnings->setObjectName("SBarWarnings");
  m_warnings->setSizeGripEnabled(false);
  for (std::size_t i = 0; i < m_warningPanels.size(); ++i) {
    m_warningPanels[i] = new QLabel(m_warnings);
    m_warnings->addWidget(m_warningPanels[i], i == 0 ? 0 : 1);
    if (i > 0) m_warningPanels[i]->hide();
  }
  m_warningPanels[0]->setText("WARNINGS");
  m_warnings->hide();

  InstallHooks();
  new ChartMouseAdapter(this);
  Common::SetMainWindow(this);
}

FrmMain::~FrmMain() {
  RemoveHooks();
  if (Common::MainWindow() == this) Common::SetMainWindow(nullptr);
}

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
  h.RefreshMainWindow = [this] { repaint(); };
  h.MainWindowOrigin = [this](int& left, int& top) {
    left = x();
    top = y();
  };
  InstallChartViewHooks();
}

void FrmMain::InstallChartViewHooks() {
  auto& v = ChartViewServices::H();
  v.PictureWindow = [this] { return static_cast<OravelWindow>(m_picMain); };
  auto dc = std::make_shared<OravelDc>();
  v.PictureDc = [this, dc] {
    dc->device = &m_picMain->Image();
    return dc.get();
  };
  v.RefreshPicture = [this] { m_picMain->Refresh(); };
  v.EnableScrollBars = [this](bool enabled) {
    m_hScroll->setEnabled(enabled);
    m_vScroll->setEnabled(enabled);
  };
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
  v.CursorClientPosition = [this](int32_t& x, int32_t& y) {
    const QPoint at = m_picMain->mapFromGlobal(QCursor::pos());
    x = at.x();
    y = at.y();
  };
}

void FrmMain::RemoveHooks() {
  MainWindowServices::Reset();
  ChartViewServices::Reset();
}

std::string FrmMain::InfoLinePanel(int panel) const {
  if (panel < 1 || panel > static_cast<int>(m_infoPanels.size())) return {};
  return Platform::Text::ToCp1252(m_infoPanels[static_cast<std::size_t>(panel - 1)]->text());
}

std::string FrmMain::WarningPanel(int panel) const {
  if (panel < 1 || panel > static_cast<int>(m_warningPanels.size())) return {};
  return Platform::Text::ToCp1252(m_warningPanels[static_cast<std::size_t>(panel - 1)]->text());
}

bool FrmMain::IsWarningPanelShown(int panel) const {
  if (panel < 1 || panel > static_cast<int>(m_warningPanels.size())) return false;
  return !m_warningPanels[static_cast<std::size_t>(panel - 1)]->isHidden();
}

int FrmMain::GetConsoleWidth() const { return m_console->isHidden() ? 0 : m_console->width() + 8; }

void FrmMain::ArrangeMainWindow() {
  if (isMinimized()) return;
  const int innerWidth = m_area->width();
  const int innerHeight = m_area->height();
  const int c = GetConsoleWidth();
  const int top = kChartTop;
  int h = innerHeight - kStatusBarHeight - kScrollBarThickness;
  const int w = innerWidth - c - kScrollBarThickness;
  if (m_warningCount != 0)
    h -= kStatusBarHeight;
  else
    m_warnings->hide();
  const int width = std::max(0, w);
  const int height = std::max(0, h);
  const int left = c;
  m_vScroll->setGeometry(left + width, top, kScrollBarThickness, height);
  m_hScroll->setGeometry(left, top + height, width, kScrollBarThickness);
  m_infoLine->setGeometry(0, innerHeight - kStatusBarHeight, innerWidth, kStatusBarHeight);
  if (m_warningCount != 0) {
    m_warnings->setGeometry(0, innerHeight - 2 * kStatusBarHeight, innerWidth, kStatusBarHeight);
    m_warnings->show();
  }
  m_picMain->setGeometry(left, top, width, height);
  if (!m_console->isHidden()) m_console->setGeometry(0, top, c - 8, height + kScrollBarThickness);
  update();
}

void FrmMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  ArrangeMainWindow();
}

void FrmMain::SetCaption(const std::string& text) { setWindowTitle(ToQt(text)); }

void FrmMain::SetStatusPanel(int panel, const std::string& text) {
  if (panel < 1 || panel > static_cast<int>(m_infoPanels.size())) return;
  m_infoPanels[static_cast<std::size_t>(panel - 1)]->setText(ToQt(text));
  m_infoLine->repaint();
}

void FrmMain::ShowWarningPanel(int panel, const std::string& text) {
  QLabel* label = m_warningPanels[static_cast<std::size_t>(panel - 1)];
  label->setText(ToQt(text));
  if (label->isHidden()) {
    label->show();
    if (++m_warningCount == 1) ArrangeMainWindow();
  }
}

void FrmMain::HideWarningPanel(int panel) {
  QLabel* label = m_warningPanels[static_cast<std::size_t>(panel - 1)];
  label->clear();
  if (!label->isHidden()) {
    label->hide();
    if (--m_warningCount == 0) ArrangeMainWindow();
  }
}

void FrmMain::ShowChartWarning(int16_t code) {
  switch (code) {
    case 0:
      // Every banner goes; the bar keeps its space until the next layout.
      for (int panel = 2; panel <= 4; ++panel) {
        m_warningPanels[static_cast<std::size_t>(panel - 1)]->clear();
        m_warningPanels[static_cast<std::size_t>(panel - 1)]->hide();
      }
      m_warningCount = 0;
      return;
    case 1:
      if (IsWarningPanelShown(2)) return;
      ShowWarningPanel(2, "WGS84 positions cannot be accurately related to this chart");
      return;
    case 2:
      if (IsWarningPanelShown(3)) return;
      ShowWarningPanel(3, "Chart image is zoomed out: UNSAFE FOR NAVIGATION");
      return;
    case 4: {
      const int16_t size = Chart::GetPixelSize();
      const std::string factor = size >= 128 ? " X " + Vb::Str(size / 128.0)
                                             : " / " + Vb::Str(128.0 / std::max<int16_t>(size, 1));
      ShowWarningPanel(3, "Chart Image Has Been Pixel Zoomed (" + factor +
                              " )  :  IT IS UNSAFE FOR NAVIGATION");
      return;
    }
    case -2:
    case -4:
      HideWarningPanel(3);
      return;
    default:
      if (code >= 5) ShowWarningPanel(4, " This chart is not up to date: UNSAFE FOR NAVIGATION.");
      return;
  }
}

void FrmMain::SetScrollValues(int horizontal, int vertical) {
  m_hScroll->setValue(horizontal);
  m_vScroll->setValue(vertical);
}

void FrmMain::ReloadChart(int32_t x, int32_t y) { Chart::ReloadChart(x, y); }
