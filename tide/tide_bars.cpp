/*
 * Three toolbars that choose what the tide windows show: one picks the port, one the day, span and
 * time zone, and one runs a clock for the tidal streams. The first two hand a pick to the engine
 * or the view and then bring their boxes back in step with it. The third owns its time,
 * m_ClockTime, holds it within one year and posts it to the frame. Create comes first: it builds
 * the widgets on the first call and reuses them afterwards. The combos are wired to activated,
 * which Qt sends for user picks only, so selecting from code starts no handler.
 */
#include "tide/tide_bars.h"

#include "tide/tide_job.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimeEdit>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

#include "common/clock_functions.h"
#include "common/controls/date_combos.h"
#include "common/controls/my_button.h"
#include "common/utilities.h"
#include "tide/engine/np159.h"
#include "tide/port_boxes.h"
#include "tide/tide_view.h"
#include "platform/messages.h"

// The message is registered on the first call and the same number is returned from then on, so
// sender and receiver agree by both calling this.
unsigned TideStreamClockMessage() {
  static const unsigned message = Platform::Messages::Register(kUmTideStreamClockUpdate);
  return message;
}

// Undoes the packing in Report: the parameter carries the 64 bits of the double, not its value as
// an integer, so fractions survive. It relies on a qintptr of 64 bits.
double ClockTimeOf(qintptr lParam) { return std::bit_cast<double>(static_cast<qint64>(lParam)); }

// Keeps the year and the time of day and changes only day and month: 31 March 14:30 moved to month
// 4 gives 30 April 14:30.
double MoveToDayOfMonth(double time, int day, int month) {
  int dayOfYear = 0, year = 0;
  double seconds = 0;
  SecondsToDate(time, &dayOfYear, &year, &seconds);
  // A day the month lacks (the 30th in February) is its last day, never a
  // day outside the year.
  day = std::clamp(day, 1, GetDaysInMonth(month, year));
  return DateToSeconds(DayOfYear(day, month, year), year, seconds);
}

// ---- the port bar -------------------------------------------------------------

CNP159Bar::CNP159Bar(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("CNP159Bar")); }

bool CNP159Bar::Create(QWidget* parent, CNP159* engine) {
  m_parent = parent;
  // Qt hides a widget when its parent changes, so a bar moved to another parent has to be shown
  // again.
  if (parent && parentWidget() != parent) setParent(parent);
  if (!m_number) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_number = new CPortNumberComboBoxEx(this);
    m_number->setObjectName(QStringLiteral("19720"));
    m_name = new CPortNameComboBoxEx(this);
    m_name->setObjectName(QStringLiteral("19719"));
    m_name->setMinimumContentsLength(24);
    layout->addWidget(m_number);
    layout->addWidget(m_name);
    layout->addStretch();
    connect(m_number, &QComboBox::activated, this, [this] { OnSelchangePortNumberComboboxex(); });
    connect(m_name, &QComboBox::activated, this, [this] { OnSelchangePortNameComboboxex(); });
  }
  m_pNP159 = engine;
  WatchTideEngine(this);
  m_number->SetPorts(engine ? &engine->m_Ports : nullptr);
  m_name->SetPorts(engine ? &engine->m_Ports : nullptr);
  if (engine) SelectBoth(engine->m_PortIndex);
  return true;
}

// One index serves both boxes and the engine's m_PortIndex, so the rows of both must stay in the
// order of m_Ports.
void CNP159Bar::SelectBoth(int index) {
  const QSignalBlocker a(m_number), b(m_name);
  m_number->setCurrentIndex(index);
  m_name->setCurrentIndex(index);
}

void CNP159Bar::Update() {
  if (!m_pNP159 || !m_number) return;
  // SetPorts leaves a filled box as it is: emptied first, the rows follow
  // the engine's ports again.
  m_number->clear();
  m_name->clear();
  m_number->SetPorts(&m_pNP159->m_Ports);
  m_name->SetPorts(&m_pNP159->m_Ports);
  SelectBoth(m_pNP159->m_PortIndex);
}

// Moves the selection only and leaves the rows alone; Update is the one that refills them.
void CNP159Bar::ShowCurrentPort() {
  if (m_pNP159 && m_number) SelectBoth(m_pNP159->m_PortIndex);
}

void CNP159Bar::OnSelchangePortNameComboboxex() { OnSelchange(m_name); }

void CNP159Bar::OnSelchangePortNumberComboboxex() { OnSelchange(m_number); }

