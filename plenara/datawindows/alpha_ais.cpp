/*
 * Keeps a private copy of one AIS target and its description, renewed on each paint message and
 * after a selection step. The selection itself lives in the shared table, so stepping here changes
 * it for other users of that table too.
 */
#include "plenara/datawindows/alpha_ais.h"

#include <QKeyEvent>

#include "common/clock_functions.h"
#include "platform/messages.h"

CAlphaAis::CAlphaAis(CAis* ais) : m_pAis(ais) {
  m_Section = "AIS";
  Platform::Messages::Handle(this, UmPaintWindow(), [this](const Platform::Messages::MessageEvent&) {
    Refresh();
    if (isVisible()) update();
  });
}

void CAlphaAis::Refresh() {
  const CAisTarget* source = nullptr;
  if (m_pAis) source = m_pAis->GetSelected() ? m_pAis->GetSelected() : m_pAis->GetTarget(0);
  if (source) {
    // Assigned in place: cells that point into m_Target stay valid.
    m_Target = *source;
  } else {
    m_Target.Reset();
  }
  m_Text = m_Target.GetDescription(GetUtcSeconds());
}

bool CAlphaAis::StepTarget(int key) {
  if (key != Qt::Key_PageUp && key != Qt::Key_PageDown) return false;
  if (!m_pAis || m_pAis->GetCount() == 0) return false;
  const int count = m_pAis->GetCount();
  const int selected = m_pAis->m_Selected;
  const bool none = selected < 0 || selected >= count;
  // With three targets, Page Up from 2 wraps to 0 and Page Down from 0 wraps to 2.
  if (key == Qt::Key_PageUp)
    m_pAis->m_Selected = none || selected == count - 1 ? 0 : selected + 1;
  else
    m_pAis->m_Selected = none ? 0 : selected == 0 ? count - 1 : selected - 1;
  Refresh();
  update();
  return true;
}

void CAlphaAis::keyPressEvent(QKeyEvent* event) {
  if (!StepTarget(event->key())) CAlphaWnd::keyPressEvent(event);
}
