/*
 * Builds the main window and turns its menu, tool bar and accelerator actions into numbered
 * commands. BindCommand ties an action to its number, and OnCommand runs the matching handler or
 * hands the number on to m_AppCommand. The handlers share the digitised file set, which
 * LoadDigitizedData fills for the grid views to draw, and the geodetic set-up, which the datum and
 * projection dialogs edit and the exports use. OnCreate has to come before the window is shown,
 * because showing it gives the views the bars made there. The views keep pointers to the frame's
 * members, so these are withdrawn before the members go.
 */
#include "dravlo/main_frame.h"

#include <QAction>
#include <QMenuBar>
#include <QShowEvent>
#include <QTimer>

#include <map>
#include <memory>

#include "common/controls/control_support.h"
#include "common/settings.h"
#include "dravlo/export_dialogs.h"
#include "geodetic/dialogs/bearing_options_page.h"
#include "geodetic/dialogs/grid_geog.h"
#include "geodetic/dialogs/projection_editor.h"
#include "geodetic/dialogs/select_datum.h"
#include "outside/controls/file_selection.h"
#include "outside/controls/preference_pages.h"
#include "outside/controls/property_sheet.h"
#include "outside/controls/string_table.h"
#include "outside/database/load_dxf.h"
#include "platform/prompter.h"
#include "platform/text.h"
#include "plenara/grid_frame.h"
#include "plenara/grid_view.h"

