#include "marivex/main_frame.h"

#include <QAction>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QMenu>

#include <cstdio>

#include "common/clock_functions.h"
#include "marivex/marivex_strings.h"
#include "outside/controls/data_archives.h"
#include "platform/prompter.h"
#include "platform/text.h"
#include "tide/engine/np159.h"
#include "tide/export_tides_to_csv.h"
#include "tide/tide_job.h"
#include "tide/tide_view.h"
#include "tide/yearcheck/taf_year.h"

namespace {

constexpr const char* kDataDescription = "Tide Data";
constexpr const char* kDataExtension = "TDZ";
constexpr const char* kDataFolder = "Tides\\";

QString Text(const std::string& cp1252) { return Platform::Text::FromCp1252(cp1252); }

// An archive's yearly files are judged as the engine would judge them once
// installed, against the years they replace, before they replace anything.
DataArchives::StagedCheck CheckTideFiles(const CNP159& engine) {
  const int loadedYear = engine.m_Year ? engine.m_Year : GetLocalYear();
  return [loadedYear](const std::string& folder, const std::vector<std::string>& names) {
    const TideFileProblem found = TideFilesProblem(folder, names, loadedYear, TafYearProblem);
    return DataArchives::StagedProblem{found.name, found.problem};
  };
}

}  // namespace

const int CMainFrame::kToolBarCommands[3] = {ID_IMPORT_ZIP, ID_EXPORT_TO_CSV, ID_APP_ABOUT};

CMainFrame::CMainFrame() {
  setObjectName(QStringLiteral("CMainFrame"));
  m_wndToolBar.setObjectName(QStringLiteral("MarivexToolBar"));
}

CMainFrame::~CMainFrame() = default;

QAction* CMainFrame::MenuCommand(int command) const {
  const auto it = m_menuCommands.find(command);
  return it == m_menuCommands.end() ? nullptr : it->second;
}

QAction* CMainFrame::ToolBarButton(int command) const {
  const auto it = m_toolButtons.find(command);
  return it == m_toolButtons.end() ? nullptr : it->second;
}

void CMainFrame::BuildMenu() {
  m_menu = menuBar();
  const auto add = [this](QMenu* menu, int command, const char* caption) {
    QAction* action = menu->addAction(QString::fromLatin1(caption));
    action->setData(command);
    action->setStatusTip(Text(Marivex::CommandPrompt(command)));
    connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
    m_menuCommands[command] = action;
    return action;
  };
  add(m_menu->addMenu(QStringLiteral("&File")), ID_APP_EXIT, "E&xit");
  QMenu* view = m_menu->addMenu(QStringLiteral("&View"));
  QAction* toolbar = add(view, ID_VIEW_TOOLBAR, "&Toolbar");
  toolbar->setCheckable(true);
  toolbar->setChecked(true);
  // The check is brought up to date whenever the menu opens.
  connect(view, &QMenu::aboutToShow, this, [this, toolbar] { toolbar->setChecked(OnUpdateViewToolbar()); });
  add(m_menu->addMenu(QStringLiteral("&Help")), ID_APP_ABOUT, "&About Marivex...");
}

bool CMainFrame::LoadToolBar() {
  if (!m_toolButtons.empty()) return true;
  static const struct {
    int command;
    const char* caption;
  } kButtons[] = {{ID_IMPORT_ZIP, "Import"}, {ID_EXPORT_TO_CSV, "Export"}, {ID_APP_ABOUT, "About"}};
  m_wndToolBar.setIconSize(QSize(32, 32));
  m_wndToolBar.setMovable(true);
  for (const auto& b : kButtons) {
    QAction* action = m_wndToolBar.addAction(QString::fromLatin1(b.caption));
    action->setData(b.command);
    const std::string tip = Marivex::CommandTip(b.command);
    if (!tip.empty()) action->setToolTip(Text(tip));
    action->setStatusTip(Text(Marivex::CommandPrompt(b.command)));
    m_toolButtons[b.command] = action;
  }
  connect(&m_wndToolBar, &QToolBar::actionTriggered, this, [this](QAction* a) { OnCommand(a->data().toInt()); });
  return m_toolButtons.size() == std::size(kButtons);
}

void CMainFrame::DockBesideTideToolBar() {
  // A bar added to an area joins its last row: with the port bar's row taken
  // away for the moment, that is the tide tool bar's row.
  Qt::ToolBarArea area = toolBarArea(&ToolBar());
  if (area == Qt::NoToolBarArea) area = Qt::TopToolBarArea;
  const bool portBarHere = m_portBarDock && toolBarArea(m_portBarDock) == area;
  if (toolBarArea(&m_wndToolBar) != Qt::NoToolBarArea) removeToolBar(&m_wndToolBar);
  if (portBarHere) removeToolBar(m_portBarDock);
  addToolBar(area, &m_wndToolBar);
  m_wndToolBar.show();
  if (portBarHere) {
    addToolBarBreak(area);
    addToolBar(area, m_portBarDock);
    m_portBarDock->show();
  }
}

