/*
 * Runs one body at a time on an owned thread. Start ends an earlier run first, and a guard inside
 * the thread lowers the flags however the body leaves.
 */
#include "platform/threads.h"

#include <utility>

namespace Platform {

WorkerThread::~WorkerThread() { Stop(); }

void WorkerThread::Start(std::function<void(std::stop_token)> body, std::atomic<bool>* running) {
  Stop();
  // Raised before the thread exists, so Running() is already true when Start returns, unless the
  // body has finished.
  m_running.store(true, std::memory_order_release);
  if (running) running->store(true, std::memory_order_release);
  m_thread = std::jthread([this, body = std::move(body), running](std::stop_token token) {
    struct Clear {
      std::atomic<bool>& own;
      std::atomic<bool>* owner;
      ~Clear() {
        if (owner) owner->store(false, std::memory_order_release);
        own.store(false, std::memory_order_release);
      }
    } clear{m_running, running};
    try {
      body(token);
    } catch (...) {
      // The body reports its own failures; nothing may end the process here.
    }
  });
}

void WorkerThread::Stop() {
  if (m_thread.joinable()) {
    m_thread.request_stop();
    m_thread.join();
  }
}

void WorkerThread::Join() {
  if (m_thread.joinable()) m_thread.join();
}

}  // namespace Platform
