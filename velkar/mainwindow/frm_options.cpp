/*
 * Builds the program options dialog and the console options dialog in code and runs each of them
 * for a caller. ShowOptionsForm and ShowConsoleOptionsForm create the form, copy the caller's
 * values into its controls, show it modally through the prompter and read the controls back. The
 * OK button only sets the Tag and hides the form, so the controls still hold the user's entries
 * when the modal call returns. The first function copies the entries back whatever the Tag says
 * and returns it, while the second writes to the caller's list only after "OK". The controls are
 * placed by fixed coordinates without layouts, which is why widths are measured and corrected by
 * hand.
 */
#include "velkar/mainwindow/frm_options.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <algorithm>
#include <tuple>
#include <vector>

#include "platform/prompter.h"
#include "platform/text.h"
#include "velkar/chartdisplay/display_options.h"
#include "velkar/foundation/ui/common.h"
#include "velkar/foundation/ui/win_help.h"
#include "velkar/mainwindow/quorvel_main.h"

namespace {

// The option records hold their text as Windows-1252 bytes. These two convert on the way into the
// controls and back out.
QString Cp(const std::string& text) { return Platform::Text::FromCp1252(text); }
std::string ToCp(const QString& text) { return Platform::Text::ToCp1252(text); }

// The width is a minimum: a caption that needs 170 pixels gets them even where w is 150. Code that
// places something to the right must therefore ask the box for its geometry. The object name
// matters too, as ShowOptionsForm finds controls by it.
QCheckBox* Check(QWidget* page, const char* name, const char* caption, int x, int y, int w = 300) {
  auto* box = new QCheckBox(QString::fromLatin1(caption), page);
  box->setObjectName(QString::fromLatin1(name));
  box->setGeometry(x, y, std::max(w, box->sizeHint().width()), 20);
  return box;
}

// Also widens to its caption. The label is returned so that the caller can place the next control
// after its real right edge.
QLabel* Label(QWidget* page, const char* caption, int x, int y, int w) {
  auto* label = new QLabel(QString::fromLatin1(caption), page);
  label->setGeometry(x, y, std::max(w, label->sizeHint().width()), 20);
  return label;
}

// A frame with a column of option buttons, the first one selected.
template <std::size_t N>
std::array<QRadioButton*, N> OptionFrame(QWidget* page, const char* frameCaption, const char* name,
                                         const std::array<const char*, N>& captions, int x, int y,
                                         int w) {
  auto* frame = new QGroupBox(QString::fromLatin1(frameCaption), page);
  // The height leaves 24 pixels for the title and margin and 20 for each button, so three buttons
  // make a frame of 84.
  frame->setGeometry(x, y, w, 24 + 20 * static_cast<int>(N));
  // The group makes the buttons exclusive, and the frame owns it. Once a button is checked the
  // user can only change to another one, not clear them all.
  auto* group = new QButtonGroup(frame);
  std::array<QRadioButton*, N> buttons{};
  for (std::size_t i = 0; i < N; ++i) {
    buttons[i] = new QRadioButton(QString::fromLatin1(captions[i]), frame);
    // The names count from 0, as in OptSpeed_0 to OptSpeed_2.
    buttons[i]->setObjectName(QString("%1_%2").arg(QString::fromLatin1(name)).arg(i));
    buttons[i]->setGeometry(8, 18 + 20 * static_cast<int>(i), std::max(w - 12, buttons[i]->sizeHint().width()), 20);
    group->addButton(buttons[i]);
    // The frame holds each caption whole, with its margin.
    frame->resize(std::max(frame->width(), buttons[i]->geometry().right() + 5), frame->height());
  }
  buttons[0]->setChecked(true);
  return buttons;
}

// The entries are added in the order of the modes 0 to 3, so an entry's index equals its mode.
// SetPages and Pages rely on this and use the index alone.
QComboBox* LabelCombo(QWidget* page, const char* name, int x, int y) {
  auto* combo = new QComboBox(page);
  combo->setObjectName(QString::fromLatin1(name));
  for (int mode = 0; mode < 4; ++mode)
    combo->addItem(QString::fromLatin1(ChartDisplay::LabelModeCaption(mode)), mode);
  // "Name & Position" shows whole at the dialog's font.
  combo->setGeometry(x, y, std::max(112, combo->sizeHint().width()), 22);
  return combo;
}

// The dialog font of the old forms: 8 points, so that five tabs fit.
void SmallFont(QWidget* form) {
  QFont font = form->font();
  font.setPointSizeF(8);
  form->setFont(font);
}

// Narrow tabs, so that every page's tab shows.
void NarrowTabs(QTabWidget* tabs) { tabs->setStyleSheet("QTabBar::tab { padding: 3px 5px; }"); }

}  // namespace

