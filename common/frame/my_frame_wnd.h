// The top-level frame window of the deliverables: it remembers its placement
// in the settings store and whether it has a caption in the program's INI
// file, keeps one client child inside its margins and only hides on close
// unless told to be destroyed.
#pragma once

#include <QColor>
#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>

#include "common/controls/tool_tip.h"

// "UM_PAINT_WINDOW": a visible frame that receives it repaints itself whole.
inline constexpr const char* kUmPaintWindow = "UM_PAINT_WINDOW-{73DA41D9-30B0-4F1A-8034-B33C62AD5197}";

// Window style bits, as the frame keeps them in `m_Style`.
enum WindowStyle : unsigned {
  WS_VISIBLE = 0x10000000u,
  WS_BORDER = 0x00800000u,
  WS_DLGFRAME = 0x00400000u,
  WS_CAPTION = 0x00C00000u,  // WS_BORDER | WS_DLGFRAME
  WS_SYSMENU = 0x00080000u,
  WS_THICKFRAME = 0x00040000u,
  WS_MINIMIZEBOX = 0x00020000u,
  WS_MAXIMIZEBOX = 0x00010000u,
  WS_OVERLAPPEDWINDOW = 0x00CF0000u,
};

// The size types of OnSize.
enum SizeType : int { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2 };

// Frame border width and height and caption height in pixels, taken from the
// application's style by the first frame constructed and kept for the
// library (the data windows use them too).
struct FrameMetrics {
  int cxFrame = 4;
  int cyFrame = 4;
  int cyCaption = 19;
};
const FrameMetrics& GetFrameMetrics();

// Minimum and maximum tracking sizes of a frame; a maximum of 0 is no limit.
struct MinMaxInfo {
  int minTrackWidth = 0, maxTrackWidth = 0;
  int minTrackHeight = 0, maxTrackHeight = 0;
};

class CMyFrameWnd : public QMainWindow {
 public:
  CMyFrameWnd();
  ~CMyFrameWnd() override;

  // Shows the frame with the section's saved placement (hidden unless
  // `m_ShowOnRestore` says otherwise) and the caption state of the INI file.
  // `section` (null: keep `m_Section`) becomes the title too. False when the
  // frame was created already.
  bool Create(QWidget* owner, unsigned iconId, const char* section);
  void RestorePosition(int show);
  // Saves the placement and writes "Caption" under the section.
  void SaveState();
  // Adds or removes the caption as `m_Caption` says; writes "Caption" only
  // when the style had to change.
  void UpdateCaption();

  // The window's present style: `m_Style`'s bits as last applied, with
  // WS_VISIBLE while it is shown.
  unsigned GetStyle() const;
  MinMaxInfo GetMinMaxInfo() const;
  // The area the client child lives in: its parent, inside the tool bars.
  QWidget* ClientArea() const { return m_clientArea; }
  bool IsCreated() const { return m_created; }

  std::string m_Section = "Frame";
  unsigned m_IconId = 0;
  int m_DestroyOnClose = 0;
  int m_Caption = 1;
  unsigned m_Style = WS_OVERLAPPEDWINDOW;
  int m_TrackSize[4] = {0, 0, 0, 0};  // minimum width, maximum width, minimum height, maximum height
  QPointer<QWidget> m_pOwner;
  QPointer<QWidget> m_pClient;      // not owned
  int m_Margins[4] = {0, 0, 0, 0};  // top, bottom, left, right
  QColor m_Brush;
  std::unique_ptr<CMyToolTipCtrl> m_pToolTip;
  uint8_t m_ShowOnRestore = 0;

 protected:
  // The client area was resized (or a caller asks for a layout with size 0,
  // which moves nothing): the client child is laid inside the margins.
  virtual void OnSize(int type, int cx, int cy);
  // Applies `m_TrackSize` (through GetMinMaxInfo) to the window.
  void ApplyTrackingSizes();

  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // Sets the window's style bits and the window flags that show them,
  // keeping the window shown when it was.
  void SetWindowStyle(unsigned style);
  void LayoutClient();

  QWidget* m_clientArea = nullptr;
  unsigned m_windowStyle = 0;
  bool m_created = false;
};
