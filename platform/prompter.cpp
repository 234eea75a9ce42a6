/*
 * Puts the program's questions to the user as Qt dialogs, or answers them from a script without
 * showing one. GetPrompter hands out the installed prompter, or a shared Qt one when none is set.
 * Both kinds take their message box buttons from ButtonsFor, so a scripted answer is held to the
 * buttons a user would see. The scripted side records a question first, then takes the next queued
 * answer through Next, and throws when its type does not fit. Texts are Windows-1252 and are
 * converted where they meet Qt.
 */
#include "platform/prompter.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <mutex>
#include <stdexcept>

#include "platform/fs.h"
#include "platform/text.h"

namespace Platform {

// Without a QApplication, as in a console tool, there can be no modal widget; the cast also gives
// null when no application object exists.
bool Prompter::IsModalUp() {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) && QApplication::activeModalWidget() != nullptr;
}

namespace {

std::mutex g_prompterMutex;
std::shared_ptr<Prompter> g_prompter;

Prompter& QtInstance() {
  static QtPrompter prompter;
  return prompter;
}

QString Q(const std::string& cp1252) { return Text::FromCp1252(cp1252); }

QString Caption(const std::string& title) {
  return title.empty() ? QCoreApplication::applicationName() : Q(title);
}

// A path chosen in a dialog, as the core's (native) path text.
std::string PathText(const QString& path) { return Fs::PathFromQString(path).native(); }

// Filters come as "Routes (*.rte)"; the runtime's "Routes|*.rte|All|*.*" form
// is accepted too.
QString QtFilter(const std::string& filter) {
  const QString f = Q(filter);
  if (!f.contains('|')) return f;
  // "Routes|*.rte;*.rtx|All|*.*" becomes "Routes (*.rte *.rtx);;All (*.*)". A last name without a
  // pattern is dropped.
  const QStringList parts = f.split('|');
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
    out << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(';', ' '));
  return out.join(QStringLiteral(";;"));
}

// Where hasCancel is true, Cancel has to be the last button, since MsgBox lets the last one answer
// Escape.
struct ButtonSet {
  std::vector<std::pair<QMessageBox::StandardButton, int>> buttons;  // in display order
  bool hasCancel;
};

ButtonSet ButtonsFor(int flags) {
  using B = QMessageBox;
  switch (Mb::ButtonsOf(flags)) {
    case Mb::OKCancel: return {{{B::Ok, Mb::OK}, {B::Cancel, Mb::Cancel}}, true};
    case Mb::AbortRetryIgnore: return {{{B::Abort, Mb::Abort}, {B::Retry, Mb::Retry}, {B::Ignore, Mb::Ignore}}, false};
    case Mb::YesNoCancel: return {{{B::Yes, Mb::Yes}, {B::No, Mb::No}, {B::Cancel, Mb::Cancel}}, true};
    case Mb::YesNo: return {{{B::Yes, Mb::Yes}, {B::No, Mb::No}}, false};
    case Mb::RetryCancel: return {{{B::Retry, Mb::Retry}, {B::Cancel, Mb::Cancel}}, true};
    // Flags that match no other set get a lone OK, so the list is never empty and callers may use
    // front().
    default: return {{{B::Ok, Mb::OK}}, false};
  }
}

// The results a message box with these flags can give.
std::vector<int> ResultsFor(int flags) {
  std::vector<int> out;
  for (const auto& b : ButtonsFor(flags).buttons) out.push_back(b.second);
  return out;
}

// The window a question belongs to: the fixed parent when one was given, else
// the open modal form, else the active window, else the newest visible
// top-level window (the main window when nothing else is up). A box without
// one would be owned by no window and could fall behind the main window.
QWidget* Owner(QWidget* fixed) {
  if (fixed) return fixed->window();
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow()) return active;
  QWidget* newest = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    const Qt::WindowType type = w->windowType();
    // Popups, tool tips and the like are not taken as owners; with no plain window or dialog
    // visible the question has no owner.
    if (!w->isVisible() || (type != Qt::Window && type != Qt::Dialog)) continue;
    // A visible dialog stands over the window that opened it.
    if (!newest || (type == Qt::Dialog && newest->windowType() != Qt::Dialog)) newest = w;
  }
  return newest;
}

}  // namespace

