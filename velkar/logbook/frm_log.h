// The log window: the open log on four tabs (voyage details with automatic
// logging, the entries, the weather forecasts, the tides at two ports). The
// entry and forecast grids are drawn by the program on picture areas; the
// window is loaded hidden at start-up and only ever hidden afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "velkar/foundation/ui/dialog_form.h"
#include "velkar/foundation/ui/picture_box.h"
#include "velkar/logbook/logs.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTabWidget;

namespace Logs {

// A picture area of a grid or header strip: the picture box's persistent
// image, drawn by the program, and a double click besides its mouse events.
class LogPicture : public Common::PictureBox {
  Q_OBJECT

 public:
  using Common::PictureBox::PictureBox;
  // Clears the image to the window background at the area's size.
  void Clear();
  std::function<void()> OnDoubleClick;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class FrmLog : public Common::DialogForm {
  Q_OBJECT

 public:
  explicit FrmLog(QWidget* parent = nullptr);

  QTabWidget* Tabs() const { return m_tabs; }
  // General tab: current port, destination port, ETD, engine hours, crew,
  // fuel, water.
  QLineEdit* TxtCurrPort() const { return m_currPort; }
  QLineEdit* TxtDestPort() const { return m_destPort; }
  QLineEdit* TxtETD() const { return m_etd; }
  QLineEdit* TxtEngineHours() const { return m_engineHours; }
  QLineEdit* TxtNumCrew() const { return m_numCrew; }
  QLineEdit* TxtFuel() const { return m_fuel; }
  QLineEdit* TxtWater() const { return m_water; }
  QCheckBox* ChkAutoLog() const { return m_autoLog; }
  QLineEdit* TxtAutoInterval() const { return m_autoInterval; }
  QCheckBox* ChkSaveTrack() const { return m_saveTrack; }
  QLineEdit* TxtPortTide(int index) const { return m_portTide[static_cast<size_t>(index)]; }

  LogPicture* PicLogEntryHeader() const { return m_entryHeader; }
  LogPicture* PicLogEntry() const { return m_entryGrid; }
  QScrollBar* VScrollLogEntry() const { return m_entryV; }
  QScrollBar* HScrollLogEntry() const { return m_entryH; }
  QPushButton* ComNewLogEntry() const { return m_newEntry; }
  QPushButton* ComEditLogEntry() const { return m_editEntry; }
  QPushButton* ComDeleteLogEntry() const { return m_deleteEntry; }

  LogPicture* PicForecastHeader() const { return m_forecastHeader; }
  LogPicture* PicForecast() const { return m_forecastGrid; }
  QScrollBar* VScrollForecast() const { return m_forecastV; }
  QScrollBar* HScrollForecast() const { return m_forecastH; }
  QPushButton* ComNewForecast() const { return m_newForecast; }
  QPushButton* ComDeleteForecast() const { return m_deleteForecast; }
  QLineEdit* TxtForecast() const { return m_txtForecast; }

  QPushButton* ComOK() const { return m_ok; }
  QPushButton* ComCancel() const { return m_cancel; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* Box(QWidget* parent, const char* caption, const char* name, int left, int top);
  void Grid(QWidget* page, const char* prefix, LogPicture*& header, LogPicture*& grid, QScrollBar*& v,
            QScrollBar*& h);

  QTabWidget* m_tabs;
  QLineEdit *m_currPort, *m_destPort, *m_etd, *m_engineHours, *m_numCrew, *m_fuel, *m_water;
  QCheckBox* m_autoLog;
  QLineEdit* m_autoInterval;
  QCheckBox* m_saveTrack;
  std::array<QLineEdit*, 10> m_portTide{};
  LogPicture *m_entryHeader, *m_entryGrid, *m_forecastHeader, *m_forecastGrid;
  QScrollBar *m_entryV, *m_entryH, *m_forecastV, *m_forecastH;
  QPushButton *m_newEntry, *m_editEntry, *m_deleteEntry, *m_newForecast, *m_deleteForecast;
  QLineEdit* m_txtForecast;
  QPushButton *m_cancel, *m_ok;
};

// The window's state kept by the log module (never saved).
struct LogWindowState {
  // Right edges (pixels from the grid's left) of entry columns 1..13 and
  // forecast columns 1..6; index 0 is the left edge of column 1.
  std::array<int16_t, 14> EntryEdges{};
  std::array<int16_t, 7> ForecastEdges{};
  int16_t SelectedForecast = 0;
  int16_t SelectedForecastColumn = 0;
  // The column being resized (0 none) and the drag anchor, shared by both
  // header strips.
  int16_t ResizingColumn = 0;
  int16_t DragAnchor = 0;
  bool ShownBefore = false;
};
LogWindowState& W();
// The window, loaded hidden on first use (nullptr only before then).
FrmLog* LogWindow();
// Unloads the window and forgets the state (tests, shut-down).
void ResetLogWindow();

// The captions and first edges of both tables; loads the window hidden.
void InitLogColumns();
const std::array<const char*, 13>& EntryCaptions();
const std::array<const char*, 6>& ForecastCaptions();
// Selects the first entry and forecast, shows the window, then clears both
// selections.
void ViewCurrentLog();
// Shows the log modally and takes over its fields on OK.
void ShowLogWindow();
void DrawLogEntryGrid();
void DrawForecastGrid();

// The Log Listing report of the open log.
void PrintLogListing();

}  // namespace Logs
