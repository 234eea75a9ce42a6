#include "outside/database/dxf_reader.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <limits>
#include <stdexcept>

#include "outside/database/read_support.h"

namespace DataBase {

namespace {

constexpr std::string_view kBinarySentinel("AutoCAD Binary DXF\r\n\x1a\0", 22);
constexpr double kPi = 3.14159265358979323846;
// Drawing co-ordinates farther than this from the grid's origin (metres) are
// loaded, but with a warning: no grid on Earth reaches them.
constexpr double kFarExtent = 1e8;

enum class ValueKind { String, Double, Int16, Int32, Int64, Bool, Chunk };

ValueKind KindOf(int code) {
  if ((code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239) ||
      (code >= 460 && code <= 469) || (code >= 1010 && code <= 1059))
    return ValueKind::Double;
  if ((code >= 60 && code <= 79) || (code >= 170 && code <= 179) || (code >= 270 && code <= 289) ||
      (code >= 370 && code <= 389) || (code >= 400 && code <= 409) || (code >= 1060 && code <= 1070))
    return ValueKind::Int16;
  if ((code >= 90 && code <= 99) || (code >= 420 && code <= 429) || (code >= 440 && code <= 459) || code == 1071)
    return ValueKind::Int32;
  if (code >= 160 && code <= 169) return ValueKind::Int64;
  if (code >= 290 && code <= 299) return ValueKind::Bool;
  if ((code >= 310 && code <= 319) || code == 1004) return ValueKind::Chunk;
  return ValueKind::String;
}

struct Tag {
  int code = 0;
  std::string_view text;  // strings (and, for ASCII files, the value's text)
  double number = 0;      // doubles and integers
  size_t where = 0;       // line number (ASCII) or byte offset (binary) of the group code
};

class ReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using Support::EqualNoCase;
using Support::Trim;

// The group-code / value pairs of an ASCII or binary file, one at a time,
// with one pair of look-ahead.
class Tags {
 public:
  explicit Tags(std::string_view data) : m_data(data) {
    if (m_data.substr(0, kBinarySentinel.size()) == kBinarySentinel) {
      m_binary = true;
      m_pos = kBinarySentinel.size();
      // Group codes are two bytes from R13 on and one byte (255 escaping a
      // two-byte code) before: the first pair is always 0 "SECTION".
      m_twoByteCodes = m_pos + 1 < m_data.size() && m_data[m_pos] == 0 && m_data[m_pos + 1] == 0;
    } else if (m_data.substr(0, 3) == "\xEF\xBB\xBF") {
      m_pos = 3;
    }
  }

  bool Binary() const { return m_binary; }
  // Where the data ends: the line after the last (ASCII) or the byte count (binary).
  size_t EndWhere() const { return m_binary ? m_data.size() : m_line + 1; }
  size_t Position() const { return m_pos; }
  size_t Size() const { return m_data.size(); }

  [[noreturn]] void Fail(size_t where, const std::string& what) const {
    throw ReadError((m_binary ? "byte " : "line ") + std::to_string(where) + ": " + what);
  }
  [[noreturn]] void Fail(const Tag& tag, const std::string& what) const { Fail(tag.where, what); }

  // False at the end of the data.
  bool Next(Tag& tag) {
    if (m_havePushed) {
      tag = m_pushed;
      m_havePushed = false;
      return true;
    }
    do {
      if (!(m_binary ? NextBinary(tag) : NextAscii(tag))) return false;
    } while (tag.code == 999);  // comments
    return true;
  }
  void PushBack(const Tag& tag) {
    m_pushed = tag;
    m_havePushed = true;
  }

 private:
  bool Line(std::string_view& line) {
    if (m_pos >= m_data.size()) return false;
    const size_t end = m_data.find('\n', m_pos);
    const size_t stop = end == std::string_view::npos ? m_data.size() : end;
    line = m_data.substr(m_pos, stop - m_pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    m_pos = end == std::string_view::npos ? m_data.size() : end + 1;
    ++m_line;
    return true;
  }

  bool NextAscii(Tag& tag) {
    std::string_view codeLine;
    // Blank lines after the last pair are tolerated; nowhere else.
    for (;;) {
      if (!Line(codeLine)) return false;
      if (!Trim(codeLine).empty()) break;
      if (m_data.find_first_not_of("\r\n \t", m_pos) != std::string_view::npos)
        Fail(m_line, "empty line where a group code should be");
      m_pos = m_data.size();
      return false;
    }
    tag.where = m_line;
    const std::string_view codeText = Trim(codeLine);
    int code = 0;
    auto [end, ec] = std::from_chars(codeText.data(), codeText.data() + codeText.size(), code);
    if (ec != std::errc() || end != codeText.data() + codeText.size() || code < 0 || code > 1071)
      Fail(m_line, "\"" + std::string(codeText.substr(0, 40)) + "\" is not a group code");
    tag.code = code;
    std::string_view value;
    if (!Line(value)) Fail(m_line, "the file ends after group code " + std::to_string(code));
    tag.text = value;
    tag.number = 0;
    const ValueKind kind = KindOf(code);
    if (kind == ValueKind::String || kind == ValueKind::Chunk) return true;
    const std::string_view t = Trim(value);
    const char* first = t.data();
    const char* last = t.data() + t.size();
    if (!t.empty() && *first == '+') ++first;
    if (kind == ValueKind::Double) {
      double d = 0;
      auto r = std::from_chars(first, last, d);
      if (r.ec != std::errc() || r.ptr != last || !std::isfinite(d))
        Fail(m_line, "group " + std::to_string(code) + " needs a number, not \"" +
                         std::string(t.substr(0, 40)) + "\"");
      tag.number = d;
    } else {
      long long i = 0;
      auto r = std::from_chars(first, last, i);
      if (r.ec != std::errc() || r.ptr != last)
        Fail(m_line, "group " + std::to_string(code) + " needs a whole number, not \"" +
                         std::string(t.substr(0, 40)) + "\"");
      // As wide as the binary form holds (16-bit values written unsigned too).
      const bool fits = kind == ValueKind::Int16  ? i >= -32768 && i <= 65535
                        : kind == ValueKind::Int64 ? true
                                                   : i >= INT32_MIN && i <= INT32_MAX;
      if (!fits) Fail(m_line, "group " + std::to_string(code) + " value " + std::string(t.substr(0, 40)) + " out of range");
      tag.number = static_cast<double>(i);
    }
    return true;
  }

  void Need(size_t bytes) const {
    if (m_data.size() - m_pos < bytes) Fail(m_pos, "the file ends inside a value");
  }
  template <typename T>
  T Take() {
    Need(sizeof(T));
    T v;
    std::memcpy(&v, m_data.data() + m_pos, sizeof(T));  // files are little-endian, as are we
    m_pos += sizeof(T);
    return v;
  }

  bool NextBinary(Tag& tag) {
    if (m_pos >= m_data.size()) return false;
    tag.where = m_pos;
    int code;
    if (m_twoByteCodes) {
      code = Take<uint16_t>();
    } else {
      code = Take<uint8_t>();
      if (code == 255) code = Take<uint16_t>();
    }
    if (code > 1071) Fail(tag.where, std::to_string(code) + " is not a group code");
    tag.code = code;
    tag.text = {};
    tag.number = 0;
    switch (KindOf(code)) {
      case ValueKind::String: {
        const size_t end = m_data.find('\0', m_pos);
        if (end == std::string_view::npos) Fail(m_pos, "the file ends inside a text");
        tag.text = m_data.substr(m_pos, end - m_pos);
        m_pos = end + 1;
        break;
      }
      case ValueKind::Double: {
        const double d = Take<double>();
        if (!std::isfinite(d)) Fail(tag.where, "group " + std::to_string(code) + " holds no number");
        tag.number = d;
        break;
      }
      case ValueKind::Int16: tag.number = Take<int16_t>(); break;
      case ValueKind::Int32: tag.number = Take<int32_t>(); break;
      case ValueKind::Int64: tag.number = static_cast<double>(Take<int64_t>()); break;
      case ValueKind::Bool: tag.number = Take<uint8_t>(); break;
      case ValueKind::Chunk: {
        const size_t length = Take<uint8_t>();
        Need(length);
        tag.text = m_data.substr(m_pos, length);
        m_pos += length;
        break;
      }
    }
    return true;
  }

  std::string_view m_data;
  size_t m_pos = 0;
  size_t m_line = 0;
  bool m_binary = false;
  bool m_twoByteCodes = true;
  Tag m_pushed;
  bool m_havePushed = false;
};

// One object of the file: its name and the pairs up to the next group 0.
struct Object {
  std::string_view name;
  size_t where = 0;
  std::vector<Tag> tags;
};

// The arbitrary axis algorithm: object co-ordinates of the plane with normal
// `n` into world co-ordinates.
struct Ocs {
  DxfPoint ax{1, 0, 0}, ay{0, 1, 0}, az{0, 0, 1};
  bool identity = true;

