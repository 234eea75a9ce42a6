/*
 * Builds the console of information panels beside the chart, lays it out in pages, and answers the
 * mouse over it and over the status line. CreateControls must run before the layout has anything
 * to place; InitConsole then loads the stored choices. Toggling, paging and option changes update
 * the shared State and ask the main window to arrange itself, while ArrangeConsole measures the
 * panels, assigns pages and places the frames. One event filter serves the watched widgets and
 * tells them apart by properties stored on them. A panel too tall for its place is clipped, and
 * the wheel scrolls its rows.
 */
#include "velkar/mainwindow/console.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QWheelEvent>

#include <algorithm>

#include <map>
#include <vector>

#include "platform/errors.h"
#include "platform/text.h"
#include "platform/vbnum.h"
#include "velkar/foundation/error_report.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/mainwindow/main_window_links.h"
#include "velkar/mainwindow/tool_tip.h"
#include "velkar/mainwindow/toolbars.h"

namespace Console {
namespace {

constexpr int kPageButtonHeight = 240;  // twips
// Wider than the 2145 and 2175 twips of the panels' first design, so the
// widest values ("10800.000  NM GC") show whole at the console's 8 point font
// as this system draws it.
constexpr int kFrameWidth = 2475, kAisFrameWidth = 2505;
// Height of a one-line label in twips; a value label taller than this gets word wrap.
constexpr int kLineHeight = 255;

// Layout constants are in twips and Qt geometry is in pixels, so measures go through here on their
// way to a widget.
int Px(double twips) { return Vb::CInt(twips / kTwipsPerPixel); }

// What a console control is, for the mouse handlers.
enum class Role { Frame, Caption, Value, Page, StatusBar };

class MouseFilter;

// These are plain pointers that own nothing. The frames, page button and filter are children of
// the client and the labels are children of their frames, so Qt deletes them; the chart picture,
// scroll bar and info line belong to the caller.
struct Controls {
  QWidget* client = nullptr;
  Common::PictureBox* picMain = nullptr;
  QScrollBar* hScroll = nullptr;
  QWidget* infoLine = nullptr;
  std::array<QGroupBox*, kPanelCount> frames{};
  std::array<QLabel*, kGenLabelCount> gen{};
  // One list per panel, filled in label order, so that the position in the list is the label's
  // index.
  std::array<std::vector<QLabel*>, kPanelCount> values;
  QPushButton* page = nullptr;
  MouseFilter* filter = nullptr;
};
Controls& C() {
  static Controls c;
  return c;
}

// The panel each caption label stands in.
int PanelOfGenLabel(int index) {
  // These three captions have fixed panels; the others are looked up in the rows of the field
  // groups. An index found nowhere falls back to NavStatus, so a caption always has a parent
  // frame.
  if (index == 49 || index == 50) return NavStatus;
  if (index == 19) return Waypoint;
  for (const FieldGroup& g : FieldGroups())
    for (const Row& r : g.rows)
      if (r.genLabel == index) return g.panel;
  return NavStatus;
}

// A missing label reads as empty text, so callers need not check the pointer ValueLabel gives
// them.
std::string LabelText(QLabel* label) {
  return label ? Platform::Text::ToCp1252(label->text()) : std::string();
}

bool ForceWgs84() { return Globals::S().ForceWGS84Display != 0; }

// The kind is worked out from the text on show at that moment, so it follows the label as its
// value changes.
int16_t PositionKindOf(int panel, int index) {
  return ToolTips::PositionKind(LabelText(ValueLabel(panel, index)), ForceWgs84());
}

// Captions come in pairs that lead to one value label, value 0 for Vessel and Cursor and value 1
// for Waypoint and Arpa. Other captions give kind 0.
int16_t CaptionKind(int index) {
  switch (index) {
    case 0: case 1: return PositionKindOf(Vessel, 0);
    case 7: case 8: return PositionKindOf(Cursor, 0);
    case 12: case 13: return PositionKindOf(Waypoint, 1);
    case 25: case 26: return PositionKindOf(Arpa, 1);
    default: return 0;
  }
}

// Collects the edges of the info line's panels up to the first one missing or hidden. If panel 3
// is hidden, count stays 2 and panels 4 to 8 are left out even if they are visible. The x passed
// in must be relative to the bar, as the edges are.
int16_t StatusKind(QWidget* bar, int x, bool held) {
  std::array<int, 8> lefts{}, widths{};
  int count = 0;
  for (int panel = 1; panel <= 8; ++panel) {
    auto* label = bar->findChild<QLabel*>(QString("InfoLinePanel%1").arg(panel));
    if (!label || label->isHidden()) break;
    const QPoint at = label->mapTo(bar, QPoint(0, 0));
    lefts[static_cast<std::size_t>(panel - 1)] = at.x();
    widths[static_cast<std::size_t>(panel - 1)] = label->width();
    count = panel;
  }
  return ToolTips::StatusBarKind(x, lefts.data(), widths.data(), count, held);
}

void OpenMenu(QPoint screen) {
  if (auto& hook = MainWindowLinks::H().OpenConsoleMenu) hook(screen);
}

// A single instance watches the frames, labels, page button and status line. It keeps no data of
// its own: role, panel and index come from the properties Watch sets.
class MouseFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Wheel) {
      auto* w = qobject_cast<QWidget*>(watched);
      // The page button and the status line are registered with panel 0, so their roles are
      // excluded here; otherwise the wheel over them would scroll panel 0 whenever it is the
      // clipped one.
      if (!w || w->property("consolePanel").toInt() != S().clippedPanel ||
          static_cast<Role>(w->property("consoleRole").toInt()) == Role::Page ||
          static_cast<Role>(w->property("consoleRole").toInt()) == Role::StatusBar)
        return false;
      // One notch moves the rows by one row.
      const int notches = static_cast<QWheelEvent*>(event)->angleDelta().y() / 120;
      // Turning the wheel away from the user gives a positive delta, negated here so that the
      // offset shrinks and the upper rows come back.
      ScrollClippedPanel(-notches * Px(kRowPitch));
      return true;
    }
    if (event->type() != QEvent::MouseMove && event->type() != QEvent::MouseButtonRelease)
      return false;
    auto* w = qobject_cast<QWidget*>(watched);
    auto* mouse = static_cast<QMouseEvent*>(event);
    const Role role = static_cast<Role>(w->property("consoleRole").toInt());
    const int panel = w->property("consolePanel").toInt();
    const int index = w->property("consoleIndex").toInt();
    const bool held = mouse->buttons() != Qt::NoButton;
    // A label's events are taken here and not passed on to its frame.
    const bool console = role == Role::Frame || role == Role::Caption || role == Role::Value;
    if (event->type() == QEvent::MouseButtonRelease) {
      // Other buttons, and releases on the page button or status line, go on to the widget, so the
      // page button still gets its click.
      if (mouse->button() != Qt::RightButton || !console) return false;
      // The value labels of the DDE, tracking and AIS panels have no handler.
      if (role != Role::Value || (panel != Dde && panel != Tracking && panel != Ais))
        OpenMenu(mouse->globalPosition().toPoint());
      // The release is taken even where no menu opened, so it does not reach the frame below and
      // open the menu from there.
      return true;
    }
    switch (role) {
      case Role::Page:
        ToolTips::ShowToolTip(0);
        break;
      case Role::Frame:
        if (!held) ToolTips::ShowToolTip(0);
        break;
      case Role::Caption:
        if (!held) ToolTips::ShowToolTip(CaptionKind(index));
        break;
      case Role::Value:
        // While a button is held the tool tip stays as it is.
        if (held) break;
        // Two neighbouring value labels count as one position: 0 and 1 here, 1 and 2 for Waypoint
        // and Arpa. Both ask with the text of the first. Panels not named here leave the tool tip
        // unchanged.
        if (panel == Cursor || panel == Vessel)
          ToolTips::ShowToolTip(index <= 1 ? PositionKindOf(panel, 0) : 0);
        else if (panel == Waypoint || panel == Arpa)
          ToolTips::ShowToolTip(index == 1 || index == 2 ? PositionKindOf(panel, 1) : 0);
        break;
      case Role::StatusBar: {
        QWidget* bar = C().infoLine;
        // The event may come from a label inside the bar, so the point is converted to the bar's
        // own coordinates first.
        const QPoint at = w->mapTo(bar, mouse->position().toPoint());
        ToolTips::ShowToolTip(StatusKind(bar, at.x(), held));
        break;
      }
    }
    // Moves over the page button and status line are passed on, so those widgets keep their normal
    // behaviour.
    return console;
  }
};

