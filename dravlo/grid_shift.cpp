#include "dravlo/grid_shift.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>

#include "platform/errors.h"
#include "platform/fs.h"

namespace Dravlo {

namespace {

constexpr std::string_view kBinarySentinel = "AutoCAD Binary DXF";

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::optional<int> GroupCode(std::string_view line) {
  const std::string_view t = Trim(line);
  int code = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), code);
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return code;
}

// A whole numeric value, and how many decimals it was written with.
std::optional<double> Number(std::string_view line, int& decimals) {
  const std::string text(Trim(line));
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
  decimals = 0;
  const size_t dot = text.find('.');
  if (dot != std::string::npos)
    while (dot + 1 + static_cast<size_t>(decimals) < text.size() &&
           std::isdigit(static_cast<unsigned char>(text[dot + 1 + static_cast<size_t>(decimals)])))
      ++decimals;
  return v;
}

// The X codes of a point: 10-18 and 110-112 (their Y is the code + 10).
bool IsPointCode(int code) { return (code >= 10 && code <= 18) || (code >= 110 && code <= 112); }

constexpr uint32_t Codes(std::initializer_list<int> codes) {
  uint32_t mask = 0;
  for (const int c : codes) mask |= 1u << (c >= 110 ? c - 110 + 9 : c - 10);
  return mask;
}
constexpr uint32_t kAllCodes = 0xFFF;

// Every entity kind the copy knows, with the X codes that hold a
// direction, an axis, a size, a scale or paper space geometry: those are
// copied, the kind's other points are positions and move. The kinds whose
// codes change meaning within the entity (HATCH, MPOLYGON, MTEXT, ATTRIB,
// ATTDEF, MULTILEADER) are further told apart by EntityState. A kind not
// listed here is copied unchanged and named in the export's message.
struct KindCodes {
  std::string_view name;
  uint32_t kept;
};
constexpr KindCodes kKinds[] = {
    {"3DFACE", 0},
    {"3DSOLID", 0},
    {"ACAD_TABLE", Codes({11})},  // 11 its horizontal direction
    {"ARC", 0},
    {"ARC_DIMENSION", 0},
    {"ATTDEF", 0},  // an embedded MTEXT's 11 is its direction
    {"ATTRIB", 0},
    {"BODY", 0},
    {"CIRCLE", 0},
    {"DGNUNDERLAY", Codes({11})},  // 11 its clip boundary, about its insertion point
    {"DIMENSION", 0},
    {"DWFUNDERLAY", Codes({11})},
    {"ELLIPSE", Codes({11})},           // 11 its major axis
    {"EXTRUDEDSURFACE", Codes({10, 11})},  // sweep and twist reference vectors
    {"HATCH", 0},                          // by its paths and edges
    {"HELIX", Codes({12, 13})},            // tangents and the axis vector
    {"IMAGE", Codes({11, 12, 13, 14})},    // pixel vectors, size and clip boundary
    {"INSERT", 0},
    {"LARGE_RADIAL_DIMENSION", 0},
    {"LEADER", 0},
    {"LINE", 0},
    {"LOFTEDSURFACE", 0},
    {"LWPOLYLINE", 0},
    {"MESH", 0},
    {"MLEADER", 0},  // as MULTILEADER
    {"MLINE", Codes({12, 13})},  // segment and miter directions
    {"MPOLYGON", 0},             // as HATCH; 11 after its paths the pattern offset
    {"MTEXT", Codes({11})},      // 11 its direction
    {"MULTILEADER", 0},          // by its context and leaders
    {"OLE2FRAME", 0},
    {"PDFUNDERLAY", Codes({11})},
    {"PLANESURFACE", 0},
    {"POINT", 0},
    {"POLYLINE", 0},
    {"RAY", Codes({11})},  // 11 its direction
    {"REGION", 0},
    {"REVOLVEDSURFACE", Codes({11})},  // 11 its axis direction
    {"SEQEND", 0},
    {"SHAPE", 0},
    {"SOLID", 0},
    {"SPLINE", Codes({12, 13})},  // start and end tangents
    {"SURFACE", 0},
    {"SWEPTSURFACE", Codes({11})},  // twist reference vector
    {"TEXT", 0},
    {"TOLERANCE", Codes({11})},  // 11 its direction
    {"TRACE", 0},
    {"VERTEX", 0},
    {"VIEWPORT", kAllCodes},  // paper space view geometry
    {"WIPEOUT", Codes({11, 12, 13, 14})},
    {"XLINE", Codes({11})},
};

