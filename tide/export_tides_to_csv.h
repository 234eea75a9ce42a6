// CExportTidesToCsv: writes the predictions of the current port, or of every
// port ticked in a list, to files in a chosen folder: heights at a fixed
// interval ("<stem> Hts <zone>.csv") and the high and low waters found by
// scanning the heights minute by minute ("<stem> HiLo <zone>.txt"). Its
// choices live in the "Export To CSV" settings.
#pragma once

#include <QDialog>

#include <array>
#include <string>
#include <vector>

#include "common/clock_functions.h"
#include "tide/tide_api.h"

class CNP159;
class CTidalPort;
class CMyListCtrl;
class CClockEdit;
class CIntegerEdit;
class CSetPath;
class CPortNumberComboBoxEx;
class CPortNameComboBoxEx;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

class TIDE_API CExportTidesToCsv : public QDialog {
  Q_OBJECT

 public:
  enum ControlId {
    IDC_CSV_FILE = 19516, IDC_HILOW_FILE = 19515, IDC_SINGLE_PORT = 19518, IDC_MULTIPLE_PORTS = 19519,
    IDC_PORT_NUMBER = 19720, IDC_PORT_NAME = 19719, IDC_FILE_NAME_LABEL = 19521, IDC_FILE_NAME = 32083,
    IDC_PORT_LIST = 19520, IDC_PATH = 32184, IDC_SET_PATH = 32222, IDC_START_DATE = 19481,
    IDC_STOP_DATE = 19482, IDC_INTERVAL = 32475, IDC_TIME_SECONDS = 19496, IDC_TIME_HHMM = 19495,
    IDC_DATE_NONE = 19447, IDC_DATE_JULIAN = 19434, IDC_DATE_TEXT = 19413, IDC_DATE_NUMBERS = 19412,
    IDC_ALL_PORTS_PROGRESS = 19458, IDC_PORT_PROGRESS = 19524, IDC_EXPORT = 19517
  };

  static const char* const m_SectionTxt;
  static const char* const m_PathTxt;
  static const char* const m_DateModeTxt;
  static const char* const m_TimeModeTxt;
  static const char* const m_StartDayTxt;
  static const char* const m_StartYearTxt;
  static const char* const m_StartSecondsTxt;
  static const char* const m_StopDayTxt;
  static const char* const m_StopYearTxt;
  static const char* const m_StopSecondsTxt;
  static const char* const m_IntervalTxt;
  static const char* const m_CSVFileTxt;
  static const char* const m_HiLowFileTxt;
  static const char* const m_MultiplePortsTxt;

  explicit CExportTidesToCsv(QWidget* parent = nullptr);
  ~CExportTidesToCsv() override;

  void SetData(CNP159* engine) { m_pNP159 = engine; }
  // Runs through the prompter (form "CExportTidesToCsv"): 1 OK, 2 cancelled.
  int DoModal();
  bool OnInitDialog();

  // Message handlers.
  void OnDateAsText();
  void OnJulianDay();
  void OnNoDate();
  void OnDateAsNumbers();
  void OnTimeInHhmm();
  void OnTimeInSeconds();
  void OnKillfocusInterval();
  void OnExport();
  void OnSinglePort();
  void OnMultiplePorts();
  // A click on list row `row` (-1: empty space).
  void OnClickPortList(int row);
  void OnSelchangePortNameComboboxex();
  void OnSelchangePortNumberComboboxex();
  void OnSetPath();
  void OnOK();
  // Cancel during an export: the port in progress writes nothing, finished ones stay.
  void OnCancelExport();
  // Escape or the close box: during an export it stops the run as Cancel
  // does, says what was written, then closes; otherwise it closes.
  void reject() override;

  // The seven-sample window (slot 0 newest): 1 a high water at slot 3, -1 a
  // low water, 0 neither.
  static int FoundHighLow(const std::array<double, 7>& p);
  // "UT(GMT)" for zone 0, else the offset as hours and minutes ("-05:00" east of UT).
  static std::string ZoneText(double zoneOffset);
  // The file name stem with "/" and control characters replaced by "_".
  static std::string SafeStem(const std::string& stem);