int CMainFrame::OnCreate() {
  if (CTideFrame::OnCreate() == -1) return -1;
  TidalStream(false);
  if (!LoadToolBar()) return -1;
  BuildMenu();
  if (!m_wndNP159Bar.Create(this, GetNP159())) return -1;
  // The port bar on a row of its own under the tool bars.
  m_portBarDock = new QToolBar(this);
  m_portBarDock->setObjectName(QStringLiteral("PortBarDock"));
  m_portBarDock->setMovable(false);
  m_portBarDock->addWidget(&m_wndNP159Bar);
  addToolBarBreak(Qt::TopToolBarArea);
  addToolBar(Qt::TopToolBarArea, m_portBarDock);
  DockBesideTideToolBar();
  return 0;
}

bool CMainFrame::OnCommand(int command) {
  // While a job holds the engine's data (an export under way) the window
  // takes no command that could reload or change them; Exit asks first.
  if (CTideJob::Current() && command != ID_APP_EXIT && command != ID_VIEW_TOOLBAR) return true;
  switch (command) {
    case ID_VIEW_TOOLBAR:
      OnViewToolbar();
      return true;
    case ID_EXPORT_TO_CSV:
      OnExportToCsv();
      return true;
    case ID_IMPORT_ZIP:
      OnImportZip();
      return true;
    case ID_APP_EXIT:
      close();
      return true;
    case ID_APP_ABOUT:
    case ID_FILE_NEW:
    case ID_FILE_OPEN:
      if (m_AppCommand) m_AppCommand(command);
      return true;
    default:
      return CTideFrame::OnCommand(command);
  }
}

void CMainFrame::OnViewToolbar() {
  if (ToolBar().isVisibleTo(this)) {
    ToolBar().hide();
    m_wndToolBar.hide();
  } else {
    ToolBar().show();
    m_wndToolBar.show();
    DockBesideTideToolBar();
  }
  if (QAction* check = MenuCommand(ID_VIEW_TOOLBAR)) check->setChecked(OnUpdateViewToolbar());
}

bool CMainFrame::OnUpdateViewToolbar() const {
  return const_cast<CMainFrame*>(this)->ToolBar().isVisibleTo(this);
}

void CMainFrame::OnExportToCsv() {
  CExportTidesToCsv dialog(this);
  dialog.SetData(GetNP159());
  dialog.DoModal();
}

void CMainFrame::OnImportZip() {
  // Archives found on removable media are installed, and shown, at once.
  if (UnzipDataFilesFromMedia(kDataDescription, kDataExtension, kDataFolder, this, CheckTideFiles(*GetNP159()))) {
    Reload();
    return;
  }
  const std::string archive = FindFile(kDataDescription, kDataExtension, this);
  // A refused or empty archive has been reported and changed nothing: the
  // data shown stay as they are.
  if (!archive.empty() && !UnzipDataFiles(archive, kDataDescription, kDataFolder, this, CheckTideFiles(*GetNP159())))
    return;
  Reload();
}

void CMainFrame::Reload() {
  GetNP159()->ReloadYear();
  m_wndNP159Bar.Update();
  TideEngineChanged(GetNP159());
  update();
  ReportLoadProblem();
}

void CMainFrame::ReportLoadProblem() {
  const std::string& problem = GetNP159()->m_LoadProblem;
  if (!problem.empty())
    Platform::GetPrompter().MsgBox(problem, Platform::Mb::OKOnly | Platform::Mb::Exclamation, kDataDescription);
}

void CMainFrame::EndOnRequest(const std::string& what) {
  std::fprintf(stderr, "%s: %s: ending\n", QCoreApplication::applicationName().toLocal8Bit().constData(), what.c_str());
  std::fflush(stderr);
  CTideJob::StopAll();
  CTideJob::WhenNoneRuns(this, [this] {
    close();
    QCoreApplication::quit();
  });
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (CTideJob* job = CTideJob::Current()) {
    // A job holds the data: it is stopped first (when the user agrees), and
    // the window closes once it has ended.
    event->ignore();
    if (job->Asks() &&
        Platform::GetPrompter().MsgBox(job->What() + " is running. Stop it and exit?",
                                       Platform::Mb::YesNo | Platform::Mb::Question,
                                       Platform::Text::ToCp1252(QCoreApplication::applicationName())) !=
            Platform::Mb::Yes)
      return;
    CTideJob::StopAll();
    CTideJob::WhenNoneRuns(this, [this] { close(); });
    return;
  }
  // The main window ends the program: its placement is kept and it closes.
  SaveState();
  event->accept();
}
