/*
 * Builds the windows around a grid view: a tool bar that drives it, a status bar for positions and
 * measurements, and an MDI frame kept by a document host. The host owns each document and lists it
 * with its frame; the frame takes itself off that list when it closes. The tool bar does nothing
 * to a view until SetPlenara binds one. From then on commands, scale choices and colour messages
 * go to the view, and the setters bring the buttons into line with the mode they pass on.
 */
#include "plenara/grid_frame.h"

#include <QCloseEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <cmath>
#include <cstdio>
#include <map>

#include "common/controls/control_support.h"
#include "common/utilities.h"
#include "outside/controls/colour_select.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "plenara/grid_view.h"

namespace {

// The fifteen nonzero ids run in the same order as the glyphs in ButtonStrip, from "+" for zoom in
// to "v" for stern up. Keep the two lists in step when a button is added or moved.
const std::vector<int> kButtons = {ID_ZOOM_IN,     0,
                                   ID_SCALE,       0,
                                   ID_ZOOM_OUT,    0,
                                   ID_GRID_PIXEL,  ID_GRID_TICK,
                                   ID_GRID_LINE,   ID_TICK_COLOUR,
                                   ID_BACKGROUND_COLOUR, ID_TRACK_REFRESH_TO_CENTRE,
                                   ID_TRACK_BY_GRID_TICK, ID_TRACK_CENTRE_ON_VESSEL,
                                   ID_TRACK_OFF,   ID_NORTH_UP,
                                   ID_VESSEL_UP,   ID_STERN_UP};
// Indexed by track mode, so 0 is by grid tick and 3 is off. The order differs from that of the
// ids, which is why a mode cannot be had by subtracting the first id.
const int kTrackButtons[4] = {ID_TRACK_BY_GRID_TICK, ID_TRACK_REFRESH_TO_CENTRE, ID_TRACK_CENTRE_ON_VESSEL,
                              ID_TRACK_OFF};
// Indexed by tick mode, 0 to 2.
const int kTickButtons[3] = {ID_GRID_PIXEL, ID_GRID_TICK, ID_GRID_LINE};

const std::map<int, const char*>& Strings() {
  static const std::map<int, const char*> strings = {
      {ID_ZOOM_IN, "Zoom In\nZoom In"},
      {ID_SCALE, "Nav Graphics Scale\nScale"},
      {ID_ZOOM_OUT, "Zoom Out\nZoom Out"},
      {ID_GRID_PIXEL, "Grid Pixel\n Grid Pixel"},
      {ID_GRID_TICK, "Grid Tick\nGrid Tick"},
      {ID_GRID_LINE, "Grid Line\nGrid Line"},
      {ID_TICK_COLOUR, "Tick Colour\nTick Colour"},
      {ID_BACKGROUND_COLOUR, "Background Colour\nBackground Colour"},
      {ID_TRACK_REFRESH_TO_CENTRE, "Refresh Screen to Vessel Centre\n Refresh to Vessel Centre"},
      {ID_TRACK_BY_GRID_TICK, "Refresh By Grid Tick\nRefresh by Grid Tick"},
      {ID_TRACK_CENTRE_ON_VESSEL, "Centre On Vessel\nCentre On Vessel"},
      {ID_TRACK_OFF, "Tracking Off\nTracking Off"},
      {ID_NORTH_UP, "North UP\nNorth UP"},
      {ID_VESSEL_UP, "Vessel UP\nVessel UP"},
      {12301, "Eng:"}, {12302, "Nng:"}, {12303, "Rng:"}, {12304, "Bng:"}, {12305, "0.0"},
  };
  return strings;
}

// The buttons' pictures: 15 cells of a 16-colour strip, each a plain glyph.
QByteArray ButtonStrip(int size) {
  return GlyphStripBitmap(QSize(size, size), {"+", "S", "-", ".", "x", "#", "T", "B", "C", "G", "V", "O", "N", "^", "v"});
}

// Every bar's Create calls this, but the initialiser of the static runs only on the first call, so
// resources, pictures and the string lookup are registered once per process.
void RegisterBars() {
  static const bool registered = [] {
    RegisterToolBarResource("plenara", kPlenaraSmallBar, ToolBarResource{QSize(16, 16), kButtons});
    RegisterToolBarResource("plenara", kPlenaraLargeBar, ToolBarResource{QSize(32, 32), kButtons});
    RegisterToolBarBitmap("plenara", kPlenaraSmallBar, ButtonStrip(16));
    RegisterToolBarBitmap("plenara", kPlenaraLargeBar, ButtonStrip(32));
    Controls::AddStringLookup(&LoadPlenaraString);
    return true;
  }();
  (void)registered;
}

}  // namespace