// Shared by both boxes: the one the user touched gives the index, and SelectBoth brings the other
// along.
void CNP159Bar::OnSelchange(QComboBox* changed) {
  if (!m_pNP159) return;
  if (CTideJob::Current()) {
    // A job holds the engine's data: the pick is refused.
    SelectBoth(m_pNP159->m_PortIndex);
    return;
  }
  const int index = changed->currentIndex();
  m_pNP159->SelectPort(index);
  SelectBoth(index);
  // Announced only after SelectPort, so those told of the change find the new port in place.
  TideEngineChanged(m_pNP159);
  if (m_parent) m_parent->update();
}

// ---- the tide bar -------------------------------------------------------------

const char* const CTideBar::m_TimeSpanTxt[7] = {"3 Hours", "6 Hours", "12 Hours", "24 Hours",
                                                "2 Days",  "4 Days",  " 7 Days"};

CTideBar::CTideBar(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("CTideBar")); }

// May be called again with another engine or view: the widgets are built and connected once, while
// the pointers, the span list and the year text are set on each call.
bool CTideBar::Create(QWidget* frame, CNP159* engine, CTideView* view) {
  m_frame = frame;
  m_pNP159 = engine;
  m_view = view;
  if (frame && parentWidget() != frame) setParent(frame);
  if (!m_year) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    const auto named = [](QWidget* w, const char* id) {
      w->setObjectName(QString::fromLatin1(id));
      return w;
    };
    m_year = static_cast<QLabel*>(named(new QLabel(this), "32275"));
    m_month = static_cast<CMonthCombo*>(named(new CMonthCombo(this), "19717"));
    m_day = static_cast<CDayCombo*>(named(new CDayCombo(this), "19716"));
    const auto button = [&](const char* id, const char* text, const char* tip) {
      auto* b = static_cast<CIconButton*>(named(new CIconButton(this), id));
      b->setText(QString::fromLatin1(text));
      b->setToolTip(QString::fromLatin1(tip));
      return b;
    };
    CIconButton* left = button("19438", "<", "Back");
    CIconButton* now = button("19497", "Now", "Time Now");
    CIconButton* right = button("19460", ">", "Forward");
    m_span = static_cast<QComboBox*>(named(new QComboBox(this), "19499"));
    m_zone = static_cast<QComboBox*>(named(new QComboBox(this), "19729"));
    m_dst = static_cast<QComboBox*>(named(new QComboBox(this), "19730"));
    for (QWidget* w : std::initializer_list<QWidget*>{m_year, m_month, m_day, left, now, right, m_span, m_zone, m_dst})
      layout->addWidget(w);
    layout->addStretch();
    connect(m_month, &QComboBox::activated, this, [this] { OnSelchangeMonthCombo(); });
    connect(m_day, &QComboBox::activated, this, [this] { OnSelchangeDayCombo(); });
    connect(left, &QPushButton::clicked, this, &CTideBar::OnLeft);
    connect(now, &QPushButton::clicked, this, &CTideBar::OnTimeNow);
    connect(right, &QPushButton::clicked, this, &CTideBar::OnRight);
    connect(m_span, &QComboBox::activated, this, [this] { OnSelChangeTimeSpan(); });
    connect(m_zone, &QComboBox::activated, this, [this] { OnSelchangeTimezoneCb(); });
    connect(m_dst, &QComboBox::activated, this, [this] { OnSelchangeDstModeCb(); });
  }
  m_span->clear();
  for (const char* text : m_TimeSpanTxt) m_span->addItem(QString::fromLatin1(text));
  char year[16];
  // The year is plain text taken from the engine, 0 without one; this bar has no control to change
  // it.
  std::snprintf(year, sizeof year, "%4d", engine ? engine->m_Year : 0);
  m_year->setText(QString::fromLatin1(year));
  return true;
}

// Refills the daylight saving box for a zone mode: "Auto" exists only in mode 1 (Local), and the
// box is disabled in mode 0 (UTC). The former row is kept if it still exists. With Auto (row 2)
// chosen, a change to Port leaves two rows, so the choice falls back to row 0, "Off".
void CTideBar::RebuildDstBox(int zoneMode) {
  const int previous = std::max(0, m_dst->currentIndex());
  const QSignalBlocker block(m_dst);
  m_dst->clear();
  m_dst->addItem(QStringLiteral("Off"));
  m_dst->addItem(QStringLiteral("On"));
  if (zoneMode == 1) m_dst->addItem(QStringLiteral("Auto"));
  m_dst->setEnabled(zoneMode == 1 || zoneMode == 2);
  m_dst->setCurrentIndex(previous < m_dst->count() ? previous : 0);
}

