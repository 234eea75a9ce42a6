// The chart manager: the modal window that lists the installed charts or the
// whole catalogue (optionally only those covering a typed position) and
// starts the chart library's commands on them: install, update, remove, open
// and validate. Also the small position dialog of its Chart from Lat/Long
// button.
#pragma once

#include <QComboBox>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "velkar/foundation/geo_position.h"
#include "velkar/foundation/ui/c_list_box.h"
#include "velkar/foundation/ui/dialog_form.h"

class QAction;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace Common {
class PictureBox;
}

// The commands the chart manager hands over to installation and update.
// Until those are filled the started program answers "not available".
namespace ChartManagerCommands {
struct Hooks {
  std::function<void()> ChartSetAdd;           // Install
  std::function<void()> ChartSetUpdate;        // Update
  std::function<int16_t()> InstallUpdateInfo;  // New Update CD: -1 when installed
};
Hooks& H();
void Reset();
}  // namespace ChartManagerCommands

namespace ChartManager {

// Selection options, by their position in ComboActions.
enum Selection : int { kSingleChart = 0, kSingleCd = 1, kAllCharts = 2 };

class FrmGetLL : public Common::DialogForm {
 public:
  explicit FrmGetLL(QWidget* parent = nullptr);
  QLineEdit* TxtLat() const { return m_lat; }
  QLineEdit* TxtLong() const { return m_long; }
  QPushButton* ComOK() const { return m_ok; }
  QPushButton* ComCancel() const { return m_cancel; }
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* m_lat;
  QLineEdit* m_long;
  QPushButton* m_ok;
  QPushButton* m_cancel;
};

class FrmChartManager : public Common::DialogForm {
 public:
  explicit FrmChartManager(QWidget* parent = nullptr);
  ~FrmChartManager() override;

  QComboBox* ComboList() const { return m_list; }
  QComboBox* ComboActions() const { return m_actions; }
  QPushButton* ComSelectFromLL() const { return m_selectFromLL; }
  Common::PictureBox* PicChartSet() const { return m_picture; }
  QScrollBar* VScroll1() const { return m_scroll; }
  QAction* MUpdate() const { return m_update; }
  // Hides the window and stores the chosen list option's caption.
  void Unload();
  // True from the showing until the window is closed.
  bool Shown() const { return m_shown; }
  void SetShown(bool shown) { m_shown = shown; }

  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QComboBox* m_list;
  QComboBox* m_actions;
  QPushButton* m_selectFromLL;
  Common::PictureBox* m_picture;
  QScrollBar* m_scroll;
  QAction* m_update;
  bool m_shown = false;
  bool m_unloaded = false;
};

struct State {
  Common::cListBox grid;  // Number, Title, Scale
  bool positionFilter = false;
  std::vector<std::string> positionCharts;  // 8-character numbers
  int savedList = 0;
  int savedAction = 0;
  FrmChartManager* form = nullptr;  // while the window exists
};
State& S();
void Reset();

// Start-up: empties both chart lists and the position filter, makes the
// list's columns.
void InitChartSet();
void ShowChartManager();
void FillChartManagerList();
void ClearPositionFilter();
// Shows the position dialog; true with `position` (seconds of arc) filled
// when the user entered a valid one.
bool AskChartPosition(GeoPosition& position);
// The Chart from Lat/Long button, and Reset.
void SelectFromLatLong();
// Remove: deletes the files of the charts chosen by the selection option
// after asking, and marks them not installed.
void ChartManagerRemove();
// Removes the files of one chart (8-character number) from the chart data
// folder and marks it not installed. A number that cannot name a folder is
// passed over (false).
bool RemoveChart(const std::string& number);
void OpenManagerChart();
// The selection option chosen in ComboActions (Single Chart without a window).
int CurrentSelection();
// Chooses a selection option in the open window (nothing without one).
void SetCurrentSelection(int option);
// Repaints the window, when it is shown, after a question over it.
void RepaintManager();

// Fills the start-up and chart menu hooks.
void Install();

}  // namespace ChartManager
