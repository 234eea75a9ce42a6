// Reading a plan file: zone records with their datum shift, four
// coefficient blocks, the border and the check points.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>

#include "oravel/formats/chart_fields.h"
#include "oravel/georef/plan.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/prompter.h"

namespace Oravel {

namespace {

constexpr size_t kNoGeorefTrailer = 21;  // a plan file of header + 21 bytes has no zones
constexpr size_t kZoneHeaderMin = 251;   // the zone header's separator is at or after this
constexpr size_t kShiftField = 225;      // 14 characters: latitude then longitude shift
constexpr size_t kNumberField = 23;
constexpr size_t kBlockFields = 26;
constexpr size_t kBlockLength = kNumberField * kBlockFields;  // 598
constexpr size_t kPositionField = 17;
constexpr size_t kCheckPointRecord = 27;
constexpr double kArcSecondsToRadians = 4.848136811095679e-6;

// The separator is 0x0B CR LF; a set whose line ends were turned into LF
// has 0x0B LF. Returns the separator's length at `pos`, or 0.
size_t SeparatorAt(std::string_view data, size_t pos) {
  if (pos >= data.size() || data[pos] != '\x0B') return 0;
  if (pos + 2 < data.size() && data[pos + 1] == '\r' && data[pos + 2] == '\n') return 3;
  if (pos + 1 < data.size() && data[pos + 1] == '\n') return 2;
  return 0;
}

// First separator at or after `from`: its position, or npos.
size_t FindSeparator(std::string_view data, size_t from, size_t& length) {
  for (size_t pos = data.find('\x0B', from); pos != std::string_view::npos;
       pos = data.find('\x0B', pos + 1)) {
    length = SeparatorAt(data, pos);
    if (length) return pos;
  }
  return std::string_view::npos;
}

// What follows the header line of a plan without georeferencing: 21 bytes
// ending in CR LF, or 20 ending in a bare LF when the set was copied with LF
// line ends (as the header line and the separators may be).
bool IsNoGeorefTrailer(std::string_view rest) {
  if (rest.size() == kNoGeorefTrailer) return true;
  return rest.size() == kNoGeorefTrailer - 1 && rest.back() == '\n' && rest[rest.size() - 2] != '\r';
}

}  // namespace

PlanNumber ParsePlanNumber(std::string_view field) {
  if (field.size() < 23) return {};
  std::string sign(1, field[0]);
  std::string_view exponent = field.substr(19, 4);
  PlanNumber n;
  n.high = ChartFormats::LeadingNumber(sign + std::string(field.substr(1, 9)) + std::string(exponent));
  n.low = ChartFormats::LeadingNumber(sign + std::string(field.substr(10, 9)) + std::string(exponent)) *
          1.0e-16;
  return n;
}

namespace {

void ParseBlock(std::string_view block, PlanCoefficientSet& set) {
  auto field = [&](size_t i) { return ParsePlanNumber(block.substr(i * kNumberField, kNumberField)); };
  set.firstInputOffset = field(0);
  set.secondInputOffset = field(1);
  set.firstOutputOffset = field(2);
  set.secondOutputOffset = field(3);
  for (size_t k = 0; k < kPlanCoefficients; ++k) {
    PlanNumber c = field(4 + k);
    set.high[k] = c.high;
    set.low[k] = c.low;
  }
}

double Digits(std::string_view text) { return ChartFormats::LeadingNumber(text); }

// Position field: latitude sign, DD, MM, ttt; longitude sign, DDD, MM, ttt.
void ParsePosition(std::string_view f, double& lon, double& lat) {
  double latMinutes = Digits(f.substr(3, 2)) + Digits(f.substr(5, 3)) / 1000.0;
  lat = Digits(f.substr(1, 2)) * 3600.0 + latMinutes * 60.0;
  if (f[0] == '-') lat = -lat;
  double lonMinutes = Digits(f.substr(12, 2)) + Digits(f.substr(14, 3)) / 1000.0;
  lon = Digits(f.substr(9, 3)) * 3600.0 + lonMinutes * 60.0;
  if (f[8] == '-') lon = -lon;
}

// Five characters, but an exponent ("9E999", "1E308") reads beyond any
// pixel: such a value is held at the 32-bit range (infinity too), NaN is 0.
int32_t PixelField(std::string_view text) { return TruncatePixel(Digits(text)); }

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

// Latitude scale and check points of a zone that has just been read.
void FinishZone(ChartPlan& plan, int z) {
  PlanZone& zone = plan.zones[z];
  for (auto& p : zone.border) GeoToPixel(plan, 0, z, p.lon, p.lat, p.x, p.y);

  int64_t sumX = 0, sumY = 0;
  for (const auto& p : zone.border) {
    sumX += p.x;
    sumY += p.y;
  }
  const int64_t n = static_cast<int64_t>(zone.border.size());
  const double meanX = n ? static_cast<double>(sumX / n) : 0.0;  // integer means, toward zero
  const double meanY = n ? static_cast<double>(sumY / n) : 0.0;
  double lon0 = 0, lat0 = 0, lon1 = 0, lat1 = 0;
  PixelToGeo(plan, 0, z, meanX, meanY, lon0, lat0);
  PixelToGeo(plan, 0, z, meanX, meanY + 1.0, lon1, lat1);
  zone.latScale = static_cast<float>(std::fabs(lat1 - lat0));

  // One pixel spans latScale of latitude and latScale / cos(latitude) of
  // longitude.
  const double cosLat = std::cos(std::fabs(lat0) * kArcSecondsToRadians);
  const double lonFactor = cosLat < 1.0e-6 ? 1.0 : 1.0 / cosLat;
  for (size_t i = 0; i < zone.checkPoints.size(); ++i) {
    const PlanCheckPoint& cp = zone.checkPoints[i];
    PlanCheckFailure f;
    f.zone = z;
    f.point = static_cast<int>(i);
    f.stored = cp;
    PixelToGeo(plan, 0, z, cp.x, cp.y, f.computedLon, f.computedLat);
    GeoToPixel(plan, 0, z, cp.lon, cp.lat, f.computedX, f.computedY);
    const double scale = zone.latScale;
    bool bad = std::fabs(std::fabs(f.computedLat) - std::fabs(cp.lat)) > scale ||
               std::fabs(std::fabs(f.computedLon) - std::fabs(cp.lon)) > scale * lonFactor ||
               std::llabs(std::llabs(f.computedX) - std::llabs(cp.x)) > 1 ||
               std::llabs(std::llabs(f.computedY) - std::llabs(cp.y)) > 1;
    if (!std::isfinite(f.computedLat) || !std::isfinite(f.computedLon)) bad = true;
    if (bad) plan.checkFailures.push_back(f);
  }
}

std::string PositionText(double lon, double lat) {
  auto part = [](double seconds, int degreeDigits, char pos, char neg) {
    char hemi = seconds < 0 ? neg : pos;
    double minutes = std::fabs(seconds) / 60.0;
    // A malformed check point can lie far beyond any degree count of an int.
    const double degrees = std::trunc(minutes / 60.0);
    minutes -= degrees * 60.0;
    char buf[400];
    std::snprintf(buf, sizeof buf, "%0*.0f %06.3f'%c", degreeDigits, degrees, minutes, hemi);
    return std::string(buf);
  };
  return part(lat, 2, 'N', 'S') + " " + part(lon, 3, 'E', 'W');
}

}  // namespace

bool ParsePlanData(std::string_view data, int headerLineLength, ChartPlan& plan, std::string* error) {
  plan = ChartPlan{};
  if (headerLineLength < 0) return Fail(error, "negative header line length");
  const size_t header = ChartFormats::HeaderLineLength(data, static_cast<size_t>(headerLineLength));
  if (data.size() < header) return Fail(error, "file shorter than its header line");
  if (IsNoGeorefTrailer(data.substr(header))) return true;  // no georeferencing

  size_t pos = header;
  unsigned seen = 0;  // bit r: zone record r has been read
  for (;;) {
    const size_t record = pos;
    if (record + kShiftField + 14 > data.size())
      return Fail(error, "zone record cut short at byte " + std::to_string(record));
    const char rc = data[record], nc = data[record + 1];
    if (rc < '1' || rc > '6' || nc < '1' || nc > '6')
      return Fail(error, "zone number or zone count outside 1 to 6 at byte " + std::to_string(record));
    const int r = rc - '0';
    // The records number the zones 1 to N once each, and all give the same N;
    // a zone left out would convert every position through empty transforms.
    if (record != header && nc - '0' != plan.zoneCount)
      return Fail(error, "zone " + std::to_string(r) + " gives a zone count of " +
                             std::to_string(nc - '0') + ", an earlier zone " +
                             std::to_string(plan.zoneCount));
    plan.zoneCount = nc - '0';
    if (r > plan.zoneCount)
      return Fail(error, "zone " + std::to_string(r) + " of " + std::to_string(plan.zoneCount));
    if (seen & (1u << r))
      return Fail(error, "zone " + std::to_string(r) + " given twice");
    seen |= 1u << r;
    const int z = r - 1;
    PlanZone& zone = plan.zones[z];
    zone = PlanZone{};

    const ChartFormats::DatumShift shift = ChartFormats::ParseDatumShift(
        data.substr(record + kShiftField, 7), data.substr(record + kShiftField + 7, 7));
    zone.hasShift = shift.present;
    zone.latShift = shift.latMinutes * 60.0;
    zone.lonShift = shift.lonMinutes * 60.0;

    size_t sepLength = 0;
    size_t sep = FindSeparator(data, record + kZoneHeaderMin, sepLength);
    if (sep == std::string_view::npos)
      return Fail(error, "zone " + std::to_string(r) + ": header without separator");
    pos = sep + sepLength;

    for (int b = 0; b < 4; ++b) {
      if (pos + kBlockLength > data.size())
        return Fail(error, "zone " + std::to_string(r) + ": coefficient block cut short");
      ParseBlock(data.substr(pos, kBlockLength), zone.sets[b]);
      sep = FindSeparator(data, pos + kBlockLength, sepLength);
      if (sep == std::string_view::npos)
        return Fail(error, "zone " + std::to_string(r) + ": coefficient block without separator");
      pos = sep + sepLength;
    }

    // Border: position fields up to the separator after the last one.
    if (size_t len = SeparatorAt(data, pos)) {
      pos += len;  // a border without points
    } else {
      for (int i = 0; i < kPlanMaxBorderPoints; ++i) {
        if (pos + kPositionField > data.size())
          return Fail(error, "zone " + std::to_string(r) + ": border cut short");
        PlanBorderPoint p;
        ParsePosition(data.substr(pos, kPositionField), p.lon, p.lat);
        zone.border.push_back(p);
        pos += kPositionField;
        if (size_t skip = SeparatorAt(data, pos)) {
          pos += skip;
          break;
        }
      }
    }

    // Check points: position, pixel x and pixel y.
    if (size_t len = SeparatorAt(data, pos)) {
      pos += len;
    } else {
      for (int i = 0; i < kPlanMaxCheckPoints; ++i) {
        if (pos + kCheckPointRecord > data.size())
          return Fail(error, "zone " + std::to_string(r) + ": check points cut short");
        PlanCheckPoint cp;
        std::string_view f = data.substr(pos, kCheckPointRecord);
        ParsePosition(f.substr(0, kPositionField), cp.lon, cp.lat);
        cp.x = PixelField(f.substr(17, 5));
        cp.y = PixelField(f.substr(22, 5));
        zone.checkPoints.push_back(cp);
        pos += kCheckPointRecord;
        if (size_t skip = SeparatorAt(data, pos)) {
          pos += skip;
          break;
        }
      }
    }

    FinishZone(plan, z);
    if (r == plan.zoneCount) {
      for (int n = 1; n <= plan.zoneCount; ++n)
        if (!(seen & (1u << n)))
          return Fail(error, "zone " + std::to_string(n) + " of " +
                                 std::to_string(plan.zoneCount) + " is missing");
      break;
    }
    if (pos >= data.size())
      return Fail(error, "data ends before zone " + std::to_string(plan.zoneCount));
  }
  return true;
}

bool ParsePlanFile(const std::filesystem::path& file, int headerLineLength, ChartPlan& plan,
                   std::string* error) {
  plan = ChartPlan{};
  std::string data;
  try {
    data = Platform::Fs::ReadAll(file);
  } catch (const Platform::VbError& e) {
    return Fail(error, e.description);
  }
  return ParsePlanData(data, headerLineLength, plan, error);
}

std::string CheckFailureMessage(const ChartPlan& plan, int planIndex, const std::string& fileName) {
  if (plan.checkFailures.empty()) return {};
  std::ostringstream out;
  const size_t n = plan.checkFailures.size();
  out << "Plan " << planIndex << " (" << fileName << "): " << n
      << (n == 1 ? " check point does" : " check points do")
      << " not agree with the plan's georeferencing. Positions on this plan may be wrong.";
  for (const auto& f : plan.checkFailures) {
    out << "\nZone " << f.zone + 1 << ", point " << f.point + 1 << ": "
        << PositionText(f.stored.lon, f.stored.lat) << " at pixel " << f.stored.x << ", "
        << f.stored.y << "; the plan gives pixel " << f.computedX << ", " << f.computedY;
  }
  return out.str();
}

bool LoadPlanFile(const std::filesystem::path& file, int headerLineLength, int planIndex,
                  ChartPlan& plan) {
  if (!ParsePlanFile(file, headerLineLength, plan)) return false;
  // Charts are opened again and again (zoom, look-ahead): each plan file's
  // disagreement is told once a session.
  static std::set<std::string> told;
  if (!plan.checkFailures.empty() && told.insert(file.lexically_normal().string()).second) {
    Platform::GetPrompter().MsgBox(
        CheckFailureMessage(plan, planIndex, file.filename().string()),
        Platform::Mb::OKOnly | Platform::Mb::Exclamation, "Chart Plan Check Points");
  }
  return true;
}

}  // namespace Oravel