// Mouse tracking is needed because Qt otherwise reports moves only while a button is down. The
// filter has to exist before the first call, which is why CreateControls makes it ahead of the
// frames.
void Watch(QWidget* w, Role role, int panel, int index) {
  w->setProperty("consoleRole", static_cast<int>(role));
  w->setProperty("consolePanel", panel);
  w->setProperty("consoleIndex", index);
  w->setMouseTracking(true);
  w->installEventFilter(C().filter);
}

void ArrangeMainWindow() {
  if (auto& hook = MainWindowLinks::H().ArrangeMainWindow) hook();
}

void Store(int16_t setting, bool value) {
  // A registry failure is reported and goes no further, so the change already made on screen holds
  // and the caller carries on.
  try {
    Registry::WriteSetting(setting, Vb::BoolText(value));
  } catch (const Platform::VbError& e) {
    ErrorReport::ReportError("Console", e);
  }
}

// Value label geometry of a panel: left and width in twips.
std::pair<int, int> ValueColumn(int panel, int index) {
  // AIS and tracking captions need more room, so their values start further right and are narrower
  // than the 1605 twips used elsewhere.
  if (panel == Ais) return {960, index == 1 ? 975 : 1095};
  if (panel == Tracking) return {index == 4 ? 960 : 1020, 1035};
  return {780, 1605};
}