const KindCodes* FindKind(std::string_view name) {
  for (const KindCodes& k : kKinds)
    if (k.name == name) return &k;
  return nullptr;
}

// Where the pairs of the entity being copied stand, for the codes whose
// meaning depends on it.
struct EntityState {
  std::string name;
  const KindCodes* kind = nullptr;
  bool paper = false;        // in paper space (67 = 1): sheet co-ordinates
  bool embedded = false;     // an MTEXT, ATTRIB or ATTDEF past its group 101 ("Embedded Object")
  bool polylinePath = false; // a HATCH boundary path of vertices, not edges
  int edge = 0;              // a HATCH edge's type: 1 line, 2 arc, 3 ellipse, 4 spline
  bool faceRecord = false;   // a polyface mesh's face VERTEX (70 = 128): its point is a placeholder
  bool paths = false;        // a HATCH past its path count (91): before it 10/20 is the elevation point
  bool pathsDone = false;    // a HATCH or MPOLYGON past its paths: its pattern, offset and seed points
  // A MULTILEADER's nesting: its context, a leader in it, a leader line in that.
  bool context = false, leader = false, leaderLine = false;

  void Start(std::string_view entity) {
    *this = EntityState();
    name = entity;
    kind = name.empty() ? nullptr : FindKind(name);
  }
  bool Hatch() const { return name == "HATCH" || name == "MPOLYGON"; }
  bool Multileader() const { return name == "MULTILEADER" || name == "MLEADER"; }
  void See(int code, std::string_view value) {
    if (code == 67 && Trim(value) == "1") paper = true;
    if (code == 101) embedded = true;
    if (Multileader()) {
      const std::string_view v = Trim(value);
      if (code == 300 && v == "CONTEXT_DATA{") context = true;
      else if (code == 301) context = false;
      else if (code == 302 && v == "LEADER{") leader = true;
      else if (code == 303) leader = false;
      else if (code == 304 && v == "LEADER_LINE{") leaderLine = true;
      else if (code == 305) leaderLine = false;
      return;
    }
    if (!Hatch()) return;
    int v = 0;
    const std::string_view t = Trim(value);
    if (std::from_chars(t.data(), t.data() + t.size(), v).ec != std::errc()) v = 0;
    if (pathsDone) return;
    if (code == 91) {
      paths = true;
      pathsDone = v <= 0;  // no path at all
    } else if (code == 92) {
      polylinePath = (v & 2) != 0, edge = 0;
    } else if (code == 72 && !polylinePath) {
      edge = v;
    } else if (paths && (code == 75 || code == 76 || code == 98 || code == 99)) {
      // The first pair after the last path that no path holds: a HATCH's
      // style (75) or pattern type (76), an MPOLYGON's pattern type (76; it
      // has no style), a seed point count (98) or the degenerate path count (99).
      pathsDone = true;
    }
  }
};

