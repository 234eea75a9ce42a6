/*
 * Turns mouse presses into a latched state, a drawn look and posted messages, for a plain button
 * and one with icons. A press updates m_latched and m_drawnDown, passes the change to linked
 * neighbours through SetChainState and reports it with Notify; paintEvent then draws from
 * m_drawnDown. The m_inChain flag stops a walk that comes back to a button still being changed.
 * PreSubclassWindow must follow the setting of the control id, because the id is part of the
 * property file's title.
 */
#include "common/controls/my_button.h"

#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "common/controls/control_support.h"
#include "common/controls/registered_messages.h"
#include "platform/errors.h"

static const unsigned UM_BUTTON_PRESSED = Platform::Messages::Register(kUmButtonPressed);

namespace {

// One switch shared by all buttons, on by default. LoadProperties reads it when it runs, so a
// later change does not touch buttons already loaded.
bool& StoredProperties() {
  static bool on = true;
  return on;
}

}  // namespace

void CMyButton::EnableStoredProperties(bool on) { StoredProperties() = on; }
bool CMyButton::StoredPropertiesEnabled() { return StoredProperties(); }

CMyButton::CMyButton(QWidget* parent) : QPushButton(parent) {
  m_repeat.setInterval(kRepeatMs);
  connect(&m_repeat, &QTimer::timeout, this, &CMyButton::OnTimer);
}

CMyButton::~CMyButton() = default;

void CMyButton::PreSubclassWindow() { LoadProperties(); }

void CMyButton::LoadProperties() {
  if (StoredProperties()) {
    m_properties.UseLookAndFeelFolder();
    m_properties.AddText("Caption", &m_caption);
    m_properties.AddBool("Reverse Logic", &m_reverseLogic);
    m_properties.AddInt("Enabled", &m_enabled);
    m_properties.AddBool("Allow Enable", &m_allowEnable);
    m_properties.AddBool("Show Button", &m_showButton);
    m_properties.AddInt("Button Style", &m_buttonStyle);
    m_properties.AddInt("Mode", &m_mode);
    m_properties.AddInt("Type", &m_type);
    m_properties.AddInt("Number", &m_number);
    m_properties.AddInt("Font Weight", &m_fontWeight);
    m_properties.AddBool("Italics", &m_italics);
    m_properties.AddText("Font Name", &m_fontName);
    m_properties.AddInt("Font Pt Size", &m_fontHeight);
    m_properties.Load(Controls::ControlFileTitle(*this, "%s  %s %d", m_controlId).c_str());
  }
  // Runs with the switch off too; the font then comes from the members' current values, by default
  // Tahoma, 16, weight 400.
  CreateButtonFont();
}

void CMyButton::CreateButtonFont() {
  setFont(Controls::MakeControlFont(m_fontName, m_fontHeight, 0, m_fontWeight, m_italics));
  update();
}

void CMyButton::Notify(int state) {
  // m_notify turns null when its window is destroyed, and messages then go to the parent.
  QObject* receiver = m_notify ? m_notify.data() : parent();
  Platform::Messages::Post(receiver, UM_BUTTON_PRESSED, static_cast<quintptr>(m_controlId), state == 1 ? 1 : 0);
}

void CMyButton::OnLButtonDown() {
  if (m_enabled != 1 || m_displayOnly) return;
  const Platform::BusyFlag busy(m_inChain);
  m_justPressed = true;
  m_pressTime = Controls::ElapsedSeconds();
  // Without a predecessor the style decides: a latching button posts 1 on the first press and 0 on
  // the second, a push button posts 0. A latching button with a predecessor is latched by the
  // press, which forces the predecessor off; pressing it again leaves it latched.
  if (!m_previous) {
    switch (m_buttonStyle) {
      case StylePush: m_latched = false; m_drawnDown = true; break;
      case StyleLatching: m_latched = !m_latched; m_drawnDown = m_latched; break;
      case StyleMomentary: m_latched = true; m_drawnDown = true; break;
      default: break;
    }
    repaint();
  } else if (!m_latched && m_buttonStyle == StyleLatching) {
    m_latched = true;
    m_drawnDown = true;
    m_previous->SetChainState(false, true);
  }
  if (m_next) m_next->SetChainState(true, false);
  Notify(m_latched ? 1 : 0);
  update();
  if (m_buttonStyle == StyleMomentary) m_repeat.start();
}

