// The DXF import program's set of digitised data files: the files of the
// "Digitized" file list, each turned into an empty record of its kind (a
// drawing, a point file or a terrain model) for the loader to fill.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/frame/file_list.h"
#include "outside/database/records.h"
#include "plenara/grid_view.h"

namespace Dravlo {

inline constexpr const char* kDigitizedSection = "Digitized";

// The record for a file of that path by its last extension (any letter
// case): DXF a drawing, DIG or CSV a point file, XYZ a terrain model; null
// for anything else.
std::unique_ptr<DataBase::CDigitisedRecord> MakeRecord(const std::string& path);

// The set is what the grid views draw (CDigitizedSet).
class CDigitizedFiles : public CDigitizedSet {
 public:
  // Rebuilds the set from the file list: one record per listed file that exists.
  void Refresh();
  size_t Count() const override { return m_records.size(); }
  DataBase::CDigitisedRecord* Item(size_t i) const override { return m_records[i].get(); }
  CFileList& List() { return m_list; }

 private:
  std::vector<std::unique_ptr<DataBase::CDigitisedRecord>> m_records;
  CFileList m_list;
};

}  // namespace Dravlo