// The reference does not keep the prompter alive, so it must stay installed while a call on it
// runs; CurrentPrompter gives a share of the ownership instead.
Prompter& GetPrompter() {
  std::lock_guard<std::mutex> lock(g_prompterMutex);
  return g_prompter ? *g_prompter : QtInstance();
}

void SetPrompter(std::shared_ptr<Prompter> prompter) {
  std::lock_guard<std::mutex> lock(g_prompterMutex);
  g_prompter = std::move(prompter);
}

// Null means the Qt fallback is in use. Passing the result back to SetPrompter later restores the
// earlier state.
std::shared_ptr<Prompter> CurrentPrompter() {
  std::lock_guard<std::mutex> lock(g_prompterMutex);
  return g_prompter;
}

// ---- Qt dialogs ----

int QtPrompter::MsgBox(const std::string& text, int flags, const std::string& title) {
  QMessageBox box(Owner(m_parent));
  box.setWindowTitle(Caption(title));
  box.setText(Q(text));
  switch (Mb::IconOf(flags)) {
    case Mb::Critical: box.setIcon(QMessageBox::Critical); break;
    case Mb::Question: box.setIcon(QMessageBox::Question); break;
    case Mb::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Mb::Information: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
  }
  const ButtonSet set = ButtonsFor(flags);
  std::vector<QPushButton*> pushButtons;
  for (const auto& b : set.buttons) pushButtons.push_back(box.addButton(b.first));
  // The third button is tested before the second. A default beyond the last button falls back to
  // the first: DefaultButton3 on a Yes/No box gives index 2 with only two buttons, hence Yes.
  size_t defaultIndex = (flags & Mb::DefaultButton3) ? 2 : (flags & Mb::DefaultButton2) ? 1 : 0;
  if (defaultIndex >= pushButtons.size()) defaultIndex = 0;
  box.setDefaultButton(pushButtons[defaultIndex]);
  // Escape answers Cancel where there is one and OK on a lone OK button;
  // elsewhere Qt picks its own (No, Abort).
  if (set.hasCancel)
    box.setEscapeButton(pushButtons.back());
  else if (pushButtons.size() == 1)
    box.setEscapeButton(pushButtons.front());
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  for (size_t i = 0; i < pushButtons.size(); ++i)
    if (clicked == pushButtons[i]) return set.buttons[i].second;
  // Closed without a button: Cancel where there is one, else the first button.
  return set.hasCancel ? Mb::Cancel : set.buttons.front().second;
}

std::string QtPrompter::InputBox(const std::string& prompt, const std::string& title,
                                 const std::string& defaultText) {
  bool ok = false;
  const QString answer =
      QInputDialog::getText(Owner(m_parent), Caption(title), Q(prompt), QLineEdit::Normal, Q(defaultText), &ok);
  // Cancel and an empty answer look the same to the caller.
  return ok ? Text::ToCp1252(answer) : std::string();
}

int QtPrompter::ListPick(const std::string& prompt, const std::string& title,
                         const std::vector<std::string>& items) {
  QDialog dialog(Owner(m_parent));
  dialog.setWindowTitle(Caption(title));
  auto* layout = new QVBoxLayout(&dialog);
  if (!prompt.empty()) layout->addWidget(new QLabel(Q(prompt), &dialog));
  auto* list = new QListWidget(&dialog);
  for (const auto& item : items) list->addItem(Q(item));
  // With the first row selected, a plain OK returns 0. An empty list has no current row and
  // returns -1, the same as Cancel.
  if (!items.empty()) list->setCurrentRow(0);
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
  if (dialog.exec() != QDialog::Accepted) return -1;
  return list->currentRow();
}

std::string QtPrompter::OpenFile(const std::string& title, const std::string& folder,
                                 const std::string& filter) {
  return PathText(QFileDialog::getOpenFileName(Owner(m_parent), Caption(title), Fs::PathToQString(folder), QtFilter(filter)));
}

std::string QtPrompter::SaveFile(const std::string& title, const std::string& folder,
                                 const std::string& filter) {
  return PathText(QFileDialog::getSaveFileName(Owner(m_parent), Caption(title), Fs::PathToQString(folder), QtFilter(filter)));
}

