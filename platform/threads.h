// A worker thread owned by one object: std::jthread with a stop token. The
// owner stops and joins it (Stop, or its destructor); nothing is suspended or
// killed. The function learns of a stop through its token and returns.
#pragma once

#include <atomic>
#include <functional>
#include <stop_token>
#include <thread>

namespace Platform {

class WorkerThread {
 public:
  WorkerThread() = default;
  // Stops and joins a thread still running.
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Stops and joins an earlier run, then runs `body` on a new thread. While it
  // runs, `running` (when given) and Running() are true; both are cleared when
  // `body` returns or throws. An exception never leaves the thread.
  void Start(std::function<void(std::stop_token)> body, std::atomic<bool>* running = nullptr);
  // Asks the body to stop and waits until it has returned.
  void Stop();
  // Waits until the body has returned, without asking it to stop.
  void Join();
  bool Running() const { return m_running.load(std::memory_order_acquire); }

 private:
  std::jthread m_thread;
  std::atomic<bool> m_running{false};
};

}  // namespace Platform
