// The port test monitor: a window that opens one serial port and lists the
// raw lines arriving on it, so that a port number and baud rate can be tried
// before they are saved. The settings dialogs fill PortTestRequest and call
// ShowPortTest; the window closes the port again when it is unloaded.
#pragma once

#include <cstdint>

#include "velkar/foundation/ui/dialog_form.h"

class QListWidget;
class QTimer;

namespace Comm {

struct PortTestRequestRecord {
  int16_t Port = 0;  // 0: none
  int32_t BaudRate = 0;
  bool PortOpened = false;  // set by the monitor when its open succeeded
};
PortTestRequestRecord& PortTestRequest();

// The smallest size the monitor keeps, in pixels.
inline constexpr int kTestMinWidth = 170;
inline constexpr int kTestMinHeight = 70;

class FrmCommTest : public Common::DialogForm {
  Q_OBJECT

 public:
  // Loads the window: places it, opens the requested port (or warns).
  explicit FrmCommTest(QWidget* parent = nullptr);
  ~FrmCommTest() override;

  QListWidget* Display() const { return m_display; }
  QTimer* Timer1() const { return m_timer; }
  // Closes the port when it was opened; safe to call more than once.
  void Unload();
  // One tick of the timer: reads every line waiting and lists it.
  void Tick();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QListWidget* m_display;
  QTimer* m_timer;
  bool m_busy = false;
  bool m_unloaded = false;
};

// Loads the monitor, shows it modally and unloads it when the user closes it.
void ShowPortTest();

}  // namespace Comm
