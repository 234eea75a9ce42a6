// The modeless alarm window every alarm of the program uses: a caption, a
// centred word-wrapped message LabMsg and a row of buttons, each of which
// sets the window's Tag and hides it; a fixed border, no minimise or maximise
// box, no task bar entry, and a close box only where the alarm has one
// (closing hides the window with the Tag empty: no answer). The alarm that owns it
// reads the Tag on its next check ("" while unanswered), acts, and unloads
// the window. Qt would show a modeless window over a modal dialog, so the
// window asks the prompter first and skips only the show while one is up.
#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;

namespace Platform {

class AlarmWindow : public QDialog {
 public:
  struct Button {
    const char* name;     // object name ("ComYes")
    const char* caption;  // "Yes"
    const char* tag;      // the Tag the button sets
    bool isDefault = false;
    bool isCancel = false;
  };
  AlarmWindow(const std::string& caption, const std::vector<Button>& buttons, QWidget* parent = nullptr,
              bool closeBox = false);

  const std::string& Tag() const { return m_tag; }
  void SetTag(const std::string& tag) { m_tag = tag; }
  QLabel* LabMsg() const { return m_labMsg; }
  QPushButton* ButtonNamed(const char* name) const;
  std::string Message() const;
  void SetMessage(const std::string& text);
  // Shows the window without waiting and repaints it at once; while a modal
  // dialog is up, does nothing and returns false.
  bool ShowModeless();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Answer(const std::string& tag);
  std::string m_tag;
  QLabel* m_labMsg = nullptr;
  std::string m_cancelTag;
  bool m_closeBox = false;
};

// A window that is loaded on first use and unloaded (deleted) on demand.
template <class Form>
class LoadedForm {
 public:
  Form& Get() {
    if (!m_form) m_form = new Form;
    return *m_form;
  }
  bool IsLoaded() const { return !m_form.isNull(); }
  Form* Peek() const { return m_form.data(); }
  void Unload() { delete m_form.data(); }

 private:
  QPointer<Form> m_form;
};

}  // namespace Platform
