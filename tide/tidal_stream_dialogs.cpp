/*
 * Fills and runs two modal windows on a tidal diamond: a fixed table and a computed reading. Each
 * DoModal loads the controls through OnInitDialog before it hands the window to the prompter, so
 * the diamond has to be set first. The table draws straight from the caller's record. The other
 * window treats m_Time as its one source: a date or time pick goes through Rebuild, which writes
 * m_Time, puts the controls back in step and computes the stream again. Both read the stored unit
 * when constructed and write it when the unit button is clicked.
 */
#include "tide/tidal_stream_dialogs.h"

#include <QDateTimeEdit>
#include <QFont>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>

#include "common/angle.h"
#include "common/clock_functions.h"
#include "common/controls/date_combos.h"
#include "common/controls/display_statics.h"
#include "common/controls/my_button.h"
#include "common/controls/registered_messages.h"
#include "common/settings.h"
#include "common/string_printf.h"
#include "common/utilities.h"
#include "outside/controls/buttons.h"
#include "outside/controls/list_ctrl.h"
#include "platform/messages.h"
#include "platform/prompter.h"
#include "platform/text.h"
#include "tide/engine/np159.h"

namespace {

// Both windows listen for this number; it is how a click on their unit button reaches them.
const unsigned UM_SPEED_PREFERENCE = Platform::Messages::Register(kUmSpeedPreference);

QString Q(const std::string& text) { return Platform::Text::FromCp1252(text); }

QLabel* Static(QWidget* parent, int id, const QString& text = {}) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::number(id));
  return label;
}

// Accepting the dialog is what makes DoModal return 1 in both windows.
CIconButton* OkButton(QDialog* dialog) {
  auto* ok = new CIconButton(dialog);
  ok->setObjectName(QStringLiteral("1"));
  ok->SetIcons(30568, 0);
  ok->setText(QStringLiteral("OK"));
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  return ok;
}

// Texts drawn on white, as the table's title and position are.
void OnWhite(QLabel* label) {
  // A child label does not paint its own background by default, so the white Window colour would
  // not show without this.
  label->setAutoFillBackground(true);
  QPalette palette = label->palette();
  palette.setColor(QPalette::Window, Qt::white);
  label->setPalette(palette);
}

}  // namespace

namespace TidalStream {

const char* const SectionTxt = "TidalDiamond";
const char* const InKnotsTxt = "InKnots";

bool ReadInKnots() { return CSettings::GetBool(SectionTxt, InKnotsTxt, true); }
void WriteInKnots(bool inKnots) { CSettings::WriteBool(SectionTxt, InKnotsTxt, inKnots); }

// Rates stay in metres per second and are converted only here, for display. 0.5 m/s is 0.5 *
// 1.9438 = 0.97, shown as "1.0" in knots and as "0.50" in m/s.
std::string RateText(double metresPerSecond, bool inKnots) {
  return inKnots ? StringPrintf("%03.1lf", metresPerSecond * kKnotsPerMetreSecond)
                 : StringPrintf("%04.2lf", metresPerSecond);
}

}  // namespace TidalStream

// ---- the diamond's table ------------------------------------------------------------

CTidalDiamondDisplay::CTidalDiamondDisplay(QWidget* parent) : QDialog(parent), m_InKnots(TidalStream::ReadInKnots()) {
  setObjectName(QStringLiteral("CTidalDiamondDisplay"));
  auto* grid = new QGridLayout(this);
  m_title = Static(this, 19456);
  m_latitude = Static(this, 19491);
  m_longitude = Static(this, 19492);
  m_rateHeader = Static(this, 19459);
  for (QLabel* label : {m_title, m_latitude, m_longitude}) OnWhite(label);
  m_list = new CMyListCtrl(this);
  m_list->setObjectName(QStringLiteral("19493"));
  m_speed = new CNauticalSpeedPreference(this, 32259);
  grid->addWidget(m_title, 0, 0, 1, 3);
  grid->addWidget(m_latitude, 1, 0);
  grid->addWidget(m_longitude, 1, 1);
  grid->addWidget(m_rateHeader, 2, 1, 1, 2, Qt::AlignCenter);
  grid->addWidget(m_list, 3, 0, 1, 3);
  grid->addWidget(m_speed, 4, 0);
  grid->addWidget(OkButton(this), 4, 2);
  Platform::Messages::Handle(this, UM_SPEED_PREFERENCE, [this](const Platform::Messages::MessageEvent&) {
    OnSpeedPreference();
  });
  resize(360, 420);
}