  static DxfPoint Cross(const DxfPoint& a, const DxfPoint& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static DxfPoint Unit(const DxfPoint& a) {
    const double l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    return {a.x / l, a.y / l, a.z / l};
  }
  // False for a zero normal.
  bool Set(const DxfPoint& n) {
    const double l = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (!(l > 1e-12)) return false;
    az = Unit(n);
    identity = az.x == 0 && az.y == 0 && az.z == 1;
    if (identity) return true;
    if (std::fabs(az.x) < 1.0 / 64 && std::fabs(az.y) < 1.0 / 64)
      ax = Unit(Cross({0, 1, 0}, az));
    else
      ax = Unit(Cross({0, 0, 1}, az));
    ay = Unit(Cross(az, ax));
    return true;
  }
  DxfPoint ToWcs(const DxfPoint& p) const {
    if (identity) return p;
    return {p.x * ax.x + p.y * ay.x + p.z * az.x, p.x * ax.y + p.y * ay.y + p.z * az.y,
            p.x * ax.z + p.y * ay.z + p.z * az.z};
  }
};

// An affine map of world points, with what it does to angles and lengths in
// the drawing plane (for circles, arcs and texts).
struct Xform {
  double m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  double rotation = 0;  // degrees added to text angles
  double scaleY = 1;    // applied to text heights

  DxfPoint Apply(const DxfPoint& p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
  }
  // this after inner.
  Xform After(const Xform& inner) const {
    Xform r;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 4; ++j) {
        double v = j == 3 ? m[i][3] : 0;
        for (int k = 0; k < 3; ++k) v += m[i][k] * inner.m[k][j];
        r.m[i][j] = v;
      }
    r.rotation = rotation + inner.rotation;
    r.scaleY = scaleY * inner.scaleY;
    return r;
  }
};

// Appends the code point as UTF-8.
void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool ValidUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// "\U+XXXX" (four hex digits, a code point the file's code page lacks) as
// the character.
std::string DecodeUnicodeEscapes(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '\\' && i + 6 < in.size() && (in[i + 1] == 'U' || in[i + 1] == 'u') && in[i + 2] == '+') {
      uint32_t c = 0;
      bool hex = true;
      for (size_t k = 3; k < 7 && hex; ++k) {
        const char h = in[i + k];
        const int d = h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10 : h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1;
        hex = d >= 0;
        c = c * 16 + static_cast<uint32_t>(d < 0 ? 0 : d);
      }
      if (hex && !(c >= 0xD800 && c <= 0xDFFF)) {
        AppendUtf8(out, c);
        i += 6;
        continue;
      }
    }
    out += in[i];
  }
  return out;
}

// The file's texts into UTF-8, the one form the records keep: R2007 and
// later files are UTF-8, older ones in the code page their header names
// ($DWGCODEPAGE, Windows-1252 when it names none or one unknown here); a
// file without either, whose text is UTF-8 (written by hand or by a
// program that knows no code pages), is taken as it is.
class TextDecoder {
 public:
  TextDecoder() = default;
  TextDecoder(const TextDecoder&) = delete;
  TextDecoder& operator=(const TextDecoder&) = delete;
  ~TextDecoder() {
    if (m_iconv != reinterpret_cast<iconv_t>(-1)) iconv_close(m_iconv);
  }

  void SetVersion(std::string_view version) { m_utf8 = version >= "AC1021"; }
  void SetCodePage(std::string_view name) {
    m_declared = true;
    m_codePage = CharsetOf(name);
    if (m_iconv != reinterpret_cast<iconv_t>(-1)) iconv_close(m_iconv), m_iconv = reinterpret_cast<iconv_t>(-1);
  }
  bool Utf8() const { return m_utf8; }

  std::string operator()(std::string_view raw) {
    const bool plain = std::all_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (plain) return m_utf8 || raw.find('\\') == std::string_view::npos ? std::string(raw) : DecodeUnicodeEscapes(raw);
    if (m_utf8 || (!m_declared && ValidUtf8(raw))) return m_utf8 ? std::string(raw) : DecodeUnicodeEscapes(raw);
    return DecodeUnicodeEscapes(Convert(raw));
  }

