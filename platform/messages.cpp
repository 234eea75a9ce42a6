/*
 * Gives message names process-wide numbers and carries messages through Qt's event queue. Post
 * wraps a number and its parameters in a MessageEvent, and an Entry installed by Handle as an
 * event filter on the receiver picks out its own number and calls the handler.
 */
#include "platform/messages.h"

#include <QCoreApplication>
#include <QWidget>

#include <map>
#include <mutex>
#include <string>

namespace Platform::Messages {

namespace {

constexpr unsigned kFirst = 0xC000;
constexpr unsigned kLast = 0xFFFF;

struct Table {
  std::mutex mutex;
  std::map<std::string, unsigned, std::less<>> numbers;
};
Table& Names() {
  static Table table;
  return table;
}

// Calls the handler of one message number for the object it filters.
class Entry : public QObject {
 public:
  Entry(QObject* receiver, unsigned message, Handler handler)
      : QObject(receiver), m_message(message), m_handler(std::move(handler)) {
    receiver->installEventFilter(this);
  }
  // Returning true ends the event's processing. Qt runs the filter installed last first, so of two
  // handlers for the same number on one receiver the later one gets the message.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != parent() || event->type() != MessageEvent::EventType()) return false;
    const auto* message = static_cast<MessageEvent*>(event);
    if (message->Message() != m_message) return false;
    m_handler(*message);
    return true;
  }

 private:
  unsigned m_message;
  Handler m_handler;
};

QPointer<QWidget>& MainWindowRef() {
  static QPointer<QWidget> window;
  return window;
}

}  // namespace

unsigned Register(std::string_view name) {
  if (name.empty()) return 0;
  Table& t = Names();
  std::lock_guard lock(t.mutex);
  if (const auto it = t.numbers.find(name); it != t.numbers.end()) return it->second;
  // Names are never removed, so the table's size gives the next free number: the third name gets
  // 0xC002. Numbers depend on the order of registration and may differ between runs.
  const unsigned next = kFirst + static_cast<unsigned>(t.numbers.size());
  if (next > kLast) return 0;
  t.numbers.emplace(std::string(name), next);
  return next;
}

MessageEvent::MessageEvent(unsigned message, quintptr wParam, qintptr lParam, QObject* object)
    : QEvent(EventType()), m_message(message), m_wParam(wParam), m_lParam(lParam), m_object(object) {}

QEvent::Type MessageEvent::EventType() {
  // Registered once, on first use; eventFilter relies on this type before it casts an event to
  // MessageEvent.
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

bool Post(QObject* receiver, unsigned message, quintptr wParam, qintptr lParam, QObject* object) {
  if (!receiver || message == 0) return false;
  // Qt's queue takes ownership of the event and deletes it, so it must come from the heap.
  QCoreApplication::postEvent(receiver, new MessageEvent(message, wParam, lParam, object));
  return true;
}

void Handle(QObject* receiver, unsigned message, Handler handler) {
  // The receiver owns the entry as its parent, so nothing has to delete it here.
  if (receiver && message && handler) new Entry(receiver, message, std::move(handler));
}

void SetMainWindow(QWidget* window) { MainWindowRef() = window; }
QWidget* MainWindow() { return MainWindowRef().data(); }

}  // namespace Platform::Messages
