/*
 * Keeps a control's tip text and gives it to Qt once there is a window; a text set without one
 * waits for Attach.
 */
#include "common/controls/tool_tip.h"

#include <QWidget>

#include "common/controls/control_support.h"
#include "platform/text.h"

void CMyToolTipCtrl::Attach(QWidget* window) {
  if (!window || m_tipText.empty()) return;
  m_created = true;
  window->setToolTip(Platform::Text::FromCp1252(m_tipText));
}

void CMyToolTipCtrl::SetTipId(QWidget* window, int stringId) {
  // An id of 0 keeps the present text and still attaches it.
  if (stringId != 0) {
    m_tipText = Controls::LoadResourceString(stringId);
    m_stringId = stringId;
  }
  Attach(window);
}

void CMyToolTipCtrl::SetTipText(QWidget* window, const std::string& text) {
  if (text.empty() || text == m_tipText) return;
  m_tipText = text;
  Attach(window);
}

void CMyToolTipCtrl::Relay(QEvent*) const {}