 private:
  // ezdxf's names of the code pages, as iconv names them.
  static std::string CharsetOf(std::string_view name) {
    std::string upper(name);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper.rfind("ANSI_", 0) == 0 && upper.size() > 5 &&
        std::all_of(upper.begin() + 5, upper.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return "CP" + upper.substr(5);
    if (upper.rfind("DOS", 0) == 0 && upper.size() > 3 &&
        std::all_of(upper.begin() + 3, upper.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return "CP" + upper.substr(3);
    if (upper.rfind("ISO8859-", 0) == 0) return "ISO-" + upper.substr(3);
    if (upper == "UTF-8" || upper == "UTF8") return "UTF-8";
    if (upper == "MACINTOSH" || upper == "MAC-ROMAN") return "MACINTOSH";
    return "CP1252";
  }

  // Through iconv; a byte the code page lacks becomes U+FFFD.
  std::string Convert(std::string_view raw) {
    if (m_iconv == reinterpret_cast<iconv_t>(-1)) {
      m_iconv = iconv_open("UTF-8", m_codePage.c_str());
      if (m_iconv == reinterpret_cast<iconv_t>(-1)) m_iconv = iconv_open("UTF-8", "CP1252");
      if (m_iconv == reinterpret_cast<iconv_t>(-1)) return std::string(raw);
    }
    iconv(m_iconv, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    char buffer[256];
    char* in = const_cast<char*>(raw.data());
    size_t left = raw.size();
    while (left > 0) {
      char* to = buffer;
      size_t room = sizeof buffer;
      const size_t r = iconv(m_iconv, &in, &left, &to, &room);
      out.append(buffer, static_cast<size_t>(to - buffer));
      if (r == static_cast<size_t>(-1) && errno != E2BIG) {
        out += "\xEF\xBF\xBD";  // U+FFFD for the byte it could not read
        ++in, --left;
        iconv(m_iconv, nullptr, nullptr, nullptr, nullptr);
      }
    }
    return out;
  }

  bool m_utf8 = false;
  bool m_declared = false;
  std::string m_codePage = "CP1252";
  iconv_t m_iconv = reinterpret_cast<iconv_t>(-1);
};

// A TEXT's value without its control codes, as ezdxf's plain_text() gives
// it: %%c %%d %%p as their signs, %%% a percent sign, %%nnn the character
// of that number, the underline, overline and strike-through switches
// (%%u %%o %%k) dropped.
std::string PlainText(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '%' || i + 2 >= in.size() || in[i + 1] != '%') {
      out += in[i];
      continue;
    }
    const char code = static_cast<char>(std::tolower(static_cast<unsigned char>(in[i + 2])));
    if (code == 'c') out += "\u00D8";
    else if (code == 'd') out += "\u00B0";
    else if (code == 'p') out += "\u00B1";
    else if (code == '%') out += '%';
    else if (code == 'u' || code == 'o' || code == 'k') {
    } else if (i + 4 < in.size() && std::isdigit(static_cast<unsigned char>(in[i + 2])) &&
               std::isdigit(static_cast<unsigned char>(in[i + 3])) && std::isdigit(static_cast<unsigned char>(in[i + 4]))) {
      const int c = (in[i + 2] - '0') * 100 + (in[i + 3] - '0') * 10 + (in[i + 4] - '0');
      if (c > 0 && c < 256) AppendUtf8(out, static_cast<uint32_t>(c));
      i += 2;
    } else {
      out.append(in.substr(i, 3));
    }
    i += 2;
  }
  return out;
}

// The words of an MTEXT's contents without its format codes, as ezdxf's
// plain_text() gives them: caret notation decoded, \P a line break, \N a
// blank, the other codes and the grouping braces dropped, a stack's parts
// kept, %%c %%d %%p as their signs.
std::string PlainMtext(std::string_view in) {
  std::string raw;
  raw.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    const auto next = i + 1 < in.size() ? static_cast<unsigned char>(in[i + 1]) : 0x80;
    if (in[i] == '^' && next < 0x80) {
      raw += static_cast<char>((static_cast<int>(next) - 64 + 126) % 126);
      ++i;
    } else {
      raw += in[i];
    }
  }
  std::string out;
  out.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '\\') {
      if (++i >= raw.size()) break;
      const char command = raw[i];
      if (command == '\\' || command == '{' || command == '}') {
        out += command;
      } else if (std::strchr("PNLlOoKkX", command)) {
        if (command == 'P') out += '\n';
        else if (command == 'N') out += ' ';
      } else {
        // Commands with an argument end at a semicolon; a stack keeps its parts.
        const size_t end = raw.find(';', i + 1);
        if (end == std::string::npos) {
          out += '\\';
          out += command;
          continue;
        }
        if (command == 'S') out.append(raw, i + 1, end - i - 1);
        i = end;
      }
    } else if (c == '{' || c == '}') {
      continue;
    } else if (c == '%' && i + 1 < raw.size() && raw[i + 1] == '%') {
      ++i;
      if (++i >= raw.size()) break;
      switch (std::tolower(static_cast<unsigned char>(raw[i]))) {
        case 'c': out += "\u00D8"; break;
        case 'd': out += "\u00B0"; break;
        case 'p': out += "\u00B1"; break;
        default: out += "%%", out += raw[i]; break;
      }
    } else {
      out += c;
    }
  }
  return out;
}

// Whether the 2 x 2 map turns and scales evenly (+1), mirrors and scales
// evenly (-1), or does neither (0).
int EvenMap(const double m[2][2]) {
  const double a = m[0][0], b = m[0][1], c = m[1][0], d = m[1][1];
  const double tolerance = 1e-9 * (std::fabs(a) + std::fabs(b) + std::fabs(c) + std::fabs(d));
  if (a * d - b * c == 0) return 0;
  if (std::fabs(a - d) <= tolerance && std::fabs(b + c) <= tolerance) return 1;
  if (std::fabs(a + d) <= tolerance && std::fabs(b - c) <= tolerance) return -1;
  return 0;
}

double Degrees360(double a) {
  a = std::fmod(a, 360.0);
  return a < 0 ? a + 360 : a;
}

class Reader {
 public:
  Reader(std::string_view bytes, CDxf& dxf, const DxfProgress& progress, const DxfLimits& limits)
      : m_tags(bytes), m_dxf(dxf), m_progress(progress), m_limits(limits) {}

  void Run() {
    Tag tag;
    bool sawEof = false;
    int sections = 0;
    while (m_tags.Next(tag)) {
      if (tag.code != 0) m_tags.Fail(tag, "group " + std::to_string(tag.code) + " outside a section");
      if (tag.text == "EOF") {
        sawEof = true;
        break;
      }
      if (tag.text != "SECTION") m_tags.Fail(tag, "\"" + std::string(tag.text.substr(0, 40)) + "\" outside a section");
      Tag name;
      if (!m_tags.Next(name) || name.code != 2) m_tags.Fail(tag, "a SECTION without its name");
      if (name.text == "HEADER")
        Header();
      else if (name.text == "TABLES")
        Tables();
      else if (name.text == "BLOCKS")
        Blocks();
      else if (name.text == "ENTITIES")
        Entities();
      else
        SkipSection(tag);
      ++sections;
    }
    // An empty file, or one of something else, is no drawing.
    if (sections == 0 && !sawEof) throw ReadError("not a DXF file: it holds no SECTION");
    // A file cut short at a section's end reads as a whole drawing of less
    // than it holds: only its closing EOF tells it is whole.
    if (!sawEof) m_tags.Fail(m_tags.EndWhere(), "the file is damaged: it stops here without its closing \"0 EOF\"");
    if (sections == 0) throw ReadError("not a DXF file: it holds no SECTION");
    Expand();
    Extents();
  }

