// The digitised data records: a DXF drawing (CDxf), a digitised point file
// (CDig) and a terrain model (CDtm). The host owns them in its digitised file
// set; the DXF reader of this library fills CDxf, the grid view draws them.
// Co-ordinates are grid eastings and northings in metres.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace DataBase {

// Kinds of record; also the index into RecordTypeNames.
enum RecordType : int32_t { kDxfRecord = 1, kDigRecord = 2, kDtmRecord = 3 };
// "DATA_TYPE", "DXF", "DIG", "DTM".
extern const char* const RecordTypeNames[4];

struct DxfPoint {
  double x = 0, y = 0, z = 0;
};

// The part every record starts with.
class CDigitisedRecord {
 public:
  explicit CDigitisedRecord(RecordType type, const char* extension);
  virtual ~CDigitisedRecord() = default;
  CDigitisedRecord(const CDigitisedRecord&) = delete;
  CDigitisedRecord& operator=(const CDigitisedRecord&) = delete;

  RecordType Type() const { return m_type; }
  // Splits a native path into folder (with its separator), name and extension.
  void SetPath(const std::string& path);
  // folder + name + "." + extension ("%s%s.%s").
  std::string GetPath() const;

  std::string m_folder, m_name, m_extension;
  // Grid extents; all 0 until the loader sets them.
  double m_minEasting = 0, m_minNorthing = 0, m_maxEasting = 0, m_maxNorthing = 0;

 private:
  RecordType m_type;
};

// Entity type numbers. Entities of any other kind keep a number of their own
// (kOtherEntity and up), which the drawing and the exports pass over.
enum DxfEntityType : int {
  kDxfLine = 2,
  kDxfCircle = 4,
  kDxfArc = 8,
  kDxfPolyline = 17,
  kDxfLwPolyline = 20,
  kDxfFace = 24,  // SOLID, TRACE and 3DFACE
  kDxfText = 32,  // TEXT and MTEXT
  kDxfPoint = 64,
  kDxfInsert = 65,
  kDxfOther = 66,
};

struct DxfVertex {
  DxfPoint p;
  bool onArc = false;  // a point made along a bulged segment, not one of the file's vertices
};

struct CDxfLayer {
  std::string name;
  int colour = 7;  // the absolute colour number
  bool off = false;     // the file's colour was negative
  bool frozen = false;  // flag bit 0
  int status = 1;       // 1 shown: on and not frozen
};

class CDxf;

class CDxfEntity {
 public:
  // The colour number its pen is drawn with: the layer's for an entity
  // coloured by block (0) or by layer (256) that has a layer, else its own;
  // always as an absolute value.
  int GetPenColour(const CDxf& dxf) const;

  int type = kDxfOther;
  std::string name;    // the file's entity name ("LINE", "MTEXT", ...)
  std::string handle;  // empty when the file has none
  int colour = 256;    // 0 by block, 256 by layer, else an index colour
  int layer = -1;      // index into CDxf::m_layers; -1 none
  bool expanded = false;  // made by expanding an INSERT, not in the file itself
  // Line start and end, circle and arc centre, text insertion point, the
  // four corners of a face, a point's location, an insert's position; in
  // world co-ordinates.
  std::array<DxfPoint, 4> p{};
  double radius = 0;
  double startAngle = 0, endAngle = 0;  // degrees, counter-clockwise
  double height = 0, width = 1, rotation = 0;  // text: height, width factor, degrees
  // MTEXT: the width its words wrap at (0: only at its line breaks) and its
  // line spacing as a share of the standard.
  double wrapWidth = 0, lineSpacing = 1;
  int justification = 0;  // text: horizontal (72) + 8 * vertical (73) alignment; MTEXT's top 3, middle 2, bottom 1
  std::string text;
  int flags = 0;  // polylines: bit 0 closed
  std::vector<DxfVertex> vertices;
  // Inserts: the block and its placement (the block's entities follow the
  // INSERT in the modelspace list, expanded).
  std::string block;
  DxfPoint scale{1, 1, 1};
  int columns = 1, rows = 1;
  double columnSpacing = 0, rowSpacing = 0;
  DxfPoint extrusion{0, 0, 1};  // the entity's own, as the file gives it
};

struct CDxfBlock {
  std::string name;
  int status = 1;  // 1 shown
  DxfPoint base;
  std::vector<CDxfEntity> entities;
};

class CDxf : public CDigitisedRecord {
 public:
  CDxf();
  std::vector<CDxfLayer> m_layers;
  std::vector<CDxfBlock> m_blocks;
  std::vector<CDxfEntity> m_entities;  // modelspace, file order, inserts expanded after each INSERT
  std::string m_version;               // $ACADVER
  int m_insUnits = 0;                  // $INSUNITS; 0 unitless
  bool m_hasHeaderExtents = false;     // $EXTMIN and $EXTMAX were in the header
  DxfPoint m_headerExtMin, m_headerExtMax;
  // 256 index colours, 8 primary colours, then the pen width.
  std::array<uint32_t, 264> m_colours{};
  int m_penWidth = 1;
  uint32_t m_state = 0;

  // The layer of that name (matched without regard to case), or -1; the
  // first of several.
  int FindLayer(std::string_view name) const;
  // The block of that name (matched without regard to case), or null; the
  // first of several.
  const CDxfBlock* FindBlock(std::string_view name) const;
  CDxfBlock* FindBlock(std::string_view name);
  // Add a layer or block at the end and to the name index; the finders go by
  // the index while every layer and block came this way (or IndexNames ran
  // after a direct change), else they look through the whole list.
  int AddLayer(CDxfLayer layer);
  CDxfBlock& AddBlock(std::string name);
  void IndexNames();
  void Clear();

 private:
  // The first entry of each name, by its lower-case form, over the first
  // `covered` entries of its list.
  struct NameIndex {
    std::unordered_map<std::string, size_t> first;
    size_t covered = 0;
    void Add(std::string_view name, size_t at);
    void Clear() { first.clear(), covered = 0; }
  };
  template <typename List>
  static const typename List::value_type* Find(const List& list, const NameIndex& index, std::string_view name);
  NameIndex m_layerIndex, m_blockIndex;
};

// One digitised point: pen codes below 0 start a new line.
struct DigPoint {
  double easting = 0, northing = 0;
  int16_t pen = 0;
};

class CDig : public CDigitisedRecord {
 public:
  CDig();
  std::vector<DigPoint> m_points;
  std::array<uint32_t, 16> m_colours{};
};

class CDtm : public CDigitisedRecord {
 public:
  CDtm();
  static constexpr int32_t kNoHeight = INT32_MAX;
  std::array<char, 8> m_header{};  // "DTM", 0, 1, 0, 0, 1
  int m_display = 1;
  double m_originEasting = 0, m_originNorthing = 0, m_cell = 0;
  int32_t m_columns = 0, m_rows = 0;
  std::vector<int32_t> m_heights;  // centimetres, column + row * columns
  int m_lastColumn = -1, m_lastRow = -1;
  std::vector<uint32_t> m_bandColours;
  double m_bandStart = 0, m_bandHeight = 1;
};

}  // namespace DataBase
