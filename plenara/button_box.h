// The button box: a small keypad wired to the joystick port whose pressed
// button arrives as a code on the joystick's button lines. A worker thread
// polls it every 100 ms and posts each change of the code to its target as
// UM_BUTTON_BOX (wParam the code, lParam the display the box drives).
#pragma once

#include <QObject>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "common/settings.h"
#include "plenara/plenara_api.h"

// Where the button code comes from. Read gives true with the code (0 when
// no button is pressed) or false when the box could not be read.
class PLENARA_API ButtonCodeSource {
 public:
  virtual ~ButtonCodeSource() = default;
  virtual bool Read(int& buttons) = 0;
};

// Joystick 1's button bits from the Linux joystick device (bit n set while
// button n is held). Reopened on the next read after the device went away.
class PLENARA_API JoystickButtonSource : public ButtonCodeSource {
 public:
  explicit JoystickButtonSource(std::string device = "/dev/input/js0");
  ~JoystickButtonSource() override;
  bool Read(int& buttons) override;

 private:
  std::string m_Device;
  int m_Fd = -1;
  int m_Buttons = 0;
};

class PLENARA_API CButtonBoxThread {
 public:
  static constexpr std::chrono::milliseconds kPollPeriod{100};
  static constexpr const char* kSection = "Button Box";
  static constexpr const char* kDisplayKey = "Remote Display";

  // The display is read from the INI store ("Remote Display" under
  // "Button Box", 1 the remote screen when missing). Without a source the
  // joystick is read.
  explicit CButtonBoxThread(std::unique_ptr<ButtonCodeSource> source = nullptr, CIniFile ini = CIniFile());
  // Stops the poller and waits for it.
  ~CButtonBoxThread();
  CButtonBoxThread(const CButtonBoxThread&) = delete;
  CButtonBoxThread& operator=(const CButtonBoxThread&) = delete;

  // Starts polling for `target`, which must outlive the poller (its owner
  // stops the thread before it goes).
  void Start(QObject* target);
  // Asks the poller to stop and waits for it: it ends within one period.
  void Stop();
  bool IsRunning() const { return m_Thread.joinable(); }

  // 0 main, 1 remote, 2 helmsman screen; stored at once and applied from the
  // next posted change on.
  void SetDisplay(int display);
  int GetDisplay() const { return m_Display.load(); }

 private:
  void Run(std::stop_token stop);

  std::unique_ptr<ButtonCodeSource> m_Source;
  CIniFile m_Ini;
  QObject* m_pTarget = nullptr;
  std::atomic<int> m_Display{1};
  int m_LastButtons = -1;
  std::jthread m_Thread;
};