  // What the caller should know of a drawing that was read.
  const std::string& Warning() const { return m_warning; }

 private:
  // Reading the file fills the first four fifths of the progress, expanding
  // the inserts the last fifth: both report now and then and both can be
  // cancelled.
  void Progress() {
    if (!m_progress || ++m_objectsSinceProgress < 4096) return;
    m_objectsSinceProgress = 0;
    size_t done = m_tags.Position() * 4;
    if (m_expandOf > 0) done = m_tags.Size() * 4 + m_tags.Size() * m_expandAt / m_expandOf;
    if (!m_progress(done, m_tags.Size() * 5)) throw ReadError("cancelled");
  }

  // Reads the next object (group 0 and its pairs); false at ENDSEC.
  bool NextObject(Object& object, const Tag& sectionStart) {
    Tag tag;
    if (!m_tags.Next(tag)) m_tags.Fail(sectionStart, "the section never ends (no ENDSEC)");
    if (tag.code != 0) m_tags.Fail(tag, "group " + std::to_string(tag.code) + " where an object should start");
    if (tag.text == "ENDSEC") return false;
    if (tag.text == "EOF" || tag.text == "SECTION") m_tags.Fail(tag, "the section never ends (no ENDSEC)");
    object.name = tag.text;
    object.where = tag.where;
    object.tags.clear();
    while (m_tags.Next(tag)) {
      if (tag.code == 0) {
        m_tags.PushBack(tag);
        break;
      }
      if (object.tags.size() >= 1'000'000) m_tags.Fail(object.where, "an object with too many values");
      object.tags.push_back(tag);
    }
    Progress();
    return true;
  }

  // A section the reader has no use for (THUMBNAILIMAGE, ACDSDATA,
  // OBJECTS, CLASSES ...) is passed over pair by pair to its ENDSEC: its
  // contents need not start with an object.
  void SkipSection(const Tag& sectionStart) {
    Tag tag;
    for (;;) {
      if (!m_tags.Next(tag)) m_tags.Fail(sectionStart, "the section never ends (no ENDSEC)");
      if (tag.code != 0) continue;
      if (tag.text == "ENDSEC") return;
      if (tag.text == "EOF" || tag.text == "SECTION") m_tags.Fail(tag, "the section never ends (no ENDSEC)");
      Progress();
    }
  }

  static DxfPoint PointOf(const Object& o, size_t i, int xCode) {
    DxfPoint p;
    p.x = o.tags[i].number;
    for (size_t j = i + 1; j < o.tags.size() && j <= i + 2; ++j) {
      if (o.tags[j].code == xCode + 10) p.y = o.tags[j].number;
      else if (o.tags[j].code == xCode + 20) p.z = o.tags[j].number;
    }
    return p;
  }

  void Header() {
    Tag start;
    start.where = m_tags.Position();
    Tag tag;
    std::string variable;
    for (;;) {
      if (!m_tags.Next(tag)) m_tags.Fail(start, "the header never ends (no ENDSEC)");
      if (tag.code == 0) {
        if (tag.text == "ENDSEC") break;
        m_tags.Fail(tag, "\"" + std::string(tag.text.substr(0, 40)) + "\" inside the header");
      }
      if (tag.code == 9) {
        variable = tag.text;
        continue;
      }
      if (variable == "$ACADVER" && tag.code == 1) m_dxf.m_version = tag.text, m_text.SetVersion(tag.text);
      else if (variable == "$DWGCODEPAGE" && tag.code == 3) m_text.SetCodePage(tag.text);
      else if (variable == "$INSUNITS" && tag.code == 70) m_dxf.m_insUnits = static_cast<int>(tag.number);
      else if (variable == "$EXTMIN" || variable == "$EXTMAX") {
        DxfPoint& p = variable == "$EXTMIN" ? m_dxf.m_headerExtMin : m_dxf.m_headerExtMax;
        if (tag.code == 10) p.x = tag.number, (variable == "$EXTMIN" ? m_extMin : m_extMax) = true;
        else if (tag.code == 20) p.y = tag.number;
        else if (tag.code == 30) p.z = tag.number;
      }
    }
    m_dxf.m_hasHeaderExtents = m_extMin && m_extMax;
  }

  void Tables() {
    Tag start;
    start.where = m_tags.Position();
    Object o;
    std::string table;
    while (NextObject(o, start)) {
      if (o.name == "TABLE") {
        table.clear();
        for (const Tag& t : o.tags)
          if (t.code == 2) table = t.text;
      } else if (o.name == "ENDTAB") {
        table.clear();
      } else if (o.name == "BLOCK_RECORD" && table == "BLOCK_RECORD") {
        // A block the table names exists, empty until BLOCKS defines it.
        for (const Tag& t : o.tags)
          if (t.code == 2) {
            std::string name = m_text(t.text);
            if (m_dxf.FindBlock(name)) continue;
            if (m_dxf.m_blocks.size() >= 1'000'000) m_tags.Fail(o.where, "too many blocks");
            m_dxf.AddBlock(std::move(name));
          }
      } else if (o.name == "LAYER" && table == "LAYER") {
        CDxfLayer layer;
        for (const Tag& t : o.tags) {
          if (t.code == 2) layer.name = m_text(t.text);
          else if (t.code == 62) {
            const int c = static_cast<int>(t.number);
            layer.off = c < 0;
            layer.colour = std::abs(c);
          } else if (t.code == 70) layer.frozen = (static_cast<int>(t.number) & 1) != 0;
        }
        if (layer.colour > 256) m_tags.Fail(o.where, "layer colour " + std::to_string(layer.colour) + " out of range");
        layer.status = layer.off || layer.frozen ? 0 : 1;
        if (m_dxf.m_layers.size() >= 1'000'000) m_tags.Fail(o.where, "too many layers");
        m_dxf.AddLayer(std::move(layer));
      }
    }
  }

