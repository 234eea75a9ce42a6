// cToolbar: the main window's own toolbar. It draws a bar of 24-pixel
// buttons by itself onto a picture box (the canvas): 3D frames in system
// colours, 20 x 20 images composited through their masks from an image
// store, sunken and raised states, radio groups (a negative Group), button
// tips in the window's shared tooltip box, and for a floating bar a title
// strip with a close box. It reads the mouse itself and tells its owner the
// Key of a released button, or its Tag when the close box is released.
#pragma once

#include <QImage>
#include <QPoint>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace Common {
class PictureBox;
}

struct ToolbarButton {
  int16_t Group = 0;
  int32_t Left = 0;
  int32_t Top = 0;
  std::string Key;
  int16_t Pressed = 0;
  std::string ToolTip;
  int16_t Enabled = 0;
};

class cToolbar {
 public:
  enum DrawWhat : int16_t { DrawButtons = 0, DrawCloseBox = 1, DrawAll = 2 };
  enum Dock : int16_t { Floating = 0, Top = 1, Bottom = 2, Left = 3, Right = 4 };

  // The owner's two operations.
  std::function<void(const std::string& key)> ToolbarButtonClick;
  std::function<void(const std::string& tag)> HideToolbar;

  // 0 mouse down, 1 move, 2 up; the pointer is read from the screen cursor.
  void MouseEvent(int16_t whichEvent);
  void AddButton(int16_t group, const std::string& key, int16_t pressed,
                 const std::string& toolTip, int16_t enabled);
  // Index 1 to n; an empty key or tooltip keeps the old text.
  void EditButton(int16_t index, int16_t group, const std::string& key, int16_t pressed,
                  const std::string& toolTip, int16_t enabled);

  // The 9 x 7 glyph over its mask (9 x 14).
  void SetConBut(const QImage& glyph) { m_conBut = glyph; }
  void SetToolTip(Common::PictureBox* box) { m_toolTip = box; }
  // The owning window: a docked canvas becomes its child, and tips are
  // placed in its client pixels.
  void SetParent(QWidget* parent) { m_parent = parent; }
  // The images (y 0 to 19) over their masks (y 20 to 39).
  void SetStore(const QImage& store) { m_store = store; }
  void SetCanvas(Common::PictureBox* canvas);
  Common::PictureBox* Canvas() const { return m_canvas; }

  void Draw(int16_t drawWhat);

  bool Visible() const;
  void SetVisible(bool visible);
  int16_t DockCode() const { return m_dockCode; }
  void SetDockCode(int16_t code) { m_dockCode = code; }
  int16_t bLeft() const { return m_bLeft; }
  int16_t bTop() const { return m_bTop; }
  void SetbLeft(int16_t v) { m_bLeft = v; }
  void SetbTop(int16_t v) { m_bTop = v; }
  bool ChangedPos() const { return m_changedPos; }
  void SetChangedPos(bool v) { m_changedPos = v; }
  const std::string& Tag() const { return m_tag; }
  void SetTag(const std::string& tag) { m_tag = tag; }
  void SetButtonEnable(int16_t index, bool enabled);
  int16_t ButtonPressed(int16_t index) const;
  void SetButtonPressed(int16_t index, int16_t pressed);

  const std::vector<ToolbarButton>& Buttons() const { return m_buttons; }
  int16_t HeldButton() const { return m_held; }
  bool CloseBoxHeld() const { return m_closeHeld; }
  int16_t TipButton() const { return m_tipButton; }

 private:
  bool OverCloseBox(QPoint p) const;
  int16_t ButtonAt(QPoint p) const;
  void ShowButtonTip(int16_t number);
  void DrawButtonsNow();
  void DrawCloseBoxNow();
  ToolbarButton* Button(int16_t index);

  Common::PictureBox* m_canvas = nullptr;
  QImage m_store;
  Common::PictureBox* m_toolTip = nullptr;
  QImage m_conBut;
  std::string m_tag;
  int16_t m_bLeft = 0;
  int16_t m_bTop = 0;
  int16_t m_dockCode = Floating;
  QWidget* m_parent = nullptr;
  std::vector<ToolbarButton> m_buttons;
  int16_t m_held = 0;
  bool m_closeHeld = false;
  bool m_changedPos = false;
  int16_t m_tipButton = 0;
};
