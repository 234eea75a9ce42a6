// The notice that goes with the tidal data: where the data come from, that
// their provider gives no warranty, the tide data folder, and OK only while
// "I have read and accept these notices." is ticked. The texts of the string
// ids come from the program that shows it.
#pragma once

#include <QDialog>

#include <functional>
#include <string>

#include "tide/tide_api.h"

class CTextBox;
class CIconButton;
class QCheckBox;
class QLabel;
class QPlainTextEdit;

class TIDE_API CTideDisclaimer : public QDialog {
  Q_OBJECT

 public:
  // 1: the acceptance box and Cancel are shown.
  enum DisclaimerFlags { kShowAccept = 1 };
  // The string ids the notice is made of.
  enum StringId {
    kDataSources = 40256, kAuthority1 = 41107, kAuthority2 = 41117, kAuthority3 = 41433, kAuthority4 = 41409,
    kAuthority5 = 41922, kReadCarefully = 42055
  };

  explicit CTideDisclaimer(int flags = kShowAccept, QWidget* parent = nullptr);
  ~CTideDisclaimer() override;

  // The text the title box shows instead of its own ("Tides"); empty keeps it.
  void SetTitle(const std::string& title) { m_title = title; }
  // Builds and shows the window through the prompter (form
  // "CTideDisclaimer"): IDOK (1) when accepted, IDCANCEL (2) otherwise.
  int DoModal();

  // The window's creation: the controls and the notice.
  int OnCreate();
  bool OnInitDialog();
  void OnAcceptCheckBox();

  // The texts of the string ids, from the program's string table (Windows-1252).
  using StringSource = std::function<std::string(int id)>;
  static void SetStringSource(StringSource source);

  int Flags() const { return m_flags; }
  const std::string& Notice() const { return m_notice; }
  CTextBox* TitleBox() const { return m_titleBox; }
  QLabel* ReadCarefully() const { return m_readCarefully; }
  QLabel* Folder() const { return m_folder; }
  QPlainTextEdit* NoticeEdit() const { return m_noticeEdit; }
  QCheckBox* AcceptBox() const { return m_accept; }
  CIconButton* OkButton() const { return m_ok; }
  CIconButton* CancelButton() const { return m_cancel; }

 private:
  void BuildNotice();

  int m_flags;
  std::string m_title;
  std::string m_notice;
  bool m_created = false;
  CTextBox* m_titleBox = nullptr;
  QLabel* m_readCarefully = nullptr;
  QPlainTextEdit* m_noticeEdit = nullptr;
  QLabel* m_folder = nullptr;
  QCheckBox* m_accept = nullptr;
  CIconButton* m_ok = nullptr;
  CIconButton* m_cancel = nullptr;
};
