/*
 * Ties an engine, its bars, the clearance and a tide view together in one window, used either as a
 * main frame or as a pop-up. The main frame loads its own engine in OnCreate and hands it to the
 * active view when shown; the pop-up makes its own view over the caller's engine and clearance.
 * Tool bar actions arrive in OnCommand by number, and the view reports back through OnTideView.
 * While a tide job runs, input is switched off and commands are swallowed.
 */
#include "tide/tide_frame.h"

#include "tide/tide_job.h"

#include <QAction>
#include <QShowEvent>

#include "common/clock_functions.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "tide/engine/tidal_port.h"
#include "tide/port_boxes.h"
#include "tide/tide_view.h"

namespace {

struct ButtonText {
  int command;
  const char* caption;
  const char* tip;
};
// The buttons' captions stand in for the bar's pictures.
const ButtonText kButtons[] = {
    {40162, "Ports", "Tidal Ports"},          {19101, "List", "Port Properties"},
    {19102, "Angles", "Show Tidal Angle and Factors"},
    {19103, "Moon", "Show Moon Phases"},      {19100, "Print", "Print Tide Tables"},
    {19108, "Clearance", "Edit Vessel Clearance"},
    {40160, "Streams", "Tidal Streams"},      {40000, "Diamonds", "Tidal Diamonds"},
    {40164, "Set", "Set and Drift"},          {19107, "Stream Clock", "Tidal Stream Clock"},
};

}  // namespace

// This array alone sets the order on the bar; kButtons is only searched by number, so a new
// command needs an entry in both.
const int CTideToolBar::kCommands[11] = {40162, 19101, 19102, 19103, 0, 19100, 19108, 40160, 40000, 40164, 19107};

CTideToolBar::CTideToolBar() { setObjectName(QStringLiteral("CTideToolBar")); }

bool CTideToolBar::Create(QWidget* parent) {
  if (parent && parentWidget() != parent) setParent(parent);
  // A repeated call may move the bar to another parent but must not add the buttons twice.
  if (!m_buttons.empty()) return true;
  setIconSize(QSize(32, 32));
  setMovable(true);
  for (const int command : kCommands) {
    if (command == 0) {
      addSeparator();
      continue;
    }
    for (const ButtonText& b : kButtons) {
      if (b.command != command) continue;
      QAction* action = addAction(QString::fromLatin1(b.caption));
      action->setToolTip(QString::fromLatin1(b.tip));
      // The number stored here is what the frame's actionTriggered handler reads back and passes
      // to OnCommand.
      action->setData(command);
      m_buttons[command] = action;
    }
  }
  return true;
}

QAction* CTideToolBar::Button(int command) const {
  const auto it = m_buttons.find(command);
  return it == m_buttons.end() ? nullptr : it->second;
}

const QSize CTideFrame::MinTrackSize(350, 250);

std::function<void(CTideFrame&, int)>& CTideFrame::DialogHook() {
  // A function-local static exists as soon as it is asked for, so other files can install a hook
  // during static initialisation.
  static std::function<void(CTideFrame&, int)> hook;
  return hook;
}

CTideFrame::CTideFrame() : m_Year(GetLocalYear()) {
  TideViewMessage();
  // The callback holds this frame's address, so the destructor has to unwatch it before the frame
  // goes.
  m_jobWatch = CTideJob::Watch([this](bool running) { LockForJob(running); });
}

CTideFrame::~CTideFrame() {
  CTideJob::Unwatch(m_jobWatch);
  // Only a pop-up sets m_View. It is deleted here while the frame's members still exist; if its
  // parent has already deleted it, the QPointer is null and this does nothing.
  delete m_View.data();
  // The clearance writes its settings as it goes (its destructor), then the
  // bars and the engine.
}

void CTideFrame::ListenTo(QWidget* viewParent) {
  Platform::Messages::Handle(viewParent, TideViewMessage(),
                             [this](const Platform::Messages::MessageEvent& e) { OnTideView(e.WParam()); });
}

int CTideFrame::OnCreate() {
  if (!CMyFrameWnd::Create(nullptr, 19200, "Tides")) return -1;
  if (m_bPopup) return 0;
  m_NP159.LoadYear(m_Year);
  m_pNP159 = &m_NP159;
  m_ToolBar.Create(this);
  addToolBar(Qt::TopToolBarArea, &m_ToolBar);
  connect(&m_ToolBar, &QToolBar::actionTriggered, this, [this](QAction* a) { OnCommand(a->data().toInt()); });
  m_TideBar.Create(this, &m_NP159, m_activeView);
  auto* bottom = new QToolBar(this);
  bottom->setObjectName(QStringLiteral("TideBarDock"));
  bottom->setMovable(false);
  // The tide bar is a plain widget, so a fixed tool bar carries it into the frame's bottom area.
  bottom->addWidget(&m_TideBar);
  addToolBar(Qt::BottomToolBarArea, bottom);
  ListenTo(ClientArea());
  return 0;
}

