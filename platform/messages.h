// Registered window messages: a message is a name (with its GUID suffix)
// that gets one number per process, and a posted message is a Qt event that
// the receiver handles after the poster's own handler has returned.
#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>

#include <functional>
#include <string_view>

class QWidget;

namespace Platform::Messages {

// The number of a name: the same name always gives the same number, from
// 0xC000 up to 0xFFFF; 0 for an empty name or when all numbers are taken.
unsigned Register(std::string_view name);

// A posted message as the receiver gets it. `Object()` is the object the
// poster handed along (where a Windows message would carry an address): a
// weak reference, null once that object has been destroyed.
class MessageEvent : public QEvent {
 public:
  MessageEvent(unsigned message, quintptr wParam, qintptr lParam, QObject* object = nullptr);
  // The one Qt event type of every registered message.
  static QEvent::Type EventType();

  unsigned Message() const { return m_message; }
  quintptr WParam() const { return m_wParam; }
  qintptr LParam() const { return m_lParam; }
  QObject* Object() const { return m_object.data(); }

 private:
  unsigned m_message;
  quintptr m_wParam;
  qintptr m_lParam;
  QPointer<QObject> m_object;
};

// Queues the message for the receiver; false (nothing queued) without a
// receiver or a message number.
bool Post(QObject* receiver, unsigned message, quintptr wParam, qintptr lParam, QObject* object = nullptr);

// A message-map entry: `handler` runs for each `message` that reaches
// `receiver`. The entry lives as long as the receiver.
using Handler = std::function<void(const MessageEvent&)>;
void Handle(QObject* receiver, unsigned message, Handler handler);

// The application's main window, receiver of the messages addressed to it.
void SetMainWindow(QWidget* window);
QWidget* MainWindow();

}  // namespace Platform::Messages
