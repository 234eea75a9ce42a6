// CTideJob: a run that holds the tide engine's data while it lets the
// window's events through (an export writing files, a print preview over a
// port). While one runs, whatever could free or change what it reads (a
// reload, an import, another export, a port picked) is refused, as a modal
// job would refuse it, and closing the program asks to stop it first.
#pragma once

#include <functional>
#include <string>

#include "tide/tide_api.h"

class QObject;

class TIDE_API CTideJob {
 public:
  // `what` names the job in the question before the program closes ("The
  // export"); `stop` asks it to end at its next look at events. A job that
  // `asks` loses work when stopped, so the user is asked first.
  CTideJob(std::string what, std::function<void()> stop, bool asks = true);
  ~CTideJob();
  CTideJob(const CTideJob&) = delete;
  CTideJob& operator=(const CTideJob&) = delete;

  // The job started last of those running; null when none runs.
  static CTideJob* Current();
  const std::string& What() const { return m_what; }
  bool Asks() const { return m_asks; }
  // Asks every running job to stop.
  static void StopAll();
  // Runs `then` in `context`'s thread once no job runs: queued at once when
  // none runs, else after the last one has ended.
  static void WhenNoneRuns(QObject* context, std::function<void()> then);
  // `watcher` hears true when the first job starts and false when the last
  // one ends; the number returned takes it away again with Unwatch.
  static int Watch(std::function<void(bool running)> watcher);
  static void Unwatch(int id);

 private:
  std::string m_what;
  std::function<void()> m_stop;
  bool m_asks;
};
