// A static text that behaves like a link: three colours (normal, under the
// pointer, visited) through the day/night palette, an underline mode, the
// hand cursor over the text, a focus rectangle, Enter, Escape and Tab of its
// own. Followed by a click or Enter, it opens its target on the desktop and
// posts UWM_HYPERLINK_CLICKED to its parent.
#pragma once

#include <QFont>
#include <QLabel>
#include <QRect>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "common/number_format.h"

// wParam: the control id (low 16 bits); the event's object: the control.
inline constexpr const char* kUwmHyperlinkClicked = "UWM_HYPERLINK_CLICKED-{D851135D-D8D2-4881-B84C-65CF4BD7FC1F}";
unsigned HyperlinkClickedMessage();

class CHyperlinkStatic : public QLabel {
  Q_OBJECT

 public:
  enum LinkState { kNormal = 0, kHover = 1, kVisited = 2 };
  enum Underline { kNever = 0, kAlways = 1, kHoverOnly = 2 };
  // Static styles: where the text lies in the control.
  enum Style : uint32_t { SS_LEFT = 0, SS_CENTER = 1, SS_RIGHT = 2 };

  explicit CHyperlinkStatic(QWidget* parent = nullptr);

  void SetControlId(int id) { m_controlId = id; }
  int GetDlgCtrlID() const { return m_controlId; }
  void SetStyle(uint32_t style);
  uint32_t GetStyle() const { return m_style; }

  // Attaches the control: layout with redraw.
  void PreSubclassWindow();
  // Places m_TextRect after the text, font and alignment; with redraw the
  // whole control is repainted.
  void Layout(bool redraw);
  // Opens the target (m_Url, or the window text when it is empty), marks
  // the link visited and tells the parent. The opener's result.
  bool FollowLink();
  // The font the text is drawn in, made from the parent's when needed.
  const QFont& LinkFont();
  // The colour the text is drawn in now (palette-adjusted), as 0x00BBGGRR.
  ColourRef TextColour() const;
  bool HasCapture() const { return m_captured; }
  // Whether the pointer is over some link (shared by every link).
  static bool PointerOverLink() { return s_overLink; }

  // The window messages, as the Qt events hand them on.
  void OnMouseMove(const QPoint& point);
  bool OnLButtonDown(const QPoint& point);
  bool OnLButtonUp(const QPoint& point);
  bool OnKeyDown(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void OnCancelMode();

  // How targets are opened (tests put a recorder here); empty: the desktop's
  // default handler for the address or path.
  using Opener = std::function<bool(const std::string& target)>;
  static Opener& OpenerHook();

  bool m_bVisited = false;
  int32_t m_State = kNormal;
  int32_t m_Underline = kAlways;
  std::optional<QCursor> m_hLinkCursor;
  ColourRef m_Colours[3] = {0xFF0000, 0x0000FF, 0x800080};  // blue, red, purple
  std::string m_Url;
  QRect m_TextRect;
  std::optional<QFont> m_Font;
  std::optional<QFont> m_pParentFont;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void SetCapture();
  void ReleaseCapture();
  void UpdateCursor(const QPoint& point);
  void FocusSibling(bool forward);

  int m_controlId = 0;
  uint32_t m_style = SS_LEFT;
  bool m_captured = false;
  static bool s_overLink;
};
