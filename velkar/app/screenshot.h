// Screenshot mode (VELKAR_SCREENSHOT=FILE): the program starts as usual; the
// licence is accepted as a user would press Accept and a message that only
// informs is closed as a user would read it; once the start chart is
// shown and the main loop runs, a PNG of the whole screen is written to FILE
// and the main window is closed, which ends the program. Without a chart
// after the time limit the screen is saved all the same and the program ends
// with status 1. VELKAR_SCREENSHOT_WAIT=N waits N seconds more once the
// chart is shown (the main loop running, a replayed GPS log moving the vessel).
// VELKAR_SCREENSHOT_AUTOSCROLL=1 turns on Vessel > Auto-Scroll, as a user does,
// once the vessel is active, so that the view follows a replayed passage.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class ScreenshotDriver : public QObject {
 public:
  ScreenshotDriver(QString file, int limitSeconds, int waitSeconds = 0, bool autoscroll = false);
  bool Failed() const { return m_failed; }

 private:
  void Poll();
  bool Save();
  void TurnOnAutoscroll();

  QString m_file;
  QTimer m_timer;
  int m_polls = 0;
  int m_limitPolls;
  int m_readyPolls = 0;
  int m_waitPolls = 0;
  int m_waited = 0;
  bool m_settled = false;
  bool m_failed = false;
  bool m_done = false;
  bool m_autoscroll = false;  // still to be turned on
};