bool CTideFrame::Create(QWidget* parent, CNP159* engine, CClearance* clearance) {
  // Set before the base window is created, because OnCreate and showEvent both test it to leave
  // out the main-frame work.
  m_bPopup = true;
  m_Style = WS_BORDER | WS_SYSMENU;
  const CTidalPort* port = engine ? engine->GetPort() : nullptr;
  const std::string title = port ? port->m_Number + "  -  " + port->m_Name : "No Tidal Data";
  const bool made = CMyFrameWnd::Create(parent, 19200, title.c_str());
  m_View = new CTideView(ClientArea());
  // Without a port the pop-up keeps saying so.
  QObject::connect(m_View.data(), &CTideView::TitleChanged, this, [this](const QString& shown) {
    if (shown.isEmpty()) setWindowTitle(QStringLiteral("No Tidal Data"));
  });
  m_View->setGeometry(ClientArea()->rect());
  m_View->show();
  // The data come after the TitleChanged connection, so an empty title reported from here on is
  // replaced too.
  m_View->SetData(engine, clearance);
  m_pClient = m_View.data();
  ListenTo(ClientArea());
  OnSize(SIZE_RESTORED, width(), height());
  hide();
  return made;
}

CTideView* CTideFrame::GetView() const { return m_bPopup ? m_View.data() : m_activeView.data(); }

void CTideFrame::SetActiveView(CTideView* view) {
  // A null view is allowed: it clears the active view and the tide bar's view, but leaves
  // m_pClient as it was.
  m_activeView = view;
  m_TideBar.SetView(view);
  if (view && !m_bPopup) {
    if (view->parentWidget() != ClientArea()) view->setParent(ClientArea());
    m_pClient = view;
  }
}

void CTideFrame::TidalStream(bool show) {
  for (const int command : {40162, 40000, 40160, 40164, 19107})
    if (QAction* a = m_ToolBar.Button(command)) a->setVisible(show);
}

void CTideFrame::LockForJob(bool running) {
  // As a modal job would: the menu, the bars and the view take no input
  // until it ends.
  if (QWidget* menu = menuWidget()) menu->setEnabled(!running);
  // Only direct children are needed: disabling the bottom tool bar also disables the tide bar
  // inside it.
  for (QToolBar* bar : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) bar->setEnabled(!running);
  if (QWidget* client = centralWidget()) client->setEnabled(!running);
}

bool CTideFrame::OnCommand(int command) {
  // A command that comes anyway while a job holds the data does nothing.
  if (CTideJob::Current()) return true;
  switch (command) {
    case ID_TIDAL_PORTS:
      m_NP159.ToggleDisplayPorts();
      return true;
    case ID_PORT_PROPERTIES: {
      CListPortsDlg dialog(this);
      // The dialog gets a pointer to the engine's own port list, not a copy.
      dialog.SetData(&m_NP159.m_Ports);
      dialog.DoModal();
      return true;
    }
    case ID_ANGLES_AND_FACTORS:
    case ID_MOON_PHASES:
    case ID_PRINT_TIDE_TABLES:
    case ID_CLEARANCE:
      // These commands count as handled even when no hook is installed.
      if (DialogHook()) DialogHook()(*this, command);
      return true;
    case 40000:
    case 40160:
    case 40164:
    case 19107:
    case 19497:
    case 19460:
    case 19438:
      return true;  // the stream commands and the tide bar's own buttons
    default:
      return false;
  }
}

void CTideFrame::OnTideView(quintptr code) {
  // A key moved the time (1) or the span (2): the bar's boxes follow.
  if (code == 1 && !m_bPopup) m_TideBar.UpdateDate(m_NP159.m_DisplayTime);
  if (code == 2 && !m_bPopup) m_TideBar.SetTimeSpanSelFromView();
  if (code == 3 && m_bPopup) hide();
}

void CTideFrame::showEvent(QShowEvent* event) {
  CMyFrameWnd::showEvent(event);
  // Spontaneous events come from the window system, for instance on restoring a minimised window;
  // binding the data again is left to shows made by the program.
  if (m_bPopup || event->spontaneous()) return;
  if (CTideView* view = GetView()) {
    view->SetData(&m_NP159, &m_Clearance);
    m_TideBar.SetView(view);
  }
  m_TideBar.SetTime();
}
