// A picture box as the main program's windows use it: a surface with a
// persistent image in pixels. Drawing goes to the image; painting only copies
// it to the screen. Mouse and key events are handed on in the runtime's
// terms: 0 button down, 1 move, 2 button up; key codes as the runtime numbers
// them (Home 36, End 35, Page Up 33, Page Down 34, Up 38, Down 40, F1 112).
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>
#include <functional>

namespace Common {

class PictureBox : public QWidget {
  Q_OBJECT

 public:
  explicit PictureBox(QWidget* parent = nullptr);

  // The persistent image, always the size of the box.
  QImage& Image() {
    FitImage();
    return m_image;
  }
  const QImage& Image() const {
    const_cast<PictureBox*>(this)->FitImage();
    return m_image;
  }
  int ScaleWidth() const { return width(); }
  int ScaleHeight() const { return height(); }
  QColor ForeColor() const { return m_foreColor; }
  void SetForeColor(const QColor& colour) { m_foreColor = colour; }
  // Shows the image as it is now.
  void Refresh();

  using MouseHandler = std::function<void(int kind, QPoint position, Qt::MouseButton button)>;
  using KeyHandler = std::function<void(int keyCode, Qt::KeyboardModifiers modifiers)>;
  void SetMouseHandler(MouseHandler handler) { m_mouse = std::move(handler); }
  void SetKeyDownHandler(KeyHandler handler) { m_keyDown = std::move(handler); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Resizes the image to the box, keeping what it shows (a hidden box gets
  // no resize events).
  void FitImage();
  QImage m_image;
  QColor m_foreColor;
  MouseHandler m_mouse;
  KeyHandler m_keyDown;
};

// The runtime's key code of a Qt key (letters and digits as their upper-case
// characters); 0 for keys it has no code for.
int VbKeyCode(int qtKey);

}  // namespace Common