// Only some AIS values are taller than one line; CreateControls turns word wrap on for exactly
// these.
int ValueHeight(int panel, int index) {
  if (panel != Ais) return kLineHeight;
  switch (index) {
    case 4: case 19: return 495;
    case 5: return 975;
    case 20: return 375;
    default: return kLineHeight;
  }
}

// The options form's tabs and boxes, by panel and caption.
struct TabBox {
  const char* tab;
  int panel;
  const char* caption;
};
// The list order is the order in which the options form receives the boxes. Panel and caption
// together must match a field group exactly, because SettingOfBox finds the setting by them.
const std::vector<TabBox>& OptionBoxes() {
  static const std::vector<TabBox> boxes = {
      {"Vessel", Vessel, "Position"}, {"Vessel", Vessel, "Course"}, {"Vessel", Vessel, "Speed"},
      {"Vessel", Vessel, "Course over ground"}, {"Vessel", Vessel, "Speed over ground"},
      {"Vessel", Vessel, "Heading"},
      {" Vessel to Cursor", Cursor, "Position"}, {" Vessel to Cursor", Cursor, "Range to vessel"},
      {" Vessel to Cursor", Cursor, "Bearing to vessel"},
      {"Active Waypoint", Waypoint, "Name"}, {"Active Waypoint", Waypoint, "Position"},
      {"Active Waypoint", Waypoint, "Bearing"}, {"Active Waypoint", Waypoint, "Range"},
      {"Active Waypoint", Waypoint, "VMG"}, {"Active Waypoint", Waypoint, "TTG"},
      {"Active Waypoint", Waypoint, "ETA (time)"}, {"Active Waypoint", Waypoint, "ETA (date)"},
      {"Active Waypoint", Waypoint, "XTE"}, {"Active Waypoint", Waypoint, "Steer"},
      {"Tide", Tide, "Set"}, {"Tide", Tide, "Drift"},
      {"ARPA Targets", Arpa, "Name"}, {"ARPA Targets", Arpa, "Position"},
      {"ARPA Targets", Arpa, "Bearing"}, {"ARPA Targets", Arpa, "Range"},
      {"ARPA Targets", Arpa, "Course"}, {"ARPA Targets", Arpa, "Speed"},
      {"ARPA Targets", Arpa, "Heading"},
      {"AIS Targets", Ais, "ID"}, {"AIS Targets", Ais, "Call Sign"}, {"AIS Targets", Ais, "Name"},
      {"AIS Targets", Ais, "Type"}, {"AIS Targets", Ais, "Status"},
      {"AIS Targets", Ais, "Update"}, {"AIS Targets", Ais, "Position"},
      {"AIS Targets", Ais, "Acc"}, {"AIS Targets", Ais, "GPS"}, {"AIS Targets", Ais, "SOG"},
      {"AIS Targets", Ais, "COG"}, {"AIS Targets", Ais, "ROT"}, {"AIS Targets", Ais, "Gyro"},
      {"AIS Targets", Ais, "Size"}, {"AIS Targets", Ais, "ETA"},
  };
  return boxes;
}

