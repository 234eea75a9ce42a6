#include "velkar/app/screenshot.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

#include "velkar/chartdisplay/chart.h"
#include "velkar/mainwindow/frm_main.h"
#include "velkar/mainwindow/main_menu_bar.h"
#include "velkar/mainwindow/main_menus.h"
#include "velkar/mainwindow/main_loop.h"
#include "velkar/mainwindow/quorvel_main.h"
#include "velkar/vessel/vessel.h"

namespace {
constexpr int kPollMs = 200;
}

ScreenshotDriver::ScreenshotDriver(QString file, int limitSeconds, int waitSeconds, bool autoscroll)
    : m_file(std::move(file)),
      m_limitPolls((limitSeconds + waitSeconds) * 1000 / kPollMs),
      m_waitPolls(waitSeconds * 1000 / kPollMs),
      m_autoscroll(autoscroll) {
  m_timer.setInterval(kPollMs);
  connect(&m_timer, &QTimer::timeout, this, &ScreenshotDriver::Poll);
  m_timer.start();
}

bool ScreenshotDriver::Save() {
  QScreen* screen = QGuiApplication::primaryScreen();
  const QPixmap shot = screen ? screen->grabWindow(0) : QPixmap();
  if (shot.isNull() || !shot.save(m_file, "PNG")) {
    std::fprintf(stderr, "velkar: cannot write the screenshot %s\n", qPrintable(m_file));
    return false;
  }
  std::printf("velkar: screenshot %s (%d x %d)\n", qPrintable(m_file), shot.width(), shot.height());
  std::fflush(stdout);
  return true;
}

void ScreenshotDriver::Poll() {
  if (m_done) return;
  if (++m_polls > m_limitPolls) {
    m_done = true;
    m_failed = true;
    std::fprintf(stderr, "velkar: the start chart was not shown in time\n");
    Save();
    std::fflush(stderr);
    // The start-up may still be inside a dialog: leave at once.
    ::_exit(1);
  }
  // The user accepts the licence.
  if (QWidget* modal = QApplication::activeModalWidget()) {
    if (modal->objectName() == "FrmDisclaimer") {
      if (auto* accept = modal->findChild<QAbstractButton*>("ComAccept")) accept->click();
    } else if (auto* box = qobject_cast<QMessageBox*>(modal);
               box && box->buttons().size() == 1 && box->buttons().front()) {
      // A message that only informs is read and closed, and told on stderr.
      std::fprintf(stderr, "velkar: message \"%s\" closed\n", qPrintable(box->text()));
      box->buttons().front()->click();
    }
    return;
  }
  FrmMain* main = QuorvelMain::S().MainWindow;
  const bool ready = main && main->isVisible() && !Chart::IsNoChart() && Chart::S().rasterLoaded &&
                     MainLoop::IsTimerEnabled();
  if (!m_settled) {
    m_readyPolls = ready ? m_readyPolls + 1 : 0;
    // A few polls more, so that the window manager and the status line settle.
    if (m_readyPolls < 5) return;
    m_settled = true;
  }
  if (m_autoscroll && main) TurnOnAutoscroll();
  // Then the wait asked for, while the program runs on.
  if (m_waited++ < m_waitPolls || !main) return;
  m_done = true;
  m_failed = !Save();
  main->close();
}

void ScreenshotDriver::TurnOnAutoscroll() {
  if (Vessel::IsVesselActive() == 0) return;
  // The Vessel menu opened and its "Auto-Scroll" item chosen while unticked.
  MainMenuBar* bar = QuorvelMain::S().MainWindow->Menus();
  if (QMenu* menu = bar->TopMenu("MVesselMain")) emit menu->aboutToShow();
  QAction* item = bar->Action("MVessel", 2);
  if (!item || !item->isEnabled()) return;
  m_autoscroll = false;
  if (!MainMenus::IsChecked("MVessel", 2)) item->trigger();
  std::fprintf(stderr, "velkar: Vessel > Auto-Scroll turned on\n");
}