// The form and the tab control are measured in twips, but everything on the pages is in pixels.
// The starting values given to controls here hold only until SetPages replaces them.
FrmOptions::FrmOptions(QWidget* parent) : DialogForm(parent) {
  setObjectName("FrmOptions");
  setWindowTitle("Options");
  SetFormSize(5280, 3015);
  SmallFont(this);
  m_tab = new QTabWidget(this);
  m_tab->setObjectName("SSTab1");
  m_tab->setGeometry(Twips(60, 60, 5175, 2475));
  NarrowTabs(m_tab);

  // General
  auto* general = new QWidget;
  Label(general, "Autoscroll chart ahead time in minutes", 8, 8, 240);
  m_autoscroll = new QLineEdit(general);
  m_autoscroll->setObjectName("TxtAutoscroll");
  m_autoscroll->setGeometry(250, 8, 80, 22);
  Label(general, "GPS Startup Mode", 8, 38, 120);
  m_gpsStart = new QComboBox(general);
  m_gpsStart->setObjectName("ComboGPSStartOpt");
  // SetPages and Pages use the position in this list as the option's value, so the order of the
  // three entries must not change.
  m_gpsStart->addItem("Prompt For GPS Mode", 0);
  m_gpsStart->addItem("Do Not Start GPS", 1);
  m_gpsStart->addItem("Start GPS", 2);
  m_gpsStart->setGeometry(135, 36, 190, 22);
  m_autoChart = Check(general, "ChkAutoChart", "Automatic chart selection on startup", 8, 70);
  m_forceWGS84 = Check(general, "ChkForceWGS84", "Display all coordinates in WGS-84 Datum", 8, 94);
  m_tab->addTab(general, "General");

  // Display
  auto* display = new QWidget;
  m_rangeDP = OptionFrame<2>(display, "Ranges", "OptRangeDP", {"2 decimal places", "3 decimal places"}, 6, 4, 140);
  m_zoomRect = Check(display, "ChkShowZoomRect", "Zoom area rectangle", 8, 76, 150);
  m_zoomRect->setChecked(true);
  m_activeCoord = Check(display, "ChkActiveCoordDisplay", "Active Position Display", 8, 100, 150);
  m_activeCoord->setChecked(true);
  // The label defaults' frame starts after the check boxes beside it, its
  // combos after the widest of their captions.
  auto* labels = new QGroupBox("Label Defaults", display);
  // A box of 150 pixels at 8 ends at 157, which puts the frame at 160. If a caption needs 180, its
  // box ends at 187 and the frame moves to 190.
  labels->setGeometry(std::max(160, std::max(m_zoomRect->geometry().right(), m_activeCoord->geometry().right()) + 3),
                      4, 178, 104);
  // A caption 50 wide ends at 57 and leaves the combos at 60; one of 70 ends at 77 and moves all
  // three to 79. The combos start one pixel above their captions because they are 22 high and the
  // captions 20.
  int comboLeft = 60;
  for (auto [caption, y] : {std::pair{"Waypoint", 20}, std::pair{"Route", 48}, std::pair{"Boundary", 76}})
    comboLeft = std::max(comboLeft, Label(labels, caption, 8, y, 50)->geometry().right() + 2);
  m_waypointLabel = LabelCombo(labels, "ComboDefWaypointLabel", comboLeft, 19);
  m_routeLabel = LabelCombo(labels, "ComboDefRouteLabel", comboLeft, 47);
  m_boundaryLabel = LabelCombo(labels, "ComboDefBoundaryLabel", comboLeft, 75);
  m_tab->addTab(display, "Display");

  // Units
  auto* units = new QWidget;
  // The order of the captions in these three frames is that of the arrays in OptionsPages:
  // speed[1] is the MPH button. The ampersands mark the letters that select a button together with
  // Alt.
  m_speed = OptionFrame<3>(units, "Speed", "OptSpeed", {"K&nots", "&MPH", "&KPH"}, 6, 4, 100);
  m_distance = OptionFrame<3>(units, "Distance", "OptDistance",
                              {"&Nautical Miles", "&Statute Miles", "&Kilometres"}, 110, 4, 120);
  m_angle = OptionFrame<3>(units, "Bearings", "OptAngle", {"&True", "&Magnetic", "&Compass"}, 234, 4, 100);
  m_tab->addTab(units, "Units");

  // Alarms
  auto* alarms = new QWidget;
  // An alarm's row: its check box, "Trigger at", the range and its unit.
  auto alarmRow = [alarms](int y, const char* check, const char* caption, const char* box, const char* text,
                           const char* unitsName, QCheckBox*& checkOut, QLineEdit*& boxOut, QLabel*& unitsOut) {
    // Fills the three members passed by reference, so each call must name the members of its own
    // row. The range and the unit are starting texts that SetPages overwrites.
    checkOut = Check(alarms, check, caption, 8, y, 130);
    checkOut->setChecked(true);
    Label(alarms, "Trigger at", 140, y, 60);
    boxOut = new QLineEdit(QString::fromLatin1(text), alarms);
    boxOut->setObjectName(QString::fromLatin1(box));
    boxOut->setGeometry(202, y - 1, 56, 22);
    unitsOut = Label(alarms, "NM", 262, y, 40);
    unitsOut->setObjectName(QString::fromLatin1(unitsName));
  };
  alarmRow(8, "ChkWaypointArrival", "Waypoint arrival", "TxtWPAlarmRange", "0.5", "LabWPAlarmRangeUnits",
           m_waypointArrival, m_wpRange, m_wpUnits);
  m_wpDisplay = Check(alarms, "ChkWPAlarmDisplay", "Show Alarm", 26, 32, 110);
  alarmRow(62, "ChKXTE", "XTE (Cross Track)", "TxtXTEAlarmRange", "0.3", "LabXTEAlarmRangeUnits", m_xte,
           m_xteRange, m_xteUnits);
  m_predictor = Check(alarms, "ChkPredictorTriggers", "Boundary alarms triggered by vessel predictor line.", 8, 96, 330);
  m_predictor->setChecked(true);
  Common::SelectAllOnFocus(m_wpRange);
  Common::SelectAllOnFocus(m_xteRange);
  m_tab->addTab(alarms, "Alarms");

  // Ranges/Bearings
  auto* sailing = new QWidget;
  // The position in this table is the index into m_sailing and into the greatCircle array of the
  // pages, so the rows cannot be reordered on their own.
  const std::array<std::pair<const char*, const char*>, 4> frames = {{
      {"Vessel to cursor", "OptVesselCursor"},
      {"Vessel to active waypoint", "OptVesselWaypoint"},
      {"RBLs", "OptRBL"},
      {"Default for dividers/routes", "OptRoutesDefault"},
  }};
  // Lays the frames out two by two: index 3 comes to column 1 and row 1, at 174 and 68. A frame of
  // two buttons is 64 high, which leaves 2 pixels between the rows.
  for (std::size_t i = 0; i < frames.size(); ++i)
    m_sailing[i] = OptionFrame<2>(sailing, frames[i].first, frames[i].second, {"Rhumb Line", "Great Circle"},
                                  6 + 168 * static_cast<int>(i % 2), 2 + 66 * static_cast<int>(i / 2), 164);
  m_tab->addTab(sailing, "Ranges/Bearings");

  // Cancel comes first in the returned pair. Both are push buttons, so a swapped order would
  // compile and exchange their roles.
  std::tie(m_cancel, m_ok) = AddCancelOk(2700, 4020, 2610);
  // The label defaults' frame holds its combos with the design's margin and
  // ends at 338 pixels; as far as it reaches beyond, the window and its tabs
  // grow and the buttons keep to the right edge.
  labels->resize(std::max(labels->width(), m_waypointLabel->geometry().right() + 7), labels->height());
  // Unchanged, the frame runs from 160 to 337, so grow is -1 and nothing moves. If the combos push
  // its right edge to 360, the window and the tabs become 22 pixels wider and both buttons move 22
  // to the right.
  if (const int grow = labels->geometry().right() - 338; grow > 0) {
    setFixedWidth(width() + grow);
    m_tab->resize(m_tab->width() + grow, m_tab->height());
    for (QWidget* w : {static_cast<QWidget*>(m_cancel), static_cast<QWidget*>(m_ok)}) w->move(w->x() + grow, w->y());
  }
  // Hiding ends the modal display but keeps the form, whose Pages() is read afterwards.
  connect(m_ok, &QPushButton::clicked, this, [this] {
    SetTag("OK");
    hide();
  });
  WINHELP::EnableContextHelp(this);
  StandardLoad();
}

