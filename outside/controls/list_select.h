// DoListSelect: the user picks one or more texts of a list. A single choice
// goes through the prompter's list pick; a choice of several through a
// dialog with a multiple-selection list (form "ListSelect").
#pragma once

#include <string>
#include <vector>

// `chosen` comes in with the rows to show selected (several-choice form) and
// goes out with the chosen rows in list order. 1 when the user chose at least
// one row, 0 when they cancelled (then `chosen` is left as it was).
int DoListSelect(const std::string& title, const std::vector<std::string>& items, std::vector<int>& chosen,
                 bool singleChoice);
