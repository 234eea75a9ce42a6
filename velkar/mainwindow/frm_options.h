// The program options dialog: five pages (General, Display, Units, Alarms,
// Ranges/Bearings) in the tab control SSTab1, with Cancel and OK below. OK
// sets the Tag "OK"; Cancel, Escape and the close box set "Cancel"; both hide
// the form. F1 opens the help topic of the focused control or of the form.
// The caller fills the controls from OptionsPages and reads them back.
#pragma once

#include <array>

#include "velkar/chartdisplay/options_services.h"
#include "velkar/foundation/ui/dialog_form.h"
#include "velkar/mainwindow/main_window_links.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class FrmOptions : public Common::DialogForm {
  Q_OBJECT

 public:
  explicit FrmOptions(QWidget* parent = nullptr);

  void SetPages(const OptionsPages& pages);
  OptionsPages Pages() const;

  QTabWidget* SSTab1() const { return m_tab; }
  QPushButton* ComOK() const { return m_ok; }
  QPushButton* ComCancel() const { return m_cancel; }
  QLineEdit* TxtWPAlarmRange() const { return m_wpRange; }
  QLineEdit* TxtXTEAlarmRange() const { return m_xteRange; }

 private:
  QTabWidget* m_tab;
  QPushButton* m_cancel;
  QPushButton* m_ok;
  // General
  QLineEdit* m_autoscroll;
  QComboBox* m_gpsStart;
  QCheckBox* m_autoChart;
  QCheckBox* m_forceWGS84;
  // Display
  std::array<QRadioButton*, 2> m_rangeDP{};
  QCheckBox* m_zoomRect;
  QCheckBox* m_activeCoord;
  QComboBox* m_waypointLabel;
  QComboBox* m_routeLabel;
  QComboBox* m_boundaryLabel;
  // Units
  std::array<QRadioButton*, 3> m_speed{}, m_distance{}, m_angle{};
  // Alarms
  QCheckBox* m_waypointArrival;
  QLineEdit* m_wpRange;
  QLabel* m_wpUnits;
  QCheckBox* m_wpDisplay;
  QCheckBox* m_xte;
  QLineEdit* m_xteRange;
  QLabel* m_xteUnits;
  QCheckBox* m_predictor;
  // Ranges/Bearings: the two buttons of each use.
  std::array<std::array<QRadioButton*, 2>, 4> m_sailing{};
};

// The console options dialog: six pages of check boxes, one array a page,
// in the tab control SSTab1. OK sets the Tag "OK" and hides the form; Cancel
// hides it and leaves the Tag empty; the close box acts as Cancel.
class FrmConsole : public Common::DialogForm {
  Q_OBJECT

 public:
  explicit FrmConsole(QWidget* parent = nullptr);

  enum Page { Vessel, Cursor, Waypoint, Tide, ARPA, AIS, PageCount };
  // The check box `index` of a page's array (ChkVessel, ChkCursor,
  // ChkWaypoint, ChkTide, ChkARPA, ChkAIS); nullptr outside the array.
  QCheckBox* Check(Page page, int index) const;
  int CheckCount(Page page) const;

  QTabWidget* SSTab1() const { return m_tab; }
  QPushButton* ComOK() const { return m_ok; }
  QPushButton* ComCancel() const { return m_cancel; }

 private:
  QTabWidget* m_tab;
  QPushButton* m_cancel;
  QPushButton* m_ok;
  std::array<std::vector<QCheckBox*>, PageCount> m_checks;
};

// Shows FrmOptions over the pages through the prompter and returns its Tag;
// the pages come back as the user left them.
std::string ShowOptionsForm(OptionsPages& pages);
// Shows FrmConsole through the prompter with the boxes checked as given (in
// the order of its pages and their arrays); on "OK" the boxes take the
// form's checks and the answer is true.
bool ShowConsoleOptionsForm(std::vector<MainWindowLinks::ConsoleCheckBox>& boxes);
