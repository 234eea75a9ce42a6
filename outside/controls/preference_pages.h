// Property pages: the base of every page a CMyPropertySheet holds, and the
// library's own three preference pages (units, angle format, clock), each
// reading its section of the settings store when made and writing it on OK.
#pragma once

#include <QWidget>

#include <string>

class QComboBox;
class QSpinBox;

class CPropertyPage : public QWidget {
  Q_OBJECT

 public:
  explicit CPropertyPage(QWidget* parent = nullptr) : QWidget(parent) {}
  // The tab's title; pages without one show their window title.
  void SetTitle(const std::string& title) { m_title = title; }
  const std::string& Title() const { return m_title; }
  // OK: the page takes over what the user chose; false keeps the sheet open.
  virtual bool OnApply() { return true; }
  virtual void OnCancel() {}

 private:
  std::string m_title;
};

// Section "Units": "Units Preference" (metric, nautical, feet), "Conversion"
// (the group's row), "Imperial Mode" (feet, yards, links, chains), "No Dps".
class CUnitsPage : public CPropertyPage {
  Q_OBJECT

 public:
  explicit CUnitsPage(bool readOnly, QWidget* parent = nullptr);
  bool OnApply() override;

 private:
  void FillConversions(int group, int chosen);
  bool m_readOnly;
  QComboBox* m_group;
  QComboBox* m_conversion;
  QComboBox* m_imperial;
  QSpinBox* m_decimals;
};

// Section "Angle Format": "Angle Preference" and "Lat/Lon Preference".
class CAnglePage : public CPropertyPage {
  Q_OBJECT

 public:
  explicit CAnglePage(bool readOnly, QWidget* parent = nullptr);
  bool OnApply() override;

 private:
  bool m_readOnly;
  QComboBox* m_angle;
  QComboBox* m_latLon;
};

// Section "Clock": "Date" and "Time" formats.
class CClockPage : public CPropertyPage {
  Q_OBJECT

 public:
  explicit CClockPage(bool readOnly, QWidget* parent = nullptr);
  bool OnApply() override;

 private:
  bool m_readOnly;
  QComboBox* m_date;
  QComboBox* m_time;
};

// The pages under the names the programs' option sheets use: editable, each
// with its title from the library's strings ("Units", "Geographical", "Clock").
class CProgramOptionsUnitsPP : public CUnitsPage {
  Q_OBJECT

 public:
  explicit CProgramOptionsUnitsPP(QWidget* parent = nullptr);
};

class CProgramOptionsAnglePP : public CAnglePage {
  Q_OBJECT

 public:
  explicit CProgramOptionsAnglePP(QWidget* parent = nullptr);
};

class CProgramOptionsClockPP : public CClockPage {
  Q_OBJECT

 public:
  explicit CProgramOptionsClockPP(QWidget* parent = nullptr);
};
