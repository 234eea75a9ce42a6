// The suite's push button: font and behaviour from its look-and-feel file,
// three styles (push, latching, momentary with a 250 ms repeat), chains of
// neighbouring buttons, and every change of state reported to its owner with
// UM_BUTTON_PRESSED (wParam the control id, lParam 1 when latched). The
// icon button shows a resource icon, with another one while latched.
#pragma once

#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cstdint>
#include <string>

#include "common/controls/look_and_feel.h"
#include "common/controls/tool_tip.h"

class CMyButton : public QPushButton {
  Q_OBJECT

 public:
  enum Style { StylePush = 0, StyleLatching = 1, StyleMomentary = 2 };
  static constexpr int kRepeatMs = 250;
  static constexpr double kJustPressedSeconds = 0.5;

  explicit CMyButton(QWidget* parent = nullptr);
  ~CMyButton() override;

  // Set by the owner before PreSubclassWindow.
  void SetControlId(int id) { m_controlId = id; }
  int GetDlgCtrlID() const { return m_controlId; }
  void SetToolTipId(int id) { m_toolTipId = id; }
  void SetPreviousButton(CMyButton* button) { m_previous = button; }
  void SetNextButton(CMyButton* button) { m_next = button; }
  void SetNotificationWindow(QObject* window) { m_notify = window; }
  void SetDisplayOnly(bool on) { m_displayOnly = on; }

  // Attaches the button to its dialog: properties, then the font.
  virtual void PreSubclassWindow();
  // Reads "<parent class>  <button class> <id>" when stored properties are
  // on (the class-wide switch), then makes the font.
  void LoadProperties();
  void CreateButtonFont();
  // Posts UM_BUTTON_PRESSED to the notification window, else the parent.
  void Notify(int state);
  // The chain: sets this button to `state` and passes the change on to its
  // neighbours. A button pressed less than 0.5 s ago ignores a call that is
  // not forced; a button already being changed by this chain walk is left
  // alone, so a walk visits each button once.
  void SetChainState(bool state, bool forced);
  // One tick of the repeat timer (public so tests can drive it).
  void OnTimer();

  static void EnableStoredProperties(bool on);
  static bool StoredPropertiesEnabled();

  bool Latched() const { return m_latched; }
  bool DrawnDown() const { return m_drawnDown; }
  bool JustPressed() const { return m_justPressed; }
  bool RepeatActive() const { return m_repeat.isActive(); }
  const std::string& Caption() const { return m_caption; }
  int FontHeight() const { return m_fontHeight; }
  int FontWeight() const { return m_fontWeight; }
  bool Italics() const { return m_italics; }
  const std::string& FontName() const { return m_fontName; }
  int EnabledProperty() const { return m_enabled; }
  bool ShowButton() const { return m_showButton; }
  bool AllowEnable() const { return m_allowEnable; }
  bool ReverseLogic() const { return m_reverseLogic; }
  int ButtonStyle() const { return m_buttonStyle; }
  int Mode() const { return m_mode; }
  int Type() const { return m_type; }
  int Number() const { return m_number; }
  const CLookAndFeelFile& Properties() const { return m_properties; }
  const CMyToolTipCtrl& ToolTip() const { return m_toolTip; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  virtual void OnLButtonDown();
  virtual void OnLButtonUp();

  int m_toolTipId = 0;
  bool m_drawnDown = false;
  std::string m_caption;
  int32_t m_fontHeight = 16;
  int32_t m_fontWeight = 400;
  bool m_italics = false;
  std::string m_fontName = "Tahoma";
  bool m_latched = false;
  int32_t m_enabled = 1;
  bool m_showButton = true;
  bool m_displayOnly = false;
  bool m_allowEnable = true;
  bool m_reverseLogic = false;
  int32_t m_buttonStyle = StylePush;
  QPointer<CMyButton> m_previous;
  QPointer<CMyButton> m_next;
  int32_t m_mode = 0;
  int32_t m_type = 0;
  int32_t m_number = 0;
  double m_pressTime = 0;  // monotonic seconds
  bool m_justPressed = false;
  QPointer<QObject> m_notify;
  CLookAndFeelFile m_properties;
  CMyToolTipCtrl m_toolTip;

 private:
  QTimer m_repeat;
  int m_controlId = 0;
  bool m_inChain = false;
};

class CIconButton : public CMyButton {
  Q_OBJECT

 public:
  explicit CIconButton(QWidget* parent = nullptr);

  void SetIconIds(int icon, int latchedIcon) {
    m_iconId = icon;
    m_latchedIconId = latchedIcon;
  }
  int IconId() const { return m_iconId; }
  int LatchedIconId() const { return m_latchedIconId; }
  // The icon id the button shows now.
  int ShownIconId() const { return m_shownIconId; }

  void PreSubclassWindow() override;
  // The latched icon while latched (when set), else the icon; and the tool
  // tip from its string id when none was made yet.
  void SetIcon();
  // Shows an icon the caller made itself (the tool tip added first when
  // none was made yet); the shown id is 0 then.
  void SetIconHandle(const QIcon& icon);
  // Stores both icon ids and shows the one that fits.
  void SetIcons(int icon, int latchedIcon);
  // Lights the button from outside (a key standing in for it): with both
  // icons set, the latched icon while on or drawn down, else the icon; then
  // the pressed look on or off (a latched button keeps its look).
  void Highlight(bool on);

 protected:
  void OnLButtonDown() override;
  void OnLButtonUp() override;

 private:
  void ShowIcon(int id);

  int m_iconId = 0;
  int m_latchedIconId = 0;
  int m_shownIconId = 0;
};