// A group can carry a second caption with a setting of its own, so both are compared. Without a
// match the result is -1.
int16_t SettingOfBox(int panel, const std::string& caption) {
  for (const FieldGroup& g : FieldGroups()) {
    if (g.panel != panel) continue;
    if (caption == g.caption) return g.setting;
    if (caption == g.dateCaption) return g.dateSetting;
  }
  return -1;
}

}  // namespace

State& S() {
  static State s;
  return s;
}

// Only the state goes back to its defaults; the controls and the measured heights are left alone.
void Reset() { S() = State{}; }

void CreateControls(QWidget* client, Common::PictureBox* picMain, QScrollBar* hScroll,
                    QWidget* infoLine) {
  Controls& c = C();
  c.client = client;
  c.picMain = picMain;
  c.hScroll = hScroll;
  c.infoLine = infoLine;
  c.filter = new MouseFilter(client);
  QFont small = client->font();
  small.setPointSizeF(8);

  for (int p = 0; p < kPanelCount; ++p) {
    auto* frame = new QGroupBox(Platform::Text::FromCp1252(PanelCaption(p)), client);
    frame->setObjectName(QString("FrameConsole%1").arg(p));
    frame->setFont(small);
    frame->setFixedWidth(Px(p == Ais ? kAisFrameWidth : kFrameWidth));
    frame->move(1, 0);
    frame->hide();
    Watch(frame, Role::Frame, p, p);
    c.frames[static_cast<std::size_t>(p)] = frame;
    auto& values = c.values[static_cast<std::size_t>(p)];
    for (int i = 0; i < ValueLabelCount(p); ++i) {
      auto* label = new QLabel("N\\A", frame);
      label->setObjectName(QString("ConsoleValue%1_%2").arg(p).arg(i));
      const auto [left, width] = ValueColumn(p, i);
      // Every row starts at the top of its panel. ArrangeConsole later changes only the vertical
      // position, so left edge, width and height are settled here.
      label->setGeometry(Px(left), Px(kFirstRowTop), Px(width), Px(ValueHeight(p, i)));
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      label->setWordWrap(ValueHeight(p, i) > kLineHeight);
      Watch(label, Role::Value, p, i);
      values.push_back(label);
    }
  }
  for (int i = 0; i < kGenLabelCount; ++i) {
    const int panel = PanelOfGenLabel(i);
    auto* label = new QLabel(Platform::Text::FromCp1252(GenLabelText(i)),
                             c.frames[static_cast<std::size_t>(panel)]);
    label->setObjectName(QString("GenLabel%1").arg(i));
    // The caption starts at 120 twips and ends 30 short of the value column: with values at 780 it
    // is 630 wide and ends at 750.
    const int columnEnd = ValueColumn(panel, 0).first;
    label->setGeometry(Px(120), Px(kFirstRowTop), Px(columnEnd - 150), Px(kLineHeight));
    Watch(label, Role::Caption, panel, i);
    c.gen[static_cast<std::size_t>(i)] = label;
  }
  c.gen[19]->hide();
  // The navigation status: two centred lines across the panel.
  QFont bold = small;
  bold.setPointSizeF(9.75);
  bold.setBold(true);
  c.gen[49]->setFont(bold);
  // The lines are 2475 - 120 = 2355 twips wide, which leaves 60 on either side. ArrangeConsole
  // skips the labels of this panel, so the geometry set here stays.
  for (int i : {49, 50}) {
    QLabel* line = c.gen[static_cast<std::size_t>(i)];
    line->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    line->setGeometry(Px(60), Px(i == 49 ? 270 : 555), Px(kFrameWidth - 120), Px(kLineHeight));
  }
  c.page = new QPushButton("Page", client);
  c.page->setObjectName("ComPage");
  c.page->setFont(small);
  // The button takes no keyboard focus, and its click handler gives the focus to the chart
  // picture.
  c.page->setFocusPolicy(Qt::NoFocus);
  // Disabled until AssignConsolePages finds that the button is needed.
  c.page->setEnabled(false);
  c.page->setGeometry(0, 0, Px(kFrameWidth) + 8, Px(kPageButtonHeight));
  c.page->hide();
  Watch(c.page, Role::Page, 0, 0);
  QObject::connect(c.page, &QPushButton::clicked, [] {
    ShowNextConsolePage();
    if (C().picMain) C().picMain->setFocus();
  });
  if (infoLine) {
    Watch(infoLine, Role::StatusBar, 0, 0);
    // Only labels that exist at this moment are watched, so the info line must be filled before
    // this call.
    for (QLabel* label : infoLine->findChildren<QLabel*>()) Watch(label, Role::StatusBar, 0, 0);
  }
}