void CMyButton::OnLButtonUp() {
  // A latching button keeps its look after the release. A momentary one ends with a 0 after the 1s
  // posted by the timer.
  if (m_buttonStyle != StyleLatching) m_drawnDown = false;
  if (m_buttonStyle == StyleMomentary) {
    m_latched = false;
    Notify(0);
  }
  update();
  if (m_buttonStyle == StyleMomentary) m_repeat.stop();
}

void CMyButton::OnTimer() { Notify(1); }

void CMyButton::SetChainState(bool state, bool forced) {
  if (m_inChain) return;
  const Platform::BusyFlag busy(m_inChain);
  if (Controls::ElapsedSeconds() - m_pressTime > kJustPressedSeconds) m_justPressed = false;
  // Take latching buttons A and B, linked to each other with A first. Pressing B while A is
  // latched forces A off; A passes false on to B, which is still busy with its own press and
  // returns at the m_inChain test, so B stays latched.
  if ((m_justPressed && !forced) || state == m_latched) return;
  m_latched = m_drawnDown = state;
  if (m_previous) {
    if (state) {
      m_previous->SetChainState(false, true);
    } else {
      m_previous->SetChainState(true, true);
      Notify(0);
    }
  }
  if (m_next) m_next->SetChainState(m_latched, false);
  update();
}

void CMyButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) OnLButtonDown();
  QPushButton::mousePressEvent(event);
}

void CMyButton::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt delivers the second press of a double click as this event, so without this call a quick
  // second click would not toggle a latching button.
  if (event->button() == Qt::LeftButton) CMyButton::OnLButtonDown();
  QPushButton::mousePressEvent(event);
}

void CMyButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) OnLButtonUp();
  QPushButton::mouseReleaseEvent(event);
}

void CMyButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  // initStyleOption has already set the state from Qt's own view of the button, so the flags are
  // corrected after it; a latched button then stays sunken when the mouse lets go.
  if (m_drawnDown || isDown()) {
    option.state |= QStyle::State_Sunken;
    option.state &= ~QStyle::State_Raised;
  } else {
    option.state &= ~QStyle::State_Sunken;
    option.state |= QStyle::State_Raised;
  }
  painter.drawControl(QStyle::CE_PushButton, option);
}

CIconButton::CIconButton(QWidget* parent) : CMyButton(parent) { setIconSize(QSize(24, 24)); }

void CIconButton::PreSubclassWindow() { CMyButton::PreSubclassWindow(); }

void CIconButton::ShowIcon(int id) {
  m_shownIconId = id;
  setIcon(Controls::LoadResourceIcon(id));
}

void CIconButton::SetIcon() {
  ShowIcon(m_latched && m_latchedIconId != 0 ? m_latchedIconId : m_iconId);
  if (!m_toolTip.Created()) m_toolTip.SetTipId(this, m_toolTipId);
}

void CIconButton::SetIconHandle(const QIcon& icon) {
  if (!m_toolTip.Created()) m_toolTip.SetTipId(this, m_toolTipId);
  m_shownIconId = 0;
  setIcon(icon);
}

void CIconButton::SetIcons(int icon, int latchedIcon) {
  SetIconIds(icon, latchedIcon);
  SetIcon();
}

void CIconButton::Highlight(bool on) {
  // The icon follows the look the button ends with, so taking a highlight
  // off shows the plain icon again.
  if (!m_latched) m_drawnDown = on;
  if (m_iconId != 0 && m_latchedIconId != 0) ShowIcon(on || m_drawnDown ? m_latchedIconId : m_iconId);
  update();
}

void CIconButton::OnLButtonDown() {
  // The base class settles m_latched first, and the icon is chosen from the result.
  CMyButton::OnLButtonDown();
  if (m_latched && m_latchedIconId != 0) ShowIcon(m_latchedIconId);
}

void CIconButton::OnLButtonUp() {
  CMyButton::OnLButtonUp();
  if (!m_latched) ShowIcon(m_iconId);
}
