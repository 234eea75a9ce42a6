#include "platform/application.h"

#include <QEvent>
#include <atomic>
#include <QMetaEnum>

#include "platform/text.h"

namespace Platform {

namespace {

// The handler names of the events a form's code handles, as its procedures
// are named; any other event by its Qt name.
std::string EventName(const QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseMove: return "MouseMove";
    case QEvent::MouseButtonPress: return "MouseDown";
    case QEvent::MouseButtonRelease: return "MouseUp";
    case QEvent::MouseButtonDblClick: return "DblClick";
    case QEvent::KeyPress: return "KeyDown";
    case QEvent::KeyRelease: return "KeyUp";
    case QEvent::Paint: return "Paint";
    case QEvent::Resize: return "Resize";
    case QEvent::Close: return "Unload";
    case QEvent::Timer: return "Timer";
    case QEvent::Wheel: return "MouseWheel";
    case QEvent::FocusIn: return "GotFocus";
    case QEvent::FocusOut: return "LostFocus";
    default: break;
  }
  const char* key = QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type());
  return key ? key : "Event" + std::to_string(static_cast<int>(event->type()));
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

std::string Application::HandlerName(const QObject* receiver, const QEvent* event) {
  std::string object = receiver ? Text::ToCp1252(receiver->objectName()) : std::string();
  if (object.empty() && receiver) object = receiver->metaObject()->className();
  return object + "_" + EventName(event);
}

bool Application::notify(QObject* receiver, QEvent* event) {
  bool handled = true;
  ++m_depth;
  ScopeGuard leave([this] { --m_depth; });
  // Most events never fail: the name is made only while an error is on record.
  if (m_errors.empty()) {
    CatchVbError([&] { handled = QApplication::notify(receiver, event); },
                 [&](const VbError& error) {
                   const std::string name = HandlerName(receiver, event);
                   m_errors.try_emplace(name, name).first->second.Report(error);
                 });
    return handled;
  }
  const std::string name = HandlerName(receiver, event);
  ErrorOnce& errors = m_errors.try_emplace(name, name).first->second;
  const bool ok = errors.Run([&] { handled = QApplication::notify(receiver, event); });
  // A handler that ran without an error needs no record; events dispatched
  // inside this one keep theirs until the outermost dispatch, since that one
  // may still hold its own.
  if (ok && m_depth == 1) m_errors.erase(name);
  return handled;
}

namespace {
std::atomic<int> g_busy{0};
}  // namespace

BusyScope::BusyScope() { ++g_busy; }
BusyScope::~BusyScope() { --g_busy; }
bool BusyScope::Any() { return g_busy.load() > 0; }

}  // namespace Platform
