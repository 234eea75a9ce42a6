/*
 * Reads a vessel's position, identity and time from a small text file and works out its course and
 * speed. ReadPositionFile collects the keyword records, using LeadingNumber, CleanIdentity and
 * ParseFileDateTime for their values, and checks them before it touches the caller's variables.
 * Those variables hold the previous position on entry and the new one on return, so the caller
 * must pass the same ones each time. Course and speed come from the difference between the two
 * positions.
 */
#include "velkar/vessel/position_file.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "oravel/binding/oravel_binding.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/fs.h"

namespace Vessel {

namespace {

constexpr size_t kMaxFileBytes = 1 << 20;  // a position file is a few lines
constexpr size_t kMaxIdLength = 32;
const char* const kDefaultId = "Kestavo";

// A decimal number at the start of the text ("." as the mark, blanks
// skipped); 0 when there is none; nullopt when it is not finite.
std::optional<double> LeadingNumber(const std::string& text) {
  size_t i = text.find_first_not_of(" \t");
  if (i == std::string::npos) return 0.0;
  // The sign is taken by hand because from_chars does not accept a leading "+".
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') {
    negative = text[i] == '-';
    ++i;
  }
  double value = 0.0;
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  // Only plain decimal forms: no "inf", "nan" or hexadecimal.
  if (first == last || !(std::isdigit(static_cast<unsigned char>(*first)) || *first == '.')) return 0.0;
  // Reading stops at the first character that does not fit, so "-12.5 N" gives -12.5. from_chars
  // ignores the locale, so the decimal mark is always ".".
  const auto result = std::from_chars(first, last, value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) return std::nullopt;
  if (result.ec != std::errc()) return 0.0;
  value = negative ? -value : value;
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// The identity as name and log text: no control characters or double
// quotes, at most 32 characters.
std::string CleanIdentity(const std::string& text) {
  std::string out;
  for (char ch : text) {
    const auto u = static_cast<unsigned char>(ch);
    // Dropped characters do not count towards the limit, which is in bytes.
    if (u < 0x20 || u == 0x7F || ch == '"') continue;
    out += ch;
    if (out.size() == kMaxIdLength) break;
  }
  return out;
}

// Works byte by byte and keeps the length, so a place found in the upper-case copy is valid in the
// original record too.
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

std::optional<QDate> LocaleDate(const QString& text) {
  const QLocale locale;
  QString format = locale.dateFormat(QLocale::ShortFormat);
  QDate date = locale.toDate(text, format);
  // A short format such as "d/M/yy" is tried again as "d/M/yyyy", so a year written in full is
  // read as well. The test for "yyyy" keeps a four-digit year from being doubled.
  if (!date.isValid() && !format.contains("yyyy")) {
    format.replace("yy", "yyyy");
    date = locale.toDate(text, format);
  }
  if (!date.isValid()) return std::nullopt;
  return date;
}

}  // namespace

std::filesystem::path PositionFilePath() {
  return Platform::Fs::Resolve(Platform::Folders::ProgramData(), "FileData/Position.dat");
}

// Gives seconds since midnight. A date must be valid but is not returned, so the caller learns the
// time of day only. The ISO form is tried first, then a time with an optional local date, then a
// date alone.
std::optional<double> ParseFileDateTime(const std::string& raw) {
  const QString text = QString::fromLatin1(raw.data(), static_cast<qsizetype>(raw.size())).trimmed();
  static const QRegularExpression iso(
      R"(^(\d{4})-(\d{2})-(\d{2})[ T](\d{1,2}):(\d{2})(?::(\d{2})(?:\.\d+)?)?$)");
  static const QRegularExpression local(
      R"(^(?:(.+?)\s+)?(\d{1,2}):(\d{2})(?::(\d{2}))?(?:\s*([AaPp][Mm]))?$)");
  int hour = 0, minute = 0, second = 0;
  if (const auto m = iso.match(text); m.hasMatch()) {
    if (!QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()).isValid())
      return std::nullopt;
    hour = m.captured(4).toInt();
    minute = m.captured(5).toInt();
    second = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
  } else if (const auto l = local.match(text); l.hasMatch()) {
    if (!l.captured(1).isEmpty() && !LocaleDate(l.captured(1))) return std::nullopt;
    hour = l.captured(2).toInt();
    minute = l.captured(3).toInt();
    second = l.captured(4).isEmpty() ? 0 : l.captured(4).toInt();
    const QString half = l.captured(5).toUpper();
    if (!half.isEmpty()) {
      if (hour < 1 || hour > 12) return std::nullopt;
      // The remainder makes 12 AM hour 0 and 12 PM hour 12; 3 PM becomes 15.
      hour = hour % 12 + (half == "PM" ? 12 : 0);
    }
  } else if (QDate::fromString(text, Qt::ISODate).isValid() || LocaleDate(text)) {
    return 0.0;  // a date alone stands at midnight
  } else {
    return std::nullopt;
  }
  // The patterns check only the number of digits, so a time such as 25:70 is refused here.
  if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return hour * 3600.0 + minute * 60.0 + second;
}