  void Blocks() {
    Tag start;
    start.where = m_tags.Position();
    Object o;
    CDxfBlock* block = nullptr;
    while (NextObject(o, start)) {
      if (o.name == "BLOCK") {
        if (block) m_tags.Fail(o.where, "a BLOCK inside block \"" + block->name + "\"");
        std::string name;
        DxfPoint base;
        for (size_t i = 0; i < o.tags.size(); ++i) {
          if (o.tags[i].code == 2) name = m_text(o.tags[i].text);
          else if (o.tags[i].code == 10) base = PointOf(o, i, 10);
        }
        block = m_dxf.FindBlock(name);
        if (block && !block->entities.empty()) m_tags.Fail(o.where, "block \"" + name + "\" defined twice");
        if (!block) {
          if (m_dxf.m_blocks.size() >= 1'000'000) m_tags.Fail(o.where, "too many blocks");
          block = &m_dxf.AddBlock(name);
        }
        block->base = base;
      } else if (o.name == "ENDBLK") {
        if (!block) m_tags.Fail(o.where, "ENDBLK without its BLOCK");
        block = nullptr;
      } else {
        if (!block) m_tags.Fail(o.where, "an entity outside every BLOCK");
        Entity(o, block->entities, start);
      }
    }
    if (block) m_tags.Fail(start, "block \"" + block->name + "\" never ends (no ENDBLK)");
  }

  void Entities() {
    Tag start;
    start.where = m_tags.Position();
    Object o;
    while (NextObject(o, start)) Entity(o, m_dxf.m_entities, start);
  }

  void Keep(std::vector<CDxfEntity>& list, CDxfEntity&& e, size_t where) {
    if (++m_kept > m_limits.maxEntities) m_tags.Fail(where, "more entities than can be kept");
    list.push_back(std::move(e));
  }

  // The points along the bulged segment from a to b, ends left out, in the
  // segment's plane.
  void BulgePoints(const DxfPoint& a, const DxfPoint& b, double bulge, std::vector<DxfVertex>& out) const {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double chord = std::hypot(dx, dy);
    if (bulge == 0 || !(chord > 0) || !std::isfinite(bulge)) return;
    const double k = (1 - bulge * bulge) / (4 * bulge);
    const double cx = (a.x + b.x) / 2 - dy * k, cy = (a.y + b.y) / 2 + dx * k;
    const double r = chord * (1 + bulge * bulge) / (4 * std::fabs(bulge));
    const double sweep = 4 * std::atan(bulge);
    const double start = std::atan2(a.y - cy, a.x - cx);
    const size_t pieces = std::clamp<size_t>(static_cast<size_t>(std::ceil(std::fabs(sweep) / (kPi / 36))), 1,
                                             m_limits.maxArcPoints);
    for (size_t i = 1; i < pieces; ++i) {
      const double t = start + sweep * static_cast<double>(i) / static_cast<double>(pieces);
      out.push_back({{cx + r * std::cos(t), cy + r * std::sin(t), a.z}, true});
    }
  }

  // The arc or circle `e` (centre, radius and angles before the map) carried
  // by a map that takes points by `map` and whose part in the drawing plane
  // is `plane`. A map that keeps its shape (turned, scaled evenly, mirrored)
  // moves the centre, scales the radius and turns the angles, a mirror
  // swapping the ends (start' = a - end, end' = a - start for a mirror about
  // the line at a/2); any other leaves the figure as points along the
  // ellipse it becomes: a circle from north clockwise in 361 points, an arc
  // from its start to its end a degree apart at most.
  template <typename Map>
  void PlaceArc(CDxfEntity& e, const double plane[2][2], const Map& map) const {
    const int even = EvenMap(plane);
    if (even != 0) {
      const double a = std::atan2(plane[1][0], plane[0][0]) * 180 / kPi;
      e.radius *= std::sqrt(std::fabs(plane[0][0] * plane[1][1] - plane[0][1] * plane[1][0]));
      if (e.type == kDxfArc) {
        const double start = e.startAngle, end = e.endAngle;
        e.startAngle = Degrees360(even > 0 ? start + a : a - end);
        e.endAngle = Degrees360(even > 0 ? end + a : a - start);
      }
      e.p[0] = map(e.p[0]);
      return;
    }
    const DxfPoint c = e.p[0];
    const double r = e.radius;
    e.vertices.clear();
    if (e.type == kDxfCircle) {
      for (int k = 0; k <= 360; ++k) {
        const double t = k * kPi / 180;
        e.vertices.push_back({map(DxfPoint{c.x + r * std::sin(t), c.y + r * std::cos(t), c.z}), true});
      }
    } else {
      double sweep = std::fmod(e.endAngle - e.startAngle, 360.0);
      if (sweep <= 0) sweep += 360;
      const int pieces = std::max(2, static_cast<int>(std::ceil(sweep)));
      for (int k = 0; k <= pieces; ++k) {
        const double t = (e.startAngle + sweep * k / pieces) * kPi / 180;
        e.vertices.push_back({map(DxfPoint{c.x + r * std::cos(t), c.y + r * std::sin(t), c.z}), true});
      }
    }
    e.p[0] = map(c);
  }

