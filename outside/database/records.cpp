#include "outside/database/records.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "common/file_paths.h"
#include "outside/database/dxf_reader.h"
#include "outside/database/read_support.h"

namespace DataBase {

const char* const RecordTypeNames[4] = {"DATA_TYPE", "DXF", "DIG", "DTM"};

CDigitisedRecord::CDigitisedRecord(RecordType type, const char* extension)
    : m_extension(extension), m_type(type) {}

void CDigitisedRecord::SetPath(const std::string& path) { SplitPath(path, m_folder, m_name, m_extension); }

std::string CDigitisedRecord::GetPath() const { return m_folder + m_name + "." + m_extension; }

using Support::EqualNoCase;

CDxf::CDxf() : CDigitisedRecord(kDxfRecord, "DXF") {
  for (int i = 0; i < 256; ++i) m_colours[static_cast<size_t>(i)] = GetDxfColour(i);
  for (int i = 0; i < 8; ++i) m_colours[256 + static_cast<size_t>(i)] = GetDxfColour(i);
}

int CDxf::FindLayer(const std::string& name) const {
  for (size_t i = 0; i < m_layers.size(); ++i)
    if (EqualNoCase(m_layers[i].name, name)) return static_cast<int>(i);
  return -1;
}

const CDxfBlock* CDxf::FindBlock(const std::string& name) const {
  for (const CDxfBlock& b : m_blocks)
    if (EqualNoCase(b.name, name)) return &b;
  return nullptr;
}

void CDxf::Clear() {
  m_layers.clear();
  m_blocks.clear();
  m_entities.clear();
  m_version.clear();
  m_insUnits = 0;
  m_hasHeaderExtents = false;
  m_headerExtMin = m_headerExtMax = {};
  m_minEasting = m_minNorthing = m_maxEasting = m_maxNorthing = 0;
}

CDig::CDig() : CDigitisedRecord(kDigRecord, "DIG") {}

CDtm::CDtm() : CDigitisedRecord(kDtmRecord, "XYZ") {
  m_header = {'D', 'T', 'M', 0, 1, 0, 0, 1};
}

int CDxfEntity::GetPenColour(const CDxf& dxf) const {
  if ((colour == 0 || colour == 256) && layer >= 0 && static_cast<size_t>(layer) < dxf.m_layers.size())
    return std::abs(dxf.m_layers[static_cast<size_t>(layer)].colour);
  return std::abs(colour);
}

}  // namespace DataBase
