// The library's string table: the texts of the string ids that the dialogs
// built on this library load (captions of sheets and pages, tool tips, the
// labels of the preference pages). Texts are Windows-1252.
#pragma once

#include <string>

namespace ControlsLibrary {

// The text of a string id; empty for an id the table does not hold.
std::string LoadString(int id);
// Adds the table to the shared controls' tool-tip lookups (Controls::
// AddStringLookup). Every dialog of this library calls it; calling it again
// does nothing.
void InstallStringTable();

}  // namespace ControlsLibrary