  // Vertices with their bulges (object co-ordinates) into the entity's
  // world vertices, arcs turned into points.
  void PolylineVertices(CDxfEntity& e, const std::vector<std::pair<DxfPoint, double>>& in, const Ocs& ocs,
                        size_t where) const {
    const bool closed = (e.flags & 1) != 0;
    e.vertices.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
      e.vertices.push_back({in[i].first, false});
      if (i + 1 < in.size()) BulgePoints(in[i].first, in[i + 1].first, in[i].second, e.vertices);
      else if (closed && in.size() > 1) BulgePoints(in[i].first, in[0].first, in[i].second, e.vertices);
      if (e.vertices.size() > m_limits.maxVertices) m_tags.Fail(where, "a polyline with too many vertices");
    }
    if (!ocs.identity)
      for (DxfVertex& v : e.vertices) v.p = ocs.ToWcs(v.p);
  }

  void Entity(const Object& whole, std::vector<CDxfEntity>& list, const Tag& sectionStart) {
    // An MTEXT's own values end at group 101: what follows ("Embedded
    // Object", column and field data) reuses codes such as 10 and 11.
    const Object* source = &whole;
    Object mtextOnly;
    if (whole.name == "MTEXT") {
      const auto end = std::find_if(whole.tags.begin(), whole.tags.end(), [](const Tag& t) { return t.code == 101; });
      if (end != whole.tags.end()) {
        mtextOnly.name = whole.name;
        mtextOnly.where = whole.where;
        mtextOnly.tags.assign(whole.tags.begin(), end);
        source = &mtextOnly;
      }
    }
    const Object& o = *source;
    CDxfEntity e;
    e.name = o.name;
    DxfPoint extrusion{0, 0, 1};
    bool paperSpace = false;
    double elevation = 0;
    std::vector<std::pair<DxfPoint, double>> vertices;
    std::string mtext;
    bool haveDirection = false;
    bool haveLayer = false;
    DxfPoint direction;
    for (size_t i = 0; i < o.tags.size(); ++i) {
      const Tag& t = o.tags[i];
      switch (t.code) {
        case 5: e.handle = t.text; break;
        case 8: e.layer = LayerIndex(m_text(t.text)), haveLayer = true; break;
        case 62: {
          const int c = static_cast<int>(t.number);
          if (c < -256 || c > 257) m_tags.Fail(t, "colour " + std::to_string(c) + " out of range");
          e.colour = c;
          break;
        }
        case 67: paperSpace = t.number != 0; break;
        case 210: extrusion = PointOf(o, i, 210); break;
        default: break;
      }
    }
    const auto count = [&](int code) {
      for (const Tag& t : o.tags)
        if (t.code == code) return t.number;
      return std::numeric_limits<double>::quiet_NaN();
    };
    const auto point = [&](int code, DxfPoint fallback = {}) {
      for (size_t i = 0; i < o.tags.size(); ++i)
        if (o.tags[i].code == code) return PointOf(o, i, code);
      return fallback;
    };
    const auto value = [&](int code, double fallback) {
      const double v = count(code);
      return std::isnan(v) ? fallback : v;
    };
    if (!haveLayer) e.layer = LayerIndex("0");  // the file format's default
    Ocs ocs;
    if (!ocs.Set(extrusion)) m_tags.Fail(o.where, "an extrusion of zero length");
    e.extrusion = extrusion;

    const std::string_view n = o.name;
    if (n == "LINE") {
      e.type = kDxfLine;
      e.p[0] = point(10);
      e.p[1] = point(11);
    } else if (n == "POINT") {
      e.type = kDxfPoint;
      e.p[0] = point(10);
    } else if (n == "CIRCLE" || n == "ARC") {
      e.type = n == "CIRCLE" ? kDxfCircle : kDxfArc;
      e.p[0] = point(10);
      e.radius = value(40, 0);
      if (e.radius < 0) m_tags.Fail(o.where, "a negative radius");
      if (e.type == kDxfArc) {
        e.startAngle = value(50, 0);
        e.endAngle = value(51, 360);
      } else {
        e.endAngle = 360;
      }
      // The angles are the object plane's: seen from above, a plane whose
      // normal points down mirrors them, a tilted one makes an ellipse.
      if (!ocs.identity) {
        const double plane[2][2] = {{ocs.ax.x, ocs.ay.x}, {ocs.ax.y, ocs.ay.y}};
        PlaceArc(e, plane, [&](const DxfPoint& p) { return ocs.ToWcs(p); });
      }
    } else if (n == "TEXT" || n == "MTEXT" || n == "ATTRIB" || n == "ATTDEF") {
      e.type = n == "TEXT" || n == "MTEXT" ? kDxfText : kDxfOther;
      e.p[0] = n == "MTEXT" ? point(10) : ocs.ToWcs(point(10));
      e.p[1] = n == "MTEXT" ? point(10) : ocs.ToWcs(point(11, point(10)));
      e.height = value(40, 0);
      e.width = value(41, 1);
      e.rotation = value(50, 0);
      for (const Tag& t : o.tags) {
        if (t.code == 1) e.text = t.text;
        else if (t.code == 3) mtext += t.text;
        else if (t.code == 11 && n == "MTEXT") haveDirection = true;
      }
      // The contents' pieces are joined before decoding: a piece may end
      // inside a character or an escape.
      if (n == "MTEXT") {
        e.text = PlainMtext(m_text.Utf8() ? DecodeUnicodeEscapes(mtext + e.text) : m_text(mtext + e.text));
        if (haveDirection) {
          direction = point(11);
          e.rotation = std::atan2(direction.y, direction.x) * 180 / kPi;
        }
        const int attach = static_cast<int>(value(71, 1));
        e.justification = attach >= 1 && attach <= 9 ? ((attach - 1) % 3) + 8 * (3 - (attach - 1) / 3) : 24;
        // A width or spacing no text could take is left out: the text then
        // breaks at its line breaks alone, its lines at the standard spacing.
        const double wrap = value(41, 0), spacing = value(44, 1);
        e.wrapWidth = wrap > 0 && wrap < 1e12 ? wrap : 0;
        e.lineSpacing = spacing >= 0.25 && spacing <= 4 ? spacing : 1;
        e.width = 1;
      } else {
        e.text = PlainText(m_text.Utf8() ? DecodeUnicodeEscapes(e.text) : m_text(e.text));
        const double across = value(72, 0), along = value(73, 0);
        e.justification = (across >= 0 && across <= 5 ? static_cast<int>(across) : 0) +
                          8 * (along >= 0 && along <= 3 ? static_cast<int>(along) : 0);
      }
    } else if (n == "LWPOLYLINE") {
      e.type = kDxfLwPolyline;
      e.flags = static_cast<int>(value(70, 0));
      elevation = value(38, 0);
      const double declared = value(90, 0);
      if (declared < 0 || declared > static_cast<double>(m_limits.maxVertices))
        m_tags.Fail(o.where, "a vertex count out of range");
      for (size_t i = 0; i < o.tags.size(); ++i) {
        const Tag& t = o.tags[i];
        if (t.code == 10) {
          DxfPoint p = PointOf(o, i, 10);
          p.z = elevation;
          vertices.emplace_back(p, 0.0);
        } else if (t.code == 42 && !vertices.empty()) {
          vertices.back().second = t.number;
        }
      }
      if (vertices.size() != static_cast<size_t>(declared))
        m_tags.Fail(o.where, "LWPOLYLINE declares " + std::to_string(static_cast<size_t>(declared)) +
                                 " vertices but holds " + std::to_string(vertices.size()));
      PolylineVertices(e, vertices, ocs, o.where);
    } else if (n == "POLYLINE") {
      e.type = kDxfPolyline;
      e.flags = static_cast<int>(value(70, 0));
      elevation = point(10).z;
      const bool is3d = (e.flags & (8 | 16 | 64)) != 0;
      const bool polyface = (e.flags & 64) != 0;
      std::vector<std::array<int, 4>> faces;  // a polyface's faces: 1-based vertex numbers, 0 none
      // The VERTEX objects up to SEQEND.
      Object v;
      for (;;) {
        if (!NextObject(v, sectionStart) || v.name == "ENDBLK")
          m_tags.Fail(o.where, "a POLYLINE without its SEQEND");
        if (v.name == "SEQEND") break;
        if (v.name != "VERTEX") m_tags.Fail(v.where, "\"" + std::string(v.name.substr(0, 40)) + "\" inside a POLYLINE");
        int vflags = 0;
        DxfPoint p;
        double bulge = 0;
        std::array<int, 4> face{};
        for (size_t i = 0; i < v.tags.size(); ++i) {
          const int code = v.tags[i].code;
          if (code == 10) p = PointOf(v, i, 10);
          else if (code == 42) bulge = v.tags[i].number;
          else if (code == 70) vflags = static_cast<int>(v.tags[i].number);
          else if (code >= 71 && code <= 74) face[static_cast<size_t>(code - 71)] = std::abs(static_cast<int>(v.tags[i].number));
        }
        // Spline frame points are not on the line; a polyface's face
        // records name the vertices of its faces.
        if (vflags & 16) continue;
        if ((vflags & 128) && !(vflags & 64)) {
          if (polyface) {
            if (faces.size() >= m_limits.maxVertices) m_tags.Fail(v.where, "a polyface with too many faces");
            faces.push_back(face);
          }
          continue;
        }
        if (!is3d) p.z = elevation;
        if (vertices.size() >= m_limits.maxVertices) m_tags.Fail(v.where, "a polyline with too many vertices");
        vertices.emplace_back(p, is3d ? 0.0 : bulge);
      }
      if (polyface) {
        // Each face is its own closed outline.
        e.flags = 1;
        for (const std::array<int, 4>& face : faces) {
          CDxfEntity outline = e;
          for (const int number : face) {
            if (number == 0) continue;
            if (static_cast<size_t>(number) > vertices.size())
              m_tags.Fail(o.where, "a polyface face names vertex " + std::to_string(number) + " of " +
                                       std::to_string(vertices.size()));
            outline.vertices.push_back({vertices[static_cast<size_t>(number - 1)].first, false});
          }
          if (outline.vertices.empty() || paperSpace) continue;
          Keep(list, std::move(outline), o.where);
        }
        return;
      }
      PolylineVertices(e, vertices, is3d ? Ocs{} : ocs, o.where);
    } else if (n == "SOLID" || n == "TRACE" || n == "3DFACE") {
      e.type = kDxfFace;
      const bool world = n == "3DFACE";
      for (int c = 0; c < 4; ++c) {
        DxfPoint p = point(10 + c, c == 3 ? point(12) : DxfPoint{});
        e.p[c] = world ? p : ocs.ToWcs(p);
      }
      // A SOLID or TRACE lists its corners as two pairs across the figure
      // (1 2 / 3 4), its outline runs 1 2 4 3.
      if (!world) std::swap(e.p[2], e.p[3]);
    } else if (n == "INSERT") {
      e.type = kDxfInsert;
      for (const Tag& t : o.tags)
        if (t.code == 2) e.block = m_text(t.text);
      e.p[0] = point(10);
      e.scale = {value(41, 1), value(42, 1), value(43, 1)};
      e.rotation = value(50, 0);
      const double cols = value(70, 1), rows = value(71, 1);
      if (cols < 0 || rows < 0 || cols * rows > static_cast<double>(m_limits.maxEntities))
        m_tags.Fail(o.where, "an INSERT array of " + std::to_string(cols) + " by " + std::to_string(rows));
      e.columns = std::max(1, static_cast<int>(cols));
      e.rows = std::max(1, static_cast<int>(rows));
      e.columnSpacing = value(44, 0);
      e.rowSpacing = value(45, 0);
      if (value(66, 0) != 0) SkipAttributes(o, sectionStart);
    } else if (n == "IMAGE" || n == "WIPEOUT") {
      return;  // raster references: nothing to keep
    } else {
      e.type = kDxfOther;
    }
    if (paperSpace) return;
    Keep(list, std::move(e), o.where);
  }

  void SkipAttributes(const Object& insert, const Tag& sectionStart) {
    Object a;
    for (;;) {
      if (!NextObject(a, sectionStart) || a.name == "ENDBLK") m_tags.Fail(insert.where, "an INSERT without its SEQEND");
      if (a.name == "SEQEND") return;
      if (a.name != "ATTRIB") m_tags.Fail(a.where, "\"" + std::string(a.name.substr(0, 40)) + "\" among an INSERT's attributes");
    }
  }

  int LayerIndex(const std::string& name) {
    // Layers are few and entities come in runs on one layer.
    if (m_lastLayer >= 0 && m_dxf.m_layers[static_cast<size_t>(m_lastLayer)].name == name) return m_lastLayer;
    const int found = m_dxf.FindLayer(name);
    if (found >= 0) return m_lastLayer = found;
    // A layer the table does not hold exists with the defaults.
    if (m_dxf.m_layers.size() >= 1'000'000) m_tags.Fail(0, "too many layers");
    CDxfLayer layer;
    layer.name = name;
    return m_lastLayer = m_dxf.AddLayer(std::move(layer));
  }

  // The placement of an INSERT: block co-ordinates into world co-ordinates.
  static Xform Placement(const CDxfEntity& insert, const CDxfBlock& block, int column, int row) {
    const double a = insert.rotation * kPi / 180;
    const double c = std::cos(a), s = std::sin(a);
    const double ox = column * insert.columnSpacing, oy = row * insert.rowSpacing;
    Ocs ocs;
    ocs.Set(insert.extrusion);
    // Object co-ordinates: rotate(scale(p - base)) + insert + rotate(array offset).
    Xform local;
    const double sx = insert.scale.x, sy = insert.scale.y, sz = insert.scale.z;
    local.m[0][0] = c * sx, local.m[0][1] = -s * sy, local.m[0][2] = 0;
    local.m[1][0] = s * sx, local.m[1][1] = c * sy, local.m[1][2] = 0;
    local.m[2][0] = 0, local.m[2][1] = 0, local.m[2][2] = sz;
    const DxfPoint b = block.base;
    local.m[0][3] = -(local.m[0][0] * b.x + local.m[0][1] * b.y) + insert.p[0].x + c * ox - s * oy;
    local.m[1][3] = -(local.m[1][0] * b.x + local.m[1][1] * b.y) + insert.p[0].y + s * ox + c * oy;
    local.m[2][3] = -sz * b.z + insert.p[0].z;
    local.rotation = insert.rotation;
    local.scaleY = std::fabs(sy);
    Xform world;
    for (int i = 0; i < 3; ++i) {
      world.m[i][0] = i == 0 ? ocs.ax.x : i == 1 ? ocs.ax.y : ocs.ax.z;
      world.m[i][1] = i == 0 ? ocs.ay.x : i == 1 ? ocs.ay.y : ocs.ay.z;
      world.m[i][2] = i == 0 ? ocs.az.x : i == 1 ? ocs.az.y : ocs.az.z;
      world.m[i][3] = 0;
    }
    return world.After(local);
  }

  // Entities by block take the insert's colour and, on layer "0", its layer.
  void Inherit(CDxfEntity& e, const CDxfEntity& insert) const {
    if (e.colour == 0) e.colour = insert.colour;
    if (e.layer >= 0 && m_dxf.m_layers[static_cast<size_t>(e.layer)].name == "0") e.layer = insert.layer;
  }

  void ExpandInsert(const CDxfEntity& insert, const Xform& outer, int depth, std::vector<CDxfEntity>& out) {
    if (depth > m_limits.maxInsertDepth) throw ReadError("inserts nested more than " + std::to_string(m_limits.maxInsertDepth) + " deep (block \"" + insert.block + "\")");
    const CDxfBlock* block = m_dxf.FindBlock(insert.block);
    if (!block) return;  // an INSERT of a missing block shows nothing
    for (int row = 0; row < insert.rows; ++row)
      for (int column = 0; column < insert.columns; ++column) {
        const Xform x = outer.After(Placement(insert, *block, column, row));
        for (const CDxfEntity& source : block->entities) {
          if (source.name == "ATTDEF") continue;
          CDxfEntity e = source;
          Inherit(e, insert);
          if (source.type == kDxfInsert) {
            ExpandInsert(e, x, depth + 1, out);
            continue;
          }
          e.expanded = true;
          if ((e.type == kDxfArc || e.type == kDxfCircle) && e.vertices.empty()) {
            const double plane[2][2] = {{x.m[0][0], x.m[0][1]}, {x.m[1][0], x.m[1][1]}};
            PlaceArc(e, plane, [&](const DxfPoint& p) { return x.Apply(p); });
          } else {
            for (DxfPoint& p : e.p) p = x.Apply(p);
            for (DxfVertex& v : e.vertices) v.p = x.Apply(v.p);
          }
          e.rotation += x.rotation;
          e.height *= x.scaleY;
          e.wrapWidth *= x.scaleY;
          if (++m_kept > m_limits.maxEntities) throw ReadError("more entities than can be kept (block \"" + insert.block + "\")");
          out.push_back(std::move(e));
          Progress();
        }
      }
  }

  void Expand() {
    bool any = false;
    for (const CDxfEntity& e : m_dxf.m_entities) any = any || e.type == kDxfInsert;
    if (!any) return;
    std::vector<CDxfEntity> all;
    all.reserve(m_dxf.m_entities.size());
    m_expandOf = m_dxf.m_entities.size();
    m_expandAt = 0;
    for (CDxfEntity& e : m_dxf.m_entities) {
      ++m_expandAt;
      all.push_back(std::move(e));
      if (all.back().type == kDxfInsert) {
        Progress();
        const CDxfEntity insert = all.back();  // `all` grows under the expansion
        ExpandInsert(insert, Xform{}, 1, all);
      }
    }
    m_dxf.m_entities = std::move(all);
  }

  void Extents() {
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    double maxX = -minX, maxY = -minX;
    const auto add = [&](const DxfPoint& p, double r = 0) {
      minX = std::min(minX, p.x - r), maxX = std::max(maxX, p.x + r);
      minY = std::min(minY, p.y - r), maxY = std::max(maxY, p.y + r);
    };
    for (const CDxfEntity& e : m_dxf.m_entities) {
      switch (e.type) {
        case kDxfLine: add(e.p[0]), add(e.p[1]); break;
        case kDxfCircle:
        case kDxfArc:
          if (e.vertices.empty()) add(e.p[0], e.radius);
          for (const DxfVertex& v : e.vertices) add(v.p);
          break;
        case kDxfPolyline:
        case kDxfLwPolyline:
          for (const DxfVertex& v : e.vertices) add(v.p);
          break;
        case kDxfFace:
          for (const DxfPoint& p : e.p) add(p);
          break;
        case kDxfText:
        case kDxfPoint: add(e.p[0]); break;
        default: break;
      }
    }
    if (minX > maxX) return;
    m_dxf.m_minEasting = minX, m_dxf.m_minNorthing = minY;
    m_dxf.m_maxEasting = maxX, m_dxf.m_maxNorthing = maxY;
    const double reach = std::max({std::fabs(minX), std::fabs(maxX), std::fabs(minY), std::fabs(maxY)});
    if (reach > kFarExtent) {
      char text[160];
      std::snprintf(text, sizeof text,
                    "the drawing reaches %.3g m from the grid origin, beyond any grid on Earth: are its units metres?",
                    reach);
      m_warning = text;
    }
  }

  Tags m_tags;
  TextDecoder m_text;
  CDxf& m_dxf;
  const DxfProgress& m_progress;
  DxfLimits m_limits;
  size_t m_kept = 0;
  size_t m_objectsSinceProgress = 0;
  size_t m_expandAt = 0, m_expandOf = 0;  // the entity being expanded, of how many
  int m_lastLayer = -1;
  bool m_extMin = false, m_extMax = false;
  std::string m_warning;
};

}  // namespace