namespace Dravlo {

namespace {

// The DoModal() result that the handlers below test for before they store an answer.
constexpr int IDOK = 1;

// Built on the first call, so a lookup never depends on the order in which static objects are set
// up. An entry that starts with the line feed has a tool tip but an empty status text.
const std::map<int, const char*>& Strings() {
  static const std::map<int, const char*> strings = {
      {ID_ADD_DIGITIZED, "Add Digitized Data\nAdd Digitized Data"},
      {ID_CHART_MANAGER, "Add Digitized Data\nAdd Digitized Data"},
      {ID_EDIT_UNITS, "Edit Units\nEdit Units"},
      {ID_PROGRAM_OPTIONS, "Edit Units\nEdit Units"},
      {ID_DATUM, "Set Up Dataum Shifts From WGS84\nSet Up Dataum Shifts From WGS84"},
      {ID_FROM_PROJECTION, "Select FROM  Projection Parameters\nSelect FROM  Projection Parameters"},
      {ID_TO_PROJECTION, "Select TO Projection Parameters\nSelect TO Projection Parameters"},
      {ID_FIND_POSITION, "Find Position\nFind Position"},
      {ID_CHART_PROPERTIES, "Vector Chart Properties\nVector Chart Properties"},
      {ID_ZOOM_EXTENTS, "\nZoom to Extents"},
      {ID_EXPORT_GDD, "\nDXF File to GDD"},
      {ID_EXPORT_ROUTES, "Export to Kestavo Quorvel VOZE Data\nExport to Kestavo Quorvel VOZE Data"},
      {ID_GRID_SHIFT, "\nGrid Shift Copy"},
      {61204, "General Toolbar"},
      {41071, "Guidance Toolbar"},
  };
  return strings;
}

// The status text of a command: its string's part before the line feed.
QString StatusText(int command) {
  // "Edit Units\nEdit Units" gives "Edit Units" and "\nGrid Shift Copy" gives "". A text without a
  // line feed comes back whole, since find() then results in npos, and an id without a string
  // gives "".
  const std::string text = LoadDravloString(command);
  return QString::fromStdString(text.substr(0, text.find('\n')));
}

// The program's two tool bars, their pictures and its texts, which come
// before the controls library's.
void RegisterBars() {
  // The static's initialiser runs once per process, so a second frame does not register the lookup
  // and the bars again.
  static const bool registered = [] {
    ControlsLibrary::InstallStringTable();
    Controls::AddStringLookup(&LoadDravloString);
    RegisterToolBarResource("", kGeneralToolBar,
                            ToolBarResource{QSize(32, 32), {ID_DATUM, ID_FROM_PROJECTION, ID_TO_PROJECTION, ID_EDIT_UNITS}});
    RegisterToolBarResource("", kGuidanceToolBar,
                            ToolBarResource{QSize(34, 33),
                                            {ID_ADD_DIGITIZED, ID_ZOOM_EXTENTS, ID_FIND_POSITION, 0, ID_EXPORT_GDD,
                                             ID_EXPORT_ROUTES, ID_GRID_SHIFT}});
    RegisterToolBarBitmap("", kGeneralToolBar, GlyphStripBitmap(QSize(32, 32), {"D", "F", "T", "U"}));
    // Six glyphs serve seven entries: the 0 in the command list takes no picture, so a command
    // added to the bar needs its glyph at the same place among the non-zero ids.
    RegisterToolBarBitmap("", kGuidanceToolBar, GlyphStripBitmap(QSize(34, 33), {"+", "[]", "?", "G", "R", "S"}));
    return true;
  }();
  (void)registered;
}

}  // namespace

std::string LoadDravloString(int id) {
  const auto it = Strings().find(id);
  return it == Strings().end() ? std::string() : it->second;
}

CMainFrame::CMainFrame() : m_ToolBars(this) {
  setObjectName(QStringLiteral("CMainFrame"));
  // The last "Find Position" answer, as OnFind stored it; 0 when nothing has been stored yet.
  m_Easting = CSettings::GetDouble(kCoordsSection, "Easting", 0);
  m_Northing = CSettings::GetDouble(kCoordsSection, "Northing", 0);
}

// Child widgets are deleted by the QObject base, after this class's members are already destroyed.
// A view still holding m_Digitized or m_Mutex would then point at dead objects, so both are taken
// back while the members stand.
CMainFrame::~CMainFrame() {
  // The views go before the set and the mutex they were given.
  for (CGridView* view : GridViews()) {
    view->SetDigitized(nullptr);
    view->SetMutex(nullptr);
  }
}

int CMainFrame::OnCreate() {
  m_wndStatusBar = new CPlenaraStatusBar(this);
  // Create() reports success as 1. A failure ends the set-up here, before the menu, the
  // accelerators and the stored geodetic settings.
  if (m_wndStatusBar->Create(this) != 1) return -1;
  setStatusBar(m_wndStatusBar);
  m_wndToolBar = new CPlenaraToolBar(this);
  if (m_wndToolBar->Create(this, true) != 1) return -1;
  addToolBar(Qt::TopToolBarArea, m_wndToolBar);
  setDockNestingEnabled(true);

  // The program's own bars, with their tool tips and status texts.
  RegisterBars();
  // The bars are added by number, so RegisterBars has to have registered their buttons and
  // pictures first.
  m_ToolBars.Add(kGeneralToolBar, LoadDravloString(61204));
  m_ToolBars.Add(kGuidanceToolBar, LoadDravloString(41071));
  for (size_t i = 0; i < m_ToolBars.Count(); ++i) {
    if (!m_ToolBars.Bar(i)) continue;
    for (QAction* action : m_ToolBars.Bar(i)->actions()) {
      if (action->isSeparator()) continue;
      // The action already carries its command number as data; BindCommand writes the same number
      // back and adds the connection to OnCommand.
      const int command = action->data().toInt();
      BindCommand(action, command)->setStatusTip(StatusText(command));
    }
  }
  BuildMenu();
  BuildAccelerators();

  // The TO projection is the datum's to side; then the stored set-up.
  m_Geodetic.Load();
  return 0;
}

void CMainFrame::BuildMenu() {
  QMenuBar* bar = menuBar();
  // Only actions made here enter m_menuActions, so MenuAction never results in a tool bar's or an
  // accelerator's action for the same command. A command without a string, such as ID_PIPELINES,
  // gets an empty status tip.
  auto add = [this](QMenu* menu, int command, const char* text) {
    QAction* action = BindCommand(menu->addAction(QString::fromLatin1(text)), command);
    action->setStatusTip(StatusText(command));
    m_menuActions.push_back(action);
  };
  QMenu* charts = bar->addMenu(QStringLiteral("Charts"));
  add(charts, ID_CHART_MANAGER, "Chart Manager");
  QMenu* general = charts->addMenu(QStringLiteral("General Information"));
  add(general, ID_PIPELINES, "Pipelines");
  add(general, ID_WELLHEADS, "Wellheads");
  add(charts, ID_CHART_PROPERTIES, "Properties");
  add(charts, ID_CHART_PRINT, "Print");
  charts->addSeparator();
  add(charts, ID_APP_EXIT, "E&xit");
  QMenu* tools = bar->addMenu(QStringLiteral("Tools"));
  add(tools, ID_FIND, "Find");
  add(tools, ID_PROGRAM_OPTIONS, "Program Options");
  QMenu* view = bar->addMenu(QStringLiteral("View"));
  add(view, ID_VIEW_TOOLBARS, "Toolbars");
  add(view, ID_VIEW_STATUS_BAR, "Status Bar");
  add(view, ID_VIEW_CONSOLE, "Console");
  QMenu* palette = view->addMenu(QStringLiteral("Palatte"));
  add(palette, ID_PALETTE_DAY, "Day");
  add(palette, ID_PALETTE_TWILIGHT, "Twilight");
  add(palette, ID_PALETTE_NIGHT, "Night");
  add(palette, ID_PALETTE_BRIGHTNESS, "Adjust Brightness");
  QMenu* help = bar->addMenu(QStringLiteral("&Help"));
  add(help, ID_APP_ABOUT, "&About Valdrin...");
}

void CMainFrame::BuildAccelerators() {
  // A command with two keys has two rows and so two actions, as Ctrl+Z and Alt+Backspace for
  // ID_EDIT_UNDO. None of these commands has a case in OnCommand, so they all reach m_AppCommand.
  const std::pair<const char*, int> keys[] = {
      {"Ctrl+N", ID_FILE_NEW},          {"Ctrl+O", ID_FILE_OPEN},        {"Ctrl+S", ID_FILE_SAVE},
      {"Ctrl+P", ID_FILE_PRINT},        {"Ctrl+Z", ID_EDIT_UNDO},        {"Alt+Backspace", ID_EDIT_UNDO},
      {"Ctrl+X", ID_EDIT_CUT},          {"Shift+Del", ID_EDIT_CUT},      {"Ctrl+C", ID_EDIT_COPY},
      {"Ctrl+Ins", ID_EDIT_COPY},       {"Ctrl+V", ID_EDIT_PASTE},       {"Shift+Ins", ID_EDIT_PASTE},
      {"F6", ID_NEXT_PANE},             {"Shift+F6", ID_PREV_PANE},
  };
  for (const auto& [key, command] : keys) {
    QAction* action = BindCommand(new QAction(this), command);
    action->setShortcut(QKeySequence(QString::fromLatin1(key)));
    action->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only while its action belongs to a widget; these are in no menu, so the
    // window itself takes them.
    addAction(action);
  }
}

QAction* CMainFrame::BindCommand(QAction* action, int command) {
  action->setData(command);
  // The command is captured by value, so changing the action's data later does not change what it
  // runs. OnCommand's result is dropped here.
  connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
  return action;
}

QAction* CMainFrame::MenuAction(int command) const {
  for (QAction* action : m_menuActions)
    if (action->data().toInt() == command) return action;
  return nullptr;
}

// Searched afresh at each call and through all levels of children, so a view added later is found
// without being registered anywhere.
std::vector<CGridView*> CMainFrame::GridViews() const {
  const QList<CGridView*> views = findChildren<CGridView*>();
  return {views.begin(), views.end()};
}

void CMainFrame::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The window shown by the program, not given back by the desktop after
  // being minimised: that would empty the loaded set.
  if (!event->spontaneous()) OnShowWindow();
}