// The info line was made elsewhere, so the filter is taken off it explicitly. Call this while the
// info line and the client still exist, since their pointers are followed here; nothing is
// deleted, the pointers are just forgotten.
void DestroyControls() {
  Controls& c = C();
  if (c.infoLine && c.filter) {
    c.infoLine->removeEventFilter(c.filter);
    for (QLabel* label : c.infoLine->findChildren<QLabel*>()) label->removeEventFilter(c.filter);
  }
  c = Controls{};
}

// An index out of range gives null, and so does a valid one before CreateControls or after
// DestroyControls.
QGroupBox* FrameConsole(int index) {
  return index >= 0 && index < kPanelCount ? C().frames[static_cast<std::size_t>(index)] : nullptr;
}

QLabel* GenLabel(int index) {
  return index >= 0 && index < kGenLabelCount ? C().gen[static_cast<std::size_t>(index)] : nullptr;
}

// The value lists are empty until CreateControls fills them, so an early call gives null too.
QLabel* ValueLabel(int panel, int index) {
  if (panel < 0 || panel >= kPanelCount) return nullptr;
  const auto& values = C().values[static_cast<std::size_t>(panel)];
  return index >= 0 && index < static_cast<int>(values.size())
             ? values[static_cast<std::size_t>(index)]
             : nullptr;
}

QPushButton* ComPage() { return C().page; }

