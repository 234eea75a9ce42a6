/*
 * Builds fixed-length binary records as byte strings and puts finished files on disk. Each record
 * function appends its fields in order through the small Put helpers, so the order of the calls is
 * the file layout. Callers join the returned records into one string per file and pass that to
 * WriteFile, or to Write when the name should come from the year and kind.
 */
#include "tools/tidekit/np159_writer.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include "tide/engine/np159.h"

namespace Np159Files {

namespace {

// Shifting gives low byte first whatever the host's byte order: 0x01020304 goes out as 04 03 02
// 01.
void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void PutInt(std::string& out, int v) { Put32(out, static_cast<uint32_t>(v)); }
// The low half goes first, so the eight bytes are little-endian as a whole: 1.0 ends in F0 3F.
void PutDouble(std::string& out, double d) {
  const uint64_t bits = std::bit_cast<uint64_t>(d);
  Put32(out, static_cast<uint32_t>(bits));
  Put32(out, static_cast<uint32_t>(bits >> 32));
}
template <size_t N>
void PutDoubles(std::string& out, const std::array<double, N>& values) {
  for (double v : values) PutDouble(out, v);
}
// Every byte of the field complemented, the inverted NUL filling it out.
void PutInverted(std::string& out, const std::string& text, size_t width) {
  // Always writes exactly width bytes: longer text is cut without a terminator, shorter text is
  // filled with 255. "A" (65) becomes 190.
  for (size_t i = 0; i < width; ++i) {
    const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
    out += static_cast<char>(255 - c);
  }
}
void PutZeros(std::string& out, size_t n) { out.append(n, '\0'); }

std::string FileName(int year, const std::string& kind) {
  char name[64];
  // Two digits with a leading zero: 2005 gives 05.
  std::snprintf(name, sizeof name, "%s%02d.DAT", kind.c_str(), year % 100);
  return GetTideDataPath() + name;
}

}  // namespace

std::string Taf(const std::array<double, 8>& values) {
  std::string out;
  PutDoubles(out, values);
  return out;
}

std::string Moon(const std::array<Phase, 4>& phases) {
  std::string out;
  // Twenty ints, 80 bytes for each lunation.
  for (const Phase& p : phases)
    for (int v : {p.year, p.month, p.day, p.hour, p.minute}) PutInt(out, v);
  return out;
}

std::string Port(const std::string& number, const std::string& name, const std::string& country, double longitude,
                 double latitude, const Thirteen& constants, int zone) {
  // The texts and zeros come to 96 bytes, then 15 doubles, the zone and 4 zeros make 224. Changing
  // one width shifts every later field.
  std::string out;
  PutInverted(out, number, 8);
  PutZeros(out, 1);
  PutInverted(out, name, 40);
  PutZeros(out, 1);
  PutInverted(out, country, 40);
  PutZeros(out, 6);
  PutDouble(out, longitude);
  PutDouble(out, latitude);
  PutDoubles(out, constants);
  PutInt(out, zone);
  PutZeros(out, 4);
  return out;
}

std::string TableVi(const std::string& number, int springsLag, double averageMeanLevel,
                    const std::array<double, 8>& levels) {
  // 88 bytes: 16 before the first double, then nine doubles.
  std::string out;
  PutInverted(out, number, 8);
  PutZeros(out, 4);
  PutInt(out, springsLag);
  PutDouble(out, averageMeanLevel);
  PutDoubles(out, levels);
  return out;
}

std::string Seasonal(const std::string& first, const std::string& last, const Thirteen& values) {
  std::string out;
  // The two texts and their padding take 24 bytes, and the thirteen doubles bring the record to
  // 128.
  PutInverted(out, first, 8);
  PutZeros(out, 1);
  PutInverted(out, last, 8);
  PutZeros(out, 7);
  PutDoubles(out, values);
  return out;
}

std::string Monthly(const std::string& number, const std::string& kind, const Thirteen& values) {
  return Seasonal(number, kind, values);  // the same layout: two texts, then the months
}

Thirteen Months(double start) {
  Thirteen t;
  for (size_t i = 0; i < t.size(); ++i) t[i] = start + static_cast<double>(i);
  return t;
}

void Write(int year, const std::string& kind, const std::string& bytes) {
  if (!WriteFile(FileName(year, kind), bytes)) throw std::runtime_error("cannot write " + FileName(year, kind));
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) return false;
  // A short write counts as a failure; cancelling keeps the later commit from replacing an
  // existing file with part of the data.
  if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

// A file that does not exist is no error here; other failures throw.
void Remove(int year, const std::string& kind) { std::filesystem::remove(FileName(year, kind)); }

}  // namespace Np159Files
