#include "tide/tide_bars.h"

#include <QHBoxLayout>
#include <QSignalBlocker>

#include <algorithm>
#include <cstdio>

#include "common/clock_functions.h"
#include "common/controls/date_combos.h"
#include "common/controls/my_button.h"
#include "common/utilities.h"
#include "tide/engine/np159.h"
#include "tide/port_boxes.h"
#include "tide/tide_view.h"

// ---- the port bar -------------------------------------------------------------

CNP159Bar::CNP159Bar(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("CNP159Bar")); }

bool CNP159Bar::Create(QWidget* parent, CNP159* engine) {
  m_parent = parent;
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
  m_number->SetPorts(engine ? &engine->m_Ports : nullptr);
  m_name->SetPorts(engine ? &engine->m_Ports : nullptr);
  if (engine) SelectBoth(engine->m_PortIndex);
  return true;
}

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

void CNP159Bar::OnSelchangePortNameComboboxex() {
  if (!m_pNP159) return;
  const int index = m_name->currentIndex();
  m_pNP159->SelectPort(index);
  SelectBoth(index);
  if (m_parent) m_parent->update();
}

void CNP159Bar::OnSelchangePortNumberComboboxex() {
  if (!m_pNP159) return;
  const int index = m_number->currentIndex();
  m_pNP159->SelectPort(index);
  SelectBoth(index);
  if (m_parent) m_parent->update();
}

// ---- the tide bar -------------------------------------------------------------

const char* const CTideBar::m_TimeSpanTxt[7] = {"3 Hours", "6 Hours", "12 Hours", "24 Hours",
                                                "2 Days",  "4 Days",  " 7 Days"};

CTideBar::CTideBar(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("CTideBar")); }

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
  std::snprintf(year, sizeof year, "%4d", engine ? engine->m_Year : 0);
  m_year->setText(QString::fromLatin1(year));
  return true;
}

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

void CTideBar::SetTime() {
  if (!m_pNP159 || !m_zone) return;
  SetTimeSpanSelFromView();
  if (m_zone->count() == 0) {
    for (const char* text : {"UTC", "Local", "Port"}) m_zone->addItem(QString::fromLatin1(text));
  }
  m_zone->setCurrentIndex(m_pNP159->m_TimeZoneMode);
  m_dst->setCurrentIndex(m_pNP159->m_DaylightSavingMode);
  RebuildDstBox(m_pNP159->m_TimeZoneMode);
  m_dst->setCurrentIndex(std::min(m_pNP159->m_DaylightSavingMode, m_dst->count() - 1));
  OnTimeNow();
}

void CTideBar::SetTimeSpanSelFromView() {
  if (!m_view || !m_pNP159) return;
  UpdateDate(m_pNP159->m_DisplayTime);
  m_span->setCurrentIndex(m_view->GetTimeRange());
}

void CTideBar::UpdateDate(double displayTime) {
  if (!m_month) return;
  int dayOfYear = 0, year = 0;
  double seconds = 0;
  SecondsToDate(displayTime, &dayOfYear, &year, &seconds);
  int day = 1;
  const int month = MonthOfDayOfYear(dayOfYear, year, &day);
  m_day->SetMonth(month, year);
  m_day->Select(day);
  m_month->Select(month);
}

void CTideBar::OnSelChangeTimeSpan() {
  if (m_view) m_view->SetTimeRange(m_span->currentIndex());
}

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

void CTideBar::OnSelchangeTimezoneCb() {
  if (!m_pNP159) return;
  m_pNP159->SetTimeZoneMode(m_zone->currentIndex());
  if (m_view) m_view->UpdateStartTime();
  m_pNP159->SaveTimeSettings();
  m_dst->setCurrentIndex(std::min(m_pNP159->m_DaylightSavingMode, m_dst->count() - 1));
  RebuildDstBox(m_pNP159->m_TimeZoneMode);
}

void CTideBar::OnSelchangeDstModeCb() {
  if (!m_pNP159) return;
  m_pNP159->SetDaylightSavingMode(m_dst->currentIndex());
  if (m_view) m_view->UpdateStartTime();
  m_pNP159->SaveTimeSettings();
}

void CTideBar::MoveToDate(int day, int month) {
  int dayOfYear = 0, year = 0;
  double seconds = 0;
  SecondsToDate(m_pNP159->m_DisplayTime, &dayOfYear, &year, &seconds);
  // A day the month lacks (the 30th in February) is its last day, never a
  // day outside the year.
  day = std::clamp(day, 1, GetDaysInMonth(month, year));
  const int target = DayOfYear(day, month, year);
  if (m_view) m_view->SetTimeDisplayFollowsNow(false);
  m_pNP159->SetDisplayTime(DateToSeconds(target, year, seconds));
  if (m_view) {
    m_view->ComputeStartTime();
    m_view->OnDraw();
  }
  UpdateDate(m_pNP159->m_DisplayTime);
}

void CTideBar::OnSelchangeDayCombo() {
  if (!m_pNP159) return;
  int dayOfYear = 0, year = 0;
  double seconds = 0;
  SecondsToDate(m_pNP159->m_DisplayTime, &dayOfYear, &year, &seconds);
  MoveToDate(m_day->GetSelection(), MonthOfDayOfYear(dayOfYear, year));
}

void CTideBar::OnSelchangeMonthCombo() {
  if (!m_pNP159) return;
  int dayOfYear = 0, year = 0;
  double seconds = 0;
  SecondsToDate(m_pNP159->m_DisplayTime, &dayOfYear, &year, &seconds);
  int day = 1;
  MonthOfDayOfYear(dayOfYear, year, &day);
  MoveToDate(day, m_month->GetSelection());
}
