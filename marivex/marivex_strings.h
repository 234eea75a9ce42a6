// The tide application's string table: the prompts and tool tips of its
// commands ("prompt\ntool tip") and the texts of the tidal data notice.
// Texts are Windows-1252.
#pragma once

#include <string>

namespace Marivex {

// The text of a string id; empty for an id the table does not hold.
std::string LoadString(int id);
// The prompt of a command (the part before "\n"), or its tool tip (after it).
std::string CommandPrompt(int id);
std::string CommandTip(int id);

}  // namespace Marivex
