/*
 * Opens the serial port named in a shared request record and polls it ten times a second, listing
 * the lines that arrive. The constructor makes the open attempt and notes the result in
 * PortOpened; Tick and Unload both go by that flag, so a failed open leaves an empty window that
 * reads and closes nothing. The caller must fill the record before ShowPortTest builds the form.
 */
#include "velkar/ports/frm_comm_test.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QListWidget>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <memory>

#include "outside/communications/binding/communications_binding.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/text.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/ui/common.h"

namespace Comm {

// One record for the whole program: it keeps the last port and rate between two tests.
PortTestRequestRecord& PortTestRequest() {
  static PortTestRequestRecord request;
  return request;
}

namespace {

void Warn(const std::string& text) {
  Platform::GetPrompter().MsgBox(text, Platform::Mb::OKOnly | Platform::Mb::Exclamation,
                                 Globals::S().ProgramTitle);
}

void CentreOnScreen(QWidget* form) {
  QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  form->move(area.left() + (area.width() - form->width()) / 2, area.top() + (area.height() - form->height()) / 2);
}

}  // namespace

FrmCommTest::FrmCommTest(QWidget* parent) : DialogForm(parent) {
  setObjectName(QStringLiteral("FrmCommTest"));
  setWindowTitle(QStringLiteral("Test Port Settings"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
  setSizeGripEnabled(true);
  m_display = new QListWidget(this);
  m_display->setObjectName(QStringLiteral("Display"));
  m_timer = new QTimer(this);
  m_timer->setObjectName(QStringLiteral("Timer1"));
  m_timer->setInterval(100);
  connect(m_timer, &QTimer::timeout, this, [this] { Tick(); });
  resize(400, 300);
  CentreOnScreen(this);
  setWindowIcon(Common::ProgramIcon());

  PortTestRequestRecord& request = PortTestRequest();
  request.PortOpened = false;
  if (request.Port == 0) {
    Warn("No port selected for input test!");
  } else {
    request.PortOpened = Communications::OpenComPort(request.Port, request.BaudRate) != 0;
    if (!request.PortOpened) {
      Warn("The serial port is already open or does not exist!\n"
           "Check no other programs are using the port, and that your Serial port\n"
           "does not match your mouse connection.");
    }
  }
  m_timer->start();
}

FrmCommTest::~FrmCommTest() { Unload(); }

void FrmCommTest::Tick() {
  const PortTestRequestRecord& request = PortTestRequest();
  // The processEvents call in the loop below can fire the timer again; m_busy makes that nested
  // tick return at once, so two loops never read the port together.
  if (!request.PortOpened || m_busy || m_unloaded) return;
  m_busy = true;
  Platform::ScopeGuard clear([this] { m_busy = false; });
  std::string line;
  while (Communications::ComPortRead(request.Port, line, 255) > 0) {
    // Other windows (and the main loop) go on while lines pour in.
    QCoreApplication::processEvents();
    // One list line per line read, without its line end.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    m_display->addItem(Platform::Text::FromCp1252(line));
    // The window can be closed during processEvents. Unload has then closed the port, so the loop
    // must not read again.
    if (m_unloaded) break;
  }
}

void FrmCommTest::resizeEvent(QResizeEvent* event) {
  DialogForm::resizeEvent(event);
  const QSize client = event->size();
  int w = client.width();
  int h = client.height();
  // Integer division sets the limits: a width of 169 gives 159 / 8 = 19 and becomes 170, while 170
  // gives 20 and stays. A height of 69 gives 59 / 12 = 4 and becomes 70.
  if ((w - 10) / 8 < 20) w = kTestMinWidth;
  if ((h - 10) / 12 < 5) h = kTestMinHeight;
  // This resize brings a second resizeEvent, which finds both limits met and asks for no further
  // one.
  if (w != client.width() || h != client.height()) resize(w, h);
  m_display->setGeometry(5, 5, std::max(0, w - 25), std::max(0, h - 35));
}

void FrmCommTest::Unload() {
  if (m_unloaded) return;
  // Set before anything else, so the later call from the destructor finds the work done.
  m_unloaded = true;
  m_timer->stop();
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  PortTestRequestRecord& request = PortTestRequest();
  if (request.PortOpened) {
    Communications::CloseComPort(request.Port);
    request.PortOpened = false;
  }
  QGuiApplication::restoreOverrideCursor();
}

void ShowPortTest() {
  auto form = std::make_unique<FrmCommTest>();
  Platform::GetPrompter().ShowModal(form.get(), "FrmCommTest");
  form->Unload();
}

}  // namespace Comm
