// Fixture of the control tests: the common fixture (temporary home, file
// based settings) with the look-and-feel folder beside the program and a
// recorder of the messages that reach a window.
#pragma once

#include <QCoreApplication>
#include <QObject>
#include <string>
#include <utility>
#include <vector>

#include "common/common_test.h"
#include "platform/messages.h"

class ControlsTest : public CommonTest {
 protected:
  // Writes "LookAndFeel/<title>.INI" beside the program, bytes as given.
  void WriteLookAndFeel(const std::string& title, const std::string& bytes) {
    const auto relative = (ProgramDir() / "LookAndFeel" / (title + ".INI")).lexically_relative(Home());
    WriteFile(relative.string(), bytes);
  }
};

// The (wParam, lParam) of every `message` that reaches `receiver`.
struct MessageLog {
  std::vector<std::pair<quintptr, qintptr>> seen;
  std::vector<QObject*> objects;
  MessageLog(QObject* receiver, unsigned message) {
    Platform::Messages::Handle(receiver, message, [this](const Platform::Messages::MessageEvent& e) {
      seen.emplace_back(e.WParam(), e.LParam());
      objects.push_back(e.Object());
    });
  }
  std::vector<qintptr> LParams() {
    QCoreApplication::processEvents();
    std::vector<qintptr> out;
    for (const auto& s : seen) out.push_back(s.second);
    return out;
  }
};
