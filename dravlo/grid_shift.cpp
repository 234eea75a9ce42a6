#include "dravlo/grid_shift.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

// Where the pairs of the entity being copied stand, for the codes whose
// meaning depends on it.
struct EntityState {
  std::string name;
  bool embedded = false;     // an MTEXT past its group 101 ("Embedded Object")
  bool polylinePath = false; // a HATCH boundary path of vertices, not edges
  int edge = 0;              // a HATCH edge's type: 1 line, 2 arc, 3 ellipse, 4 spline
  bool paths = false;        // a HATCH past its path count (91): before it 10/20 is the elevation point

  void Start(std::string_view entity) {
    *this = EntityState();
    name = entity;
  }
  void See(int code, std::string_view value) {
    if (name == "MTEXT" && code == 101) embedded = true;
    if (name != "HATCH") return;
    int v = 0;
    if (std::from_chars(value.data(), value.data() + value.size(), v).ec != std::errc()) v = 0;
    if (code == 91) paths = true;
    else if (code == 92) polylinePath = (v & 2) != 0, edge = 0;
    else if (code == 72 && !polylinePath) edge = v;
  }
};

// Whether an X code (10-18) of the entity holds a direction, an axis or a
// size rather than a position: such values are copied.
bool IsVectorCode(const EntityState& state, int code) {
  const std::string_view entity = state.name;
  if (entity == "VIEWPORT") return true;  // paper space view geometry
  // An MTEXT's embedded object: 10 its direction, 11 its position.
  if (state.embedded) return code == 10;
  if (entity == "HATCH") {
    if (!state.paths) return code == 10;  // the elevation point (0, 0, z)
    // An ellipse edge's 11 is its major axis; a spline edge's 12 and 13 its tangents.
    return (state.edge == 3 && code == 11) || (state.edge == 4 && (code == 12 || code == 13));
  }
  if (code == 11)
    return entity == "MTEXT" || entity == "ELLIPSE" || entity == "RAY" || entity == "XLINE" || entity == "IMAGE" ||
           entity == "WIPEOUT" || entity == "TOLERANCE";
  if (code == 12 || code == 13)
    return entity == "IMAGE" || entity == "WIPEOUT" || entity == "SPLINE" || entity == "MLINE";
  // An image's clip boundary is in pixels.
  if (code == 14) return entity == "IMAGE" || entity == "WIPEOUT";
  return false;
}

std::string Format(double v, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 3, 15), v);
  return text;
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
      entity.Start(value);
      if (value == "SECTION") sectionOpened = true;
      if (value == "ENDSEC") inEntities = false;
      put(codeLine);
      put(valueLine);
      continue;
    }
    if (code == 2 && opening) inEntities = value == "ENTITIES";
    if (code) entity.See(*code, value);
    if (inEntities && code && *code >= 10 && *code <= 18 && !IsVectorCode(entity, *code)) {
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
  if (shifted.failed > 0)
    result.message = std::to_string(shifted.failed) + " points could not be converted and were copied unchanged.";
  return result;
}

}  // namespace Dravlo
