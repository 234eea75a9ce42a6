/*
 * Shows preferences in combo boxes and stores them again on OK. Each combo entry carries its
 * setting's integer as item data, so loading goes through SelectData and saving through
 * currentData, and the row's position is not what counts. A read-only page disables its inputs,
 * and its OnApply succeeds without writing. The CProgramOptions classes are the editable pages
 * under another object name and with a tab title.
 */
#include "outside/controls/preference_pages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QSpinBox>

#include "common/angle.h"
#include "common/clock_functions.h"
#include "common/settings.h"
#include "common/units.h"
#include "outside/controls/string_table.h"
#include "platform/text.h"

namespace {

QString Q(const char* text) { return Platform::Text::FromCp1252(text); }

// Selects the entry whose item data is `value`, else the first.
void SelectData(QComboBox* combo, int value) {
  const int at = combo->findData(value);
  combo->setCurrentIndex(at >= 0 ? at : 0);
}

// The page becomes the combo's parent and so deletes it.
QComboBox* MakeCombo(QWidget* page, const char* name) {
  auto* combo = new QComboBox(page);
  combo->setObjectName(QString::fromLatin1(name));
  return combo;
}

struct Choice {
  const char* text;
  int value;
};

void Fill(QComboBox* combo, std::initializer_list<Choice> choices) {
  for (const Choice& c : choices) combo->addItem(Q(c.text), c.value);
}

}  // namespace

CUnitsPage::CUnitsPage(bool readOnly, QWidget* parent) : CPropertyPage(parent), m_readOnly(readOnly) {
  setObjectName(QStringLiteral("UnitsPage"));
  setWindowTitle(QStringLiteral("Units"));
  auto* form = new QFormLayout(this);
  m_group = MakeCombo(this, "UnitsGroup");
  Fill(m_group, {{"Metric", UNITS_METRIC}, {"Nautical", UNITS_NAUTICAL}, {"Feet", UNITS_FEET}});
  m_conversion = MakeCombo(this, "UnitsConversion");
  m_imperial = MakeCombo(this, "ImperialMode");
  // The row number is the stored value, so reordering kImperialModeRows would change what a saved
  // mode means.
  for (int i = 0; i < kImperialModes; ++i) m_imperial->addItem(Q(kImperialModeRows[i].unitName), i);
  m_decimals = new QSpinBox(this);
  m_decimals->setObjectName(QStringLiteral("UnitsDecimals"));
  m_decimals->setRange(0, 9);
  form->addRow(QStringLiteral("Units"), m_group);
  form->addRow(QStringLiteral("Definition"), m_conversion);
  form->addRow(QStringLiteral("Imperial Unit"), m_imperial);
  form->addRow(QStringLiteral("Decimal Places"), m_decimals);

  int conversion = 0, mode = 0;
  // The return value is the unit group; the conversion row and imperial mode come back through the
  // pointers.
  const int group = GetUnitsSettings(&conversion, &mode);
  SelectData(m_group, group);
  // The group is read back from the combo, as SelectData may have fallen back to the first entry;
  // the conversions then match the group on show.
  FillConversions(m_group->currentData().toInt(), conversion);
  SelectData(m_imperial, mode);
  m_decimals->setValue(GetUnitsDecimals());
  // Connected after the first fill, so that setting up the page does not reset the stored
  // conversion to 0. A later change of group starts at row 0, because a row of one group's table
  // means nothing in another's.
  connect(m_group, &QComboBox::currentIndexChanged, this,
          [this] { FillConversions(m_group->currentData().toInt(), 0); });
  for (QWidget* w : {static_cast<QWidget*>(m_group), static_cast<QWidget*>(m_conversion),
                     static_cast<QWidget*>(m_imperial), static_cast<QWidget*>(m_decimals)})
    w->setEnabled(!m_readOnly);
}

// The table and its row count are picked by two matching tests that must be changed together, or
// the loop would run past a table or stop short. A group that is neither nautical nor feet gets
// the metric rows.
void CUnitsPage::FillConversions(int group, int chosen) {
  m_conversion->clear();
  const LengthUnitRow* rows = group == UNITS_NAUTICAL ? kNauticalUnits : group == UNITS_FEET ? kFeetUnits : kMetricUnits;
  const int count = group == UNITS_NAUTICAL ? kNauticalUnitRows : group == UNITS_FEET ? kFeetUnitRows : kMetricUnitRows;
  for (int i = 0; i < count; ++i) m_conversion->addItem(Q(rows[i].definitionName), i);
  SelectData(m_conversion, chosen);
  m_imperial->setEnabled(!m_readOnly && group == UNITS_FEET);
}

