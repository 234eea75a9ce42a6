/*
 * Runs the small modal dialogs and turns each answer into a plain return value. The ShowFrm
 * functions build their form on the stack, convert Windows-1252 text to QString on the way in, and
 * block in the prompter's ShowModal. Those that give an answer then read the tag the form was left
 * with, so that must happen before the form goes out of scope. The two path dialogs work inside
 * ErrorTail with the result declared outside it, so an error part way leaves the result empty.
 */
#include "velkar/foundation/ui/small_dialogs.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "platform/text.h"
#include "platform/vbnum.h"
#include "velkar/foundation/registry.h"
#include "velkar/foundation/ui/common.h"
#include "velkar/foundation/ui/folder_lists.h"
#include "velkar/foundation/ui/frm_browse.h"
#include "velkar/foundation/ui/frm_get_path.h"
#include "velkar/foundation/ui/frm_problems.h"
#include "velkar/foundation/ui/frm_two_choices.h"
#include "velkar/foundation/ui/frm_yes_no_all.h"

namespace Common {

namespace {

QString Q(const std::string& text) { return Platform::Text::FromCp1252(text); }

// A path from a list, as the core's text; a name that Windows-1252 cannot
// hold cannot be handed on.
std::string PathText(const QString& path) {
  const std::string bytes = Platform::Text::ToCp1252(path);
  if (Platform::Text::FromCp1252(bytes) != path) Platform::Raise(52);
  return bytes;
}

int RoundInt(double v) { return static_cast<int>(Vb::RoundEven(v)); }

}  // namespace

// Works from the widest line of the message. A line of 200 pixels gives t = 220 and f = 250, the
// minimum, so the label starts at 15; a line of 300 gives t = 330, f = 334 and a label start of 2.
// The captions must be set before the call, because the button widths come from their size hints.
void LayoutTwoChoices(FrmTwoChoices& form, const std::string& message) {
  const QFontMetrics metrics(form.font());
  int widest = 0;
  const std::vector<std::string> lines = Platform::Fs::SplitLines(message);
  for (const std::string& line : lines) widest = std::max(widest, metrics.horizontalAdvance(Q(line)));
  const int t = RoundInt(widest * 1.1);
  const int f = std::max(250, t + 4);
  QPushButton* com1 = form.Com1();
  QPushButton* com2 = form.Com2();
  // A caption wider than the designed button widens the button rather than
  // being cut off.
  for (QPushButton* b : {com1, com2}) b->resize(std::max(b->width(), b->sizeHint().width()), b->height());
  // The space left over is split into three equal gaps: with f = 250 and two buttons of 80, g is
  // 30, the second button starts at 140 and 30 pixels remain at its right.
  const int g = RoundInt((f - com1->width() - com2->width()) / 3.0);
  QLabel* label = form.LabMsg();
  // A message of more lines than the label holds makes the label taller and
  // moves the buttons and the form's bottom down by as much.
  const int needed = static_cast<int>(std::max<size_t>(lines.size(), 1)) * metrics.lineSpacing();
  // Must be computed before the label is resized. A second call with the same message then finds
  // the label tall enough, gets 0 and moves nothing further down. An empty message still counts as
  // one line.
  const int grow = std::max(0, needed - label->height());
  form.setFixedSize(f, form.height() + grow);
  label->setGeometry(RoundInt((f - t) / 2.0), label->y(), t, label->height() + grow);
  com1->move(g, com1->y() + grow);
  com2->move(g + com1->width() + g, com2->y() + grow);
}

int ShowFrmTwoChoices(const std::string& caption, const std::string& message,
                      const std::string& button1, const std::string& button2) {
  FrmTwoChoices form;
  form.setWindowTitle(Q(caption));
  form.LabMsg()->setText(Q(message));
  form.Com1()->setText(Q(button1));
  form.Com2()->setText(Q(button2));
  // Comes after the captions, which it measures, and before CentreForm, which needs the final
  // size.
  LayoutTwoChoices(form, message);
  CentreForm(&form);
  Platform::GetPrompter().ShowModal(&form, "FrmTwoChoices");
  if (form.Tag() == "Com1") return 1;
  if (form.Tag() == "Com2") return 2;
  return 0;
}

int ShowFrmYesNoAll(const std::string& caption, const std::string& message) {
  FrmYesNoAll form;
  form.setWindowTitle(Q(caption));
  form.Label()->setText(Q(message));
  // The arrow is pushed only over an override cursor that is already in force, and the guard pops
  // exactly that push. The flag is captured at the start so that push and pop stay paired.
  const bool pointerSet = QApplication::overrideCursor() != nullptr;
  if (pointerSet) QApplication::setOverrideCursor(Qt::ArrowCursor);
  Platform::ScopeGuard restore([pointerSet] {
    if (pointerSet) QApplication::restoreOverrideCursor();
  });
  Platform::GetPrompter().ShowModal(&form, "FrmYesNoAll");
  const std::string& tag = form.Tag();
  if (tag == "YES") return 6;
  if (tag == "NO") return 7;
  if (tag == "ALL") return 1;
  // Any other tag, including an empty one, counts as Cancel.
  return 2;
}

std::string ShowFrmBrowse(const BrowseRequest& request) {
  std::string result;
  Platform::ErrorTail("ShowFrmBrowse", [&] {
    FrmBrowse form;
    form.setWindowTitle(Q(request.Caption));
    form.LabPrompt()->setText(Q(request.Prompt));
    form.File1()->setEnabled(!request.FoldersOnly);
    form.File1()->SetPattern(Q(request.Pattern));
    // A start folder that cannot be entered leaves the lists where they are.
    const QString start = CheckFolder(request.Path) == 0 ? Q(request.Path) : QString();
    // The file list follows the folder list (PathChanged).
    form.Dir1()->SetPath(start.isEmpty() ? QDir::currentPath() : start);
    if (!start.isEmpty()) form.Drive1()->RestoreDrive(start);
    Platform::GetPrompter().ShowModal(&form, "FrmBrowse");
    // Leaves only the lambda; the function then returns the still empty result.
    if (form.Tag() == "Cancel") return;
    QString chosen = form.Dir1()->Path();
    // A root folder already ends in "/", so the test avoids doubling it. "C:/charts" with the file
    // "a.hdr" becomes "C:/charts/a.hdr".
    if (!chosen.endsWith('/')) chosen += '/';
    if (!request.FoldersOnly) chosen += form.File1()->FileName();
    result = PathText(chosen);
  });
  return result;
}

// Changes the caller's list when it is empty, so after the call the list has at least one pair.
// The pair BMP, *.bmp first gives "BMP|*.bmp|", and the closing step drops the last bar.
std::string BuildFilter(std::vector<FilterPair>& filters) {
  if (filters.empty()) filters.push_back({"All Files", "*.*"});
  std::string filter;
  for (const FilterPair& pair : filters)
    if (!pair.Pattern.empty()) filter += pair.Description + "|" + pair.Pattern + "|";
  // If no pair has a pattern the text is empty, and pop_back on an empty string is undefined.
  if (!filter.empty()) filter.pop_back();
  return filter;
}

std::string ShowFrmGetPath(const GetPathRequest& request) {
  std::string result;
  Platform::ErrorTail("ShowFrmGetPath", [&] {
    FrmGetPath form;
    form.setWindowTitle(Q(request.Caption));
    form.LabPrompt()->setText(Q(request.Prompt));
    form.TxtPath()->setText(Q(request.Path));
    form.DialogTitle = request.Caption;
    form.DialogFileName = request.Path;
    // A copy, because the request is const and BuildFilter may add a pair.
    std::vector<FilterPair> filters = request.Filters;
    form.Filter = BuildFilter(filters);
    form.FilterIndex = 0;
    // front() is valid only because BuildFilter has run and left the list non-empty.
    form.DefaultExt = filters.front().Pattern;
    Platform::GetPrompter().ShowModal(&form, "FrmGetPath");
    if (form.Tag() != "Cancel") result = Platform::Text::ToCp1252(form.TxtPath()->text());
  });
  return result;
}

void ShowFrmProblems() {
  FrmProblems form;
  Platform::GetPrompter().ShowModal(&form, "FrmProblems");
}

void ChangePathSetting(int16_t which) {
  struct Choice {
    const char* prompt;
    Registry::SettingIndex setting;
  };
  // The position in this table is the value of `which`, so reordering the rows changes what
  // callers ask for.
  static const Choice kChoices[3] = {
      {"Enter path for Chart CD.", Registry::Setting::PathChartCD},
      {"Enter path for Update CD.", Registry::Setting::PathUpdateCD},
      {"Enter path for Marivex.", Registry::Setting::MarivexDir},
  };
  // Has to stand before the table is indexed.
  if (which < 0 || which > 2) return;
  const Choice& choice = kChoices[which];
  const std::string current = Registry::ReadSetting(choice.setting);
  const std::string folder = InputFolderPath(choice.prompt, current);
  if (!folder.empty()) Registry::WriteSetting(choice.setting, folder);
}

}  // namespace Common
