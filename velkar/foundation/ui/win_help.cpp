/*
 * Finds the local HTML page for a help request and hands it to the viewer. F1 reaches
 * ShowContextHelp through the shortcut that EnableContextHelp installs; there the context number
 * stored as a widget property picks the page. The Help menu functions go straight to WinHelp,
 * which checks the help file setting and the page before opening anything.
 */
#include "velkar/foundation/ui/win_help.h"

#include <QApplication>
#include <QDesktopServices>
#include <QShortcut>
#include <QVariant>
#include <QWidget>

#include "platform/prompter.h"
#include "platform/text.h"
#include "velkar/foundation/globals.h"
#include "velkar/foundation/ui/common.h"

namespace WINHELP {

namespace {

const char* const kProperty = "HelpContextID";
// A window whose F1 is already wired carries this property.
const char* const kWiredProperty = "HelpContextF1";
// Empty means that pages open through QDesktopServices.
Viewer g_viewer;

// Tests only that a path is set; whether the page exists is checked later in WinHelp.
bool HelpFileSet(const std::filesystem::path& helpFile) {
  if (!helpFile.empty()) return true;
  Platform::GetPrompter().MsgBox("The HelpFile property has not been set for this project.",
                                 Platform::Mb::Exclamation, "Error!");
  return false;
}

}  // namespace

void SetHelpContext(QWidget* widget, int context) {
  if (!widget) return;
  widget->setProperty(kProperty, context);
  // A form that sets a context answers F1 with it.
  if (context != 0) EnableContextHelp(widget->window());
}

// A widget without the property yields an invalid QVariant, whose toInt is 0, so "not set" and 0
// are the same.
int HelpContext(const QWidget* widget) {
  return widget ? widget->property(kProperty).toInt() : 0;
}

int ContextNumberFor(const QWidget* window) {
  if (!window) return 0;
  // The control with the focus: the focus widget, or the compound control
  // (spin box, editable combo) whose inner part holds the focus for it.
  for (const QWidget* w = window->focusWidget(); w && w != window; w = w->parentWidget()) {
    // The nearest number wins. The walk climbs to the parent only while that parent names the
    // current widget as its focus proxy, so a surrounding group box is not asked.
    if (int n = HelpContext(w)) return n;
    const QWidget* parent = w->parentWidget();
    if (!parent || parent == window || parent->focusProxy() != w) break;
  }
  return HelpContext(window);
}

std::filesystem::path HelpPage(const std::filesystem::path& helpFile, int command, int data) {
  const std::filesystem::path folder = helpFile.parent_path() / helpFile.stem();
  switch (command) {
    case HELP_CONTEXT: return folder / (std::to_string(data) + ".html");
    case HELP_CONTENTS: return folder / "index.html";
    case HELP_HELPONHELP: return folder / "helponhelp.html";
    case HELP_FINDER: {
      // With an error code the check does not throw; a failed lookup counts as no search page.
      std::error_code ec;
      const auto search = folder / "search.html";
      return std::filesystem::exists(search, ec) ? search : folder / "index.html";
    }
    default: return {};
  }
}

void SetViewer(Viewer viewer) { g_viewer = std::move(viewer); }

bool WinHelp(QWidget* window, const std::filesystem::path& helpFile, int command, int data) {
  if (!HelpFileSet(helpFile)) return false;
  const std::filesystem::path page = HelpPage(helpFile, command, data);
  std::error_code ec;
  if (page.empty() || !std::filesystem::is_regular_file(page, ec)) {
    const std::string shown = Platform::Text::Utf8ToCp1252(page.string());
    Platform::GetPrompter().MsgBox("Help is not installed: " + shown + " was not found.",
                                   Platform::Mb::Exclamation, Globals::S().ProgramTitle);
    return false;
  }
  const QUrl url = QUrl::fromLocalFile(QString::fromStdString(page.string()));
  return g_viewer ? g_viewer(url) : QDesktopServices::openUrl(url);
}

void ShowContextHelp(QWidget* form) {
  const auto& helpFile = Globals::S().HelpFile;
  if (!HelpFileSet(helpFile)) return;
  QWidget* active = QApplication::activeWindow();
  // The form's window stands in when the application has no active window.
  if (!active && form) active = form->window();
  const int n = ContextNumberFor(active);
  if (n != 0)
    WinHelp(form, helpFile, HELP_CONTEXT, n);
  else
    WinHelp(form, helpFile, HELP_FINDER, 0);
}

void ShowHelpContents() { WinHelp(Common::MainWindow(), Globals::S().HelpFile, HELP_CONTENTS, 0); }
void ShowHelpSearch() { WinHelp(Common::MainWindow(), Globals::S().HelpFile, HELP_FINDER, 0); }
void ShowHelpOnHelp() { WinHelp(Common::MainWindow(), Globals::S().HelpFile, HELP_HELPONHELP, 0); }

void EnableContextHelp(QWidget* form) {
  if (!form || form->property(kWiredProperty).toBool()) return;
  // Marks the form before wiring it. A second F1 shortcut in the same window would make the key
  // ambiguous, and Qt then does not emit activated.
  form->setProperty(kWiredProperty, true);
  auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F1), form);
  shortcut->setContext(Qt::WindowShortcut);
  QObject::connect(shortcut, &QShortcut::activated, form, [form] { ShowContextHelp(form); });
}

}  // namespace WINHELP