// Loads the boxes from the engine and ends by moving the view to the present, so a display time
// set earlier does not outlast this call. It does nothing until Create has built the boxes.
void CTideBar::SetTime() {
  if (!m_pNP159 || !m_zone) return;
  SetTimeSpanSelFromView();
  if (m_zone->count() == 0) {
    for (const char* text : {"UTC", "Local", "Port"}) m_zone->addItem(QString::fromLatin1(text));
  }
  // The row number is the engine's mode itself, 0 for UTC, 1 for Local and 2 for Port, so the
  // order of the texts above must not change.
  m_zone->setCurrentIndex(m_pNP159->m_TimeZoneMode);
  m_dst->setCurrentIndex(m_pNP159->m_DaylightSavingMode);
  RebuildDstBox(m_pNP159->m_TimeZoneMode);
  // Needed again after the rebuild: on the first call the box was still empty, so the rebuild
  // could only choose row 0. In Local with mode 2, min(2, 3 - 1) now selects "Auto".
  m_dst->setCurrentIndex(std::min(m_pNP159->m_DaylightSavingMode, m_dst->count() - 1));
  OnTimeNow();
}

void CTideBar::SetTimeSpanSelFromView() {
  if (!m_view || !m_pNP159) return;
  UpdateDate(m_pNP159->m_DisplayTime);
  // The view's range is the row in m_TimeSpanTxt, and OnSelChangeTimeSpan hands the row back the
  // same way, so the texts must keep the order of the view's ranges.
  m_span->setCurrentIndex(m_view->GetTimeRange());
}

// Sets the day and month boxes for a time; the engine's display time itself is not changed.
void CTideBar::UpdateDate(double displayTime) {
  if (!m_month) return;
  if (m_view && m_view->GetTimeSpan() > 0) {
    // The boxes name a day the picture shows, also where the picture stops
    // at the year's ends and the time lies beyond it.
    const double from = m_view->m_DisplayStartTime;
    // The last second of the picture is the limit, because its end may be the midnight that begins
    // the next day. For a one-day picture of 31 December, a time on 1 January is shown as 31
    // December. The max keeps the upper bound from falling below the lower, which std::clamp does
    // not allow.
    displayTime = std::clamp(displayTime, from, from + std::max(0.0, m_view->GetTimeSpan() - 1));
  }
  int dayOfYear = 0, year = 0;
  double seconds = 0;
  SecondsToDate(displayTime, &dayOfYear, &year, &seconds);
  int day = 1;
  const int month = MonthOfDayOfYear(dayOfYear, year, &day);
  // The day list is fitted to the month first, so that the day is then picked from the right list.
  m_day->SetMonth(month, year);
  m_day->Select(day);
  m_month->Select(month);
}

void CTideBar::OnSelChangeTimeSpan() {
  if (m_view) m_view->SetTimeRange(m_span->currentIndex());
  if (m_pNP159) UpdateDate(m_pNP159->m_DisplayTime);
}

// The view does the moving; the boxes are read again from the engine afterwards.
void CTideBar::OnLeft() {
  if (!m_view || !m_pNP159) return;
  m_view->OnLeft();
  UpdateDate(m_pNP159->m_DisplayTime);
}

void CTideBar::OnTimeNow() {
  if (!m_view || !m_pNP159) return;
  m_view->OnTimeNow();
  UpdateDate(m_pNP159->m_DisplayTime);
}

void CTideBar::OnRight() {
  if (!m_view || !m_pNP159) return;
  m_view->OnRight();
  UpdateDate(m_pNP159->m_DisplayTime);
}

// The engine takes the mode first, then the view works out its start again and the choice is
// saved. The daylight saving box comes after that, since its rows depend on the new zone.
void CTideBar::OnSelchangeTimezoneCb() {
  if (!m_pNP159) return;
  m_pNP159->SetTimeZoneMode(m_zone->currentIndex());
  if (m_view) m_view->UpdateStartTime();
  m_pNP159->SaveTimeSettings();
  m_dst->setCurrentIndex(std::min(m_pNP159->m_DaylightSavingMode, m_dst->count() - 1));
  RebuildDstBox(m_pNP159->m_TimeZoneMode);
  UpdateDate(m_pNP159->m_DisplayTime);
}

void CTideBar::OnSelchangeDstModeCb() {
  if (!m_pNP159) return;
  m_pNP159->SetDaylightSavingMode(m_dst->currentIndex());
  if (m_view) m_view->UpdateStartTime();
  m_pNP159->SaveTimeSettings();
  UpdateDate(m_pNP159->m_DisplayTime);
}

