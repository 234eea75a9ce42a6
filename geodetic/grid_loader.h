// What the background loaders of the shift grids share: their worker thread,
// the folder they read, the owner's running flag and the progress counts.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <utility>

#include "platform/threads.h"

// Called on the loader thread after each node or sub-grid read, with the
// count and total so far. A wait inside it ends when `stop` asks for it.
using GridLoadProgress = std::function<void(std::stop_token stop, int32_t count, int32_t total)>;

class CGridLoader {
 public:
  CGridLoader(std::string folder, std::atomic<bool>* running, GridLoadProgress progress)
      : m_folder(std::move(folder)), m_running(running), m_progress(std::move(progress)) {}
  // A loader stops and joins its thread in its own destructor, before its
  // Run can no longer be called.
  virtual ~CGridLoader() = default;
  CGridLoader(const CGridLoader&) = delete;
  CGridLoader& operator=(const CGridLoader&) = delete;

  bool InitInstance() { return true; }
  // The loader; 0 when it ends, whatever the outcome.
  virtual int Run(std::stop_token stop) = 0;

  void Start() {
    m_worker.Start(
        [this](std::stop_token stop) {
          if (InitInstance()) Run(stop);
        },
        m_running);
  }
  void Stop() { m_worker.Stop(); }
  void Join() { m_worker.Join(); }
  bool IsRunning() const { return m_worker.Running(); }
  // Progress, readable from any thread at any time.
  int32_t Count() const { return m_count.load(std::memory_order_relaxed); }
  int32_t Total() const { return m_total.load(std::memory_order_relaxed); }

 protected:
  void Report(std::stop_token stop, int32_t count, int32_t total) {
    m_total.store(total, std::memory_order_relaxed);
    m_count.store(count, std::memory_order_relaxed);
    if (m_progress) m_progress(stop, count, total);
  }

  std::string m_folder;

 private:
  std::atomic<bool>* m_running;
  std::atomic<int32_t> m_count{0};
  std::atomic<int32_t> m_total{0};
  GridLoadProgress m_progress;
  Platform::WorkerThread m_worker;
};
