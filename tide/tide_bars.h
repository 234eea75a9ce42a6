// The tide windows' bars: the port bar (the engine's current port by number
// and by name) and the tide bar (the shown date, steps left and right, the
// present, the span, the time zone and summer time).
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include "tide/tide_api.h"

class CNP159;
class CTideView;
class CPortNumberComboBoxEx;
class CPortNameComboBoxEx;
class CMonthCombo;
class CDayCombo;
class CIconButton;

class TIDE_API CNP159Bar : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kBarId = 19005;
  explicit CNP159Bar(QWidget* parent = nullptr);
  // Builds the boxes, gives both the engine's ports and selects its port.
  virtual bool Create(QWidget* parent, CNP159* engine);
  CNP159* GetpNP159() const { return m_pNP159; }
  // After new data: both boxes are emptied and filled again from the
  // engine's ports, so their rows stay the engine's ports, and select its port.
  void Update();
  void OnSelchangePortNameComboboxex();
  void OnSelchangePortNumberComboboxex();
  CPortNumberComboBoxEx* NumberBox() const { return m_number; }
  CPortNameComboBoxEx* NameBox() const { return m_name; }

 private:
  void SelectBoth(int index);
  CPortNumberComboBoxEx* m_number = nullptr;
  CPortNameComboBoxEx* m_name = nullptr;
  CNP159* m_pNP159 = nullptr;
  QPointer<QWidget> m_parent;
};

class TIDE_API CTideBar : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kBarId = 19014;
  // The span box's texts, in TIDAL_TIME_RANGE order.
  static const char* const m_TimeSpanTxt[7];

  explicit CTideBar(QWidget* parent = nullptr);
  // `view` is the frame's view (none: the commands change only the boxes).
  virtual bool Create(QWidget* frame, CNP159* engine, CTideView* view = nullptr);
  void SetView(CTideView* view) { m_view = view; }
  void SetTime();
  void SetTimeSpanSelFromView();
  void UpdateDate(double displayTime);
  void OnSelChangeTimeSpan();
  void OnLeft();
  void OnTimeNow();
  void OnRight();
  void OnSelchangeTimezoneCb();
  void OnSelchangeDstModeCb();
  void OnSelchangeDayCombo();
  void OnSelchangeMonthCombo();

  QLabel* YearText() const { return m_year; }
  CMonthCombo* MonthBox() const { return m_month; }
  CDayCombo* DayBox() const { return m_day; }
  QComboBox* SpanBox() const { return m_span; }
  QComboBox* ZoneBox() const { return m_zone; }
  QComboBox* DstBox() const { return m_dst; }

 private:
  // Rebuilds the summer-time box for a zone mode: enabled for Local and
  // Port, "Off", "On" and (Local only) "Auto"; the selection kept, Auto
  // becoming Off for Port.
  void RebuildDstBox(int zoneMode);
  // Moves the engine's display time to day `day` of `month` at the same time
  // of day; a day the month lacks becomes its last day.
  void MoveToDate(int day, int month);

  QLabel* m_year = nullptr;
  CMonthCombo* m_month = nullptr;
  CDayCombo* m_day = nullptr;
  QComboBox* m_span = nullptr;
  QComboBox* m_zone = nullptr;
  QComboBox* m_dst = nullptr;
  CNP159* m_pNP159 = nullptr;
  QPointer<CTideView> m_view;
  QPointer<QWidget> m_frame;
};