std::string LoadPlenaraString(int id) {
  const auto it = Strings().find(id);
  return it == Strings().end() ? std::string() : it->second;
}

// ---- tool bar

CPlenaraToolBar::CPlenaraToolBar(QWidget* parent) : CExtToolBar(parent) {
  m_Font = QFont();
  m_Font.setPointSize(8);
}

CPlenaraToolBar::~CPlenaraToolBar() = default;

// Finds a button by the command kept in its action's data. The scale box and colour buttons that
// replace plain buttons are given the same data, so they are found here too. Gives null when no
// action carries the command.
QAction* CPlenaraToolBar::Button(int command) const {
  for (QAction* action : actions())
    if (!action->isSeparator() && action->data().toInt() == command) return action;
  return nullptr;
}

int CPlenaraToolBar::Create(QWidget* frame, bool small) {
  // The resources must be registered before the base class is asked to build a bar from them by
  // number.
  RegisterBars();
  if (frame && parentWidget() != frame) setParent(frame);
  if (CExtToolBar::Create(small ? kPlenaraSmallBar : kPlenaraLargeBar, "plenara") != 1) return 0;
  QAction* scale = Button(ID_SCALE);
  if (!scale) return 0;
  m_Scale = new QComboBox(this);
  m_Scale->setFont(m_Font);
  m_Scale->setFixedWidth(80);
  m_Scale->setMaxVisibleItems(small ? 8 : 16);
  m_Scale->setToolTip(scale->toolTip());
  // The plain button only marks the place: the combo box goes in before it and takes over its
  // command, then the button is removed. Its tool tip has to be copied before that.
  insertWidget(scale, m_Scale)->setData(ID_SCALE);
  removeAction(scale);
  // QComboBox emits activated only for a choice by the user, so setCurrentIndex in SetScale and
  // SetPlenara does not come back through OnScale.
  connect(m_Scale, &QComboBox::activated, this, [this](int index) { OnScale(index); });

  // Swaps a plain button for a colour button in the same way as the scale box; null when the bar
  // has no such button, which makes Create fail.
  auto colourButton = [this](int command, const char* text) -> CColourSelect* {
    QAction* place = Button(command);
    if (!place) return nullptr;
    auto* button = new CColourSelect(this, command, QString::fromLatin1(text));
    button->setToolTip(place->toolTip());
    insertWidget(place, button)->setData(command);
    removeAction(place);
    return button;
  };
  m_TickColour = colourButton(ID_TICK_COLOUR, "Tick");
  m_BackgroundColour = colourButton(ID_BACKGROUND_COLOUR, "Back");
  if (!m_TickColour || !m_BackgroundColour) return 0;
  static const unsigned colourSelect = Platform::Messages::Register(kUmColourSelect);
  Platform::Messages::Handle(this, colourSelect, [this](const Platform::Messages::MessageEvent& e) {
    OnColourSelect(e.WParam(), e.LParam());
  });
  // The scale and the two colours are left out, since their widgets report through their own
  // signal and message.
  for (int command : {ID_ZOOM_IN, ID_ZOOM_OUT, ID_GRID_PIXEL, ID_GRID_TICK, ID_GRID_LINE,
                      ID_TRACK_REFRESH_TO_CENTRE, ID_TRACK_BY_GRID_TICK, ID_TRACK_CENTRE_ON_VESSEL, ID_TRACK_OFF,
                      ID_NORTH_UP, ID_VESSEL_UP, ID_STERN_UP}) {
    QAction* action = Button(command);
    if (!action) continue;
    // Relies on the four tracking ids being consecutive: 12155 falls within 12153 to 12156 and
    // becomes checkable, while zoom out at 12157 does not.
    const bool track = command >= ID_TRACK_REFRESH_TO_CENTRE && command <= ID_TRACK_OFF;
    action->setCheckable(track);
    connect(action, &QAction::triggered, this, [this, command] {
      // The view is looked up at the click, not when connecting, so a view bound or changed after
      // Create still gets the command.
      if (m_View) m_View->OnCommand(command);
    });
  }
  show();
  return 1;
}

void CPlenaraToolBar::Show(int command, bool visible) {
  if (QAction* action = Button(command)) action->setVisible(visible);
}

