/*
 * Keeps a drawing's layers and blocks findable by name, and sets the starting state of the three
 * record kinds. Each list has an index from lower-case name to position, extended as entries are
 * appended. A finder uses the index while the count it covers equals the list's size, and
 * otherwise walks the list. The remaining code works out an entity's pen colour from its layer.
 */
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
  // Slots 256 to 263 repeat index colours 0 to 7, so slot 257 holds the same value as slot 1.
  for (int i = 0; i < 256; ++i) m_colours[static_cast<size_t>(i)] = GetDxfColour(i);
  for (int i = 0; i < 8; ++i) m_colours[256 + static_cast<size_t>(i)] = GetDxfColour(i);
}

namespace {
std::string LowerAscii(std::string_view name) {
  std::string key(name);
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}
}  // namespace

void CDxf::NameIndex::Add(std::string_view name, size_t at) {
  // emplace leaves an existing key alone, so the first of several equal names wins: "Wall" at 2
  // and then "WALL" at 5 still finds 2.
  first.emplace(LowerAscii(name), at);
  covered = at + 1;
}

template <typename List>
const typename List::value_type* CDxf::Find(const List& list, const NameIndex& index, std::string_view name) {
  if (index.covered == list.size()) {
    const auto it = index.first.find(LowerAscii(name));
    if (it == index.first.end()) return nullptr;
    // The hit is compared with the entry's present name, because a rename in place leaves the
    // list's size unchanged.
    if (it->second < list.size() && EqualNoCase(list[it->second].name, name)) return &list[it->second];
  }
  // Changed past the index: the whole list.
  for (const auto& item : list)
    if (EqualNoCase(item.name, name)) return &item;
  return nullptr;
}

int CDxf::FindLayer(std::string_view name) const {
  const CDxfLayer* layer = Find(m_layers, m_layerIndex, name);
  // Find returns a pointer into m_layers itself, so the distance from its start is the index.
  return layer ? static_cast<int>(layer - m_layers.data()) : -1;
}

const CDxfBlock* CDxf::FindBlock(std::string_view name) const { return Find(m_blocks, m_blockIndex, name); }

CDxfBlock* CDxf::FindBlock(std::string_view name) {
  return const_cast<CDxfBlock*>(static_cast<const CDxf*>(this)->FindBlock(name));
}

int CDxf::AddLayer(CDxfLayer layer) {
  // Add sets `covered` to the new position plus one. Without this rebuild, three layers pushed
  // directly and one added here would count as four covered with only one name indexed.
  if (m_layerIndex.covered != m_layers.size()) IndexNames();
  m_layers.push_back(std::move(layer));
  m_layerIndex.Add(m_layers.back().name, m_layers.size() - 1);
  return static_cast<int>(m_layers.size() - 1);
}

CDxfBlock& CDxf::AddBlock(std::string name) {
  if (m_blockIndex.covered != m_blocks.size()) IndexNames();
  // The reference handed back points into m_blocks and holds only until the vector next
  // reallocates.
  CDxfBlock& block = m_blocks.emplace_back();
  block.name = std::move(name);
  m_blockIndex.Add(block.name, m_blocks.size() - 1);
  return block;
}

void CDxf::IndexNames() {
  m_layerIndex.Clear();
  m_blockIndex.Clear();
  for (size_t i = 0; i < m_layers.size(); ++i) m_layerIndex.Add(m_layers[i].name, i);
  for (size_t i = 0; i < m_blocks.size(); ++i) m_blockIndex.Add(m_blocks[i].name, i);
  m_layerIndex.covered = m_layers.size();
  m_blockIndex.covered = m_blocks.size();
}

// The path, colour table, pen width and m_state are left as they are.
void CDxf::Clear() {
  m_layers.clear();
  m_blocks.clear();
  m_layerIndex.Clear();
  m_blockIndex.Clear();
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
  // An entity coloured 256 on a layer of colour 3 gives 3; with layer -1 it keeps 256.
  if ((colour == 0 || colour == 256) && layer >= 0 && static_cast<size_t>(layer) < dxf.m_layers.size())
    return std::abs(dxf.m_layers[static_cast<size_t>(layer)].colour);
  return std::abs(colour);
}

}  // namespace DataBase
