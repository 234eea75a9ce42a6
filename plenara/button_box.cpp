/*
 * Polls a button source on a worker thread and posts a message when the code differs from the last
 * one seen. The joystick source folds queued press and release events into a bit mask that it
 * keeps between reads. Start sets the target and the last code before the thread exists, and Stop
 * joins it, so these plain fields need no lock; the display number is atomic because it can change
 * while the thread runs.
 */
#include "plenara/button_box.h"

#include <fcntl.h>
#include <linux/joystick.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>

#include "platform/messages.h"
#include "plenara/grid_view.h"

JoystickButtonSource::JoystickButtonSource(std::string device) : m_Device(std::move(device)) {}

JoystickButtonSource::~JoystickButtonSource() {
  if (m_Fd >= 0) ::close(m_Fd);
}

bool JoystickButtonSource::Read(int& buttons) {
  if (m_Fd < 0) {
    // Non-blocking, so that an empty event queue ends the read loop and the poller can still
    // notice a stop request.
    m_Fd = ::open(m_Device.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_Fd < 0) return false;
    // The driver replays the present button states as initial events after an open, so the mask
    // can be rebuilt from zero.
    m_Buttons = 0;
  }
  js_event event{};
  ssize_t got = 0;
  while ((got = ::read(m_Fd, &event, sizeof event)) == static_cast<ssize_t>(sizeof event)) {
    // Initial events count like real ones once their flag is masked off. Numbers from 31 up are
    // dropped to keep the shift clear of the sign bit.
    if ((event.type & ~JS_EVENT_INIT) != JS_EVENT_BUTTON || event.number >= 31) continue;
    // Buttons 0 and 2 held together give 1 + 4 = 5.
    if (event.value)
      m_Buttons |= 1 << event.number;
    else
      m_Buttons &= ~(1 << event.number);
  }
  if (got < 0 && errno != EAGAIN && errno != EINTR) {
    // The device went away: read it afresh when it comes back.
    ::close(m_Fd);
    m_Fd = -1;
    return false;
  }
  buttons = m_Buttons;
  return true;
}

CButtonBoxThread::CButtonBoxThread(std::unique_ptr<ButtonCodeSource> source, CIniFile ini)
    : m_Source(source ? std::move(source) : std::make_unique<JoystickButtonSource>()), m_Ini(std::move(ini)) {
  m_Display = m_Ini.GetInt(kSection, kDisplayKey, 1);
}

CButtonBoxThread::~CButtonBoxThread() { Stop(); }

void CButtonBoxThread::Start(QObject* target) {
  Stop();
  m_pTarget = target;
  // No joystick mask is -1, so the first successful read is posted even when no button is pressed.
  m_LastButtons = -1;
  m_Thread = std::jthread([this](std::stop_token stop) { Run(stop); });
}

void CButtonBoxThread::Stop() {
  if (!m_Thread.joinable()) return;
  m_Thread.request_stop();
  m_Thread.join();
}

void CButtonBoxThread::SetDisplay(int display) {
  m_Display = display;
  m_Ini.WriteInt(kSection, kDisplayKey, display);
}

void CButtonBoxThread::Run(std::stop_token stop) {
  static const unsigned message = Platform::Messages::Register(kUmButtonBox);
  std::mutex mutex;
  std::condition_variable_any wake;
  while (!stop.stop_requested()) {
    try {
      int buttons = 0;
      if (m_Source->Read(buttons) && buttons != m_LastButtons) {
        m_LastButtons = buttons;
        Platform::Messages::Post(m_pTarget, message, static_cast<quintptr>(buttons), m_Display.load());
      }
    } catch (...) {
      // A source that throws is read again at the next poll; nothing leaves the thread.
    }
    // The wait ends at once when a stop is asked for.
    std::unique_lock lock(mutex);
    wake.wait_for(lock, stop, kPollPeriod, [] { return false; });
  }
}
