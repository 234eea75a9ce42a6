// The remote display and control dialog: a modeless dialog with which a host
// operates up to two navigation windows on other screens (a remote screen
// and a helmsman screen). It switches the chosen screen and its bars on and
// off, previews its grid, sets the grid style, colours, scale and tracking,
// zooms and pans, and runs the button box: a pressed box button lights its
// lamps here and goes on to the host's window or to the controlled screen.
#pragma once

#include <QDialog>
#include <QImage>
#include <QTimer>
#include <array>
#include <map>
#include <memory>
#include <string>

#include "plenara/button_box.h"
#include "plenara/grid_view.h"
#include "plenara/plenara_api.h"

class CNavWnd;
class CIconButton;
class CColourSelect;
class QComboBox;
class QRadioButton;
class QPushButton;

// Control ids of the dialog.
enum REMOTE_CONTROL_IDS : int {
  IDC_TICK_BUTTON = 12513,
  IDC_LATTICE_BUTTON = 12525,
  IDC_SCREEN_STATUS = 12524,
  IDC_TOOL_BAR = 12517,
  IDC_STATUS_BAR = 12518,
  IDC_PREVIEW = 12526,
  IDC_MAIN_SCREEN = 12551,
  IDC_REMOTE_SCREEN = 12552,
  IDC_HELMSMAN_SCREEN = 12553,
  IDC_LAMP_ZOOM_IN = 12533,
  IDC_LAMP_NORTH_UP = 12534,
  IDC_LAMP_ZOOM_OUT = 12535,
  IDC_LAMP_PAN_UP = 12536,
  IDC_LAMP_PAN_LEFT = 12537,
  IDC_LAMP_CENTRE = 12538,
  IDC_LAMP_PAN_RIGHT = 12539,
  IDC_LAMP_PAN_DOWN = 12540,
  IDC_LAMP_ANCHOR_LIFT = 12541,
  IDC_LAMP_CONFIRM = 12542,
  IDC_LAMP_ANCHOR_DROP = 12543,
  IDC_LAMP_FIX = 12544,
  IDC_BACKGROUND_COLOUR = 32015,
  IDC_TICK_COLOUR = 12512,
  IDC_TRACKING_MODE = 12508,
  IDC_REFRESH_BY_GRID_TICK = 12528,
  IDC_REFRESH_TO_CENTRE = 12527,
  IDC_CENTRE_ON_VESSEL = 12529,
  IDC_TRACKING_OFF = 12550,
  IDC_ZOOM_IN = 12530,
  IDC_ZOOM_OUT = 12531,
  IDC_PLENARA_SCALE = 12532,
  IDC_PAN_UP = 12545,
  IDC_PAN_RIGHT = 12546,
  IDC_PAN_LEFT = 12547,
  IDC_PAN_DOWN = 12548,
  IDC_CENTRE_SCREEN = 12549,
  IDC_DISPLAY_TOGGLE = 12554,
};

class PLENARA_API CRemoteControl : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kFlashMs = 100;

  CRemoteControl();
  // Stops the button box poller before the dialog goes.
  ~CRemoteControl() override;

  // Where the button box poller reads its codes; the joystick when none is
  // given. Takes effect at Create.
  void SetButtonSource(std::unique_ptr<ButtonCodeSource> source) { m_Source = std::move(source); }

  // Builds the dialog for `owner` (which receives the button box codes of
  // the main screen) over the remote and helmsman windows, either of which
  // may be missing, shows it and starts the button box poller: 1, or 0 when
  // the dialog was created already.
  int Create(QWidget* owner, CNavWnd* remote, CNavWnd* helmsman);

  // Handlers of the controls.
  void OnTickButton();
  void OnLatticeButton();
  void OnScreenStatus();
  void OnStatusBar();
  void OnToolBar();
  void OnRefreshByGridTick();
  void OnRefreshToCentre();
  void OnCentreOnVessel();
  void OnTrackingOff();
  void OnSelchangeTrackingMode();
  void OnZoomIn();
  void OnZoomOut();
  void OnSelchangePlenaraScale();
  void OnPanUp();
  void OnPanRight();
  void OnPanLeft();
  void OnPanDown();
  void OnCentreScreen();
  void OnMainScreen();
  void OnRemoteScreen();
  void OnHelmsmanScreen();
  void OnSelchangeDisplayToggle();
  // UM_COLOUR_SELECT: the low word of wParam names the colour button.
  int OnColourSelect(quintptr wParam, qintptr lParam);
  // UM_BUTTON_BOX: wParam the code, lParam the display the box drives.
  int OnButtonBox(quintptr wParam, qintptr lParam);

  // The dialog's controls by id; null for an unknown id.
  QWidget* GetDlgItem(int id) const;
  CNavWnd* GetNavWnd() const { return m_pNavWnd; }
  int GetScreenIndex() const { return m_ScreenIndex; }
  CButtonBoxThread* GetButtonBox() const { return m_ButtonBox.get(); }
  bool IsLampLit(int id) const;
  // The full size the dialog takes while the controlled tool bar is hidden.
  QSize GetFullSize() const { return m_FullSize; }
  // The preview as it is drawn in its static, at the static's size.
  QImage RenderPreview() const;
  // A lamp as it is drawn: the colour, dimmed when unlit, and the white text.
  static QImage RenderLamp(QSize size, const std::string& text, COLORREF colour, bool lit, const QFont& font);

  class CLamp;
  class CPreview;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  void SetControls();
  void SetGridIcon();
  // After a grid style button: the view repainted, its tool bar and the
  // dialog's icons brought up to date.
  void GridStyleChanged();
  void BarsChanged();
  void SetBoxDisplay(int display);
  void SetTickIcons(int mode);
  void ResizeWindow();
  void DrawButton(int id, bool lit);
  void RedrawButtons();
  void ServiceButton(unsigned code, long display);
  void Zoom(ZOOM_DIRECTIONS step);
  void Pan(PANNING_DIRECTIONS direction);
  void SelectScale();
  void SetTrackMode(int mode, bool selectInList);
  void CheckTrackRadio(int mode);
  void ShowScreenButtons();
  // Lights the lamp while the box drives another screen, for kFlashMs; the
  // timer unlights it, so the handler returns at once.
  void FlashLamp(int id);
  void EndFlash();
  int BoxDisplay() const;
  void DrawPreview(QImage& image) const;

  QWidget* m_pOwner = nullptr;
  CNavWnd* m_pRemote = nullptr;
  CNavWnd* m_pHelmsman = nullptr;
  int m_ScreenIndex = 1;
  CNavWnd* m_pNavWnd = nullptr;
  std::unique_ptr<ButtonCodeSource> m_Source;
  std::unique_ptr<CButtonBoxThread> m_ButtonBox;
  int m_LampsLit = 1;
  QSize m_FullSize;
  bool m_Created = false;
  QTimer m_FlashTimer;
  int m_FlashLamp = 0;

  std::map<int, QWidget*> m_Controls;
  std::map<int, CLamp*> m_Lamps;
  QComboBox* m_ScreenList = nullptr;
  QComboBox* m_TrackingList = nullptr;
  QComboBox* m_ScaleList = nullptr;
  CColourSelect* m_BackgroundColour = nullptr;
  CColourSelect* m_TickColour = nullptr;
  std::array<QRadioButton*, 3> m_BoxRadios{};
  std::array<QRadioButton*, 4> m_TrackRadios{};
  CPreview* m_Preview = nullptr;
};
