// The entry procedures of the small general-purpose dialogs: each fills its
// form, shows it modally through the prompter, reads the answer and unloads it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Common {

class FrmTwoChoices;

// Returns 1 when the first button was pressed, 2 for the second, 0 when the
// window was closed otherwise.
int ShowFrmTwoChoices(const std::string& caption, const std::string& message,
                      const std::string& button1, const std::string& button2);
// Sizes the form to the message: width the larger of 250 and 1.1 x the
// message's width + 4 pixels, the label centred and the buttons spread evenly
// (a button whose caption does not fit is made wide enough for it); a message
// of more lines than the designed label holds makes the label and the form
// taller, the buttons below it.
void LayoutTwoChoices(FrmTwoChoices& form, const std::string& message);

// Returns 6 (Yes), 7 (No), 1 (Yes To All) or 2 (Cancel or closed). The mouse
// pointer is the arrow while the question is up and what it was afterwards.
int ShowFrmYesNoAll(const std::string& caption, const std::string& message);

struct BrowseRequest {
  std::string Caption;   // window caption
  std::string Prompt;    // text above the lists
  std::string Path;      // folder to start in
  std::string Reserved;  // not read
  std::string Pattern;   // file pattern of the file list ("*.hdr")
  bool FoldersOnly = false;
};
// The chosen folder with a trailing "/" (FoldersOnly), or the folder, "/" and
// the chosen file's name; "" when cancelled or on error (reported under
// "ShowFrmBrowse").
std::string ShowFrmBrowse(const BrowseRequest& request);

struct FilterPair {
  std::string Description;  // "BMP"
  std::string Pattern;      // "*.bmp"
};
struct GetPathRequest {
  std::string Caption;
  std::string Prompt;
  std::string Path;  // initial path
  std::vector<FilterPair> Filters;
};
// The file dialog's filter text ("BMP|*.bmp|All Files|*.*") of the pairs with
// a pattern; an empty list gets the single pair "All Files", "*.*" first.
std::string BuildFilter(std::vector<FilterPair>& filters);
// The entered path, or "" when cancelled or on error (reported under
// "ShowFrmGetPath").
std::string ShowFrmGetPath(const GetPathRequest& request);

// Shows the maintenance window with its Change Paths menu until the user
// closes it.
void ShowFrmProblems();

// Asks for one of the three folders and stores it with a trailing "/":
// 0 the chart CD (setting 64), 1 the update CD (63), 2 Marivex (65). Any
// other value does nothing; giving up leaves the setting as it was.
void ChangePathSetting(int16_t which);

}  // namespace Common
