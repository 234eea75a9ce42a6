/*
 * Cuts the bytes of a yearly data file into fixed-size records, decodes the fields by byte offset
 * and tells whether the values are plausible. The readers share one loop and differ in record size
 * and field layout. RecordsProblem runs the same readers, so its checks see the values those
 * readers hand out, and it stops at the first bad record. Nothing is kept between calls.
 */
#include "tide/engine/np159_records.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/clock_functions.h"
#include "common/utilities.h"

namespace Np159Records {

namespace {

// Building the word by shifts works on any host byte order and needs no alignment. The bytes go
// through unsigned char, or one of 0x80 and above could sign-extend and spoil the higher bits.
uint32_t Get32(const char* at) {
  const auto* b = reinterpret_cast<const unsigned char*>(at);
  return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
         (static_cast<uint32_t>(b[3]) << 24);
}
int32_t GetInt(const char* at) { return static_cast<int32_t>(Get32(at)); }
// The low word comes first. Both halves are widened to 64 bits before the shift, as shifting a
// 32-bit value by 32 is undefined.
double GetDouble(const char* at) {
  const uint64_t low = Get32(at);
  const uint64_t high = Get32(at + 4);
  return std::bit_cast<double>(low | (high << 32));
}
template <size_t N>
void GetDoubles(const char* at, std::array<double, N>& out) {
  for (size_t i = 0; i < N; ++i) out[i] = GetDouble(at + 8 * i);
}

// Every whole record of `size` bytes, decoded by `decode`.
template <class Record, class Decode>
std::vector<Record> ReadRecords(std::string_view bytes, size_t size, Decode decode) {
  std::vector<Record> out;
  out.reserve(bytes.size() / size);
  // A tail shorter than one record is not decoded: 130 bytes at size 64 give two records and leave
  // 2 bytes unread.
  for (size_t at = 0; at + size <= bytes.size(); at += size) out.push_back(decode(bytes.data() + at));
  return out;
}

}  // namespace

std::string RestoreText(std::string_view field) {
  std::string text;
  for (const char c : field) {
    // A stored 190 restores to 65, 'A', and a stored 255 restores to the NUL that ends the text.
    const char restored = static_cast<char>(255 - static_cast<unsigned char>(c));
    if (restored == '\0') break;
    text += restored;
  }
  return text;
}

// Remainder and quotient both take the sign of the field, so minutes and hours add up: -330 gives
// -1800 - 10800 = -12600.
double ZoneSeconds(int32_t hhmm) { return (hhmm % 100) * 60.0 + (hhmm / 100) * 3600.0; }

std::vector<TidalFactorDef> ReadTaf(std::string_view bytes) {
  return ReadRecords<TidalFactorDef>(bytes, kTafSize, [](const char* r) {
    std::array<double, 8> v;
    GetDoubles(r, v);
    // Filled by position: the struct's members must stay in the order of the doubles in the
    // record, angle before factor.
    return TidalFactorDef{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
  });
}

std::vector<MoonPhaseDef> ReadMoon(std::string_view bytes) {
  return ReadRecords<MoonPhaseDef>(bytes, kMoonSize, [](const char* r) {
    MoonPhaseDef m;
    for (size_t i = 0; i < 4; ++i) {
      // Five 4-byte integers make a phase of 20 bytes, and four phases fill the 80-byte record.
      const char* p = r + 20 * i;
      m.phases[i] = {GetInt(p), GetInt(p + 4), GetInt(p + 8), GetInt(p + 12), GetInt(p + 16)};
    }
    return m;
  });
}

std::vector<Port> ReadPorts(std::string_view bytes) {
  return ReadRecords<Port>(bytes, kPortSize, [](const char* r) {
    Port p;
    p.number = RestoreText({r, 8});
    // The texts start at 0, 9 and 50, so the bytes at 8 and 49 are skipped. The thirteen constants
    // run from 112 up to 216, where the zone begins.
    p.name = RestoreText({r + 9, 40});
    p.country = RestoreText({r + 50, 40});
    p.longitude = GetDouble(r + 96);
    p.latitude = GetDouble(r + 104);
    GetDoubles(r + 112, p.constants);
    p.zone = GetInt(r + 216);
    return p;
  });
}

std::vector<TableVi> ReadTableVi(std::string_view bytes) {
  return ReadRecords<TableVi>(bytes, kTableViSize, [](const char* r) {
    TableVi t;
    t.number = RestoreText({r, 8});
    t.springsLag = GetInt(r + 12);
    t.averageMeanLevel = GetDouble(r + 16);
    // Eight levels from byte 24 end at 88, the record size; a longer array would read past the
    // record.
    GetDoubles(r + 24, t.correctedLevels);
    return t;
  });
}

std::vector<Seasonal> ReadSeasonal(std::string_view bytes) {
  return ReadRecords<Seasonal>(bytes, kSeasonalSize, [](const char* r) {
    Seasonal s;
    s.first = RestoreText({r, 8});
    s.last = RestoreText({r + 9, 8});
    GetDoubles(r + 24, s.values);
    return s;
  });
}

std::vector<Monthly> ReadMonthly(std::string_view bytes) {
  return ReadRecords<Monthly>(bytes, kMonthlySize, [](const char* r) {
    Monthly m;
    m.number = RestoreText({r, 8});
    m.kind = RestoreText({r + 9, 8});
    GetDoubles(r + 24, m.values);
    return m;
  });
}

namespace {

bool Within(double v, double low, double high) { return std::isfinite(v) && v >= low && v <= high; }

// A text is printable: no control character (the restored field ends at its NUL).
bool Printable(const std::string& text) {
  for (const char c : text) {
    // As a signed char, a byte of 0x80 and above would be negative and count as a control
    // character; unsigned, it passes.
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) return false;
  }
  return true;
}

constexpr double kMaxMetres = 100;

template <size_t N>
bool AllMetres(const std::array<double, N>& values) {
  for (const double v : values)
    if (!Within(v, -kMaxMetres, kMaxMetres)) return false;
  return true;
}

std::string Numbered(size_t record, const std::string& what) { return "record " + std::to_string(record + 1) + ": " + what; }

std::string TafProblem(const TidalFactorDef& f) {
  for (const double angle : {f.m2Angle, f.s2Angle, f.k1Angle, f.o1Angle})
    if (!Within(angle, 0, 360)) return "a tidal angle outside 0 to 360 degrees";
  for (const double factor : {f.m2Factor, f.s2Factor, f.k1Factor, f.o1Factor})
    if (!Within(factor, 0, 2)) return "a tidal factor outside 0 to 2";
  return {};
}

std::string MoonProblem(const MoonPhaseDef& m, int year) {
  // For 2024 the window runs from 31 October 2023 to 4 March 2025, both included.
  const long first = DayNumber(1, year) - 62, last = DayNumber(1, year + 1) + 62;
  for (const auto& p : m.phases) {
    // The month and year are tested first, so the calendar functions are given only values in
    // range.
    if (p.month < 1 || p.month > 12 || p.year < 1 || p.year > 9999 || p.day < 1 ||
        p.day > GetDaysInMonth(p.month, p.year) || p.hour < 0 || p.hour > 23 || p.minute < 0 || p.minute > 59)
      return "a moon phase on no real date";
    const long day = DayNumber(DayOfYear(p.day, p.month, p.year), p.year);
    if (day < first || day > last) return "a moon phase in " + std::to_string(p.year) + ", not near " + std::to_string(year);
  }
  return {};
}

std::string PortProblem(const Port& p) {
  if (p.number.empty() || !Printable(p.number) || !Printable(p.name) || !Printable(p.country))
    return "a port number or name that is not text";
  if (!Within(p.latitude, -90, 90) || !Within(p.longitude, -180, 180)) return "a position outside the globe";
  if (p.zone < -1400 || p.zone > 1400) return "a time zone beyond 14 hours";
  for (size_t i = 0; i < p.constants.size(); ++i) {
    // Z0, then g and H of each constituent, then the shallow-water phase and amplitude pairs.
    const bool phase = (i % 2 == 1);
    // Z0 at index 0 puts the phases at the odd indexes: 9 is f4, a phase, and 10 is F4, held to
    // the metre limit.
    if (phase ? !Within(p.constants[i], 0, 360) : !Within(p.constants[i], -kMaxMetres, kMaxMetres))
      return phase ? "a phase outside 0 to 360 degrees" : "a level or amplitude beyond 100 m";
  }
  return {};
}

}  // namespace

std::string RecordsProblem(std::string_view kind, std::string_view bytes, int year) {
  const auto first = [](const auto& records, auto problem) -> std::string {
    for (size_t i = 0; i < records.size(); ++i)
      if (std::string p = problem(records[i]); !p.empty()) return Numbered(i, p);
    return {};
  };
  if (kind == "TAF") return first(ReadTaf(bytes), TafProblem);
  if (kind == "MOON") return first(ReadMoon(bytes), [year](const MoonPhaseDef& m) { return MoonProblem(m, year); });
  if (kind == "Part3") return first(ReadPorts(bytes), PortProblem);
  if (kind == "TableVI")
    return first(ReadTableVi(bytes), [](const TableVi& t) -> std::string {
      if (t.number.empty() || !Printable(t.number)) return "a port number that is not text";
      if (t.springsLag < -15 || t.springsLag > 15) return "a springs lag beyond 15 days";
      if (!Within(t.averageMeanLevel, -kMaxMetres, kMaxMetres) || !AllMetres(t.correctedLevels))
        return "a mean level beyond 100 m";
      return {};
    });
  if (kind == "Seasonal")
    return first(ReadSeasonal(bytes), [](const Seasonal& s) -> std::string {
      if (s.first.empty() || !Printable(s.first) || !Printable(s.last)) return "a port number that is not text";
      if (!AllMetres(s.values)) return "a mean level change beyond 100 m";
      return {};
    });
  if (kind == "M2" || kind == "S2")
    return first(ReadMonthly(bytes), [](const Monthly& m) -> std::string {
      if (m.number.empty() || !Printable(m.number) || !Printable(m.kind)) return "a port number or kind that is not text";
      // Kinds other than amplitudes ("Hm", any case) and phases ('g...') are ignored by the engine.
      const bool amplitude = m.kind.size() == 2 && (m.kind[0] == 'H' || m.kind[0] == 'h') &&
                             (m.kind[1] == 'M' || m.kind[1] == 'm');
      const bool phase = !m.kind.empty() && m.kind[0] == 'g';
      if (!amplitude && !phase) return {};
      for (const double v : m.values)
        if (phase ? !Within(v, -360, 720) : !Within(v, -kMaxMetres, kMaxMetres))
          return phase ? "a monthly phase beyond a turn" : "a monthly amplitude beyond 100 m";
      return {};
    });
  // Any other kind gets the empty answer, as does a file without one whole record.
  return {};
}

int CenturyYear(int yy, std::string_view moonBytes) {
  const std::vector<MoonPhaseDef> rows = ReadMoon(moonBytes);
  int near = 2000 + yy;
  if (!rows.empty() && rows[0].phases[0].year > 0 && rows[0].phases[0].year < 10000) {
    const int seen = rows[0].phases[0].year;
    // The difference is folded into -50 to 49; adding 150 keeps the remainder's operand positive
    // for yy from 0 to 99. Seen 1999 with yy 0: (99 + 150) % 100 - 50 = -1, so the answer is 2000.
    // A distance of exactly 50 goes to the later year.
    near = seen - ((seen % 100 - yy + 150) % 100 - 50);
  }
  return near;
}

}  // namespace Np159Records