// Whether an X code of the entity holds a direction, an axis, a size or a
// scale rather than a position: such values are copied.
bool IsVectorCode(const EntityState& state, int code) {
  if (state.name.empty()) return false;  // pairs before the section's first entity
  if (!state.kind || state.paper || state.faceRecord) return true;
  if (state.Multileader()) {
    // Outside its context: 10 the block's scale. In a leader line every
    // point is a position; in a leader 11 is the dogleg's direction; in
    // the context 11 the text's normal, 13 its direction, 14 the block's
    // normal, 16 its scale, 111 and 112 the plane's axes.
    if (!state.context) return true;
    if (state.leaderLine) return false;
    if (state.leader) return code == 11;
    return code == 11 || code == 13 || code == 14 || code == 16 || code == 111 || code == 112;
  }
  if (state.embedded) {
    // An MTEXT's embedded object: 10 its direction, 11 its position; an
    // ATTRIB's or ATTDEF's embedded MTEXT: 10 its position, 11 its direction.
    if (state.name == "MTEXT") return code == 10;
    if (state.name == "ATTRIB" || state.name == "ATTDEF") return code == 11;
  }
  if (state.Hatch()) {
    if (!state.paths) return code == 10;  // the elevation point (0, 0, z)
    if (state.pathsDone) return code == 11;  // an MPOLYGON's pattern offset
    // An ellipse edge's 11 is its major axis; a spline edge's 12 and 13 its tangents.
    return (state.edge == 3 && code == 11) || (state.edge == 4 && (code == 12 || code == 13));
  }
  return (state.kind->kept & Codes({code})) != 0;
}

std::string Format(double v, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 3, 15), v);
  return text;
}

// Whether the VERTEX whose pairs start at line `from` is a polyface mesh's
// face record: its flags (70, written after its point) say 128 without 64.
bool FaceRecord(const std::vector<std::string_view>& lines, size_t from) {
  for (size_t i = from; i + 1 < lines.size(); i += 2) {
    const std::optional<int> code = GroupCode(lines[i]);
    if (code == 0) break;
    if (code != 70) continue;
    int flags = 0;
    const std::string_view v = Trim(lines[i + 1]);
    if (std::from_chars(v.data(), v.data() + v.size(), flags).ec != std::errc()) return false;
    return (flags & 128) != 0 && (flags & 64) == 0;
  }
  return false;
}

struct Held {
  std::string_view codeLine, valueLine;
  int code = 0, decimals = 0;
  double x = 0;
};

}  // namespace

bool ShiftGridPoint(CDatum& datum, const CProjection& to, double x, double y, double& outX, double& outY) {
  double phi = 0, lambda = 0;
  if (!datum.GetFromProjection()->GridToGeographicals(x, y, phi, lambda)) return false;
  if (!datum.TransformPoint(phi, lambda, nullptr, 1)) return false;
  return to.GeographicalsToGridSimple(phi, lambda, &outX, &outY, nullptr, nullptr);
}