// Counterpart of Pages. It has to run before the form is shown, since it overwrites every value
// the user could have entered.
void FrmOptions::SetPages(const OptionsPages& p) {
  m_autoscroll->setText(Cp(p.autoscrollText));
  // An option outside 0 to 2 leaves the combo without a selection. Pages turns that into 0, so a 7
  // put in here comes back as 0 unless the user chooses something.
  m_gpsStart->setCurrentIndex(p.gpsStartOption >= 0 && p.gpsStartOption < 3 ? p.gpsStartOption : -1);
  m_autoChart->setChecked(p.autoChart);
  m_forceWGS84->setChecked(p.forceWGS84);
  // Qt ignores unchecking the checked button of an exclusive group. With {false, true} the first
  // call does nothing, then checking the second button clears the first. With two false values the
  // earlier choice stays.
  for (std::size_t i = 0; i < 2; ++i) m_rangeDP[i]->setChecked(p.rangeDP[i]);
  m_zoomRect->setChecked(p.showZoomRect);
  m_activeCoord->setChecked(p.activeCoordDisplay);
  m_waypointLabel->setCurrentIndex(p.waypointLabel);
  m_routeLabel->setCurrentIndex(p.routeLabel);
  m_boundaryLabel->setCurrentIndex(p.boundaryLabel);
  for (std::size_t i = 0; i < 3; ++i) {
    // Only the true entries act, as checking one button clears the others of its group. If several
    // were true the last would win, and with none the current choice remains.
    if (p.speed[i]) m_speed[i]->setChecked(true);
    if (p.distance[i]) m_distance[i]->setChecked(true);
    if (p.angle[i]) m_angle[i]->setChecked(true);
  }
  m_waypointArrival->setChecked(p.waypointArrival);
  m_wpRange->setText(Cp(p.waypointRangeText));
  m_wpDisplay->setChecked(p.waypointAlarmDisplay);
  m_xte->setChecked(p.xte);
  m_xteRange->setText(Cp(p.xteRangeText));
  // Both alarm rows show the same unit, which is why Pages reads it back from one label only.
  m_wpUnits->setText(Cp(p.rangeUnitsLabel));
  m_xteUnits->setText(Cp(p.rangeUnitsLabel));
  m_predictor->setChecked(p.predictorTriggers);
  // Button 0 is "Rhumb Line" and button 1 "Great Circle", so the flag itself picks the button.
  for (std::size_t i = 0; i < 4; ++i) m_sailing[i][p.greatCircle[i] ? 1 : 0]->setChecked(true);
}

