// Conventions and small functions shared by the main program's windows:
// placing a dialog, the Cancel of the OK/Cancel protocol, a folder prompt
// that insists on an existing folder, and a few helpers.
#pragma once

#include <string>

class QIcon;
class QHBoxLayout;
class QLineEdit;
class QPainter;
class QPushButton;
class QWidget;

namespace Common {

class DialogForm;

// The main window, over which dialogs are placed (set by the main window when
// it is created; nullptr while there is none, and dialogs then go on the screen).
void SetMainWindow(QWidget* mainWindow);
QWidget* MainWindow();
// The program icon every dialog takes on load (the application's window icon).
QIcon ProgramIcon();

// Places the form over the middle of the main window; with the main window
// minimised (or absent), in the middle of the screen across and a third of
// the way down.
void CentreForm(QWidget* form);
// As CentreForm but always a third of the way down, and gives the form the
// program icon.
void CentreFormWithIcon(QWidget* form);
// The row of a dialog's "OK" (the default button) and "Cancel", named
// ComOK and ComCancel, at the right; the caller places the row.
QHBoxLayout* OkCancelRow(QWidget* form, QPushButton*& ok, QPushButton*& cancel);
// Sets the form's Tag to "Cancel" and hides it.
void CancelForm(DialogForm* form);

// The part of a path up to and including its last separator ("/" or "\"),
// or "" when it has none.
std::string GetFolderOfPath(const std::string& path);

// The larger and the smaller of two numbers: a tie gives b from MaxOf and a
// from MinOf.
inline double MaxOf(double a, double b) { return a > b ? a : b; }
inline double MinOf(double a, double b) { return a > b ? b : a; }

// Selects the whole text, so that typing replaces the entry.
void SelectAllText(QLineEdit* box);
// Makes the box select its whole text whenever it gets the focus.
void SelectAllOnFocus(QLineEdit* box);

// The two barbs of an arrow whose tip is (x, y) and which points along
// `heading` (degrees clockwise from up on the screen), drawn with the
// painter's current pen, each `length` pixels long.
void DrawArrowHead(QPainter& dc, float heading, int x, int y, int length);

// Why a folder cannot be used, as the runtime numbers it: 0 when it exists
// and can be entered; 68 for a drive that is not there ("E:\"), 76 when the
// path does not exist or is not a folder, 75 when it cannot be entered, 52
// for a name that cannot be a path. Never changes the current directory.
int CheckFolder(const std::string& path);

// Asks for a folder until an existing one is typed. Returns it with one
// trailing "/" added when missing, or "" when the user gives up (an empty
// answer, Cancel on the warning, or an error other than 68, 71, 75, 76).
std::string InputFolderPath(const std::string& prompt, const std::string& defaultText);

}  // namespace Common
