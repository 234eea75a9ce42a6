/*
 * Builds the page for distance units, range and bearing decimals, the distance mode and the
 * bearing reference, and keeps its radio buttons in step with the settings. The constructor only
 * lays out the controls; the first show fills in the texts and checks the radios from the stored
 * values. A click writes its setting first, and the checks are then set to match, in most groups
 * by a Toggle method that reads the setting back. Unit and range decimals are tied together,
 * because the unit decides which decimals can be offered and what their labels say.
 */
#include "geodetic/dialogs/bearing_options_page.h"

#include <algorithm>

#include "common/settings.h"
#include "geodetic/dialogs/dialog_parts.h"
#include "outside/controls/string_table.h"
#include "platform/text.h"

namespace {

constexpr const char* kRange = "Range Mode";
constexpr const char* kHeading = "Heading Format";

// The control ids and the string ids of their texts.
struct Control {
  int id;
  int stringId;
};
// The three range decimals radios are absent because their labels change with the unit;
// ToggleRangeDecimalPlaces sets them.
constexpr Control kTexts[] = {{32312, 40782}, {32306, 41397}, {32307, 41957}, {32305, 41202}, {32318, 41341},
                              {32341, 40780}, {32342, 40781}, {32340, 41733}, {32339, 41059}, {32313, 40424},
                              {32304, 40422}, {32303, 40419}, {32302, 40416}, {32321, 40417}, {32319, 41477},
                              {32320, 41520}};
// Ordered from fewest to most decimals, since the position is used as an offset from the unit's
// lowest value.
constexpr int kDecimalRadios[] = {32336, 32337, 32338};

QString Text(int stringId) { return Platform::Text::FromCp1252(ControlsLibrary::LoadString(stringId)); }

}  // namespace

// The readers and writers go to the settings on each call and check no range, so the page's
// methods have to cope with odd stored values.
int ReadRangeMode() { return CSettings::GetInt(kRange, "Mode", 0); }
void WriteRangeMode(int mode) { CSettings::WriteInt(kRange, "Mode", mode); }
int ReadRangeDecimalPlaces() { return CSettings::GetInt(kRange, "Decimal Places", 3); }
void WriteRangeDecimalPlaces(int decimals) { CSettings::WriteInt(kRange, "Decimal Places", decimals); }
bool ReadRangeGreatCircle() { return CSettings::GetBool(kRange, "Great Circle", false); }
void WriteRangeGreatCircle(bool greatCircle) { CSettings::WriteBool(kRange, "Great Circle", greatCircle); }
int ReadHeadingType() { return CSettings::GetInt(kHeading, "Type", 0); }
void WriteHeadingType(int type) { CSettings::WriteInt(kHeading, "Type", type); }
int ReadHeadingDecimalPlaces() { return CSettings::GetInt(kHeading, "Decimal Places", 1); }
void WriteHeadingDecimalPlaces(int decimals) { CSettings::WriteInt(kHeading, "Decimal Places", decimals); }

