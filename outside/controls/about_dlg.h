// The about box of the tide application and its kin: the program's icon,
// name and version, the company and the copyright line, links to the
// company's web site and mail address, and OK as the library's icon
// button. Kestavo() fills it and runs it.
#pragma once

#include <QDialog>

#include <string>

class CBaseAboutDlg : public QDialog {
  Q_OBJECT

 public:
  inline static const char* const kCompany = "Kestavo Lumbrine Limited";
  inline static const char* const kWebSite = "https://www.kestavo-lumbrine.example/";
  inline static const char* const kMailAddress = "support@kestavo-lumbrine.example";

  // The dialog id and module of the caller's resources (kept for the
  // caller; the box itself needs neither).
  CBaseAboutDlg(int dialogId, void* module, QWidget* parent = nullptr);
  // Shows the box through the prompter (form "About"); IDOK when closed.
  int Kestavo();

  int DialogId() const { return m_dialogId; }
  // Set before Kestavo; empty takes the application's name and version.
  std::string m_ProgramName;
  std::string m_Version;

 private:
  int m_dialogId;
  void* m_module;
};
