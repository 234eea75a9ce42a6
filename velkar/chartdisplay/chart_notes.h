// The printed notes of the open chart: the note areas of every plan's notes
// file with their category, listed by category name and shown one at a time
// at full resolution.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ChartNotes {

struct ChartNoteRecord {
  int16_t plan = 0;
  std::string category;  // 2
  int32_t centreX = 0;   // full-resolution pixels
  int32_t centreY = 0;
};

struct State {
  std::vector<ChartNoteRecord> notes;  // plan 0's notes first, in file order
};
State& S();
void Reset();

// The name shown for a category code; "" for an unknown code.
std::string NoteCategoryName(const std::string& code);

// Replaces the notes list from the notes files of plans 0 .. plan count
// (notes of category "ZZ" are not kept). A missing, short or unreadable file
// goes to the error report under "ReadNotesFile" and gives false.
bool ReadNotesFile(const std::string& headerPath, int16_t planCount);

// The notes list: each chosen note is shown at full resolution until the
// list is cancelled. Nothing happens while no chart is open.
void ShowChartNotes();

}  // namespace ChartNotes