CProgramOptionsBearingPP::CProgramOptionsBearingPP(QWidget* parent) : CPropertyPage(parent) {
  ControlsLibrary::InstallStringTable();
  setObjectName(QStringLiteral("CProgramOptionsBearingPP"));
  setWindowTitle(QStringLiteral("Distance / Bearing"));
  const DialogUnits du(*this);
  setMinimumSize(du.Size(230, 150));
  auto group = [&](int id, const char* caption, int x, int y, int w, int h) {
    auto* box = new QGroupBox(QString::fromLatin1(caption), this);
    box->setObjectName(QString::number(id));
    du.Place(box, x, y, w, h);
  };
  // The boxes are made before the radios, which are their siblings and not their children. Qt
  // stacks later siblings on top, so the radios stay visible and clickable.
  group(32312, "Distance", 7, 7, 100, 70);
  group(32341, "Distance DPs", 112, 7, 110, 34);
  group(32342, "Distance Mode", 112, 44, 110, 33);
  group(32313, "Bearings", 7, 82, 100, 44);
  group(32321, "Bearing DPs", 112, 82, 110, 44);
  Make(32306, "Nautical Miles", 14, 18, &CProgramOptionsBearingPP::OnDistanceNauticalMilesRadio);
  Make(32307, "Statute Miles", 14, 32, &CProgramOptionsBearingPP::OnDistanceStatuteMilesRadio);
  Make(32305, "Kilometres", 14, 46, &CProgramOptionsBearingPP::OnDistanceKilometresRadio);
  Make(32318, "Metres", 14, 60, &CProgramOptionsBearingPP::OnDistanceMetresRadio);
  // The default width of 86 units would overlap the next radio: this one starts at 118 and its
  // neighbour at 151, so 32 fits.
  Make(32336, "Two", 118, 20, &CProgramOptionsBearingPP::OnRange2dpRadio)->resize(du.Size(32, 12));
  Make(32337, "Three", 151, 20, &CProgramOptionsBearingPP::OnRange3dpRadio)->resize(du.Size(32, 12));
  Make(32338, "Four", 184, 20, &CProgramOptionsBearingPP::OnRange4dpRadio)->resize(du.Size(34, 12));
  Make(32340, "Rhumbline", 118, 56, &CProgramOptionsBearingPP::OnRangeRhumblineRadio)->resize(du.Size(48, 12));
  Make(32339, "Great Circle", 166, 56, &CProgramOptionsBearingPP::OnRangeGreatCircleRadio)->resize(du.Size(54, 12));
  Make(32304, "True", 14, 94, &CProgramOptionsBearingPP::OnBearingTrueRadio);
  Make(32303, "Magnetic", 14, 108, &CProgramOptionsBearingPP::OnBearingMagneticRadio);
  // Hidden, but it has to exist, because ToggleBearingOptions uses the pointer to it without a
  // null test.
  Make(32302, "Compass", 60, 108, &CProgramOptionsBearingPP::OnBearingMagneticRadio)->hide();
  Make(32319, "None", 118, 94, &CProgramOptionsBearingPP::OnBearingNoDpRadio);
  Make(32320, "One", 118, 108, &CProgramOptionsBearingPP::OnBearing1dpRadio);
}

// All radios share the page as parent, so Qt's automatic exclusion would treat them as one group
// and allow a single check on the whole page. With it off, clicking a checked radio unchecks it,
// so each handler must set the checks again.
QRadioButton* CProgramOptionsBearingPP::Make(int id, const char* caption, int x, int y,
                                             void (CProgramOptionsBearingPP::*handler)()) {
  const DialogUnits du(*this);
  auto* radio = new QRadioButton(QString::fromLatin1(caption), this);
  radio->setObjectName(QString::number(id));
  // The page sets every check itself, as the clicks' rules say.
  radio->setAutoExclusive(false);
  du.Place(radio, x, y, 86, 12);
  // The signal is clicked and not toggled, so the setChecked calls in the Toggle methods don't run
  // the handlers again.
  connect(radio, &QRadioButton::clicked, this, [this, handler] { (this->*handler)(); });
  return radio;
}