void InitConsole() {
  State& s = S();
  for (int16_t setting : ChoiceSettings())
    s.choices.Set(setting, ChoiceFromText(Registry::ReadSetting(setting)));
  s.Visible = ChoiceFromText(Registry::ReadSetting(Registry::Setting::ConsoleVisible));
  s.menuChecked = true;
  if (auto& hook = MainWindowLinks::H().SetConsoleMenuChecked) hook(true);
  Controls& c = C();
  // The 8 pixels beyond the frame match the width GetConsoleWidth reports to the layout.
  if (c.page && c.frames[0]) c.page->setFixedWidth(c.frames[0]->width() + 8);
  for (QGroupBox* frame : c.frames)
    if (frame) frame->move(1, frame->y());
}

void ToggleConsole() {
  State& s = S();
  s.menuChecked = !s.menuChecked;
  if (auto& hook = MainWindowLinks::H().SetConsoleMenuChecked) hook(s.menuChecked);
  s.Visible = s.menuChecked;
  // Hiding has to be done here, because ArrangeConsole returns at once when the console is not
  // visible. Showing is left to that method.
  if (!s.Visible) {
    for (QGroupBox* frame : C().frames)
      if (frame) frame->hide();
    if (C().page) C().page->hide();
  }
  Toolbars::MarkLeftDockedToolbarsChanged();
  ArrangeMainWindow();
  // Stored last, so the screen has already changed if the registry write fails.
  Store(Registry::Setting::ConsoleVisible, s.Visible);
}

void ShowConsoleOptions() {
  State& s = S();
  std::vector<MainWindowLinks::ConsoleCheckBox> boxes;
  for (const TabBox& b : OptionBoxes()) {
    const int16_t setting = SettingOfBox(b.panel, b.caption);
    // Each box carries its setting number with it, so the answers can be stored without searching
    // by caption again.
    boxes.push_back({b.tab, b.caption, setting, s.choices.Get(setting)});
  }
  const auto& form = MainWindowLinks::H().ShowConsoleOptionsForm;
  // The form edits the boxes in place and returns true when they are to be taken over. Without a
  // form, or on false, the choices stay as they were.
  if (form && form(boxes)) {
    for (const auto& box : boxes) {
      s.choices.Set(box.setting, box.checked);
      Store(box.setting, box.checked);
    }
  }
  ArrangeMainWindow();
}

void ShowNextConsolePage() {
  State& s = S();
  s.CurrentPage = static_cast<int16_t>(s.CurrentPage + 1);
  // With LastPage 2 the pages run 0, 1, 2, 0; with a single page, LastPage 0, the result is always
  // 0.
  if (s.CurrentPage > s.LastPage) s.CurrentPage = 0;
  ArrangeMainWindow();
}

int16_t GetConsoleWidth() {
  // A hidden console takes no width, which leaves the room to the chart.
  if (!S().Visible) return 0;
  const int width = C().frames[0] ? C().frames[0]->width() : Px(kFrameWidth);
  return Vb::CInt(width + 8);
}

namespace {

// Panel heights in pixels, kept between calls because AssignConsolePages takes no arguments.
// ArrangeConsole refreshes them; until its first full run they are all zero.
std::array<double, kPanelCount> g_heights{};

int ChartInnerHeight() { return C().picMain ? C().picMain->height() : 0; }

}  // namespace

void AssignConsolePages() {
  State& s = S();
  const Pages pages = AssignPages(g_heights, ChartInnerHeight(), s.CurrentPage, s.LastPage);
  // The page number is written back because the assignment may return a different one from the
  // page asked for. All three values must come from the same assignment, as ArrangeConsole places
  // the panels by them.
  s.FramePage = pages.framePage;
  s.CurrentPage = pages.currentPage;
  s.LastPage = pages.lastPage;
  if (C().page) C().page->setEnabled(pages.pageButtonEnabled);
}