// Gives the views what they share with the frame, but not the set: they get that from
// LoadDigitizedData once its records are read.
void CMainFrame::OnShowWindow() {
  m_Digitized.Refresh();
  for (CGridView* view : GridViews()) {
    view->SetMutex(&m_Mutex);
    view->SetStatusBar(m_wndStatusBar);
    view->SetToolBar(m_wndToolBar, 1);
    view->update();
  }
}

// True means the frame owns the command, even when the user cancelled its dialog or there was no
// drawing to work on.
bool CMainFrame::OnCommand(int command) {
  switch (command) {
    case ID_ADD_DIGITIZED:
    case ID_CHART_MANAGER:
      OnAddDigitizedData();
      return true;
    case ID_EDIT_UNITS:
    case ID_PROGRAM_OPTIONS:
      OnProgramOptions();
      return true;
    case ID_DATUM:
      OnSelectDatum();
      return true;
    case ID_FROM_PROJECTION:
      OnSelectProjection(m_Geodetic.Datum().GetFromProjection());
      return true;
    case ID_TO_PROJECTION:
      OnSelectProjection(&m_Geodetic.ToProjection());
      return true;
    case ID_FIND:
      // OnFind takes the pair by reference and updates it, so each of the two find commands opens
      // at its own last position.
      OnFind(m_FindEasting, m_FindNorthing, false);
      return true;
    case ID_FIND_POSITION:
      OnFind(m_Easting, m_Northing, true);
      return true;
    case ID_CHART_PROPERTIES:
      OnVectorChartProperties();
      return true;
    case ID_ZOOM_EXTENTS:
      ZoomToExtents();
      return true;
    case ID_EXPORT_GDD:
      ExportEachDrawing<CDxfToGddDlg>();
      return true;
    case ID_EXPORT_ROUTES:
      ExportEachDrawing<CDxfToRouteDlg>();
      return true;
    case ID_GRID_SHIFT:
      ExportEachDrawing<CGridShiftDlg>();
      return true;
    case ID_APP_EXIT:
      close();
      return true;
    default:
      // The handler is optional; the result is false whether or not one is set.
      if (m_AppCommand) m_AppCommand(command);
      return false;
  }
}