// setChecked does not emit triggered, so showing a mode this way never sends its command to the
// view.
void CPlenaraToolBar::Press(int command, bool pressed) {
  if (QAction* action = Button(command)) action->setChecked(pressed);
}

void CPlenaraToolBar::InvalidateView() {
  if (m_View) m_View->update();
}

// Binds the view and loads its present state into the controls. A null view just unbinds: the
// controls keep what they show, and later commands are dropped by the null checks.
void CPlenaraToolBar::SetPlenara(CGridView* view) {
  m_View = view;
  if (!view || !m_Scale) return;
  m_Scale->clear();
  // Scale indices start at 1 and combo rows at 0, so row 0 shows m_NavScales[1] and row 19 shows
  // m_NavScales[20]. The same offset of one recurs in OnScale and SetScale.
  for (int i = 1; i <= 20; ++i) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0lf", CGridView::m_NavScales[i]);
    m_Scale->addItem(QString::fromLatin1(text));
  }
  m_Scale->setCurrentIndex(static_cast<int>(view->GetScaleIndex()) - 1);
  // The button of the mode in force is hidden and the other two are offered; in mode 1, for
  // example, pixel and line remain.
  for (int mode = 0; mode < 3; ++mode) Show(kTickButtons[mode], mode != view->GetTickMode());
  if (view->GetOrientationMode() == 0) {
    Show(ID_NORTH_UP, false);
  } else if (view->GetOrientationMode() == 2) {
    Show(view->GetAngleOffset() != 0 ? ID_STERN_UP : ID_VESSEL_UP, false);
  }
  if (m_VesselTracking == 1) {
    for (int mode = 0; mode < 4; ++mode) Press(kTrackButtons[mode], mode == view->GetTrackMode());
  } else {
    // Tracking off holds for the view bound now too, not only for one bound
    // when the flag was passed.
    for (int command : kTrackButtons) Show(command, false);
    view->SetTrackMode(3);
  }
  m_BackgroundColour->SetColour(view->GetBackgroundColour());
  m_BackgroundColour->setToolTip("Background Colour");
  m_TickColour->SetColour(view->GetTickColour());
  m_TickColour->setToolTip("Grid Colour");
}

void CPlenaraToolBar::OnScale(int selection) {
  // Row -1 means no selection, and choosing the scale already in force leaves the view's index
  // alone. The last accepted row is 19, giving index 20.
  if (m_View && selection != -1 && static_cast<unsigned>(selection + 1) != m_View->GetScaleIndex() &&
      selection + 1 < 21)
    m_View->SetScaleIndex(static_cast<unsigned>(selection + 1));
  InvalidateView();
}

void CPlenaraToolBar::Zoom(int direction) {
  if (!m_View) return;
  m_View->Zoom(direction);
  // The index is read back from the view instead of being worked out here, so the box shows what
  // the view settled on.
  SetScale();
  InvalidateView();
}

void CPlenaraToolBar::SetScale() {
  if (m_View && m_Scale) m_Scale->setCurrentIndex(static_cast<int>(m_View->GetScaleIndex()) - 1);
}

void CPlenaraToolBar::SetTickMode(int mode) {
  if (!m_View) return;
  m_View->SetTickMode(mode);
  // A mode outside 0 to 2 still reaches the view, but the buttons stay as they were.
  if (mode >= 0 && mode <= 2)
    for (int m = 0; m < 3; ++m) Show(kTickButtons[m], m != mode);
  InvalidateView();
}

// Hides the button for the orientation in force. Mode 2 splits on the offset: 0 hides vessel up
// and offers stern up, while 180, or any other nonzero offset, does the reverse. Other modes leave
// the buttons untouched.
void CPlenaraToolBar::SetOrientationMode(int mode, int offset) {
  if (!m_View) return;
  m_View->SetOrientationMode(mode, offset);
  if (mode == 0) {
    Show(ID_NORTH_UP, false);
    Show(ID_VESSEL_UP, true);
    Show(ID_STERN_UP, true);
  } else if (mode == 2) {
    Show(ID_NORTH_UP, true);
    Show(ID_VESSEL_UP, offset != 0);
    Show(ID_STERN_UP, offset == 0);
  }
  InvalidateView();
}

void CPlenaraToolBar::SetTrackMode(int mode) {
  if (!m_View) return;
  m_View->SetTrackMode(mode);
  // Without vessel tracking the view still receives the mode, but its buttons are kept hidden.
  if (m_VesselTracking != 1) {
    for (int command : kTrackButtons) Show(command, false);
    return;
  }
  for (int m = 0; m < 4; ++m) Press(kTrackButtons[m], m == mode);
}

