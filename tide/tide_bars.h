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
class QSlider;
class QTimeEdit;

// The stream clock's message to its frame: wParam its own number, lParam the
// clock time itself (the double's bits; ClockTimeOf reads it back).
inline constexpr const char* kUmTideStreamClockUpdate =
    "UM_TIDESTREAM_CLOCK_UPDATE-{272ABE05-6BAB-4672-BDA3-29A4D3E7BF7B}";
TIDE_API unsigned TideStreamClockMessage();
TIDE_API double ClockTimeOf(qintptr lParam);
// A time moved to day `day` of `month` of its year at the same time of day;
// a day the month lacks becomes the month's last day.
TIDE_API double MoveToDayOfMonth(double time, int day, int month);
// Puts a view or port bar on the list that TideEngineChanged (tide_view.h) walks.
void WatchTideEngine(QWidget* watcher);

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
  // Both boxes show the engine's current port.
  void ShowCurrentPort();
  void OnSelchangePortNameComboboxex();
  void OnSelchangePortNumberComboboxex();
  CPortNumberComboBoxEx* NumberBox() const { return m_number; }
  CPortNameComboBoxEx* NameBox() const { return m_name; }

 private:
  void SelectBoth(int index);
  // The engine takes the changed box's port, and the other box follows.
  void OnSelchange(QComboBox* changed);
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

// The tidal-stream clock: year, month, day and hour-minute of a clock that
// follows the present or runs at the slider's speed (minutes per update),
// reported to the frame at each move.
class TIDE_API CTidalStreamBar : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kBarId = 19018;
  explicit CTidalStreamBar(QWidget* parent = nullptr);
  virtual bool Create(QWidget* frame, int year);
  void OnTimeNow();
  void Start() { OnTimeNow(); }
  void SetTime() { OnTimeNow(); }
  void OnSelchangeDayCombo();
  void OnSelchangeMonthCombo();
  void OnDatetimechangeTime();
  void OnPlayTides();
  void OnPauseTides();
  void UpdateDate();
  // Called by the owner whenever the clock may move.
  void Update();

  double ClockTime() const { return m_ClockTime; }
  bool Playing() const { return m_bPlaying; }
  bool FollowsNow() const { return m_bFollowsNow; }
  QSlider* Slider() const { return m_slider; }
  CMonthCombo* MonthBox() const { return m_month; }
  CDayCombo* DayBox() const { return m_day; }
  QTimeEdit* TimePicker() const { return m_time; }

 private:
  // The local clock's present day and time placed in the bar's year.
  double PresentInYear() const;
  void Report();

  QPointer<QWidget> m_frame;
  double m_ClockTime;
  double m_YearStart = 0, m_YearEnd = 0;
  double m_LastUpdate;
  int m_Year = 0;
  bool m_bPlaying = false;
  bool m_bFollowsNow = true;
  QSlider* m_slider = nullptr;
  QLabel* m_year = nullptr;
  QTimeEdit* m_time = nullptr;
  CMonthCombo* m_month = nullptr;
  CDayCombo* m_day = nullptr;
};
