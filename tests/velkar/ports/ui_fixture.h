// The fixture of the port windows' tests: the port test fixture, a fresh
// settings store, the dialogs unloaded and every port closed afterwards, and
// helpers to act on the form the prompter is asked to show.
#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <string>

#include "ports_fixture.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/ui/common.h"
#include "velkar/ports/frm_comm_test.h"
#include "velkar/ports/frm_port_settings.h"

class PortsUiTest : public PortsTest {
 protected:
  void SetUp() override {
    PortsTest::SetUp();
    Registry::Reset();
    Globals::S().SettingsSection = "Quorvel";
    Common::SetMainWindow(nullptr);
    Comm::ResetDialogHooks();
    Comm::PortTestRequest() = {};
  }
  void TearDown() override {
    Comm::UnloadPortDialogs();
    Comm::ResetDialogHooks();
    for (int port = 1; port <= 8; ++port) Communications::CloseComPort(port);
    Comm::PortTestRequest() = {};
    PortsTest::TearDown();
  }

  // The next modal form is shown and gets `action`.
  void OnForm(std::function<void(QDialog*)> action) {
    Prompter().QueueForm([action](QDialog* d) {
      d->show();
      action(d);
      return 0;
    });
  }
  template <class T>
  static T* Child(QWidget* form, const char* name) {
    T* child = form->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  static void Click(QWidget* form, const char* name) {
    auto* b = Child<QAbstractButton>(form, name);
    if (!b) return;
    // A box or option is clicked on its indicator; a push button in its middle.
    if (b->isCheckable())
      QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(6, b->height() / 2));
    else
      QTest::mouseClick(b, Qt::LeftButton);
  }
};

// Keeps a picture in the build folder (rendered/<name>.png) for a look by eye.
inline void SaveRendered(const QImage& image, const std::string& name) {
  const std::filesystem::path folder = std::filesystem::path(TEST_BINARY_DIR) / "rendered";
  std::filesystem::create_directories(folder);
  image.save(QString::fromStdString((folder / (name + ".png")).string()));
}