CTidalDiamondDisplay::~CTidalDiamondDisplay() = default;

// The thirteen rows are made before Display runs, because Display only writes into rows that
// exist. A later change of unit calls Display alone and leaves the rows in place.
void CTidalDiamondDisplay::OnInitDialog() {
  m_speed->SetCheck(m_InKnots ? 1 : 0);
  m_list->clear();
  m_list->setRootIsDecorated(false);
  // A quarter of the list, but at least 40 pixels, is only the starting width; the Stretch mode
  // set below then shares out the full width.
  const int width = std::max(40, m_list->viewport()->width() / 4);
  const char* headings[] = {"Hours", "Direction", "Spring", "Neap"};
  for (int c = 0; c < 4; ++c) m_list->InsertColumn(c, headings[c], 2, width, c);
  m_list->header()->setSectionResizeMode(QHeaderView::Stretch);
  // The format writes a sign for positive hours too. The middle row starts as "+0" and keeps that
  // text if no diamond is set.
  for (int h = -6; h <= 6; ++h) m_list->InsertItem(-1, StringPrintf("     %+1d", h));
  Display();
  setWindowTitle(Q(StringPrintf("Tidal Diamond %s", m_pDef ? m_pDef->letter.c_str() : "")));
}

// Returns 1 when accepted and 2 for any other end; QDialog's own 0 for a rejected dialog is not
// passed on.
int CTidalDiamondDisplay::DoModal() {
  OnInitDialog();
  return Platform::GetPrompter().ShowModal(this, "CTidalDiamondDisplay") == QDialog::Accepted ? 1 : 2;
}

void CTidalDiamondDisplay::Display() {
  // Set before the null test, so the heading names the right unit even without a diamond.
  m_rateHeader->setText(m_InKnots ? QStringLiteral("Rate (Kts)") : QStringLiteral("Rate (m/s)"));
  if (!m_pDef) return;
  const TidalDiamondDef& d = *m_pDef;
  // Without a port name the title falls back on the port's number and leaves out the reference
  // letter.
  m_title->setText(Q(d.portName.empty()
                         ? StringPrintf("Port Number %s", d.portNumber.c_str())
                         : StringPrintf("Tidal Streams refered to %cW at %s", d.referenceLetter, d.portName.c_str())));
  m_latitude->setText(Q(FormatAngleDecimals(d.latitude, 520, 1)));
  m_longitude->setText(Q(FormatAngleDecimals(d.longitude, 528, 1)));
  // Row 6 is hour 0, high water itself, so its label becomes the reference letter with a W: "AW"
  // for A.
  m_list->SetItemText(6, 0, StringPrintf("     %cW", d.referenceLetter));
  // The stored count is held to the size of the array: a larger one cannot read past it and a
  // negative one gives no rows.
  const int rows = std::clamp(d.rowCount, 0, kTidalDiamondRows);
  for (int i = 0; i < rows; ++i) {
    const TidalDiamondRow& r = d.rows[static_cast<size_t>(i)];
    // Only whole hours from -6 to 6 have a line in the table; an entry at 2.5 hours is passed
    // over.
    if (r.hours != std::floor(r.hours) || r.hours < -6 || r.hours > 6) continue;
    // Adding 6 turns the hour into its row: -6 gives 0, 0 gives 6 and +6 gives 12. The order of
    // the record's entries therefore does not matter, and of two entries for one hour the later is
    // shown.
    const int row = static_cast<int>(r.hours) + 6;
    m_list->SetItemText(row, 1, StringPrintf("%03d\xB0", r.direction));
    m_list->SetItemText(row, 2, TidalStream::RateText(r.springRate, m_InKnots));
    m_list->SetItemText(row, 3, TidalStream::RateText(r.neapRate, m_InKnots));
  }
}

