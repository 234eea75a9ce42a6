// A test environment for the main program's windows: the edition's title and
// settings section set as start-up sets them, and helpers to press buttons of
// the form the prompter is asked to show.
#pragma once

#include <QDialog>
#include <QImage>
#include <QPushButton>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/errors.h"
#include "testenv/test_env.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/ui/common.h"

namespace UiTest {

inline constexpr const char* kTitle = "Quorvel (Skipper Service)";

class UiEnv : public TestSupport::TestEnv {
 protected:
  void SetUp() override {
    TestEnv::SetUp();
    Globals::Reset();
    Registry::Reset();
    Globals::S().ProgramTitle = kTitle;
    Globals::S().SettingsSection = "Quorvel";
    Globals::S().ProgramFolder = ProgramDir();
    Globals::S().MarivexDirDefault = ProgramDir();
    Common::SetMainWindow(nullptr);
  }
  void TearDown() override {
    Common::SetMainWindow(nullptr);
    Globals::Reset();
    TestEnv::TearDown();
  }


 public:
  // The next modal form gets `action` (which may press its buttons).
  void OnForm(std::function<void(QDialog*)> action) {
    Prompter().QueueForm([action](QDialog* d) {
      action(d);
      return 0;
    });
  }
  // The next modal form gets the named button pressed.
  void Press(const std::string& button) {
    OnForm([button](QDialog* d) {
      auto* b = d->findChild<QPushButton*>(QString::fromStdString(button));
      ASSERT_NE(b, nullptr) << button;
      b->click();
    });
  }
  // The next modal form is closed with its close box.
  void CloseBox() {
    OnForm([](QDialog* d) { d->close(); });
  }
};

// Renders a window as it is shown and keeps the picture in the build folder
// (rendered/<name>.png) for a look by eye; returns the picture.
inline QImage SaveRendered(QWidget* window, const std::string& name) {
  window->show();
  const QImage image = window->grab().toImage();
  const std::filesystem::path folder = std::filesystem::path(TEST_BINARY_DIR) / "rendered";
  std::filesystem::create_directories(folder);
  image.save(QString::fromStdString((folder / (name + ".png")).string()));
  return image;
}

}  // namespace UiTest