void CMainFrame::OnAddDigitizedData() {
  CFileList& list = m_Digitized.List();
  // The list outlives this call, so the flag keeps a second visit from adding the same types
  // again.
  if (!m_typesAdded) {
    list.AddType(30530, "DXF");
    list.AddType(30525, "CSV");
    m_typesAdded = true;
  }
  // A copy for the dialog to edit: cancelling leaves the list itself as it was.
  std::vector<std::string> paths = list.Files();
  {
    CFileSelection selection(nullptr);
    selection.SetFileList(&paths);
    selection.SetFolder(list.Folder());
    for (size_t i = 0; i < list.Images().Count(); ++i) {
      const std::string& type = list.Images().Type(i);
      // The dialog takes the type without its dot: ".DXF" is added as "DXF". An image type that
      // has no leading dot, or is a dot alone, is left out.
      if (type.size() > 1 && type[0] == '.') selection.AddType(type.substr(1), QIcon(list.Images().Small(i)));
    }
    if (selection.DoModal() == IDOK) list.Save(paths);
  }
  // Whatever the answer: the set as the list now stands, loaded and shown whole.
  m_Digitized.Refresh();
  LoadDigitizedData();
  ZoomToExtents();
}

void CMainFrame::LoadDigitizedData() {
  // The loader lets the window paint while it reads: the views leave the set
  // alone until every record is whole.
  const std::vector<CGridView*> views = GridViews();
  for (CGridView* view : views) view->SetDigitized(nullptr);
  for (size_t i = 0; i < m_Digitized.Count(); ++i) {
    DataBase::CDigitisedRecord* record = m_Digitized.Item(i);
    // Fresh for each file, so one file's message cannot show up for the next. A failed load shows
    // its error; the warning is shown only for a file that did load.
    std::string error, warning;
    // The loader goes before a box that tells of its file.
    const bool loaded = DataBase::CLoadDxf(this).Load(*record, error, &warning);
    // The extents take in the texts where the view places them, so that a
    // zoom to extents shows every word whole.
    if (loaded && record->Type() == DataBase::kDxfRecord)
      CGridView::WidenExtentsByTexts(static_cast<DataBase::CDxf&>(*record));
    // The reader's messages quote paths and names in UTF-8; the box reads
    // Windows-1252.
    if (!loaded)
      Platform::GetPrompter().MsgBox(Platform::Text::Utf8ToCp1252(error), Platform::Mb::Exclamation, "Dravlo");
    else if (!warning.empty())
      Platform::GetPrompter().MsgBox(Platform::Text::Utf8ToCp1252(warning), Platform::Mb::Exclamation, "Dravlo");
  }
  for (CGridView* view : views) {
    view->SetDigitized(&m_Digitized);
    view->SetRedraw();
  }
  // The window's update requests made while the loader let events through
  // can be lost: the whole window is painted again once the loop runs.
  QTimer::singleShot(0, this, [this] { repaint(); });
}

void CMainFrame::GetDigitizedExtents(double& minE, double& minN, double& maxE, double& maxN) const {
  bool any = false;
  minE = minN = maxE = maxN = 0;
  for (size_t i = 0; i < m_Digitized.Count(); ++i) {
    const DataBase::CDigitisedRecord& r = *m_Digitized.Item(i);
    // Four zeros stand for a record without extents, such as one whose file failed to load.
    // Counting it would pull the box to the origin: eastings 500000 to 510000 would become 0 to
    // 510000.
    if (r.m_minEasting == 0 && r.m_minNorthing == 0 && r.m_maxEasting == 0 && r.m_maxNorthing == 0) continue;
    // The first record with extents sets the box outright, because min() against the starting 0
    // would keep 0 for positive coordinates. With 500000 to 510000 first and 495000 to 505000
    // next, the box ends as 495000 to 510000.
    if (!any) {
      minE = r.m_minEasting, minN = r.m_minNorthing, maxE = r.m_maxEasting, maxN = r.m_maxNorthing;
      any = true;
      continue;
    }
    minE = std::min(minE, r.m_minEasting);
    minN = std::min(minN, r.m_minNorthing);
    maxE = std::max(maxE, r.m_maxEasting);
    maxN = std::max(maxN, r.m_maxNorthing);
  }
}

