#include "velkar/ports/device_text.h"

#include <array>

namespace DeviceText {

namespace {

// What each byte 0x80..0xFF becomes ("" drops it).
constexpr std::array<const char*, 128> kHigh = {
    // 80: euro, (81), low quote, f-hook, low double quote, ellipsis, dagger, double dagger
    "", "", "'", "f", "\"", "...", "", "",
    // 88: circumflex (dropped: "^" is reserved), per mille, S caron, single angle quote, OE, (8D), Z caron, (8F)
    "", "", "S", "<", "OE", "", "Z", "",
    // 90: (90), quotes, bullet, en dash, em dash
    "", "'", "'", "\"", "\"", "", "-", "-",
    // 98: small tilde (dropped: "~" is reserved), trade mark, s caron, single angle quote, oe, (9D), z caron, Y diaeresis
    "", "", "s", ">", "oe", "", "z", "Y",
    // A0: no-break space, signs and symbols (soft hyphen at AD)
    " ", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    // B0: signs and symbols
    "", "", "", "", "'", "", "", "", "", "", "", "", "", "", "", "",
    // C0
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
    // D0: Eth, N tilde, O..., multiplication sign, O slash, U..., Y acute, Thorn, sharp s
    "D", "N", "O", "O", "O", "O", "O", "x", "O", "U", "U", "U", "U", "Y", "TH", "ss",
    // E0
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    // F0: eth, n tilde, o..., division sign, o slash, u..., y acute, thorn, y diaeresis
    "d", "n", "o", "o", "o", "o", "o", "", "o", "u", "u", "u", "u", "y", "th", "y",
};

}  // namespace

std::string Ascii(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size());
  for (std::size_t i = 0; i < cp1252.size(); ++i) {
    const char c = cp1252[i];
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F)
      out.push_back(c);
    else if (u == '\r' && i + 1 < cp1252.size() && cp1252[i + 1] == '\n')
      continue;  // CR LF: one line break, one blank
    else if (u == '\t' || u == '\r' || u == '\n')
      out.push_back(' ');
    else if (u >= 0x80)
      out += kHigh[u - 0x80];
  }
  return out;
}

std::string Field(std::string_view cp1252) {
  std::string out = Ascii(cp1252);
  std::erase_if(out, [](char c) {
    return c == ',' || c == '*' || c == '$' || c == '!' || c == '\\' || c == '^' || c == '~';
  });
  return out;
}

}  // namespace DeviceText