// Both callers have checked the engine pointer, which is used here without a test; the view may be
// null.
void CTideBar::MoveToDate(int day, int month) {
  if (m_view) m_view->SetTimeDisplayFollowsNow(false);
  m_pNP159->SetDisplayTime(MoveToDayOfMonth(m_pNP159->m_DisplayTime, day, month));
  if (m_view) {
    m_view->ComputeStartTime();
    m_view->OnDraw();
  }
  // Has to come after ComputeStartTime, because UpdateDate limits the day by the view's start
  // time.
  UpdateDate(m_pNP159->m_DisplayTime);
}

// Only the day is taken from the box; the month comes from the engine's display time.
void CTideBar::OnSelchangeDayCombo() {
  if (!m_pNP159) return;
  int dayOfYear = 0, year = 0;
  double seconds = 0;
  SecondsToDate(m_pNP159->m_DisplayTime, &dayOfYear, &year, &seconds);
  MoveToDate(m_day->GetSelection(), MonthOfDayOfYear(dayOfYear, year));
}

// The day comes from the display time and is cut to the new month's length in MoveToDayOfMonth.
void CTideBar::OnSelchangeMonthCombo() {
  if (!m_pNP159) return;
  int dayOfYear = 0, year = 0;
  double seconds = 0;
  SecondsToDate(m_pNP159->m_DisplayTime, &dayOfYear, &year, &seconds);
  int day = 1;
  MonthOfDayOfYear(dayOfYear, year, &day);
  MoveToDate(day, m_month->GetSelection());
}

// ---- the tidal-stream clock ---------------------------------------------------

CTidalStreamBar::CTidalStreamBar(QWidget* parent)
    : QWidget(parent), m_ClockTime(GetLocalSeconds()), m_LastUpdate(GetLocalSeconds()) {
  setObjectName(QStringLiteral("CTidalStreamBar"));
}

// The year's limits must be set before OnTimeNow, which places the clock in m_Year and clamps it
// between them. m_YearEnd is the first instant of the next year and so lies outside the range.
bool CTidalStreamBar::Create(QWidget* frame, int year) {
  m_frame = frame;
  if (frame && parentWidget() != frame) setParent(frame);
  if (!m_slider) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("19459"));
    m_year = new QLabel(this);
    m_year->setObjectName(QStringLiteral("32275"));
    auto* now = new QPushButton(QStringLiteral("Now"), this);
    now->setObjectName(QStringLiteral("19497"));
    now->setToolTip(QStringLiteral("Time Now"));
    m_time = new QTimeEdit(this);
    m_time->setObjectName(QStringLiteral("32611"));
    m_time->setDisplayFormat(QStringLiteral("HH:mm"));
    auto* start = new QPushButton(QStringLiteral(">"), this);
    start->setObjectName(QStringLiteral("19723"));
    start->setToolTip(QStringLiteral("Start"));
    auto* stop = new QPushButton(QStringLiteral("||"), this);
    stop->setObjectName(QStringLiteral("19724"));
    stop->setToolTip(QStringLiteral("Stop"));
    m_month = new CMonthCombo(this);
    m_month->setObjectName(QStringLiteral("19717"));
    m_day = new CDayCombo(this);
    m_day->setObjectName(QStringLiteral("19716"));
    for (QWidget* w : std::initializer_list<QWidget*>{m_slider, m_year, m_day, m_month, m_time, now, start, stop})
      layout->addWidget(w);
    connect(now, &QPushButton::clicked, this, &CTidalStreamBar::OnTimeNow);
    connect(start, &QPushButton::clicked, this, &CTidalStreamBar::OnPlayTides);
    connect(stop, &QPushButton::clicked, this, &CTidalStreamBar::OnPauseTides);
    connect(m_month, &QComboBox::activated, this, [this] { OnSelchangeMonthCombo(); });
    connect(m_day, &QComboBox::activated, this, [this] { OnSelchangeDayCombo(); });
    connect(m_time, &QTimeEdit::timeChanged, this, [this] { OnDatetimechangeTime(); });
  }
  m_Year = year;
  m_YearStart = DateToSeconds(1, year, 0);
  m_YearEnd = DateToSeconds(1, year + 1, 0);
  OnTimeNow();
  char text[16];
  std::snprintf(text, sizeof text, "%4d", year);
  m_year->setText(QString::fromLatin1(text));
  // The slider gives the minutes the clock advances on each Update while playing, from 0 to 60.
  m_slider->setRange(0, 60);
  return true;
}

// Carries today's day number and time of day into the bar's year, whatever the real year is. Day
// 366 in a year of 365 days becomes day 365, 31 December.
double CTidalStreamBar::PresentInYear() const {
  int dayOfYear = 0, year = 0;
  double seconds = 0;
  SecondsToDate(GetLocalSeconds(), &dayOfYear, &year, &seconds);
  return DateToSeconds(std::min(dayOfYear, DayOfYear(31, 12, m_Year)), m_Year, seconds);
}