DxfReadResult ReadDxf(std::string_view bytes, CDxf& dxf, const DxfProgress& progress, const DxfLimits& limits) {
  dxf.Clear();
  DxfReadResult result;
  try {
    Reader reader(bytes, dxf, progress, limits);
    reader.Run();
    result.warning = reader.Warning();
    result.ok = true;
  } catch (const ReadError& e) {
    dxf.Clear();
    result.error = e.what();
  } catch (const std::bad_alloc&) {
    dxf.Clear();
    result.error = "not enough memory for the drawing";
  }
  return result;
}

DxfReadResult ReadDxfFile(CDxf& dxf, const DxfProgress& progress) {
  const DxfReadResult r =
      Support::ReadRecordFile(dxf, [&](std::string_view bytes, CDxf& d) { return ReadDxf(bytes, d, progress); });
  if (!r.ok) dxf.Clear();
  return r;
}

uint32_t GetDxfColour(int index) {
  static const uint32_t kNamed[10] = {0x000000, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00,
                                      0xFF0000, 0xFF00FF, 0xFFFFFF, 0x808080, 0xC0C0C0};
  static const uint32_t kGreys[6] = {0x333333, 0x505050, 0x696969, 0x828282, 0xBEBEBE, 0xFFFFFF};
  if (index < 0 || index > 255) return 0;
  if (index < 10) return kNamed[index];
  if (index >= 250) return kGreys[index - 250];
  // Hue in steps of 15 degrees; each pair of the ten: a value level, full and half saturation.
  static const double kValues[5] = {1.0, 0.65, 0.5, 0.3, 0.15};
  const double hue = (index / 10 - 1) * 15.0;
  const double v = kValues[(index % 10) / 2];
  const double sat = index % 2 ? 0.5 : 1.0;
  const double h = hue / 60;
  const int sector = static_cast<int>(h) % 6;
  const double f = h - std::floor(h);
  const double p = v * (1 - sat), q = v * (1 - sat * f), t = v * (1 - sat * (1 - f));
  double r = v, g = t, b = p;
  switch (sector) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
  }
  const auto byte = [](double x) { return static_cast<uint32_t>(std::lround(x * 255)); };
  return byte(r) | (byte(g) << 8) | (byte(b) << 16);
}

}  // namespace DataBase