// Returns 0 when there is no usable position, 1 for a new position of the same vessel and 2 when
// the identity has changed. On 0 none of the reference parameters has been written.
int16_t ReadPositionFile(double& baseLongitude, double& baseLatitude, float& baseTime,
                         std::string& vesselName, double& courseOverGround, double& speedOverGround) {
  const float now = Platform::GetClock().Timer();
  // Stays in force when the file has neither an age nor a date and time; the default identity
  // likewise stands in for a missing "VESSEL ID:".
  float positionTime = now;
  std::string identity = kDefaultId;
  std::optional<double> latitude, longitude;

  std::string bytes;
  try {
    const auto path = PositionFilePath();
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxFileBytes) return 0;
    bytes = Platform::Fs::ReadAll(path);
  } catch (...) {
    return 0;
  }

  bool unusable = false;
  // CR LF, CR and LF all end a record.
  for (const std::string& record : Platform::Fs::SplitLines(bytes)) {
    const std::string upper = Upper(record);
    // The keyword may stand anywhere in the record and in any case; the value is cut from the
    // original text, so an identity keeps its case.
    auto valueAfter = [&](const char* keyword) -> std::optional<std::string> {
      const size_t at = upper.find(keyword);
      if (at == std::string::npos) return std::nullopt;
      return record.substr(at + std::char_traits<char>::length(keyword));
    };
    bool failed = false;
    if (auto v = valueAfter("LATITUDE:")) {
      latitude = LeadingNumber(*v);
      if (!latitude) unusable = true;
    } else if (auto v2 = valueAfter("LONGITUDE:")) {
      longitude = LeadingNumber(*v2);
      if (!longitude) unusable = true;
    } else if (auto v3 = valueAfter("POS AGE:")) {
      const auto minutes = LeadingNumber(*v3);
      const double age = minutes ? *minutes * 60.0 : 0.0;
      if (!minutes || !std::isfinite(age)) {
        failed = true;
      } else {
        // The time of day the position had, an age of more than a day (or
        // one ahead of now) included: never a time outside the day.
        double t = std::fmod(now - age, 86400.0);
        // At 01:00 (3600) an age of 120 minutes gives -3600, and adding a day makes it 82800,
        // 23:00 the day before. A tiny negative value can round up to exactly 86400, which the
        // next line turns into 0.
        if (t < 0) t += 86400.0;
        positionTime = t < 86400.0 ? static_cast<float>(t) : 0.0F;
      }
    } else if (auto v4 = valueAfter("VESSEL ID:")) {
      const size_t start = v4->find_first_not_of(' ');
      identity = CleanIdentity(start == std::string::npos ? std::string() : v4->substr(start));
    } else if (auto v5 = valueAfter("DATE/TIME:")) {
      const auto seconds = ParseFileDateTime(*v5);
      if (!seconds)
        failed = true;
      else
        positionTime = static_cast<float>(*seconds);
    }
    // A bad age or date ends the reading without refusing the file: what earlier records gave
    // still counts, and later records are not looked at.
    if (failed) break;
  }

  // Both coordinates are required, and a number too large to hold in either refuses the whole
  // file.
  if (unusable || !latitude || !longitude) return 0;
  if (std::fabs(*latitude) > 90.0 || std::fabs(*longitude) > 180.0) return 0;
  // Degrees become arc-seconds, the unit of the base position: 50.5 is 181800.
  const double lat = *latitude * 3600.0;
  const double lon = *longitude * 3600.0;

  int16_t result = 1;
  // The previous position belongs to another vessel, so no course or speed can be drawn from it
  // and both start at 0.
  if (identity != vesselName) {
    vesselName = identity;
    courseOverGround = 0;
    speedOverGround = 0;
    result = 2;
  } else {
    double course = 0, distance = 0;
    // Needs the old base position and time, so it must run before they are overwritten below.
    Oravel::CourseDistanceRL(Oravel::GeoPosition{baseLongitude, baseLatitude}, Oravel::GeoPosition{lon, lat}, course,
                             distance);
    const float t0 = baseTime, t1 = positionTime;
    // A time not later than the last one is taken as the next day: from 85800 to 600 is 1200
    // seconds, a third of an hour. Equal times count as 24 hours, so the division never meets a
    // zero.
    const double hours = t1 > t0 ? (t1 - t0) / 3600.0 : (t1 - t0 + 86400.0) / 3600.0;
    courseOverGround = course;
    speedOverGround = distance / hours;
  }
  baseLongitude = lon;
  baseLatitude = lat;
  baseTime = positionTime;
  return result;
}

}  // namespace Vessel
