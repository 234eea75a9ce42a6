// The AIS window: one target of the host's AIS table (the selected one, else
// the first) in a copy of its own with its description text; Page Up and
// Page Down step the table's selection through the targets.
#pragma once

#include <string>

#include "plenara/datawindows/alpha_wnd.h"
#include "plenara/layers/targets.h"

class PLENARA_API CAlphaAis : public CAlphaWnd {
 public:
  explicit CAlphaAis(CAis* ais = nullptr);

  // The host's table (not owned; it must outlive the window or be set back
  // to none).
  void SetAis(CAis* ais) { m_pAis = ais; }
  CAis* GetAis() const { return m_pAis; }
  // The shown target's copy and description: cells of the host's groups
  // refer to them.
  const CAisTarget& Target() const { return m_Target; }
  const std::string& Text() const { return m_Text; }
  // Copies the selected target, else the first, else a cleared one, and
  // describes it.
  void Refresh();
  // Page Up (next target) or Page Down (previous target); false for another
  // key or an empty table.
  bool StepTarget(int key);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  CAis* m_pAis = nullptr;
  CAisTarget m_Target;
  std::string m_Text;
};