void CMainFrame::ZoomToExtents() {
  double minE = 0, minN = 0, maxE = 0, maxN = 0;
  GetDigitizedExtents(minE, minN, maxE, maxN);
  for (CGridView* view : GridViews()) {
    // A view not yet painted knows no drawing rectangle to fit the box to:
    // it is drawn once off screen first.
    if (view->GetDrawingRect().Width() <= 0) (void)view->grab();
    view->ZoomExtents(minE, minN, maxE, maxN);
    // After the zoom, so that the tool bar takes up the new scale; a view may have no tool bar.
    if (view->GetToolBar()) view->GetToolBar()->SetScale();
  }
  RedrawViews();
}

void CMainFrame::RedrawViews() {
  for (CGridView* view : GridViews()) {
    view->SetRedraw();
    view->update();
  }
}

void CMainFrame::OnProgramOptions() {
  // The pages outlive the sheet, which lets go of them as it closes.
  CProgramOptionsClockPP clock;
  CProgramOptionsAnglePP angle;
  CProgramOptionsUnitsPP units;
  CProgramOptionsBearingPP bearing;
  // Declared last and therefore destroyed first, while the four pages it points to still exist.
  CMyPropertySheet sheet("Program Options", 1, this, 0);
  sheet.AddPage(&clock);
  sheet.AddPage(&angle);
  sheet.AddPage(&units);
  sheet.AddPage(&bearing);
  sheet.DoModal();
}

void CMainFrame::OnSelectDatum() {
  CSelectDatum dialog(this);
  dialog.SetDatum(&m_Geodetic.Datum());
  // The dialog works on the frame's own datum through the pointer; OK adds the write to the
  // settings.
  if (dialog.DoModal() == IDOK) m_Geodetic.Datum().SaveSettings();
}

// Serves both the FROM and the TO projection: the datum's SaveSettings stores the set-up in either
// case.
void CMainFrame::OnSelectProjection(CProjection* projection) {
  CSelectProjection dialog(this);
  dialog.SetProjection(projection);
  if (dialog.DoModal() == IDOK) m_Geodetic.Datum().SaveSettings();
}

void CMainFrame::OnFind(double& easting, double& northing, bool save) {
  CGridGeog dialog(this);
  dialog.SetProjection(&m_Geodetic.ToProjection());
  dialog.SetGrid(easting, northing);
  // Cancel leaves before the caller's pair, the settings or the views are touched.
  if (dialog.DoModal() != IDOK) return;
  const tagXY position = dialog.GetEngNng();
  easting = position.x;
  northing = position.y;
  // True only for "Find Position", whose pair the constructor reads back at the next start.
  if (save) {
    CSettings::WriteDouble(kCoordsSection, "Easting", easting);
    CSettings::WriteDouble(kCoordsSection, "Northing", northing);
  }
  for (CGridView* view : GridViews()) {
    view->SetCentreScreen(easting, northing);
    view->update();
  }
}

void CMainFrame::OnVectorChartProperties() {
  // The properties call stands to the left of || so that its box opens for every drawing; with
  // `changed` first, the drawings after the first changed one would be skipped.
  bool changed = false;
  for (size_t i = 0; i < m_Digitized.Count(); ++i)
    if (auto* dxf = dynamic_cast<DataBase::CDxf*>(m_Digitized.Item(i)))
      changed = DataBase::DxfFileProperties(this, *dxf) || changed;
  if (changed) RedrawViews();
}

// Dialog needs a constructor taking the frame, the members m_pDxf, m_pDatum and m_pProjection, and
// DoModal(). The definition can stay in this source file because OnCommand, its only user, is here
// too.
template <class Dialog>
void CMainFrame::ExportEachDrawing() {
  for (size_t i = 0; i < m_Digitized.Count(); ++i) {
    const auto* dxf = dynamic_cast<const DataBase::CDxf*>(m_Digitized.Item(i));
    if (!dxf) continue;  // point files and terrain models are not drawings
    // A new dialog for each drawing, so no input carries over through the object. It borrows the
    // frame's datum and projection, which outlive the modal call.
    Dialog dialog(this);
    dialog.m_pDxf = dxf;
    dialog.m_pDatum = &m_Geodetic.Datum();
    dialog.m_pProjection = &m_Geodetic.ToProjection();
    dialog.DoModal();  // Cancel skips this drawing only
  }
}

}  // namespace Dravlo