// Reads the controls as they stand and can be called before or after the form is shown. The time
// and range texts are returned as typed, without any check that they are numbers; that is left to
// the caller.
OptionsPages FrmOptions::Pages() const {
  OptionsPages p;
  p.autoscrollText = ToCp(m_autoscroll->text());
  // A combo without a selection has the index -1, which is raised to 0, the prompt entry.
  p.gpsStartOption = static_cast<int16_t>(std::max(0, m_gpsStart->currentIndex()));
  p.autoChart = m_autoChart->isChecked();
  p.forceWGS84 = m_forceWGS84->isChecked();
  for (std::size_t i = 0; i < 2; ++i) p.rangeDP[i] = m_rangeDP[i]->isChecked();
  p.showZoomRect = m_zoomRect->isChecked();
  p.activeCoordDisplay = m_activeCoord->isChecked();
  p.waypointLabel = static_cast<int16_t>(m_waypointLabel->currentIndex());
  p.routeLabel = static_cast<int16_t>(m_routeLabel->currentIndex());
  p.boundaryLabel = static_cast<int16_t>(m_boundaryLabel->currentIndex());
  for (std::size_t i = 0; i < 3; ++i) {
    p.speed[i] = m_speed[i]->isChecked();
    p.distance[i] = m_distance[i]->isChecked();
    p.angle[i] = m_angle[i]->isChecked();
  }
  p.waypointArrival = m_waypointArrival->isChecked();
  p.waypointRangeText = ToCp(m_wpRange->text());
  p.waypointAlarmDisplay = m_wpDisplay->isChecked();
  p.xte = m_xte->isChecked();
  p.xteRangeText = ToCp(m_xteRange->text());
  p.rangeUnitsLabel = ToCp(m_wpUnits->text());
  p.predictorTriggers = m_predictor->isChecked();
  // Great circle unless "Rhumb Line" is chosen.
  for (std::size_t i = 0; i < 4; ++i) p.greatCircle[i] = !m_sailing[i][0]->isChecked();
  return p;
}

