// The main program's help: local HTML pages chosen by help context number.
// The pages live in the folder named after the help file without its
// extension (ProgramFolder/Velkar/ for ProgramFolder/Velkar.hlp): "<n>.html"
// for context n, "index.html" for the contents, "search.html" for the search
// (the contents when there is none) and "helponhelp.html". A page that is not
// installed is reported in a message box.
#pragma once

#include <QUrl>
#include <filesystem>
#include <functional>

class QWidget;

namespace WINHELP {

// The help viewer's commands, numbered as the old help program numbered them.
enum Command : int { HELP_CONTEXT = 1, HELP_CONTENTS = 3, HELP_HELPONHELP = 4, HELP_FINDER = 11 };

// Every control and window carries a help context number, 0 when none.
// Setting a number other than 0 also makes F1 in the widget's window open
// context help (EnableContextHelp), so set the numbers of controls after
// they are placed in their form.
void SetHelpContext(QWidget* widget, int context);
int HelpContext(const QWidget* widget);

// The number that context help uses in `window`: the focused control's,
// else the window's own. A container (frame, group) of the control does not
// count; a compound control whose inner part has the focus does.
int ContextNumberFor(const QWidget* window);

// The page a command opens; empty when the command has none.
std::filesystem::path HelpPage(const std::filesystem::path& helpFile, int command, int data);

// Shows a page; the default opens it in the desktop's browser. Tests record.
using Viewer = std::function<bool(const QUrl& page)>;
void SetViewer(Viewer viewer);  // nullptr restores the default

// Opens the page of the command in the help file's folder. False (after a
// message) when the help file is not set or the page is not installed.
bool WinHelp(QWidget* window, const std::filesystem::path& helpFile, int command, int data);

// F1: the topic of the focused control or the active window, else the contents.
void ShowContextHelp(QWidget* form);
// The Help menu's "&Contents", "&Search" and "&Help using help".
void ShowHelpContents();
void ShowHelpSearch();
void ShowHelpOnHelp();

// Makes F1 in the form call ShowContextHelp(form); once per form.
void EnableContextHelp(QWidget* form);

}  // namespace WINHELP