// The unit is saved on the click, so closing the window without OK does not take it back. Display
// formats again from the stored m/s, so switching to and fro adds no rounding.
void CTidalDiamondDisplay::OnSpeedPreference() {
  m_InKnots = m_speed->GetCheck() != 0;
  TidalStream::WriteInKnots(m_InKnots);
  Display();
}

// ---- set and drift ---------------------------------------------------------------------

CSetAndDriftDlg::CSetAndDriftDlg(QWidget* parent) : QDialog(parent), m_InKnots(TidalStream::ReadInKnots()) {
  setObjectName(QStringLiteral("CSetAndDriftDlg"));
  // The window opens on the local time of its construction, not of its display, unless SetInstant
  // is called before DoModal.
  const ClockRecord now = GetLocalClockRecord();
  m_Time = DateToSeconds(now.dayOfYear, now.year, now.secondsOfDay);
  auto* grid = new QGridLayout(this);
  m_day = new CDayCombo(this);
  m_day->setObjectName(QStringLiteral("19725"));
  m_month = new CMonthCombo(this);
  m_month->setObjectName(QStringLiteral("19726"));
  m_year = Static(this, 32275);
  m_timePicker = new QDateTimeEdit(this);
  m_timePicker->setObjectName(QStringLiteral("32611"));
  QLabel* setLabel = Static(this, 19727, QStringLiteral("Set"));
  QLabel* driftLabel = Static(this, 19728, QStringLiteral("Drift"));
  m_set = new CAngleStatic(this);
  m_set->setObjectName(QStringLiteral("19507"));
  m_drift = Static(this, 19508);
  m_driftUnit = Static(this, 32258);
  m_speed = new CNauticalSpeedPreference(this, 32259);
  grid->addWidget(m_day, 0, 0);
  grid->addWidget(m_month, 0, 1);
  grid->addWidget(m_year, 0, 2);
  grid->addWidget(m_timePicker, 0, 3);
  grid->addWidget(setLabel, 1, 0);
  grid->addWidget(m_set, 1, 1);
  grid->addWidget(driftLabel, 2, 0);
  grid->addWidget(m_drift, 2, 1);
  grid->addWidget(m_driftUnit, 2, 2);
  grid->addWidget(m_speed, 3, 0);
  grid->addWidget(OkButton(this), 3, 3);
  // The bold 16-pixel face of the set and drift.
  QFont bold(QStringLiteral("Tahoma"));
  bold.setPixelSize(16);
  bold.setWeight(QFont::Bold);
  bold.setStyleHint(QFont::SansSerif);
  for (QWidget* w : std::initializer_list<QWidget*>{setLabel, driftLabel, m_set, m_drift, m_driftUnit}) w->setFont(bold);
  // These signals also fire when code sets a control, so each handler first tests m_updating.
  connect(m_day, &QComboBox::currentIndexChanged, this, [this] {
    if (!m_updating) OnSelchangeDayNumberCombo();
  });
  connect(m_month, &QComboBox::currentIndexChanged, this, [this] {
    if (!m_updating) OnSelchangeMonthComboBox();
  });
  connect(m_timePicker, &QDateTimeEdit::timeChanged, this, [this] {
    if (!m_updating) OnDatetimechangeTime();
  });
  Platform::Messages::Handle(this, UM_SPEED_PREFERENCE, [this](const Platform::Messages::MessageEvent&) {
    OnNauticalSpeedPreference();
  });
}

CSetAndDriftDlg::~CSetAndDriftDlg() = default;

// The pointers are kept and must stay valid while the window is in use. An index out of range
// leaves m_Def as it was, though the new diamond and engine are still taken.
void CSetAndDriftDlg::SetTidalDiamond(CTidalDiamond* diamond, int index, CNP159* engine) {
  m_pDiamond = diamond;
  m_pNP159 = engine;
  if (diamond && index >= 0 && index < static_cast<int>(diamond->m_Diamonds.size()))
    m_Def = diamond->m_Diamonds[static_cast<size_t>(index)];
}

void CSetAndDriftDlg::OnInitDialog() {
  m_speed->SetCheck(m_InKnots ? 1 : 0);
  m_timePicker->setDisplayFormat(QStringLiteral("HH:mm"));
  UpdateDate();
  Display();
  setWindowTitle(Q(StringPrintf("Tidal Stream (%s)", m_Def.letter.c_str())));
}