// Only the value 1 turns tracking on. The four buttons then appear unpressed, and one is pressed
// when SetTrackMode, Refresh or SetPlenara next runs. Any other value hides them and puts a bound
// view in mode 3, the off entry of kTrackButtons.
void CPlenaraToolBar::SetVesselTracking(int tracking) {
  m_VesselTracking = tracking;
  if (tracking == 1) {
    for (int command : kTrackButtons) {
      Show(command, true);
      Press(command, false);
    }
    return;
  }
  for (int command : kTrackButtons) Show(command, false);
  if (m_View) m_View->SetTrackMode(3);
}

// Hands the view's own settings back through the setters, which updates the buttons for changes
// made to the view directly.
void CPlenaraToolBar::Refresh() {
  if (!m_View) return;
  SetTickMode(m_View->GetTickMode());
  SetOrientationMode(m_View->GetOrientationMode(), m_View->GetAngleOffset());
  if (m_TickColour) m_TickColour->SetColour(m_View->GetTickColour());
  if (m_BackgroundColour) m_BackgroundColour->SetColour(m_View->GetBackgroundColour());
  SetTrackMode(m_View->GetTrackMode());
  SetScale();
}

int CPlenaraToolBar::OnColourSelect(quintptr wParam, qintptr lParam) {
  if (!m_View) return 0;
  // The command sits in the low 16 bits of wParam and the colour in lParam. Ids other than the two
  // colour commands are ignored.
  const int id = static_cast<int>(wParam & 0xFFFF);
  const auto colour = static_cast<uint32_t>(lParam);
  if (id == ID_TICK_COLOUR) {
    m_View->SetTickColour(colour);
    m_TickColour->SetColour(colour);
  } else if (id == ID_BACKGROUND_COLOUR) {
    m_View->SetBackgroundColour(colour);
    m_BackgroundColour->SetColour(colour);
  } else {
    return 0;
  }
  InvalidateView();
  return 0;
}

// ---- status bar

CPlenaraStatusBar::CPlenaraStatusBar(QWidget* parent) : QStatusBar(parent) {}

int CPlenaraStatusBar::Create(QWidget* parent) {
  if (parent && parentWidget() != parent) setParent(parent);
  // Odd panes hold captions and even panes values. Ids 12306 to 12308 have no string, so those
  // panes start blank, while the easting starts at "0.0". Slot 0 stays empty because pane 0 is the
  // bar's own message.
  static const int ids[9] = {0, 12301, 12305, 12302, 12306, 12303, 12307, 12304, 12308};
  static const int widths[9] = {0, 25, 100, 25, 100, 25, 100, 25, 40};
  for (int pane = 1; pane < 9; ++pane) {
    auto* label = new QLabel(Platform::Text::FromCp1252(LoadPlenaraString(ids[pane])), this);
    label->setFixedWidth(widths[pane]);
    if (pane % 2 == 1) {
      label->setFrameStyle(QFrame::NoFrame);
    } else {
      label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }
    addPermanentWidget(label);
    m_Panes[static_cast<size_t>(pane)] = label;
  }
  show();
  return 1;
}

QString CPlenaraStatusBar::GetPaneText(int pane) const {
  if (pane == 0) return currentMessage();
  if (pane < 0 || pane > 8 || !m_Panes[static_cast<size_t>(pane)]) return {};
  return m_Panes[static_cast<size_t>(pane)]->text();
}

void CPlenaraStatusBar::DisplayGrid(double easting, double northing) {
  // Create fills all eight panes together, so testing one is enough to tell whether the others
  // exist.
  if (!m_Panes[2]) return;
  m_Panes[2]->setText(QString::asprintf("%.3lf", easting));
  m_Panes[4]->setText(QString::asprintf("%.3lf", northing));
}

void CPlenaraStatusBar::DisplayRangeAndBearing(double e1, double n1, double e2, double n2) {
  if (!m_Panes[6]) return;
  double bearing = 0, range = 0;
  GetRangeBearing(e1, n1, e2, n2, &bearing, &range);
  // The bearing arrives in radians and is shown in whole degrees: 1.5708 becomes 90.
  m_Panes[8]->setText(QString::asprintf("%.0lf", bearing * 57.2957795131) + QChar(0x00B0));
  m_Panes[6]->setText(QString::asprintf("%.1lf", range));
}

void CPlenaraStatusBar::DisplayRangeAndBearing() {
  if (!m_Panes[6]) return;
  m_Panes[8]->clear();
  m_Panes[6]->clear();
}

