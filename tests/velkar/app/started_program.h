// The start of the program as main() makes it, shared by the tests that use
// a command in the started program.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/prompter.h"
#include "testenv/test_env.h"

class QPoint;
class QWidget;

namespace StartedProgram {

// The settings of a start on the demo chart written into `charts` (chart 4000
// opened at start-up), the user's data in `user` when one is given.
void WriteDemoChartSettings(const std::filesystem::path& charts, const std::filesystem::path& user = {});

// What main() installs before the start-up, the start-up's waits skipped and
// its disclaimer accepted.
void InstallAndAcceptDisclaimer(Platform::ScriptedPrompter& prompter);

// Writes the demo chart into `charts` and starts the program on it as main()
// does, the user's data in `user`: no GPS, the main timer stopped. False when
// it did not start with chart 4000 shown.
bool StartOnDemoChart(Platform::ScriptedPrompter& prompter, const std::filesystem::path& charts,
                      const std::filesystem::path& user);

// Puts the program's modules back as before the start (a started-program
// test's TearDown, before the test environment's own).
void ResetModules();

// Opens a top menu of the main window's menu bar and triggers one item of an
// item array, as the user does; false when the item is disabled.
bool ClickMenu(const std::string& top, const std::string& array, int16_t index);
// A left click (press and release) on a widget at a client point, as the
// chart picture receives it.
void ClickAt(QWidget* widget, QPoint at);
// The caption an item of the main window's menu bar shows.
std::string MenuCaption(const std::string& array, int16_t index);

// The Chart menu's "&Complete Chart" printed to `pdf` with only the print
// option box named `box` ticked ("VesselTargets", "DDEObjects", ...); the
// page's text as poppler's pdftotext reads it, "" when the menu item is off.
std::string PrintCompleteChartText(Platform::ScriptedPrompter& prompter, const std::filesystem::path& pdf,
                                   const std::string& box);

// On the chart picture as the user does it: the pointer moved there (which
// ends mode 1), then a press and a release of the button.
void ClickPicture(QWidget* picture, const QPoint& at, bool rightButton = false);
// The pointer moved over the picture, no button down.
void MovePointer(QWidget* picture, const QPoint& at);
// The next popup menu chooses the item of that caption, in a submenu too;
// the popup's title goes to `shownTitle` when one is given.
void ChoosePopupItem(const std::string& caption, std::string* shownTitle = nullptr);

// What a form shows badly at the font it runs with: a caption (label, button,
// check or option box) narrower or lower than its text needs, a control
// reaching out of its parent, two sibling controls overlapping, a combo box
// narrower than its widest item needs, a list's column narrower than its
// heading needs, or its last column narrower than a cell needs before the
// scroll bar. One line each, "" when all is shown whole; hidden
// controls are left out.
std::string ClippedOrOverlapping(const QWidget* form);
// The form's picture saved as build/shots/`name`.png.
void SaveShot(QWidget* form, const std::string& name);

// The fixture of a test that starts the program: the magnetic model files
// the build makes beside the program, as an installed program has them; at
// the end the popup runner and the modules put back (a test's own resets go
// in its TearDown before this one's).
class Test : public TestSupport::TestEnv {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace StartedProgram