std::string QtPrompter::ChooseFolder(const std::string& title, const std::string& start) {
  return PathText(QFileDialog::getExistingDirectory(Owner(m_parent), Caption(title), Fs::PathToQString(start)));
}

// A null dialog counts as rejected. The name is not used here; the scripted prompter records it.
int QtPrompter::ShowModal(QDialog* dialog, const std::string&) {
  if (!dialog) return QDialog::Rejected;
  // A form made without a parent widget is still owned by the asking
  // window: its native window stands over that window's.
  if (!dialog->parentWidget()) {
    QWidget* owner = Owner(m_parent);
    if (owner && owner != dialog && owner->windowHandle()) {
      // winId forces the native window into being; before that, windowHandle is null for a dialog
      // not yet shown. The link is made before exec, so the dialog already has its owner when it
      // appears.
      dialog->winId();
      if (QWindow* handle = dialog->windowHandle()) handle->setTransientParent(owner->windowHandle());
    }
  }
  return dialog->exec();
}

// ---- Scripted answers ----

void ScriptedPrompter::Queue(Answer answer) { QueueAfter(nullptr, std::move(answer)); }
// The variant's alternative is chosen by position: 0 a number, 1 a text, 2 a form action. Numbers
// also answer ListPick, as a row index.
void ScriptedPrompter::QueueMsgBox(int result) { QueueAfter(nullptr, Answer(std::in_place_index<0>, result)); }
void ScriptedPrompter::QueueText(const std::string& text) {
  QueueAfter(nullptr, Answer(std::in_place_index<1>, text));
}
void ScriptedPrompter::QueueForm(FormAction action) {
  QueueAfter(nullptr, Answer(std::in_place_index<2>, std::move(action)));
}
// m_answers and m_steps run in parallel, one entry each per answer, so they must be pushed and
// popped together. An empty step means there is nothing to do first.
void ScriptedPrompter::QueueAfter(std::function<void()> step, Answer answer) {
  m_answers.push_back(std::move(answer));
  m_steps.push_back(std::move(step));
}

// With an empty queue the question is counted as unanswered and out is left alone; the caller then
// gives its own fallback.
bool ScriptedPrompter::Next(Answer& out) {
  if (m_answers.empty()) {
    ++m_unanswered;
    return false;
  }
  out = std::move(m_answers.front());
  m_answers.pop_front();
  std::function<void()> step = std::move(m_steps.front());
  m_steps.pop_front();
  // Runs after the question is recorded and before its answer is returned. Both queues are already
  // popped, so a step can ask or queue further questions without disturbing this answer.
  if (step) step();
  return true;
}

namespace {

const char* AnswerKind(const ScriptedPrompter::Answer& a) {
  switch (a.index()) {
    case 0: return "a number";
    case 1: return "a text";
    default: return "a form action";
  }
}

// A text queued for a message box reads: Scripted answer for MsgBox "Save?" is a text, expected a
// button result.
[[noreturn]] void WrongAnswer(const std::string& question, const std::string& text,
                              const ScriptedPrompter::Answer& a, const char* expected) {
  throw std::logic_error("Scripted answer for " + question + " \"" + Text::Cp1252ToUtf8(text) +
                         "\" is " + AnswerKind(a) + ", expected " + expected);
}

}  // namespace

int ScriptedPrompter::MsgBox(const std::string& text, int flags, const std::string& title) {
  PromptRecord r;
  r.kind = "MsgBox";
  r.text = text;
  r.title = title;
  r.flags = flags;
  m_records.push_back(r);
  const std::vector<int> results = ResultsFor(flags);
  Answer a;
  // Without an answer the first button is taken: OK for OK/Cancel, Yes for Yes/No.
  if (!Next(a)) return results.front();
  if (!std::holds_alternative<int>(a)) WrongAnswer("MsgBox", text, a, "a button result");
  const int result = std::get<int>(a);
  // Mb::Cancel queued for a Yes/No box throws here, as that box has no such button.
  if (std::find(results.begin(), results.end(), result) == results.end())
    throw std::logic_error("Scripted answer " + std::to_string(result) + " for MsgBox \"" +
                           Text::Cp1252ToUtf8(text) + "\" is not one of its buttons");
  return result;
}