// Creates the boxes from a table, all of them checked at first. m_checks keeps them by page and
// position, which is how Check and ShowConsoleOptionsForm reach them.
FrmConsole::FrmConsole(QWidget* parent) : DialogForm(parent) {
  setObjectName("FrmConsole");
  setWindowTitle("Console Options");
  setWindowFlag(Qt::Tool, true);  // not in the task bar
  SetFormSize(4530, 2835);
  SmallFont(this);
  m_tab = new QTabWidget(this);
  m_tab->setObjectName("SSTab1");
  m_tab->setGeometry(Twips(0, 0, 4455, 2295));
  NarrowTabs(m_tab);
  struct PageDef {
    const char* caption;
    const char* array;
    std::vector<const char*> boxes;
  };
  // The rows must follow the order of the enum Page, which indexes m_checks. The captions are
  // counted too: a box's place here decides its object name and its place in the caller's list.
  // The first Waypoint box is entry 9 of that list, after 6 Vessel and 3 Cursor boxes, so
  // inserting a caption shifts all the boxes behind it.
  const std::array<PageDef, PageCount> pages = {{
      {"Vessel", "ChkVessel", {"Position", "Course", "Speed", "Course over ground", "Speed over ground", "Heading"}},
      {"Vessel to Cursor", "ChkCursor", {"Position", "Range to vessel", "Bearing to vessel"}},
      {"Active Waypoint", "ChkWaypoint",
       {"Name", "Position", "Bearing", "Range", "VMG", "TTG", "ETA (time)", "ETA (date)", "XTE", "Steer"}},
      {"Tide", "ChkTide", {"Set", "Drift"}},
      {"ARPA Targets", "ChkARPA", {"Name", "Position", "Bearing", "Range", "Course", "Course", "Heading"}},
      {"AIS Targets", "ChkAIS",
       {"ID", "Call Sign", "Name", "Type", "Status", "Update", "Position", "Acc", "GPS", "SOG", "COG", "ROT",
        "Gyro", "Size", "ETA"}},
  }};
  for (std::size_t p = 0; p < pages.size(); ++p) {
    auto* page = new QWidget;
    const int n = static_cast<int>(pages[p].boxes.size());
    // Columns of four, each as wide as its longest caption needs.
    int x = 8;
    // A page of 15 boxes gives columns starting at 0, 4, 8 and 12, the last with three boxes.
    for (int first = 0; first < n; first += 4) {
      int width = 0;
      std::vector<QCheckBox*> column;
      for (int i = first; i < std::min(n, first + 4); ++i) {
        auto* box = new QCheckBox(QString::fromLatin1(pages[p].boxes[static_cast<std::size_t>(i)]), page);
        box->setObjectName(QString("%1_%2").arg(QString::fromLatin1(pages[p].array)).arg(i));
        box->setChecked(true);
        width = std::max(width, box->sizeHint().width());
        column.push_back(box);
        m_checks[p].push_back(box);
      }
      // The boxes are placed in a second pass because the column's width is known only after its
      // last caption has been measured. The rows are 26 apart, so the fourth starts at 86.
      for (std::size_t k = 0; k < column.size(); ++k)
        column[k]->setGeometry(x, 8 + 26 * static_cast<int>(k), width, 22);
      x += width + 6;
    }
    m_tab->addTab(page, QString::fromLatin1(pages[p].caption));
  }
  std::tie(m_cancel, m_ok) = AddCancelOk(2010, 3270, 2400);
  // Removes every connection the button has, so that only the handler below decides the Tag. It
  // must stay before that connect, which it would otherwise undo as well.
  disconnect(m_cancel, nullptr, nullptr, nullptr);
  connect(m_cancel, &QPushButton::clicked, this, [this] {
    // The empty Tag stands for a cancelled dialog; ShowConsoleOptionsForm accepts nothing but
    // "OK".
    SetTag("");
    hide();
  });
  connect(m_ok, &QPushButton::clicked, this, [this] {
    SetTag("OK");
    hide();
  });
  StandardLoad();
}