void ArrangeConsole(int16_t top) {
  State& s = S();
  Controls& c = C();
  // Without the page button there are no controls yet, so nothing below this line can be reached
  // before CreateControls.
  if (!s.Visible || !c.page) return;
  c.page->move(c.page->x(), top);
  c.page->show();
  const int pageHeight = c.page->height();
  const int framesTop = Vb::CInt(top + pageHeight);
  const int outer = c.picMain ? c.picMain->frameGeometry().height() : 0;
  const int scroll = c.hScroll ? c.hScroll->height() : 0;
  // The frames may use the picture's outer height and the scroll bar's, less the button: 600 - 16
  // + 17 gives 601 pixels.
  const int available = Vb::CInt(outer - pageHeight + scroll);

  // Kept so that a wheel turn can repeat the layout at the same place.
  s.lastTop = top;
  std::array<PanelRows, kPanelCount> rows;
  for (int p = 0; p < kPanelCount; ++p) {
    rows[static_cast<std::size_t>(p)] = LayoutPanelRows(p, s.choices);
    g_heights[static_cast<std::size_t>(p)] = rows[static_cast<std::size_t>(p)].height / kTwipsPerPixel;
  }
  // The heights must be filled in for every panel first, since the pages are divided by them.
  AssignConsolePages();
  Pages pages;
  pages.framePage = s.FramePage;
  pages.currentPage = s.CurrentPage;
  pages.lastPage = s.LastPage;
  const auto places = PlacePanels(g_heights, pages, framesTop, available);

  int16_t clipped = -1;
  for (int p = 0; p < kPanelCount; ++p) {
    QGroupBox* frame = c.frames[static_cast<std::size_t>(p)];
    const auto& place = places[static_cast<std::size_t>(p)];
    int offset = 0;
    if (place && place->clipped) {
      // The rows of a panel taller than the chart area scroll with the wheel.
      const int overflow =
          std::max<int>(0, Vb::CInt(g_heights[static_cast<std::size_t>(p)] - place->height));
      // Compared with the clipped panel of the previous layout, so a newly clipped panel starts at
      // its first row. For this reason s.clippedPanel is not updated until after the loop.
      if (s.clippedPanel != p) s.scrollOffset = 0;
      // Rows 700 pixels high in a place of 601 leave an overflow of 99, so the offset stays
      // between 0 and 99. This is also where the unchecked sum from ScrollClippedPanel gets its
      // limits.
      s.scrollOffset = std::clamp(s.scrollOffset, 0, overflow);
      offset = s.scrollOffset;
      clipped = static_cast<int16_t>(p);
    }
    if (p != NavStatus) {
      const PanelRows& r = rows[static_cast<std::size_t>(p)];
      auto apply = [offset](QLabel* label, const LabelPlace& at) {
        const int y = Px(at.top) - offset;
        // A row scrolled above the first row's line is hidden, or it would be drawn over the
        // panel's title.
        const bool shown = at.shown && (offset == 0 || y >= Px(kFirstRowTop));
        if (shown) label->move(label->x(), y);
        label->setVisible(shown);
      };
      for (const auto& [index, at] : r.genLabels) apply(c.gen[static_cast<std::size_t>(index)], at);
      for (std::size_t i = 0; i < r.values.size(); ++i)
        apply(c.values[static_cast<std::size_t>(p)][i], r.values[i]);
    }
    // A panel without a place in this layout is hidden, even though its rows were arranged above.
    if (!place) {
      frame->hide();
      continue;
    }
    frame->setGeometry(1, place->top, frame->width(), Vb::CInt(place->height));
    frame->show();
  }
  s.clippedPanel = clipped;
  // With nothing clipped the offset is dropped, so a panel clipped later does not begin part-way
  // down.
  if (clipped < 0) s.scrollOffset = 0;
}

void ScrollClippedPanel(int pixels) {
  State& s = S();
  // Without a clipped panel there is nothing to scroll, and the layout is not repeated.
  if (s.clippedPanel < 0) return;
  // Positive pixels move on to the lower rows. The sum may overshoot either end for a moment,
  // until ArrangeConsole limits it.
  s.scrollOffset += pixels;
  ArrangeConsole(s.lastTop);
}

}  // namespace Console
