#include "tide/engine/np159_records.h"

#include <bit>

namespace Np159Records {

namespace {

uint32_t Get32(const char* at) {
  const auto* b = reinterpret_cast<const unsigned char*>(at);
  return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
         (static_cast<uint32_t>(b[3]) << 24);
}
int32_t GetInt(const char* at) { return static_cast<int32_t>(Get32(at)); }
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
  for (size_t at = 0; at + size <= bytes.size(); at += size) out.push_back(decode(bytes.data() + at));
  return out;
}

}  // namespace

std::string RestoreText(std::string_view field) {
  std::string text;
  for (const char c : field) {
    const char restored = static_cast<char>(255 - static_cast<unsigned char>(c));
    if (restored == '\0') break;
    text += restored;
  }
  return text;
}

double ZoneSeconds(int32_t hhmm) { return (hhmm % 100) * 60.0 + (hhmm / 100) * 3600.0; }

std::vector<TidalFactorDef> ReadTaf(std::string_view bytes) {
  return ReadRecords<TidalFactorDef>(bytes, kTafSize, [](const char* r) {
    std::array<double, 8> v;
    GetDoubles(r, v);
    return TidalFactorDef{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
  });
}

std::vector<MoonPhaseDef> ReadMoon(std::string_view bytes) {
  return ReadRecords<MoonPhaseDef>(bytes, kMoonSize, [](const char* r) {
    MoonPhaseDef m;
    for (size_t i = 0; i < 4; ++i) {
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

}  // namespace Np159Records