// A Page can be cast from any integer, so the page is tested as well as the index, and callers
// must expect nullptr for either being out of range.
QCheckBox* FrmConsole::Check(Page page, int index) const {
  if (page < 0 || page >= PageCount) return nullptr;
  const auto& boxes = m_checks[static_cast<std::size_t>(page)];
  return index >= 0 && index < static_cast<int>(boxes.size()) ? boxes[static_cast<std::size_t>(index)] : nullptr;
}

// Gives 0 for an invalid page, so a loop up to this count does nothing there.
int FrmConsole::CheckCount(Page page) const {
  return page >= 0 && page < PageCount ? static_cast<int>(m_checks[static_cast<std::size_t>(page)].size()) : 0;
}

// The pages are overwritten even when the dialog was cancelled. A caller that wants to drop the
// changes has to test the returned Tag and keep its own copy.
std::string ShowOptionsForm(OptionsPages& pages) {
  FrmOptions form(Common::MainWindow());
  form.SetPages(pages);
  // The GPS start-up choices mean nothing on a machine without a serial port.
  if (!QuorvelMain::S().Features.GPSFeature) {
    // The controls are found by object name at any depth below the form, so these names must match
    // those set in the constructor. Disabling does not touch their values, which come back through
    // Pages as they went in.
    for (const char* name : {"ComboGPSStartOpt", "ChkAutoChart"})
      if (QWidget* control = form.findChild<QWidget*>(name)) control->setEnabled(false);
  }
  Platform::GetPrompter().ShowModal(&form, "FrmOptions");
  pages = form.Pages();
  return form.Tag();
}

bool ShowConsoleOptionsForm(std::vector<MainWindowLinks::ConsoleCheckBox>& boxes) {
  FrmConsole form(Common::MainWindow());
  // The boxes run through the pages in order, each page's array from 0.
  auto eachBox = [&](auto&& visit) {
    // One running index goes through the caller's list across all the pages. If the list is
    // shorter than the form's 43 boxes, the remaining ones stay checked as the constructor left
    // them; surplus entries in a longer list are not touched. Check cannot return nullptr here
    // because i stays below CheckCount.
    std::size_t next = 0;
    for (int page = 0; page < FrmConsole::PageCount; ++page)
      for (int i = 0; i < form.CheckCount(static_cast<FrmConsole::Page>(page)) && next < boxes.size(); ++i)
        visit(*form.Check(static_cast<FrmConsole::Page>(page), i), boxes[next++]);
  };
  eachBox([](QCheckBox& check, const MainWindowLinks::ConsoleCheckBox& box) { check.setChecked(box.checked); });
  Platform::GetPrompter().ShowModal(&form, "FrmConsole");
  // Returns before anything is copied, so a cancelled dialog leaves the caller's list as it was.
  if (form.Tag() != "OK") return false;
  // The same walk serves both directions, which guarantees that each entry is read back from the
  // box it was written to.
  eachBox([](const QCheckBox& check, MainWindowLinks::ConsoleCheckBox& box) { box.checked = check.isChecked(); });
  return true;
}