// The chain stops at the first write that fails. If "Imperial Mode" fails, the group and
// conversion are already stored, "No Dps" is not tried, and the sheet stays open.
bool CUnitsPage::OnApply() {
  if (m_readOnly) return true;
  return CSettings::WriteInt("Units", "Units Preference", m_group->currentData().toInt()) &&
         CSettings::WriteInt("Units", "Conversion", m_conversion->currentData().toInt()) &&
         CSettings::WriteInt("Units", "Imperial Mode", m_imperial->currentData().toInt()) &&
         CSettings::WriteInt("Units", "No Dps", m_decimals->value());
}

CAnglePage::CAnglePage(bool readOnly, QWidget* parent) : CPropertyPage(parent), m_readOnly(readOnly) {
  setObjectName(QStringLiteral("AnglePage"));
  setWindowTitle(QStringLiteral("Angles"));
  auto* form = new QFormLayout(this);
  m_angle = MakeCombo(this, "AngleFormat");
  Fill(m_angle, {{"Degrees Minutes Seconds", ANGLE_DMS},
                 {"Degrees Minutes", ANGLE_DM},
                 {"Decimal Degrees", ANGLE_DEGREES},
                 {"Signed Decimal Degrees", ANGLE_SIGNED_DEGREES},
                 {"Gradians", ANGLE_GRADIANS}});
  m_latLon = MakeCombo(this, "LatLonFormat");
  // Gradians are offered for angles but not here. Should the stored preference be ANGLE_GRADIANS,
  // SelectData finds no entry and shows Degrees Minutes Seconds.
  Fill(m_latLon, {{"Degrees Minutes Seconds", ANGLE_DMS},
                  {"Degrees Minutes", ANGLE_DM},
                  {"Decimal Degrees", ANGLE_DEGREES},
                  {"Signed Decimal Degrees", ANGLE_SIGNED_DEGREES}});
  form->addRow(QStringLiteral("Angles"), m_angle);
  form->addRow(QStringLiteral("Latitude / Longitude"), m_latLon);
  SelectData(m_angle, GetAnglePreference());
  SelectData(m_latLon, GetLatLonPreference());
  m_angle->setEnabled(!m_readOnly);
  m_latLon->setEnabled(!m_readOnly);
}

// Stops at the first failed write, as the units page does, so the angle format may be stored
// without the latitude and longitude one.
bool CAnglePage::OnApply() {
  if (m_readOnly) return true;
  return CSettings::WriteInt("Angle Format", "Angle Preference", m_angle->currentData().toInt()) &&
         CSettings::WriteInt("Angle Format", "Lat/Lon Preference", m_latLon->currentData().toInt());
}

CClockPage::CClockPage(bool readOnly, QWidget* parent) : CPropertyPage(parent), m_readOnly(readOnly) {
  setObjectName(QStringLiteral("ClockPage"));
  setWindowTitle(QStringLiteral("Clock"));
  auto* form = new QFormLayout(this);
  m_date = MakeCombo(this, "DateFormat");
  // Each entry's text is a sample date written in its own format. The format number must travel as
  // item data, because row and format differ: row 3 holds format 4. A stored 3 has no entry and
  // selects format 0.
  for (const int f : {0, 1, 2, 4}) m_date->addItem(Q(FormatDate(3, 2, 2007, f).c_str()), f);
  m_time = MakeCombo(this, "TimeFormat");
  for (const int f : {0, 1, 2}) m_time->addItem(Q(FormatTime(13, 5, 9, 250, f).c_str()), f);
  form->addRow(QStringLiteral("Date"), m_date);
  form->addRow(QStringLiteral("Time"), m_time);
  SelectData(m_date, GetDateFormatPreference());
  SelectData(m_time, GetTimeFormatPreference());
  m_date->setEnabled(!m_readOnly);
  m_time->setEnabled(!m_readOnly);
}

bool CClockPage::OnApply() {
  if (m_readOnly) return true;
  return CSettings::WriteInt("Clock", "Date", m_date->currentData().toInt()) &&
         CSettings::WriteInt("Clock", "Time", m_time->currentData().toInt());
}

// The base constructor has already run, so this object name replaces "UnitsPage". The window title
// stays as the base set it, but the sheet prefers the title given here.
CProgramOptionsUnitsPP::CProgramOptionsUnitsPP(QWidget* parent) : CUnitsPage(false, parent) {
  setObjectName(QStringLiteral("CProgramOptionsUnitsPP"));
  SetTitle(ControlsLibrary::LoadString(42136));
}

CProgramOptionsAnglePP::CProgramOptionsAnglePP(QWidget* parent) : CAnglePage(false, parent) {
  setObjectName(QStringLiteral("CProgramOptionsAnglePP"));
  // LoadString reads the table directly, so a page can be made before InstallStringTable has run.
  // The tab reads "Geographical" while the window title remains "Angles".
  SetTitle(ControlsLibrary::LoadString(41034));
}

CProgramOptionsClockPP::CProgramOptionsClockPP(QWidget* parent) : CClockPage(false, parent) {
  setObjectName(QStringLiteral("CProgramOptionsClockPP"));
  SetTitle(ControlsLibrary::LoadString(40555));
}
