// The small buttons of the library: the print button (posts UM_PRINT to its
// parent after its own click handler), the compute status, the help button
// and the two preference buttons, which let the user change the
// latitude/longitude format or the length unit and then post
// UM_GEOG_PREFERENCE or UM_UNITS_PREFERENCE to their parent; the folder
// button (UM_SETPATH after a choice) and the knots / metres per second
// switch (UM_SPEED_PREFERENCE at each click).
#pragma once

#include <QCheckBox>

#include <string>

#include "common/controls/my_button.h"
#include "outside/controls/print.h"

class CPrinterSelect : public CIconButton {
  Q_OBJECT

 public:
  static constexpr int kControlId = 32197;
  explicit CPrinterSelect(QWidget* parent = nullptr);

  void SetFileName(const std::string& name) { m_print.SetFileName(name); }
  CPrint* GetPrinter() { return &m_print; }
  void AlignCentre() { m_print.AlignCentre(); }
  void AlignLeft() { m_print.AlignLeft(); }
  void SetTab(int columns) { m_print.SetTab(columns); }
  void ClearTab() { m_print.ClearTab(); }
  void LineFeed() { m_print.LineFeed(); }

 private:
  void OnClicked();
  CPrint m_print;
};

// "Compute": checked while the results shown are computed from the current input.
class CComputeStatus : public QCheckBox {
  Q_OBJECT

 public:
  static constexpr int kControlId = 28011;
  explicit CComputeStatus(QWidget* parent = nullptr);
  void SetCheck(bool computed);
  bool GetCheck() const { return isChecked(); }
};

// The help button (control 9): opens the help page of its context.
class CHelp : public CIconButton {
  Q_OBJECT

 public:
  static constexpr int kControlId = 9;
  explicit CHelp(QWidget* parent = nullptr);
  void SetHelpContext(int context) { m_context = context; }
  int HelpContext() const { return m_context; }

 private:
  void OnClicked();
  int m_context = 0;
};

// Shows the angle (geographical) or units preference page in a small modal
// dialog; on OK writes the section and posts the message to the parent.
class CGeogPreference : public QPushButton {
  Q_OBJECT

 public:
  explicit CGeogPreference(QWidget* parent = nullptr);
  // The dialog, as a click shows it; true when the user chose OK.
  bool Run();
};

class CUnitsPreference : public QPushButton {
  Q_OBJECT

 public:
  explicit CUnitsPreference(QWidget* parent = nullptr);
  bool Run();
};

// The folder button: a click asks for a folder through the prompter, starting
// at the present one; a chosen folder is kept and UM_SETPATH (wParam the
// control id) posted to the parent. Cancel changes nothing.
class CSetPath : public QPushButton {
  Q_OBJECT

 public:
  explicit CSetPath(QWidget* parent = nullptr, int controlId = 0);
  void SetPath(const std::string& path) { m_path = path; }
  const std::string& GetPath() const { return m_path; }
  void SetTitle(const std::string& title) { m_title = title; }
  // What a click does; true when a folder was chosen.
  bool Choose();

 private:
  int m_controlId;
  std::string m_path;
  std::string m_title = "Select Folder";
};

// Rates in knots (checked) or in metres per second: each click switches and
// posts UM_SPEED_PREFERENCE (wParam the control id, lParam the new check) to
// the parent, which then shows its rates again.
class CNauticalSpeedPreference : public CIconButton {
  Q_OBJECT

 public:
  explicit CNauticalSpeedPreference(QWidget* parent = nullptr, int controlId = 0);
  void SetCheck(int knots);
  int GetCheck() const { return m_knots ? 1 : 0; }
  // Shows the caption of the unit in force.
  void SetIcon();

 private:
  void OnClicked();
  bool m_knots = true;
};
