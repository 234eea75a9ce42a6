// Windows-1252 <-> Unicode with our own table, so the result does not depend
// on which codecs the Qt build carries.
#include "platform/text.h"

#include <array>
#include <unordered_map>

namespace Platform::Text {

namespace {

// Bytes 80..9F; the unassigned 81 8D 8F 90 9D keep their C1 control value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98
};

constexpr std::array<char16_t, 256> MakeTable() {
  std::array<char16_t, 256> table{};
  for (int i = 0; i < 256; ++i) table[i] = static_cast<char16_t>(i);
  for (int i = 0; i < 32; ++i) table[0x80 + i] = kHigh[i];
  return table;
}

constexpr std::array<char16_t, 256> kTable = MakeTable();

// Characters of 80..9F that are not their own byte value, back to the byte.
const std::unordered_map<char16_t, unsigned char>& ReverseHigh() {
  static const std::unordered_map<char16_t, unsigned char> map = [] {
    std::unordered_map<char16_t, unsigned char> m;
    for (int i = 0x80; i < 0xA0; ++i) m.emplace(kTable[i], static_cast<unsigned char>(i));
    return m;
  }();
  return map;
}

}  // namespace

QString FromCp1252(std::string_view bytes) {
  QString out;
  out.resize(static_cast<qsizetype>(bytes.size()));
  QChar* data = out.data();
  for (size_t i = 0; i < bytes.size(); ++i)
    data[i] = QChar(kTable[static_cast<unsigned char>(bytes[i])]);
  return out;
}

std::string ToCp1252(const QString& text, char replacement) {
  std::string out;
  out.reserve(static_cast<size_t>(text.size()));
  const auto& reverse = ReverseHigh();
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    const char16_t u = c.unicode();
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      ++i;  // one character outside the basic plane: one replacement
      out.push_back(replacement);
      continue;
    }
    auto it = reverse.find(u);
    if (it != reverse.end()) {
      out.push_back(static_cast<char>(it->second));
    } else if (u < 0x80 || (u >= 0xA0 && u < 0x100)) {
      out.push_back(static_cast<char>(u));
    } else {
      // 80..9F controls that Windows-1252 uses for other characters, and
      // everything beyond Latin-1.
      out.push_back(replacement);
    }
  }
  return out;
}

std::string Utf8ToCp1252(std::string_view utf8) {
  return ToCp1252(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

std::string Cp1252ToUtf8(std::string_view bytes) { return FromCp1252(bytes).toStdString(); }

QString FromUtf8OrCp1252(std::string_view bytes) {
  QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  if (text.contains(QChar::ReplacementCharacter) &&
      text.toUtf8() != QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())))
    return FromCp1252(bytes);
  return text;
}

}  // namespace Platform::Text