QRadioButton* CProgramOptionsBearingPP::Radio(int id) const {
  return findChild<QRadioButton*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

void CProgramOptionsBearingPP::showEvent(QShowEvent* event) {
  // Runs once; later shows don't read the settings again.
  if (!m_initialised) OnInitDialog();
  CPropertyPage::showEvent(event);
}

void CProgramOptionsBearingPP::OnInitDialog() {
  m_initialised = true;
  for (const Control& c : kTexts) {
    // An id belongs to either a radio or a group box, so one of these two typed lookups finds
    // nothing and is skipped.
    if (QRadioButton* radio = Radio(c.id)) radio->setText(Text(c.stringId));
    if (auto* box = findChild<QGroupBox*>(QString::number(c.id))) box->setTitle(Text(c.stringId));
  }
  ToggleDistanceOptions();
  ToggleRangeDecimalPlaces();
  ToggleBearingOptions();
  ToggleBearingDecimalPlaces();
  const bool greatCircle = ReadRangeGreatCircle();
  Radio(32339)->setChecked(greatCircle);
  Radio(32340)->setChecked(!greatCircle);
}

void CProgramOptionsBearingPP::DistanceUnit(int unit) {
  // The old unit must be read before WriteRangeMode replaces it, as the decimals shift only when
  // metres are entered or left.
  const int stored = ReadRangeMode();
  const int decimals = ReadRangeDecimalPlaces();
  // A kilometre or mile needs about three more decimals for similar precision. From metres, 1
  // becomes 4, and 2 is capped at 4; going back, 4 becomes 1, so the trip can lose a decimal.
  if (unit != 0 && stored == 0) WriteRangeDecimalPlaces(std::min(decimals + 3, 4));
  if (unit == 0 && stored != 0) WriteRangeDecimalPlaces(std::max(decimals - 3, 0));
  WriteRangeMode(unit);
  ToggleDistanceOptions();
  ToggleRangeDecimalPlaces();
}

void CProgramOptionsBearingPP::RangeDecimals(int choice) {
  // The choice is a position, not a count: the middle radio stores 1 with metres and 3 with any
  // other unit.
  WriteRangeDecimalPlaces(ReadRangeMode() == 0 ? choice : choice + 2);
  ToggleRangeDecimalPlaces();
}

void CProgramOptionsBearingPP::OnRangeGreatCircleRadio() {
  WriteRangeGreatCircle(true);
  Radio(32339)->setChecked(true);
  Radio(32340)->setChecked(false);
}

void CProgramOptionsBearingPP::OnRangeRhumblineRadio() {
  WriteRangeGreatCircle(false);
  Radio(32340)->setChecked(true);
  Radio(32339)->setChecked(false);
}

void CProgramOptionsBearingPP::OnBearingTrueRadio() {
  WriteHeadingType(0);
  ToggleBearingOptions();
}

void CProgramOptionsBearingPP::OnBearingMagneticRadio() {
  WriteHeadingType(1);
  ToggleBearingOptions();
}

void CProgramOptionsBearingPP::OnBearingNoDpRadio() {
  WriteHeadingDecimalPlaces(0);
  ToggleBearingDecimalPlaces();
}

void CProgramOptionsBearingPP::OnBearing1dpRadio() {
  WriteHeadingDecimalPlaces(1);
  ToggleBearingDecimalPlaces();
}

void CProgramOptionsBearingPP::ToggleDistanceOptions() {
  static constexpr int kUnitRadios[] = {32318, 32305, 32306, 32307};  // metres, km, nautical, statute
  const int unit = ReadRangeMode();
  // An unknown stored unit leaves the checks as they are.
  if (unit < 0 || unit > 3) return;
  for (int i = 0; i < 4; ++i) Radio(kUnitRadios[i])->setChecked(i == unit);
}

void CProgramOptionsBearingPP::ToggleRangeDecimalPlaces() {
  const bool metres = ReadRangeMode() == 0;
  // The top row is for metres (0 to 2), the bottom one for the other units (2 to 4); 42107 stands
  // for 2 in both.
  const int labels[2][3] = {{41477, 41520, 42107}, {42107, 42028, 41012}};
  for (int i = 0; i < 3; ++i) {
    QRadioButton* radio = Radio(kDecimalRadios[i]);
    radio->setChecked(false);
    radio->setText(Text(labels[metres ? 0 : 1][i]));
  }
  // Only a value the unit can show checks a radio: 0 to 2 with metres, 2 to 4
  // otherwise.
  const int d = ReadRangeDecimalPlaces();
  const int first = metres ? 0 : 2;
  // With kilometres, a stored 3 checks the middle radio; with metres, 3 checks none.
  if (d >= first && d <= first + 2) Radio(kDecimalRadios[d - first])->setChecked(true);
}

void CProgramOptionsBearingPP::ToggleBearingOptions() {
  // Any stored type other than 1 shows as true.
  const bool magnetic = ReadHeadingType() == 1;
  Radio(32303)->setChecked(magnetic);
  Radio(32304)->setChecked(!magnetic);
  Radio(32302)->setChecked(false);
}

void CProgramOptionsBearingPP::ToggleBearingDecimalPlaces() {
  const int d = ReadHeadingDecimalPlaces();
  // Other stored values leave both radios untouched.
  if (d != 0 && d != 1) return;
  Radio(32319)->setChecked(d == 0);
  Radio(32320)->setChecked(d == 1);
}
