// Every question the program asks the user goes through one Prompter: message
// boxes, input boxes, list picks, file and folder choices and modal forms.
// The Qt prompter shows dialogs; the scripted one answers from a queue and
// records what was asked, so every fixed message can be tested headless.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

class QWidget;
class QDialog;

namespace Platform {

// Message box flags and results, numbered as the forms runtime numbers them.
namespace Mb {
enum Buttons : int {
  OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5
};
enum Icons : int { Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
enum Defaults : int { DefaultButton1 = 0, DefaultButton2 = 256, DefaultButton3 = 512 };
enum Result : int { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
// Flags of different kinds combine to an int (Mb::YesNo | Mb::Question).
template <class T>
concept Flag = std::is_same_v<T, Buttons> || std::is_same_v<T, Icons> || std::is_same_v<T, Defaults>;
template <Flag A, Flag B>
constexpr int operator|(A a, B b) { return static_cast<int>(a) | static_cast<int>(b); }
constexpr int ButtonsOf(int flags) { return flags & 7; }
constexpr int IconOf(int flags) { return flags & 0x70; }
}  // namespace Mb

// What was asked, as recorded by the scripted prompter. All texts through the
// prompter are the core's Windows-1252 strings; the Qt prompter converts them.
struct PromptRecord {
  std::string kind;   // "MsgBox", "InputBox", "ListPick", "OpenFile", "SaveFile", "Folder", "Form"
  std::string text;   // message, prompt, or form name
  std::string title;  // caption
  int flags = 0;      // message box flags
  std::vector<std::string> items;  // list items or file filters
  std::string defaultText;
};

class Prompter {
 public:
  virtual ~Prompter() = default;
  // Returns one of Mb::Result.
  virtual int MsgBox(const std::string& text, int flags, const std::string& title) = 0;
  // Returns the typed text, or "" when cancelled (as the forms runtime does).
  virtual std::string InputBox(const std::string& prompt, const std::string& title,
                               const std::string& defaultText) = 0;
  // Returns the index of the chosen item, or -1 when cancelled.
  virtual int ListPick(const std::string& prompt, const std::string& title,
                       const std::vector<std::string>& items) = 0;
  // Returns the chosen path, or "" when cancelled. `filter` as "Routes (*.rte)".
  virtual std::string OpenFile(const std::string& title, const std::string& folder,
                               const std::string& filter) = 0;
  virtual std::string SaveFile(const std::string& title, const std::string& folder,
                               const std::string& filter) = 0;
  virtual std::string ChooseFolder(const std::string& title, const std::string& start) = 0;
  // Shows a modal form. The Qt prompter runs dialog->exec(); the scripted one
  // calls the next scripted form action with the dialog (which may press its
  // buttons) and returns without showing it. Returns the QDialog result code.
  virtual int ShowModal(QDialog* dialog, const std::string& name) = 0;
  // Whether a modal dialog is up, so a modeless window must not be shown
  // now (Qt would put it over the dialog). The Qt answer by default.
  virtual bool IsModalUp();
};

// The prompter the program uses (Qt by default; tests install a scripted one).
Prompter& GetPrompter();
void SetPrompter(std::shared_ptr<Prompter> prompter);  // nullptr restores the Qt prompter
// The prompter installed with SetPrompter (nullptr while the Qt one serves).
std::shared_ptr<Prompter> CurrentPrompter();

class QtPrompter : public Prompter {
 public:
  explicit QtPrompter(QWidget* parent = nullptr) : m_parent(parent) {}
  int MsgBox(const std::string& text, int flags, const std::string& title) override;
  std::string InputBox(const std::string& prompt, const std::string& title,
                       const std::string& defaultText) override;
  int ListPick(const std::string& prompt, const std::string& title,
               const std::vector<std::string>& items) override;
  std::string OpenFile(const std::string& title, const std::string& folder,
                       const std::string& filter) override;
  std::string SaveFile(const std::string& title, const std::string& folder,
                       const std::string& filter) override;
  std::string ChooseFolder(const std::string& title, const std::string& start) override;
  int ShowModal(QDialog* dialog, const std::string& name) override;

 private:
  QWidget* m_parent;
};

// Answers from a queue, in order, and records every question. A question
// with no answer queued gets the default (OK / first button, "" / -1 /
// rejected form) and is counted in Unanswered().
class ScriptedPrompter : public Prompter {
 public:
  using FormAction = std::function<int(QDialog*)>;
  using Answer = std::variant<int, std::string, FormAction>;

  // Defined out of line: inlined into callers, GCC 12 warns falsely about the
  // variant's move (-Wmaybe-uninitialized).
  void Queue(Answer answer);
  void QueueMsgBox(int result);
  void QueueText(const std::string& text);
  void QueueForm(FormAction action);
  // Queues an answer that first runs `step` when its question comes (a test
  // "inserts" a disc, say, before answering "Insert RC2 into your CD drive.").
  void QueueAfter(std::function<void()> step, Answer answer);

  const std::vector<PromptRecord>& Records() const { return m_records; }
  const PromptRecord& Last() const { return m_records.back(); }
  void Clear() { m_records.clear(); m_answers.clear(); m_steps.clear(); m_unanswered = 0; }
  int Unanswered() const { return m_unanswered; }
  size_t Pending() const { return m_answers.size(); }
  // The scripted forms are never shown: a test says when a modal one is up.
  void SetModalUp(bool up) { m_modalUp = up; }
  bool IsModalUp() override { return m_modalUp; }

  int MsgBox(const std::string& text, int flags, const std::string& title) override;
  std::string InputBox(const std::string& prompt, const std::string& title,
                       const std::string& defaultText) override;
  int ListPick(const std::string& prompt, const std::string& title,
               const std::vector<std::string>& items) override;
  std::string OpenFile(const std::string& title, const std::string& folder,
                       const std::string& filter) override;
  std::string SaveFile(const std::string& title, const std::string& folder,
                       const std::string& filter) override;
  std::string ChooseFolder(const std::string& title, const std::string& start) override;
  int ShowModal(QDialog* dialog, const std::string& name) override;

 private:
  bool Next(Answer& out);
  std::deque<Answer> m_answers;
  std::deque<std::function<void()>> m_steps;  // beside each answer; mostly empty
  std::vector<PromptRecord> m_records;
  int m_unanswered = 0;
  bool m_modalUp = false;
};

}  // namespace Platform
