// The main window: the chart picture PicMain with its scroll bars, the
// console frame on the left, the warnings bar SBarWarnings and the status
// line InfoLine. This is the shell the chart display needs: it fills the
// chart display's main-window hooks (caption, status panels, warning
// banners, the picture's size and scroll bars, loading the overview), carries
// the menu bar (MainMenuBar over the MainMenus model), hands every key typed
// in it to the chart's key handling and hides the tooltip over its bare
// background. The start-up sequence, toolbars and console come on top.
#pragma once

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "velkar/chartdisplay/main_layout.h"

class MainMenuBar;
class QFrame;
class QLabel;
class QScrollBar;
class QStatusBar;

namespace Common {
class PictureBox;
}

class FrmMain : public QMainWindow {
  Q_OBJECT

 public:
  explicit FrmMain(QWidget* parent = nullptr);
  ~FrmMain() override;

  Common::PictureBox* PicMain() const { return m_picMain; }
  QScrollBar* HScroll1() const { return m_hScroll; }
  QScrollBar* VScroll1() const { return m_vScroll; }
  QFrame* FrameConsole() const { return m_console; }
  QStatusBar* InfoLine() const { return m_infoLine; }
  QStatusBar* SBarWarnings() const { return m_warnings; }
  Common::PictureBox* PicToolTip() const { return m_picToolTip; }
  MainMenuBar* Menus() const { return m_menus; }
  // Panel texts, 1-based as the status bars number them.
  std::string InfoLinePanel(int panel) const;
  std::string WarningPanel(int panel) const;  // panel 1 reads "WARNINGS"
  bool IsWarningPanelShown(int panel) const;

  // Hooks of the chart display, filled by the constructor and emptied again
  // when the window goes.
  void InstallHooks();
  // The chart picture, its scroll bars and the pointer for the chart view.
  void InstallChartViewHooks();
  static void RemoveHooks();

  // The console's width plus 8 while it is shown, else 0.
  int GetConsoleWidth() const;
  // Places the picture, the scroll bars and the status bars in the window.
  void ArrangeMainWindow();

  void SetCaption(const std::string& text);
  void SetStatusPanel(int panel, const std::string& text);
  void ShowChartWarning(int16_t code);
  // Loads the open chart's current raster at the current pixel size, centred
  // on the display point (kept inside the chart), and shows it.
  void ReloadChart(int32_t x, int32_t y);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // Paints the separator lines of the layout on the window's background.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetScrollValues(int horizontal, int vertical);

  QWidget* m_area;
  Common::PictureBox* m_picMain;
  QScrollBar* m_hScroll;
  QScrollBar* m_vScroll;
  QFrame* m_console;
  QStatusBar* m_infoLine;
  QStatusBar* m_warnings;
  Common::PictureBox* m_picToolTip;
  MainMenuBar* m_menus;
  std::array<QLabel*, 5> m_infoPanels{};
  std::array<QLabel*, 4> m_warningPanels{};
  std::vector<ChartDisplay::WindowLine> m_lines;
};