std::string ScriptedPrompter::InputBox(const std::string& prompt, const std::string& title,
                                       const std::string& defaultText) {
  PromptRecord r;
  r.kind = "InputBox";
  r.text = prompt;
  r.title = title;
  r.defaultText = defaultText;
  m_records.push_back(r);
  Answer a;
  // An unanswered box gives an empty text, like Cancel, and not defaultText.
  if (!Next(a)) return {};
  if (!std::holds_alternative<std::string>(a)) WrongAnswer("InputBox", prompt, a, "a text");
  return std::get<std::string>(a);
}

int ScriptedPrompter::ListPick(const std::string& prompt, const std::string& title,
                               const std::vector<std::string>& items) {
  PromptRecord r;
  r.kind = "ListPick";
  r.text = prompt;
  r.title = title;
  r.items = items;
  m_records.push_back(r);
  Answer a;
  if (!Next(a)) return -1;
  if (!std::holds_alternative<int>(a)) WrongAnswer("ListPick", prompt, a, "an item index");
  const int index = std::get<int>(a);
  // -1 is a valid answer and means cancelled: 3 items accept -1 to 2, an empty list only -1. The
  // cast keeps the comparison signed, as -1 against an unsigned size would become a huge number.
  if (index < -1 || index >= static_cast<int>(items.size()))
    throw std::logic_error("Scripted answer " + std::to_string(index) + " for ListPick \"" +
                           Text::Cp1252ToUtf8(prompt) + "\" is outside its " +
                           std::to_string(items.size()) + " items");
  return index;
}

namespace {

// Fits a file question into the common record: the start folder goes to defaultText and the
// filter, unconverted, becomes the only item.
PromptRecord FileQuestion(const char* kind, const std::string& title, const std::string& start,
                          const std::string& filter) {
  PromptRecord r;
  r.kind = kind;
  r.title = title;
  r.defaultText = start;
  if (!filter.empty()) r.items.push_back(filter);
  return r;
}

}  // namespace

std::string ScriptedPrompter::OpenFile(const std::string& title, const std::string& folder,
                                       const std::string& filter) {
  m_records.push_back(FileQuestion("OpenFile", title, folder, filter));
  Answer a;
  // An unanswered file question counts as cancelled and gives an empty path. A queued path is
  // returned as it is, without a look at whether it exists.
  if (!Next(a)) return {};
  if (!std::holds_alternative<std::string>(a)) WrongAnswer("OpenFile", title, a, "a path");
  return std::get<std::string>(a);
}

std::string ScriptedPrompter::SaveFile(const std::string& title, const std::string& folder,
                                       const std::string& filter) {
  m_records.push_back(FileQuestion("SaveFile", title, folder, filter));
  Answer a;
  if (!Next(a)) return {};
  if (!std::holds_alternative<std::string>(a)) WrongAnswer("SaveFile", title, a, "a path");
  return std::get<std::string>(a);
}

std::string ScriptedPrompter::ChooseFolder(const std::string& title, const std::string& start) {
  // Recorded under the kind "Folder", not under the method's name.
  m_records.push_back(FileQuestion("Folder", title, start, {}));
  Answer a;
  if (!Next(a)) return {};
  if (!std::holds_alternative<std::string>(a)) WrongAnswer("Folder", title, a, "a path");
  return std::get<std::string>(a);
}

int ScriptedPrompter::ShowModal(QDialog* dialog, const std::string& name) {
  PromptRecord r;
  r.kind = "Form";
  r.text = name;
  if (dialog) r.title = Text::ToCp1252(dialog->windowTitle());
  m_records.push_back(r);
  Answer a;
  if (!Next(a)) return QDialog::Rejected;
  if (!std::holds_alternative<FormAction>(a)) WrongAnswer("form", name, a, "a form action");
  const FormAction& action = std::get<FormAction>(a);
  // The dialog is not executed here: the action works on it directly, and what it returns is the
  // dialog's result. The action is called for a null dialog as well, and an empty action means
  // rejected.
  return action ? action(dialog) : QDialog::Rejected;
}

}  // namespace Platform
