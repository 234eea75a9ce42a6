/*
 * Keeps the view and navigation toolbars, with their canvases and artwork, in one static state,
 * and connects them to the rest of the program. CreateControls comes first, since CreateToolbars
 * needs its canvases and images; ArrangeToolbars then places and draws the bars, and
 * EnableToolbarButtons switches on the buttons that were built disabled. A mouse event on a canvas
 * goes by toolbar name through ToolbarMouseEvent to the cToolbar, whose click callback leads to
 * ToolbarButtonClick and from there to a hook in MainWindowLinks or to the console. Buttons are
 * addressed by number, counted from 1 in the order they were added.
 */
#include "velkar/mainwindow/toolbars.h"

#include <QWidget>

#include <array>

#include "platform/fs.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/tide_program.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/console.h"
#include "velkar/mainwindow/main_window_links.h"
#include "velkar/mainwindow/toolbar_art.h"
#include "velkar/mainwindow/tool_tip.h"

namespace Toolbars {
namespace {

// The toolbars are owned here; the widgets are plain pointers, and a docked canvas belongs to its
// parent window. Index 0 of menuChecked is the view bar and 1 the navigation bar, both true at the
// start because NewToolbar makes the bars visible.
struct ModuleState {
  QWidget* client = nullptr;
  Common::PictureBox* picMain = nullptr;
  Common::PictureBox* viewCanvas = nullptr;
  Common::PictureBox* navCanvas = nullptr;
  QImage viewStore, navStore, conBut;
  std::unique_ptr<cToolbar> view, nav;
  std::array<bool, 2> menuChecked{true, true};
  bool enabledOnce = false;
};
ModuleState& M() {
  static ModuleState s;
  return s;
}

// Left edges in client pixels for bars docked at the top, used when a bar is built and again in
// ArrangeToolbars.
constexpr int16_t kViewLeft = 0;
constexpr int16_t kNavLeft = 330;

// The result is null for an unknown name and also before CreateToolbars or after Reset, so callers
// test the pointer before they use item.
cToolbar* ByName(const std::string& name, int& item) {
  if (name == "View") {
    item = 0;
    return M().view.get();
  }
  if (name == "Nav") {
    item = 1;
    return M().nav.get();
  }
  return nullptr;
}

void SetMenuChecked(int item, bool checked) {
  // Recorded before the hook runs, so IsToolbarMenuChecked is already right inside the hook and
  // stays right when no hook is set.
  M().menuChecked[static_cast<std::size_t>(item)] = checked;
  if (auto& hook = MainWindowLinks::H().SetToolbarMenuChecked) hook(item, checked);
}

void ArrangeMainWindow() {
  if (auto& hook = MainWindowLinks::H().ArrangeMainWindow) hook();
}

// Calling an empty std::function throws, so a command whose hook is not set does nothing instead.
void Call(const std::function<void()>& hook) {
  if (hook) hook();
}

std::unique_ptr<cToolbar> NewToolbar(Common::PictureBox* canvas, const QImage& store,
                                     const std::string& tag, int16_t left) {
  auto bar = std::make_unique<cToolbar>();
  bar->SetCanvas(canvas);
  bar->SetStore(store);
  // The box is fetched once, here, so ToolTips::Attach has to come before CreateToolbars.
  bar->SetToolTip(ToolTips::Box());
  bar->SetConBut(M().conBut);
  bar->SetParent(M().client);
  bar->SetTag(tag);
  bar->SetVisible(true);
  // Marks the bar as moved, so that the first ArrangeToolbars places and draws it; without the
  // mark it would be passed over.
  bar->SetChangedPos(true);
  bar->SetbLeft(left);
  bar->SetbTop(2);
  bar->ToolbarButtonClick = [](const std::string& key) { ToolbarButtonClick(key); };
  bar->HideToolbar = [](const std::string& name) { HideToolbar(name); };
  return bar;
}

void BuildViewToolbar() {
  auto bar = NewToolbar(M().viewCanvas, M().viewStore, "View", kViewLeft);
  const auto& getPalette = MainWindowLinks::H().GetPaletteIndex;
  // Without a palette hook the Day button starts pressed.
  const int16_t palette = getPalette ? getPalette() : 0;
  // This order fixes the numbers used further down: 9 and 10 are the autoscroll pair, 11 to 13 the
  // palettes. It also has to match the icon order of ToolbarArt::ViewStore. A button added in the
  // middle shifts all of these.
  bar->AddButton(0, "ChartMan", 0, "Chart Manager", 1);
  bar->AddButton(0, "HiRes", 0, "Hi Res Chart", 0);
  bar->AddButton(0, "LoRes", 0, "Lo Res Chart", 0);
  bar->AddButton(0, "In", 0, "Zoom In on Chart", 0);
  bar->AddButton(0, "Out", 0, "Zoom Out on Chart", 0);
  bar->AddButton(0, "Notes", 0, "Zoom to Notes", 0);
  bar->AddButton(0, "Plans", 0, "Zoom to Plans", 0);
  bar->AddButton(0, "CentreOnVessel", 0, "Centre on Vessel", 0);
  bar->AddButton(-1, "NoAutoScroll", 1, "Disable Autoscroll", 0);
  bar->AddButton(-1, "AutoScroll", 0, "Autoscroll", 0);
  bar->AddButton(-2, "Day", palette == 0 ? 1 : 0, "Day palette", 0);
  bar->AddButton(-2, "Twilight", palette == 1 ? 1 : 0, "Twilight palette", 0);
  bar->AddButton(-2, "Night", palette == 2 ? 1 : 0, "Night palette", 0);
  bar->SetDockCode(cToolbar::Top);
  M().view = std::move(bar);
}

void BuildNavToolbar() {
  auto bar = NewToolbar(M().navCanvas, M().navStore, "Nav", kNavLeft);
  // Numbers 1 to 10, in the icon order of ToolbarArt::NavStore. Console is enabled from the start,
  // and Marivex only if the tide program is found; the others wait for EnableToolbarButtons.
  bar->AddButton(0, "Console", 0, "Toggle console", 1);
  bar->AddButton(0, "Marivex", 0, "Marivex", TideProgramPresent() ? 1 : 0);
  bar->AddButton(0, "TidalStream", 0, "Tidal streams", 0);
  bar->AddButton(1, "Dividers", 0, "Dividers", 0);
  bar->AddButton(1, "RBL", 0, "RBL", 0);
  bar->AddButton(2, "Waypoint", 0, "New waypoint", 0);
  bar->AddButton(2, "Route", 0, "New Route", 0);
  bar->AddButton(2, "Log", 0, "New log entry", 0);
  bar->AddButton(2, "Boundary", 0, "New boundary", 0);
  bar->AddButton(2, "ManOverboard", 0, "Man overboard", 0);
  bar->SetDockCode(cToolbar::Top);
  M().nav = std::move(bar);
}

// Takes M().client as the parent, so CreateControls has to store the client before it calls this.
Common::PictureBox* NewCanvas(const char* name) {
  auto* canvas = new Common::PictureBox(M().client);
  canvas->setObjectName(name);
  // A click on a toolbar leaves the keyboard focus where it was.
  canvas->setFocusPolicy(Qt::NoFocus);
  canvas->resize(1, 1);
  return canvas;
}

}  // namespace

void CreateControls(QWidget* client, Common::PictureBox* picMain) {
  ModuleState& m = M();
  m.client = client;
  m.picMain = picMain;
  m.viewStore = ToolbarArt::ViewStore();
  m.navStore = ToolbarArt::NavStore();
  m.conBut = ToolbarArt::CloseGlyph();
  m.viewCanvas = NewCanvas("PicViewCanvas");
  m.navCanvas = NewCanvas("PicNavCanvas");
  // The handler carries the toolbar's name, not a pointer to it, so an event that arrives while no
  // toolbar exists finds nothing and is dropped.
  m.viewCanvas->SetMouseHandler(
      [](int kind, QPoint, Qt::MouseButton) { ToolbarMouseEvent("View", static_cast<int16_t>(kind)); });
  m.navCanvas->SetMouseHandler(
      [](int kind, QPoint, Qt::MouseButton) { ToolbarMouseEvent("Nav", static_cast<int16_t>(kind)); });
  m.viewCanvas->hide();
  m.navCanvas->hide();
}

void DestroyControls() {
  ModuleState& m = M();
  // A floating canvas has no parent and goes with its toolbar.
  for (Common::PictureBox* canvas : {m.viewCanvas, m.navCanvas})
    if (canvas && !canvas->parentWidget()) delete canvas;
  // Docked canvases are only forgotten here; their parent window deletes them. The assignment also
  // destroys both toolbars and sets the menu checks back to true.
  m = ModuleState{};
}

Common::PictureBox* PicViewCanvas() { return M().viewCanvas; }
Common::PictureBox* PicNavCanvas() { return M().navCanvas; }
cToolbar* ViewToolbar() { return M().view.get(); }
cToolbar* NavToolbar() { return M().nav.get(); }
bool ButtonsEnabledOnce() { return M().enabledOnce; }
// An item other than 0 or 1 counts as unchecked; the range test has to come before the index is
// used.
bool IsToolbarMenuChecked(int item) {
  return item >= 0 && item < 2 && M().menuChecked[static_cast<std::size_t>(item)];
}

void CreateToolbars() {
  // New bars start with most buttons disabled, so EnableToolbarButtons has to be able to run
  // again.
  M().enabledOnce = false;
  BuildViewToolbar();
  BuildNavToolbar();
  // A canvas that floats becomes a tool window (cToolbar::Draw), so that it
  // never appears on the task bar; docked, it and the tooltip box are
  // children of the window.
}

void ToolbarMouseEvent(const std::string& name, int16_t event) {
  int item = 0;
  if (cToolbar* bar = ByName(name, item)) bar->MouseEvent(event);
}

// The keys are those given to AddButton in the two build functions, and a key renamed there has to
// be renamed here. An unknown key, or a hook that is not set, does nothing.
void ToolbarButtonClick(const std::string& key) {
  const MainWindowLinks::Hooks& h = MainWindowLinks::H();
  auto autoscroll = [&h](bool on) {
    bool fromToolbar = true;
    if (h.SetAutoscroll) h.SetAutoscroll(on, fromToolbar);
  };
  auto palette = [&h](int16_t index) {
    if (h.SetChartPalette) h.SetChartPalette(index);
  };
  if (key == "ChartMan") Call(h.ShowChartManager);
  else if (key == "HiRes") Call(h.ShowHiResChart);
  else if (key == "LoRes") Call(h.ShowLoResChart);
  else if (key == "In") Call(h.PixelZoomIn);
  else if (key == "Out") Call(h.PixelZoomOut);
  else if (key == "Notes") Call(h.ShowChartNotes);
  else if (key == "Plans") Call(h.SelectPlan);
  else if (key == "CentreOnVessel") Call(h.CentreOnVessel);
  else if (key == "NoAutoScroll") autoscroll(false);
  else if (key == "AutoScroll") autoscroll(true);
  else if (key == "Day") palette(0);
  else if (key == "Twilight") palette(1);
  else if (key == "Night") palette(2);
  else if (key == "Console") Console::ToggleConsole();
  else if (key == "Marivex") {
    if (h.RunOtherProg) h.RunOtherProg(0);
  } else if (key == "TidalStream") Call(h.ViewTideStreams);
  else if (key == "Dividers") Call(h.StartDividers);
  else if (key == "RBL") Call(h.AddVector);
  else if (key == "Waypoint") Call(h.AddWaypointByMouse);
  else if (key == "Route") Call(h.CreateNewRoute);
  else if (key == "Log") {
    if (h.AddLogEntry) h.AddLogEntry(0);
  } else if (key == "Boundary") Call(h.CreateNewBoundary);
  else if (key == "ManOverboard") Call(h.ToggleManOverboard);
}

void ShowToolbar(const std::string& name) {
  int item = 0;
  cToolbar* bar = ByName(name, item);
  if (!bar) return;
  bar->SetVisible(true);
  SetMenuChecked(item, true);
  // Lays the window out again only when the other bar is hidden. With both hidden, showing Nav
  // triggers a layout; showing View after that does not.
  if (!M().menuChecked[static_cast<std::size_t>(1 - item)]) ArrangeMainWindow();
}

void HideToolbar(const std::string& name) {
  int item = 0;
  cToolbar* bar = ByName(name, item);
  if (!bar) return;
  bar->SetVisible(false);
  SetMenuChecked(item, false);
  // This bar's own check is already cleared here, so the layout runs only once neither bar is
  // left.
  if (!M().menuChecked[0] && !M().menuChecked[1]) ArrangeMainWindow();
}

// Only ever sets edges to -1 and never clears one, so the caller passes a fresh structure. Two
// bars at the top give the same single mark as one.
void GetDockedToolbarEdges(DockedToolbarEdges& edges) {
  const std::array<cToolbar*, 2> bars = {M().view.get(), M().nav.get()};
  for (std::size_t i = 0; i < bars.size(); ++i) {
    if (!bars[i] || !M().menuChecked[i]) continue;
    switch (bars[i]->DockCode()) {
      case cToolbar::Top: edges.Top = -1; break;
      case cToolbar::Bottom: edges.Bottom = -1; break;
      case cToolbar::Left: edges.Left = -1; break;
      case cToolbar::Right: edges.Right = -1; break;
      default: break;
    }
  }
}

void ArrangeToolbars() {
  ModuleState& m = M();
  if (!m.picMain || !m.client) return;
  // The chart's rectangle is taken in screen coordinates and mapped back into the client area
  // below, so the picture need not be a direct child of the client.
  const QRect chart(m.picMain->mapToGlobal(QPoint(0, 0)), m.picMain->size());
  const std::array<std::pair<cToolbar*, int16_t>, 2> bars = {
      std::pair{m.view.get(), kViewLeft}, std::pair{m.nav.get(), kNavLeft}};
  for (const auto& [bar, topLeft] : bars) {
    if (!bar || !bar->Visible() || !bar->ChangedPos()) continue;
    switch (bar->DockCode()) {
      case cToolbar::Top: {
        // Only the y of this point is used, as the left edge is fixed for each bar. A chart whose
        // top is at client y 36 puts the bar at 2.
        const QPoint c = m.client->mapFromGlobal(QPoint(bar->bLeft(), chart.top()));
        bar->SetbLeft(topLeft);
        bar->SetbTop(static_cast<int16_t>(c.y() - 34));
        break;
      }
      case cToolbar::Bottom: {
        // QRect::bottom() is the last row inside the chart, hence the 1. A chart from client y 36
        // with a height of 500 ends before 536, and the bar goes to 552.
        const QPoint c = m.client->mapFromGlobal(QPoint(bar->bLeft(), chart.bottom() + 1));
        bar->SetbLeft(static_cast<int16_t>(c.x()));
        bar->SetbTop(static_cast<int16_t>(c.y() + 16));
        break;
      }
      case cToolbar::Left: {
        const QPoint c = m.client->mapFromGlobal(QPoint(chart.left(), bar->bTop()));
        bar->SetbLeft(static_cast<int16_t>(c.x() - 34));
        bar->SetbTop(static_cast<int16_t>(c.y()));
        break;
      }
      case cToolbar::Right: {
        // As with bottom(), right() is the last column inside the chart, so 1 is added before the
        // gap of 16.
        const QPoint c = m.client->mapFromGlobal(QPoint(chart.right() + 1, bar->bTop()));
        bar->SetbLeft(static_cast<int16_t>(c.x() + 16));
        bar->SetbTop(static_cast<int16_t>(c.y()));
        break;
      }
      default:
        break;
    }
    bar->Draw(cToolbar::DrawAll);
    // Cleared once the bar is drawn, so later layouts leave it alone until something marks it
    // again.
    bar->SetChangedPos(false);
  }
}

void RedrawToolbars() {
  // The palette group follows the palette in use, however it was chosen.
  if (const auto& getPalette = MainWindowLinks::H().GetPaletteIndex; getPalette && M().view) {
    const int16_t palette = getPalette();
    // The buttons are set before the drawing below, so one pass shows them. An index outside 0 to
    // 2 releases all three.
    for (int i = 11; i <= 13; ++i)
      M().view->SetButtonPressed(i, i - 11 == palette ? 1 : 0);
  }
  if (M().view) M().view->Draw(cToolbar::DrawAll);
  if (M().nav) M().nav->Draw(cToolbar::DrawAll);
}

// Only sets the mark; the bars move at the next ArrangeToolbars.
void MarkLeftDockedToolbarsChanged() {
  for (cToolbar* bar : {M().view.get(), M().nav.get()})
    if (bar && bar->DockCode() == cToolbar::Left) bar->SetChangedPos(true);
}

bool TideProgramPresent() { return Globals::FindTideProgram().has_value(); }

void EnableToolbarButtons() {
  ModuleState& m = M();
  // Returns without setting enabledOnce while a bar is missing, so a later call can still do the
  // work.
  if (m.enabledOnce || !m.view || !m.nav) return;
  for (int i = 1; i <= 13; ++i) m.view->SetButtonEnable(i, true);
  // The same folder test as when the bar was built: the folder the tide
  // program is started from.
  if (TideProgramPresent()) m.nav->SetButtonEnable(2, true);
  // Button 1, Console, is left out because it was built enabled; button 2 depends on the test
  // above.
  for (int i = 3; i <= 10; ++i) m.nav->SetButtonEnable(i, true);
  m.enabledOnce = true;
}

void ShowAutoscrollButtons(bool on) {
  cToolbar* bar = M().view.get();
  if (!bar) return;
  // The pair changes only when the button for the opposite state is pressed; if it already agrees
  // with `on`, the bar is just redrawn.
  if (on && bar->ButtonPressed(9) != 0) {
    bar->SetButtonPressed(9, 0);
    bar->SetButtonPressed(10, 1);
  } else if (!on && bar->ButtonPressed(10) != 0) {
    bar->SetButtonPressed(9, 1);
    bar->SetButtonPressed(10, 0);
  }
  bar->Draw(cToolbar::DrawButtons);
}

void ShowPaletteButtons(int16_t palette) {
  cToolbar* bar = M().view.get();
  // Unlike RedrawToolbars, an index out of range leaves the group as it was.
  if (!bar || palette < 0 || palette > 2) return;
  for (int i = 11; i <= 13; ++i) bar->SetButtonPressed(i, i - 11 == palette ? 1 : 0);
  bar->Draw(cToolbar::DrawButtons);
}

// Keeps the canvases and images, so CreateToolbars can build the bars again without another
// CreateControls.
void Reset() {
  ModuleState& m = M();
  m.view.reset();
  m.nav.reset();
  m.menuChecked = {true, true};
  m.enabledOnce = false;
}

}  // namespace Toolbars
