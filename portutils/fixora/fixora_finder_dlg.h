// The finder dialog: the ports found, what is heard on the port under trial,
// the setting under trial in large magenta text, and then the result in
// large coloured text. The search itself is FixoraSearch.
#pragma once

#include <QDialog>
#include <QImage>
#include <QTimer>
#include <functional>

#include "portutils/fixora/fixora_search.h"

class QLabel;
class QListWidget;
class QPushButton;

class CFixoraFinderDlg : public QDialog {
 public:
  enum Control : int { PortList = 1000, HeardList = 1003, ResetButton = 1004, ResultStatic = 1007,
                       TrialStatic = 1008 };

  explicit CFixoraFinderDlg(QWidget* parent = nullptr);

  // One 500 ms tick of the search, and "Reset".
  void OnTimer();
  void OnReset();

  const FixoraSearch& Search() const { return m_search; }
  bool TimerRunning() const { return m_timer.isActive(); }
  QWidget* Control(int id) const;
  // What the trial static (1008) and the result static (1007) show now.
  QImage RenderTrial() const;
  QImage RenderResult() const;
  // Called after every tick and reset (the screenshot mode watches it).
  std::function<void()> onChanged;

 private:
  class PaintedStatic;
  void ShowState();
  void SyncHeard();

  FixoraSearch m_search;
  QTimer m_timer;
  QLabel* m_picture = nullptr;
  QListWidget* m_ports = nullptr;
  QListWidget* m_heard = nullptr;
  PaintedStatic* m_trial = nullptr;
  PaintedStatic* m_result = nullptr;
  QPushButton* m_reset = nullptr;
  QPushButton* m_ok = nullptr;
};
