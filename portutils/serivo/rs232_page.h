// The set-up and monitor page of one serial port: its status and line
// settings in boxes (every change saved at once and the port reopened) and
// the lines it receives in a data monitor list. The same page serves as a
// tab of the sheet and as the body of the single-port dialog.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "portutils/common/data_monitor_list.h"
#include "portutils/serivo/serivo_combos.h"

class CRS232Port;
class CComsThread;
class QGroupBox;

class CRS232PP : public QWidget {
 public:
  // Control ids of the page.
  enum Id : int {
    IdMonitor = 26601,
    IdBaud = 26602,
    IdDataBits = 26603,
    IdParity = 26604,
    IdStopBits = 26605,
    IdModeGroup = 26607,
    IdTermChar = 26608,
    IdStatus = 26609,
    IdStatusLabel = 26610,
    IdTimeTag = 26611
  };
  // Bit 1 baud, 2 parity, 3 data bits, 4 stop bits, 5 term char, 6 time tag.
  static constexpr int kEnableMask = 31;
  static constexpr int kWrapWidth = 128;
  // Lines a page keeps while monitoring (the oldest go first).
  static constexpr int kLineCap = 2000;

  CRS232PP(CRS232Port& port, CComsThread& reader, QWidget* parent = nullptr);
  ~CRS232PP() override;

  // Shown: the mode timer runs and the port's lines come to this page.
  void Activate();
  void Deactivate();
  bool Active() const { return m_active; }

  // The mode group's text after the list's display mode.
  static const char* ModeText(CDataMonitorList::Mode mode);
  // The 250 ms tick: the mode group follows the list's mode.
  void OnTimer();

  CRS232Port& Port() { return m_port; }
  CDataMonitorList& Monitor() { return *m_monitor; }
  QGroupBox& ModeGroup() { return *m_modeGroup; }
  CStatusComboEx& StatusBox() { return *m_status; }
  CBaudRateCombo& BaudBox() { return *m_baud; }
  CDataBitsCombo& DataBitsBox() { return *m_dataBits; }
  CParityCombo& ParityBox() { return *m_parity; }
  CStopBitsCombo& StopBitsBox() { return *m_stopBits; }
  CTermCharCombo& TermCharBox() { return *m_termChar; }
  CTimeTagComboEx& TimeTagBox() { return *m_timeTag; }
  QLabel& Note() { return *m_note; }
  // The most bytes of lines that waited at once for the window since the
  // page was made, and their bound.
  size_t QueuedMost() const;
  // The lines dropped unshown since the page was made.
  uint64_t DroppedLines() const;
  static constexpr size_t kMaxQueued = 64 * 1024;

 private:
  // Lines the reader thread handed over and the window has not shown yet:
  // at most kMaxQueued bytes, the oldest dropped (and counted) past that.
  struct LineQueue {
    std::mutex mutex;
    std::deque<std::string> lines;
    size_t bytes = 0;
    size_t most = 0;  // the most bytes that ever waited
    uint64_t dropped = 0;
    bool posted = false;
    CRS232PP* page = nullptr;  // window thread only
  };

  void ShowValues();
  void UpdateEnables();
  // The note under the settings: a device gone, a silence, a refused RS-485 mode.
  void ShowNote();
  // The reader reported this port silent (queued from the reader thread).
  void OnTimeout(int id);
  void OnStatus();
  void OnLineSetting();
  static void Drain(const std::shared_ptr<LineQueue>& queue);

  CRS232Port& m_port;
  CComsThread& m_reader;
  bool m_active = false;
  int m_shownMode = -1;
  bool m_silent = false;  // silence reported, no byte since
  bool m_shownLost = false;
  bool m_dropTold = false;  // lines were dropped: told once in the note
  QTimer m_timer;
  std::shared_ptr<LineQueue> m_queue;

  CDataMonitorList* m_monitor;
  QGroupBox* m_modeGroup;
  CStatusComboEx* m_status;
  CBaudRateCombo* m_baud;
  CDataBitsCombo* m_dataBits;
  CParityCombo* m_parity;
  CStopBitsCombo* m_stopBits;
  CTermCharCombo* m_termChar;
  CTimeTagComboEx* m_timeTag;
  QLabel* m_note;
};

// The single-port dialog "RS232 Setup": the page with its own OK icon button.
class CRS232SetupDlg : public QDialog {
 public:
  CRS232SetupDlg(CRS232Port& port, CComsThread& reader, QWidget* parent = nullptr);
  ~CRS232SetupDlg() override;
  CRS232PP& Page() { return *m_page; }

 private:
  CRS232PP* m_page;
};