// Leaves m_bPlaying as it is; Update tests m_bFollowsNow first, so following takes precedence over
// playing.
void CTidalStreamBar::OnTimeNow() {
  m_ClockTime = PresentInYear();
  UpdateDate();
  m_bFollowsNow = true;
}

// Picking a date ends the following of the present, otherwise a later Update would overwrite the
// choice.
void CTidalStreamBar::OnSelchangeDayCombo() {
  int dayOfYear = 0, year = 0;
  double seconds = 0;
  SecondsToDate(m_ClockTime, &dayOfYear, &year, &seconds);
  m_ClockTime = MoveToDayOfMonth(m_ClockTime, m_day->GetSelection(), MonthOfDayOfYear(dayOfYear, year));
  m_bFollowsNow = false;
  UpdateDate();
}

void CTidalStreamBar::OnSelchangeMonthCombo() {
  int dayOfYear = 0, year = 0;
  double seconds = 0;
  SecondsToDate(m_ClockTime, &dayOfYear, &year, &seconds);
  int day = 1;
  MonthOfDayOfYear(dayOfYear, year, &day);
  m_ClockTime = MoveToDayOfMonth(m_ClockTime, day, m_month->GetSelection());
  m_bFollowsNow = false;
  UpdateDate();
}

void CTidalStreamBar::OnDatetimechangeTime() {
  // The floor gives the midnight of the clock's day, to which the picked time is added: 100000
  // goes down to 86400, and 10:30 adds 37800 to make 124200. Seconds of the former time are
  // dropped.
  const double day = std::floor(m_ClockTime / 86400.0) * 86400.0;
  const QTime t = m_time->time();
  m_ClockTime = day + t.hour() * 3600 + t.minute() * 60;
}

// Sets the flags only; Update moves the clock. Following has to be off, or the playing branch
// would not be reached.
void CTidalStreamBar::OnPlayTides() {
  m_bPlaying = true;
  m_bFollowsNow = false;
}

// Stopping also returns to the present: the clock goes there at the next Update that finds 60
// seconds gone since the last refresh.
void CTidalStreamBar::OnPauseTides() {
  m_bPlaying = false;
  m_bFollowsNow = true;
}

void CTidalStreamBar::UpdateDate() {
  // Playing stops at the last second of the year: 31 December 23:50 plus 30 minutes becomes
  // 23:59:59.
  m_ClockTime = std::clamp(m_ClockTime, m_YearStart, std::max(m_YearStart, m_YearEnd - 1));
  if (!m_month) return;
  int dayOfYear = 0, year = 0;
  double seconds = 0;
  SecondsToDate(m_ClockTime, &dayOfYear, &year, &seconds);
  int day = 1;
  const int month = MonthOfDayOfYear(dayOfYear, year, &day);
  // timeChanged fires for changes made by code too; unblocked, setTime would run
  // OnDatetimechangeTime and cut the seconds off m_ClockTime.
  const QSignalBlocker a(m_month), b(m_day), c(m_time);
  m_month->Select(month);
  m_day->SetMonth(month, year);
  m_day->Select(day);
  int hour = 0, minute = 0;
  SplitSecondsOfDay(seconds, &hour, &minute, nullptr, nullptr);
  m_time->setTime(QTime(hour, minute));
}

// UpdateDate comes first because it clamps m_ClockTime, so the posted time lies within the year.
void CTidalStreamBar::Report() {
  UpdateDate();
  // The clock time itself travels with the message, so the receiver reads
  // the time of this report even when the bar has moved on or gone.
  if (m_frame)
    Platform::Messages::Post(m_frame, TideStreamClockMessage(), TideStreamClockMessage(),
                             static_cast<qintptr>(std::bit_cast<qint64>(m_ClockTime)));
}

// Meant to be called repeatedly. A hidden bar goes with the present even if it was playing, and
// its flags are kept, so once visible again it plays on from there.
void CTidalStreamBar::Update() {
  if (!isVisible() || m_bFollowsNow) {
    const double now = GetLocalSeconds();
    // Limits following to one report per 60 seconds, however often this is called; playing has no
    // such limit.
    if (now - m_LastUpdate >= 60) {
      m_ClockTime = PresentInYear();
      m_LastUpdate = now;
      Report();
    }
  } else if (m_bPlaying) {
    // The step is per call, not per elapsed second: with the slider at 30 each call adds 1800
    // seconds. At 0 the clock stands still but is still reported.
    m_ClockTime += m_slider->value() * 60.0;
    Report();
  }
}
