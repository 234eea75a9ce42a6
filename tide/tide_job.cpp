/*
 * Keeps the process-wide list of running jobs, which a job joins in its constructor and leaves in
 * its destructor. Going from none to one tells the watchers true; going back to none tells them
 * false, then queues the calls that WhenNoneRuns had put off. Those calls go through a zero timer,
 * so they run from the event loop and not inside the destructor.
 */
#include "tide/tide_job.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <map>
#include <utility>
#include <vector>

namespace {

struct Jobs {
  std::vector<CTideJob*> running;
  std::map<int, std::function<void(bool)>> watchers;
  int nextWatcher = 1;
  std::vector<std::pair<QPointer<QObject>, std::function<void()>>> afterwards;
};

Jobs& TheJobs() {
  static Jobs jobs;
  return jobs;
}

void Tell(bool running) {
  // A watcher may watch or unwatch while it is told.
  const auto watchers = TheJobs().watchers;
  for (const auto& [id, watcher] : watchers) watcher(running);
}

void Queue(QObject* context, std::function<void()> then) {
  QTimer::singleShot(0, context, std::move(then));
}

}  // namespace

CTideJob::CTideJob(std::string what, std::function<void()> stop, bool asks)
    : m_what(std::move(what)), m_stop(std::move(stop)), m_asks(asks) {
  Jobs& jobs = TheJobs();
  jobs.running.push_back(this);
  if (jobs.running.size() == 1) Tell(true);
}

CTideJob::~CTideJob() {
  Jobs& jobs = TheJobs();
  // Jobs may end in any order: with two running, the first one's end leaves the second current and
  // tells nobody.
  std::erase(jobs.running, this);
  if (!jobs.running.empty()) return;
  Tell(false);
  auto afterwards = std::move(jobs.afterwards);
  jobs.afterwards.clear();
  // A context destroyed in the meantime has left a null QPointer, and its call is dropped.
  for (auto& [context, then] : afterwards)
    if (context) Queue(context, std::move(then));
}

CTideJob* CTideJob::Current() {
  const Jobs& jobs = TheJobs();
  return jobs.running.empty() ? nullptr : jobs.running.back();
}

void CTideJob::StopAll() {
  const auto running = TheJobs().running;
  for (CTideJob* job : running)
    if (job->m_stop) job->m_stop();
}

void CTideJob::WhenNoneRuns(QObject* context, std::function<void()> then) {
  if (!context) return;
  if (!Current()) {
    Queue(context, std::move(then));
    return;
  }
  TheJobs().afterwards.emplace_back(context, std::move(then));
}

int CTideJob::Watch(std::function<void(bool)> watcher) {
  Jobs& jobs = TheJobs();
  const int id = jobs.nextWatcher++;
  jobs.watchers[id] = std::move(watcher);
  return id;
}

void CTideJob::Unwatch(int id) { TheJobs().watchers.erase(id); }