ShiftedText ShiftDxfText(std::string_view input, const PointShift& shift, const ExportProgress& progress) {
  ShiftedText out;
  if (input.substr(0, kBinarySentinel.size()) == kBinarySentinel) {
    out.error = "a binary DXF file can't be copied line by line; save it as an ASCII DXF file first";
    return out;
  }
  // The lines with where each ends in the input.
  std::vector<std::string_view> lines;
  std::vector<size_t> ends;
  for (size_t at = 0; at < input.size();) {
    size_t stop = input.find_first_of("\r\n", at);
    if (stop == std::string_view::npos) stop = input.size();
    lines.push_back(input.substr(at, stop - at));
    if (stop < input.size() && input[stop] == '\r' && stop + 1 < input.size() && input[stop + 1] == '\n') ++stop;
    at = stop + 1;
    ends.push_back(std::min(at, input.size()));
  }
  std::string& text = out.text;
  text.reserve(input.size() + input.size() / 8);
  const auto put = [&](std::string_view line) {
    text.append(line);
    text.append("\r\n");
  };
  std::optional<Held> held;
  const auto flush = [&] {
    if (!held) return;
    put(held->codeLine);
    put(held->valueLine);
    held.reset();
  };
  bool inEntities = false, sectionOpened = false;
  EntityState entity;
  std::map<std::string, size_t> unknown;
  size_t i = 0;
  for (; i + 1 < lines.size(); i += 2) {
    if (progress && (i % 2048 == 0) && !progress(ends[i + 1], input.size())) {
      out.cancelled = true;
      out.text.clear();
      return out;
    }
    const std::string_view codeLine = lines[i], valueLine = lines[i + 1];
    const std::optional<int> code = GroupCode(codeLine);
    const std::string_view value = Trim(valueLine);
    const bool opening = sectionOpened;
    sectionOpened = false;
    if (code == 0) {
      flush();
      entity.Start(value == "SECTION" ? std::string_view() : value);
      if (inEntities && value == "VERTEX") entity.faceRecord = FaceRecord(lines, i + 2);
      if (inEntities && !entity.kind && value != "ENDSEC") ++unknown[std::string(value)];
      if (value == "SECTION") sectionOpened = true;
      if (value == "ENDSEC") inEntities = false;
      put(codeLine);
      put(valueLine);
      continue;
    }
    if (code == 2 && opening) inEntities = value == "ENTITIES";
    if (code) entity.See(*code, value);
    if (inEntities && code && IsPointCode(*code) && !IsVectorCode(entity, *code)) {
      flush();
      int decimals = 0;
      if (const auto x = Number(valueLine, decimals)) {
        held = Held{codeLine, valueLine, *code, decimals, *x};
        continue;
      }
    } else if (held && code && *code == held->code + 10) {
      int decimals = 0;
      const auto y = Number(valueLine, decimals);
      // A polyline's own point (0, 0) is a placeholder, not a position.
      if (y && !(entity.name == "POLYLINE" && held->x == 0 && *y == 0)) {
        double outX = 0, outY = 0;
        if (shift(held->x, *y, outX, outY)) {
          put(held->codeLine);
          put(Format(outX, held->decimals));
          put(codeLine);
          put(Format(outY, decimals));
          held.reset();
          ++out.moved;
          continue;
        }
        ++out.failed;
      }
    }
    flush();
    put(codeLine);
    put(valueLine);
  }
  flush();
  if (i < lines.size()) put(lines[i]);  // a last line without its pair
  if (progress) progress(input.size(), input.size());
  for (const auto& [name, count] : unknown) out.unknown.emplace_back(name, count);
  out.ok = true;
  return out;
}

std::filesystem::path GridShiftCopyPath(const DataBase::CDxf& dxf) {
  return std::filesystem::path(dxf.m_folder + "_" + dxf.m_name + ".DXF");
}

ExportResult ExportGridShiftCopy(const ExportSetup& setup, const ExportProgress& progress) {
  ExportResult result;
  if (!CheckSetup(setup, progress, result)) return result;
  const DataBase::CDxf& dxf = *setup.drawing;
  const std::filesystem::path input = dxf.GetPath();
  result.file = GridShiftCopyPath(dxf);
  std::string bytes;
  try {
    bytes = Platform::Fs::ReadAll(input);
  } catch (const Platform::VbError& e) {
    result.message = FileProblem(input, "can't be read (" + e.description + ")");
    return result;
  }
  const ShiftedText shifted = ShiftDxfText(
      bytes,
      [&](double x, double y, double& outX, double& outY) {
        return ShiftGridPoint(*setup.datum, *setup.toProjection, x, y, outX, outY);
      },
      progress);
  if (shifted.cancelled) {
    result.message = "Cancelled: " + result.file.string() + " was not written.";
    return result;
  }
  if (!shifted.ok) {
    result.message = FileProblem(input, shifted.error);
    return result;
  }
  if (!WriteWhole(result.file, shifted.text, result)) return result;
  std::string told;
  result.unconverted = shifted.failed;
  if (shifted.failed > 0)
    told = std::to_string(shifted.failed) +
           (shifted.failed == 1 ? " point could not be converted and was copied unchanged."
                                : " points could not be converted and were copied unchanged.");
  if (!shifted.unknown.empty()) {
    std::string kinds;
    for (const auto& [name, count] : shifted.unknown) {
      kinds += (kinds.empty() ? "" : ", ") + std::to_string(count) + " " + name;
      result.unmoved += count;
    }
    told += std::string(told.empty() ? "" : " ") + "Entities of a kind the copy does not know were copied unmoved: " +
            kinds + ".";
  }
  result.message = told;
  return result;
}

}  // namespace Dravlo