int CSetAndDriftDlg::DoModal() {
  OnInitDialog();
  return Platform::GetPrompter().ShowModal(this, "CSetAndDriftDlg") == QDialog::Accepted ? 1 : 2;
}

// Shows m_Time without altering it. The picker has no seconds but m_Time keeps them: 10:15:30
// appears as 10:15.
void CSetAndDriftDlg::UpdateDate() {
  int dayOfYear = 0, year = 0;
  double seconds = 0;
  SecondsToDate(m_Time, &dayOfYear, &year, &seconds);
  int day = 1;
  const int month = MonthOfDayOfYear(dayOfYear, year, &day);
  int hour = 0, minute = 0;
  SplitSecondsOfDay(seconds, &hour, &minute, nullptr, nullptr);
  // Without the flag, setTime would run OnDatetimechangeTime, which would cut m_Time to whole
  // minutes and come back here through Rebuild.
  m_updating = true;
  m_timePicker->setTime(QTime(hour, minute));
  m_day->SetMonth(month, year);
  m_day->Select(day);
  m_month->Select(month);
  m_updating = false;
  m_year->setText(Q(StringPrintf("%04d", year)));
}

void CSetAndDriftDlg::Display() {
  int dayOfYear = 0, year = 0;
  double seconds = 0;
  SecondsToDate(m_Time, &dayOfYear, &year, &seconds);
  // The results are read back from m_Def below. Without a diamond, the set and rate already in
  // m_Def are shown.
  if (m_pDiamond) m_pDiamond->ComputeSetAndRate(dayOfYear, year, seconds, m_pNP159, &m_Def);
  m_set->SetValue(CAngle(m_Def.set * kRadiansPerDegree, ANGLE_BEARING_DD));
  m_drift->setText(Q(TidalStream::RateText(m_Def.rate, m_InKnots)));
  m_driftUnit->setText(m_InKnots ? QStringLiteral("Knts") : QStringLiteral("m/s"));
}

// The clamped day is what gets stored: 31 January moved to February of a common year becomes the
// 28th, and going on to March then gives 28 March, not 31. No control changes the year.
void CSetAndDriftDlg::Rebuild(int day, int month, int year, double secondsOfDay) {
  // A day the month does not have (31 January moved to February) becomes
  // its last day, as the day list shows it.
  day = std::clamp(day, 1, GetDaysInMonth(month, year));
  m_Time = DateToSeconds(DayOfYear(day, month, year), year, secondsOfDay);
  UpdateDate();
  Display();
}

// Only the day comes from the control; m_Time still holds the former date and supplies the month,
// year and time of day.
void CSetAndDriftDlg::OnSelchangeDayNumberCombo() {
  int dayOfYear = 0, year = 0;
  double seconds = 0;
  SecondsToDate(m_Time, &dayOfYear, &year, &seconds);
  const int month = MonthOfDayOfYear(dayOfYear, year);
  Rebuild(m_day->GetSelection(), month, year, seconds);
}

void CSetAndDriftDlg::OnSelchangeMonthComboBox() {
  int dayOfYear = 0, year = 0, day = 1;
  double seconds = 0;
  SecondsToDate(m_Time, &dayOfYear, &year, &seconds);
  MonthOfDayOfYear(dayOfYear, year, &day);
  Rebuild(day, m_month->GetSelection(), year, seconds);
}

// The picked time replaces the whole time of day, seconds included: 14:30 gives 14 * 3600 + 30 *
// 60 = 52200.
void CSetAndDriftDlg::OnDatetimechangeTime() {
  int dayOfYear = 0, year = 0, day = 1;
  double seconds = 0;
  SecondsToDate(m_Time, &dayOfYear, &year, &seconds);
  const int month = MonthOfDayOfYear(dayOfYear, year, &day);
  const QTime t = m_timePicker->time();
  Rebuild(day, month, year, t.hour() * 3600.0 + t.minute() * 60.0);
}

void CSetAndDriftDlg::OnNauticalSpeedPreference() {
  m_InKnots = m_speed->GetCheck() != 0;
  TidalStream::WriteInKnots(m_InKnots);
  Display();
}
