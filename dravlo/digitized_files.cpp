/*
 * Turns the paths of the digitized file list into drawing records, choosing the record type by
 * file extension. Refresh reloads the list and rebuilds the records from it in the list's order.
 * Paths of other types are passed over, so a record's index may differ from its path's index in
 * the list.
 */
#include "dravlo/digitized_files.h"

#include <algorithm>
#include <cctype>

#include "common/file_paths.h"
#include "plenara/render.h"

namespace Dravlo {

std::unique_ptr<DataBase::CDigitisedRecord> MakeRecord(const std::string& path) {
  std::string folder, name, extension;
  SplitPath(path, folder, name, extension);
  // Makes the match independent of letter case. The parameter is unsigned because toupper is
  // undefined for negative character values.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  std::unique_ptr<DataBase::CDigitisedRecord> record;
  if (extension == "DXF") {
    record = std::make_unique<DataBase::CDxf>();
  } else if (extension == "DIG" || extension == "CSV") {
    auto dig = std::make_unique<DataBase::CDig>();
    // The record's colours are filled from the colour table by index before it is handed on.
    for (size_t i = 0; i < dig->m_colours.size(); ++i) dig->m_colours[i] = GetTableColour(static_cast<int>(i));
    record = std::move(dig);
  } else if (extension == "XYZ") {
    record = std::make_unique<DataBase::CDtm>();
  } else {
    return nullptr;
  }
  record->SetPath(path);
  return record;
}

void CDigitizedFiles::Refresh() {
  // The old records are dropped first, so pointers to them must not be kept across a refresh.
  m_records.clear();
  m_list.Load(kDigitizedSection);
  for (const std::string& path : m_list.Files())
    if (auto record = MakeRecord(path)) m_records.push_back(std::move(record));
}

}  // namespace Dravlo