void CPlenaraStatusBar::ClearDisplay() {
  if (!m_Panes[2]) return;
  for (int pane : {2, 4, 8, 6}) m_Panes[static_cast<size_t>(pane)]->clear();
}

// ---- document host and frame

CGridDocHost::CGridDocHost(QMdiArea* area) : m_Area(area) { m_Templates.emplace_back(); }

CGridDocHost::~CGridDocHost() = default;

CGridFrame* CGridDocHost::OpenDocument(int templateIndex) {
  if (templateIndex < 0 || templateIndex >= Templates()) return nullptr;
  auto document = std::make_unique<CGridDoc>();
  if (!document->OnNewDocument()) return nullptr;
  auto* frame = new CGridFrame(this, document.get());
  if (!frame->PreCreateWindow() || frame->OnCreate() != 0) {
    // The frame goes first, while the document it points to is still held by the local pointer;
    // the document is freed on return.
    delete frame;
    return nullptr;
  }
  // The pair must be listed before ReNumberWindows runs, or the new window would get no number.
  m_Templates[static_cast<size_t>(templateIndex)].push_back({std::move(document), frame});
  m_Area->addSubWindow(frame);
  ReNumberWindows();
  frame->show();
  return frame;
}

int CGridDocHost::CountGridDocuments() const {
  int count = 0;
  for (const auto& documents : m_Templates) count += static_cast<int>(documents.size());
  return count;
}

// Numbers have no gaps and restart in each template: when the second of three windows closes, the
// third becomes "Nav Graphics 2".
void CGridDocHost::ReNumberWindows() {
  for (auto& documents : m_Templates) {
    int number = 1;
    for (Entry& entry : documents) {
      char title[32];
      std::snprintf(title, sizeof title, "Nav Graphics %d", number++);
      entry.document->SetTitle(title);
      entry.frame->setWindowTitle(QString::fromLatin1(title));
    }
  }
}

void CGridDocHost::CloseDocument(CGridDoc* document) {
  for (auto& documents : m_Templates)
    for (auto it = documents.begin(); it != documents.end(); ++it)
      if (it->document.get() == document) {
        it->document->OnCloseDocument();
        // Erasing destroys the document, so the caller's pointer is dead afterwards. It also
        // invalidates the iterator, hence the immediate return.
        documents.erase(it);
        return;
      }
}

CGridFrame::CGridFrame(CGridDocHost* host, CGridDoc* document, QWidget* parent)
    : CMyMDIChildWnd(parent), m_Host(host), m_Document(document) {
  // The frame deletes itself once closed, while the host keeps a plain pointer to it. closeEvent
  // therefore has to remove the host's entry.
  setAttribute(Qt::WA_DeleteOnClose);
  static const unsigned mouse = Platform::Messages::Register(kUmMouse);
  Platform::Messages::Handle(this, mouse, [this](const Platform::Messages::MessageEvent& e) {
    // On to the MDI main frame.
    QWidget* main = m_Host && m_Host->Area() ? m_Host->Area()->window() : nullptr;
    if (main) Platform::Messages::Post(main, mouse, e.WParam(), e.LParam(), e.Object());
  });
}

CGridFrame::~CGridFrame() = default;

int CGridFrame::OnCreate() {
  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  m_ToolBar = new CPlenaraToolBar(body);
  // On failure the half-built children are left to the frame, their parent, which deletes them
  // when OpenDocument deletes it.
  if (m_ToolBar->Create(body, true) != 1) return -1;
  m_View = new CGridView(body);
  layout->addWidget(m_ToolBar);
  layout->addWidget(m_View, 1);
  setWidget(body);
  setWindowTitle("FRAME");
  return 0;
}

int CGridFrame::NoDocuments() const { return m_Host ? m_Host->CountGridDocuments() : 0; }

void CGridFrame::closeEvent(QCloseEvent* event) {
  // m_CloseAll starts at 1, so the last window is kept only after SetCloseALL has been given
  // another value. With 0 and two documents open, one can close and the other then refuses.
  if (m_CloseAll != 1 && NoDocuments() <= 1) {
    event->ignore();  // the last grid window stays
    return;
  }
  CMyMDIChildWnd::closeEvent(event);
  // The base class may refuse the close, and the document must then stay listed.
  if (!event->isAccepted()) return;
  if (m_Host) {
    m_Host->CloseDocument(m_Document);
    m_Document = nullptr;
    m_Host->ReNumberWindows();
  }
}