  // The controls, for the owner and for tests.
  QCheckBox* CsvCheck() const { return m_csvCheck; }
  QCheckBox* HiLowCheck() const { return m_hiLowCheck; }
  QRadioButton* Radio(int id) const;
  CMyListCtrl* PortList() const { return m_portList; }
  CIntegerEdit* IntervalEdit() const { return m_interval; }
  QLineEdit* FileNameEdit() const { return m_fileName; }
  CPortNumberComboBoxEx* PortNumberBox() const { return m_portNumber; }
  CPortNameComboBoxEx* PortNameBox() const { return m_portName; }
  QProgressBar* AllPortsProgress() const { return m_allProgress; }
  QProgressBar* PortProgress() const { return m_portProgress; }
  QPushButton* CancelButton() const { return m_cancel; }
  // What the last export wrote (or why nothing), shown under the bars.
  QLabel* StatusLabel() const { return m_status; }
  // The file names the last export wrote, in order.
  const std::vector<std::string>& Written() const { return m_written; }
  CSetPath* PathButton() const { return m_setPath; }
  // The highest value each bar reached during the last export.
  int AllPortsPeak() const { return m_allPeak; }
  int PortPeak() const { return m_portPeak; }

  std::string m_Path;  // the output folder, with a trailing separator
  ClockRecord m_Start;
  ClockRecord m_Stop;
  int m_DateMode = 3;
  int m_TimeMode = 0;
  int m_Interval = 15;
  bool m_bMultiple = false;

 private:
  enum class ExportOutcome { Written, NoData, Cancelled, Failed };
  // What an export runs with, taken when it starts: what the controls say
  // afterwards changes nothing until the next export.
  struct Choices {
    std::string path;
    ClockRecord start, stop;
    int interval = 15, dateMode = 3, timeMode = 0;
    bool csv = true, hiLow = false, multiple = false;
  };
  // The program closes: a run stops, and the dialog closes without a word.
  void StopForExit();
  // The controls take no input while an export runs, but Cancel.
  void LockControls(bool running);
  // "Written to <folder>:" and the names (the first 20, then "and N more"),
  // or that none was; "Cancelled. " first after a stop.
  QString Summary() const;
  // One port's files (the current port for null); nothing is written
  // without a height in the range, or when cancelled.
  ExportOutcome ExportTide(CTidalPort* port, const std::string& stem, int ordinal);
  // Lets the window paint and take a press of Cancel.
  void KeepResponsive();
  void SetInArray(double height);
  int NoSelectedPorts() const;
  void SetPortMode();
  void WriteRegistry();
  void SetDateMode(int mode);
  void SetTimeMode(int mode);
  void ShowCurrentPortName();
  // A port chosen in either combo: it becomes current and both combos show it.
  void SelectPortIndex(int index);
  void SetProgress(QProgressBar* bar, int value, int* peak);

  CNP159* m_pNP159 = nullptr;
  int m_HintIndex = -1;
  std::array<double, 7> m_Window{};
  int m_WindowCount = 0;
  int m_allPeak = 0;
  int m_portPeak = 0;

  QCheckBox* m_csvCheck;
  QCheckBox* m_hiLowCheck;
  QRadioButton* m_single;
  QRadioButton* m_multiple;
  CPortNumberComboBoxEx* m_portNumber;
  CPortNameComboBoxEx* m_portName;
  QLabel* m_fileNameLabel;
  QLineEdit* m_fileName;
  CMyListCtrl* m_portList;
  QLabel* m_pathLabel;
  CSetPath* m_setPath;
  CClockEdit* m_startDate;
  CClockEdit* m_stopDate;
  CIntegerEdit* m_interval;
  QRadioButton* m_timeSeconds;
  QRadioButton* m_timeHhmm;
  QRadioButton* m_dateNone;
  QRadioButton* m_dateJulian;
  QRadioButton* m_dateText;
  QRadioButton* m_dateNumbers;
  QProgressBar* m_allProgress;
  QProgressBar* m_portProgress;
  QPushButton* m_export;
  QPushButton* m_ok;
  QPushButton* m_cancel;
  QLabel* m_status;
  std::vector<std::string> m_written;
  bool m_running = false;
  bool m_cancelled = false;
  bool m_closeWhenStopped = false;  // Escape, the close box or the program's end came during a run
  bool m_quietClose = false;        // ... the program's end: nothing more is said
  bool m_dataGone = false;          // the engine read its ports afresh during a run
  Choices m_run;
  std::vector<QWidget*> m_locked;
};
