/*
 * Keeps the latest state of each station heard and writes it as a fixed-layout byte record.
 * TargetTable::Apply refuses unsuitable reports, finds or frees a slot, stamps it with the time
 * and a new change number, and lets Take merge the fields that the message carried. RecordCache
 * compares that change number and the zone offset with those of its stored copy, and formats again
 * only when one differs. ZoneOffsets remembers the UTC offset for the span between two zone
 * transitions. Nothing here locks; the exported functions hold a mutex around their calls.
 */
#include "outside/communications/ais/ais_targets.h"

#include <QDateTime>
#include <QTimeZone>
#include <array>
#include <cmath>
#include <limits>
#include <cstdio>
#include <cstring>

#include "outside/communications/communications.h"

namespace Ais {

namespace {

// Types 9 and 11 are decoded but not kept; Apply returns false for them and changes nothing.
bool KeptType(int type) {
  switch (type) {
    case 1: case 2: case 3: case 4: case 5: case 18: case 19: case 21: case 24: case 27:
      return true;
    default:
      return false;
  }
}

// Type 27 does not tell the class, so a station known as 'B' stays 'B', and one with no class yet
// (' ') becomes 'A'.
char ClassOf(int type, char current) {
  switch (type) {
    case 1: case 2: case 3: case 5: return 'A';
    case 18: case 19: case 24: return 'B';
    case 4: case 21: return 'X';
    default: return current == ' ' ? 'A' : current;  // long-range broadcasts
  }
}

// Position fields that hold neither a position on the globe nor the "not
// available" code: the message is garbage.
bool ImpossiblePosition(const Report& r) {
  if (!r.hasPosition || PositionValid(r)) return false;
  const int32_t d = r.positionDivisor;
  // Each coordinate may be unknown by itself: latitude 91 with a normal longitude passes as "no
  // position", while latitude 95 makes the whole report impossible. The codes scale with the
  // divisor, so type 27 is covered too.
  const bool latUnknown = r.lat == 91 * d, lonUnknown = r.lon == 181 * d;
  const bool latOk = latUnknown || std::abs(r.lat) <= 90 * d;
  const bool lonOk = lonUnknown || std::abs(r.lon) <= 180 * d;
  return !(latOk && lonOk);
}

// `size` counts the terminator and must be at least 1; longer text is cut to size - 1 characters.
void CopyText(char* to, size_t size, const char* from) {
  const size_t n = strnlen(from, size - 1);
  std::memcpy(to, from, n);
  to[n] = '\0';
}

// Merges one report into the target. What the message does not carry keeps its earlier value, so a
// target builds up from position and static messages that arrive separately.
void Take(const Report& r, Target& t) {
  t.classLetter = ClassOf(r.type, t.classLetter);
  if (r.hasPosition) {
    // A report whose position is "not available" takes the position away again, and At then stops
    // returning the target. The old coordinates remain but are not written to records.
    t.hasPosition = PositionValid(r);
    if (t.hasPosition) {
      t.latitude = LatitudeDegrees(r);
      t.longitude = LongitudeDegrees(r);
    }
    t.accuracy = r.accuracy;
  }
  if (r.hasMovement) {
    if (r.type == 27) {
      // Brings type 27 to the tenths used by the other types: 12 knots becomes 120, and 63 (not
      // available) becomes -1.
      t.speed = r.speed == 63 ? -1 : r.speed * 10;
      t.course = r.course >= 360 ? -1 : r.course * 10;
      t.heading = -1;
      t.turn = kTurnNotAvailable;
    } else {
      t.speed = r.speed == kSpeedNotAvailable ? -1 : r.speed;
      // The comparison with 3600 catches the "not available" code as well as values above it.
      // Heading does the same from 360 on, which covers 511.
      t.course = r.course >= kCourseNotAvailable ? -1 : r.course;
      t.heading = r.heading >= 360 ? -1 : r.heading;
      t.turn = r.type <= 3 ? r.turn : kTurnNotAvailable;
    }
  }
  // A message without a status or fixing device has -1 here and must not wipe out a value from an
  // earlier one.
  if (r.status >= 0) t.status = r.status;
  if (r.epfd >= 0) t.epfd = r.epfd;
  switch (r.type) {
    case 5:
      t.imo = r.imo;
      CopyText(t.callsign, sizeof t.callsign, r.callsign);
      CopyText(t.name, sizeof t.name, r.shipname);
      t.shiptype = r.shiptype;
      t.draught = r.draught;
      t.etaMonth = r.etaMonth;
      t.etaDay = r.etaDay;
      t.etaHour = r.etaHour;
      t.etaMinute = r.etaMinute;
      CopyText(t.destination, sizeof t.destination, r.destination);
      break;
    case 19:
      CopyText(t.name, sizeof t.name, r.shipname);
      t.shiptype = r.shiptype;
      break;
    case 21:
      CopyText(t.name, sizeof t.name, r.aidName);
      t.aidType = r.aidType;
      break;
    case 24:
      if (r.partNo == 0) {
        CopyText(t.name, sizeof t.name, r.shipname);
      } else {
        // This can only be part B, since the decoder refuses other part numbers and Apply refuses
        // a negative one.
        t.shiptype = r.shiptype;
        CopyText(t.callsign, sizeof t.callsign, r.callsign);
      }
      break;
    default:
      break;
  }
  if (r.hasDimensions) {
    t.hasDimensions = true;
    t.toBow = r.toBow;
    t.toStern = r.toStern;
    t.toPort = r.toPort;
    t.toStarboard = r.toStarboard;
  }
}

// Record writing.
void PutText(uint8_t* record, int offset, int width, const char* text) {
  // Copied by hand: most texts are a few characters, where a call to the C
  // library's string functions costs more than the copy.
  uint8_t* to = record + offset;
  // Fields have a fixed width, padded with blanks and without a terminator: "12.3" in a field of 8
  // is followed by four blanks. Longer text is cut at the width.
  int i = 0;
  for (; i < width && text[i] != '\0'; ++i) to[i] = static_cast<uint8_t>(text[i]);
  for (; i < width; ++i) to[i] = ' ';
}

void PutDouble(uint8_t* record, int offset, double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, 8);
  // Lowest byte first by shifting, so the record's layout does not depend on the machine's byte
  // order.
  for (int i = 0; i < 8; ++i) record[offset + i] = static_cast<uint8_t>(bits >> (8 * i));
}

void PutInt16(uint8_t* record, int offset, int value) {
  const uint16_t v = static_cast<uint16_t>(static_cast<int16_t>(value));
  record[offset] = static_cast<uint8_t>(v & 0xFF);
  record[offset + 1] = static_cast<uint8_t>(v >> 8);
}

// Shorter wording than EpfdText, which has texts too long for the record's 16 characters.
const char* FixDeviceText(int epfd) {
  static const char* const kTexts[] = {"Undefined", "GPS",     "GLONASS",    "GPS/GLONASS",
                                       "Loran-C",   "Chayka",  "Integrated", "Surveyed",
                                       "Galileo"};
  return epfd >= 0 && epfd <= 8 ? kTexts[epfd] : "";
}

// Texts of the record's numbers, written by hand: the record is written on
// every fetch, and the C library's formatting costs more than the rest.

// The decimal digits of `value`, at least `width` of them (leading zeros).
char* Digits(char* out, uint32_t value, int width = 1) {
  // Ten digits hold the largest 32-bit value, 4294967295. They are produced from the last to the
  // first and then copied out in reverse.
  char digits[10];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (n < width && n < 10) digits[n++] = '0';
  while (n > 0) *out++ = digits[--n];
  *out = '\0';
  // Points at the terminator, so the next piece of text can be written straight on from there.
  return out;
}

// For values of 0 or more only: a negative one would turn into a huge unsigned number. 7 gives
// "07".
char* TwoDigits(char* out, int value) { return Digits(out, static_cast<uint32_t>(value), 2); }

// A count of tenths (0 or more) as "%.1f" writes a tenth of it.
void Tenths(char* out, int tenths) {
  out = Digits(out, static_cast<uint32_t>(tenths / 10));
  *out++ = '.';
  *out++ = static_cast<char>('0' + tenths % 10);
  *out = '\0';
}

// "HH:mm:ss" of a count of seconds since a midnight.
void TimeOfDay(char* out, int64_t seconds) {
  int64_t s = seconds % 86400;
  // The remainder of a negative count is negative in C++: -3600 becomes 82800, which is 23:00:00
  // of the day before.
  if (s < 0) s += 86400;
  out = TwoDigits(out, static_cast<int>(s / 3600));
  *out++ = ':';
  out = TwoDigits(out, static_cast<int>(s / 60 % 60));
  *out++ = ':';
  TwoDigits(out, static_cast<int>(s % 60));
}

// Rate of turn in degrees a minute, right positive; +-127 means turning
// faster than 5 degrees in 30 seconds without a turn indicator.
void WriteTurnText(char* text, size_t size, int turn) {
  text[0] = '\0';
  if (turn == 127) {
    std::snprintf(text, size, ">5/30s R");
  } else if (turn == -127) {
    std::snprintf(text, size, ">5/30s L");
  } else if (turn != kTurnNotAvailable) {
    // The coded turn is 4.733 times the square root of the rate, so squaring undoes it and the
    // sign is put back afterwards: 20 gives "18" and -20 gives "-18".
    const double rate = (turn / 4.733) * (turn / 4.733);
    std::snprintf(text, size, "%.0f", turn < 0 ? -rate : rate);
  }
}

// The same, the texts of the message's 256 values made once.
const char* TurnText(int turn) {
  static const auto texts = [] {
    std::array<std::array<char, 16>, 256> all{};
    for (int value = -128; value <= 127; ++value)
      WriteTurnText(all[static_cast<size_t>(value + 128)].data(), 16, value);
    return all;
  }();
  // Index 0 holds the text for -128. A value outside the table gives null, and the record writer
  // then formats it itself.
  return turn >= -128 && turn <= 127 ? texts[static_cast<size_t>(turn + 128)].data() : nullptr;
}

// The record with the update time `utcOffsetSeconds` from UTC.
void WriteRecordAt(const Target& t, int utcOffsetSeconds, uint8_t* record) {
  char text[64];
  Digits(text, t.mmsi, 9);
  PutText(record, AIS_MMSI, 16, text);
  text[0] = '\0';
  if (t.imo > 0) Digits(text, t.imo);
  PutText(record, AIS_IMO, 16, text);
  PutText(record, AIS_CALL_SIGN, 8, t.callsign);
  PutText(record, AIS_NAME, 24, t.name);
  PutDouble(record, AIS_LATITUDE, t.hasPosition ? t.latitude : 0.0);
  PutDouble(record, AIS_LONGITUDE, t.hasPosition ? t.longitude : 0.0);
  // An unknown speed is written as 0.0, and an unknown course or heading as -1.0. The text fields
  // further down are left blank in these cases, which is how an unknown speed differs from a
  // standstill.
  PutDouble(record, AIS_SOG, t.speed >= 0 ? t.speed / 10.0 : 0.0);
  PutDouble(record, AIS_COG, t.course >= 0 ? t.course / 10.0 : -1.0);
  PutDouble(record, AIS_HEADING, t.heading >= 0 ? static_cast<double>(t.heading) : -1.0);
  // An aid type wins over a ship type when a target has both.
  PutText(record, AIS_SHIP_TYPE, 80,
          t.aidType >= 0 ? AidTypeText(t.aidType) : (t.shiptype >= 0 ? ShipTypeText(t.shiptype) : ""));
  PutText(record, AIS_NAV_STATUS, 32, t.status >= 0 ? NavStatusText(t.status) : "");
  // Rounds down to whole seconds also before 1970: -1 ms divides to 0 with a negative remainder,
  // which makes it second -1.
  TimeOfDay(text, t.heardMs / 1000 + (t.heardMs % 1000 < 0 ? -1 : 0) + utcOffsetSeconds);
  PutText(record, AIS_UPDATE_TEXT, 24, text);
  PutText(record, AIS_ACCURACY, 8, t.hasPosition ? (t.accuracy ? "High" : "Low") : "");
  PutText(record, AIS_FIX_DEVICE, 16, FixDeviceText(t.epfd));
  text[0] = '\0';
  if (t.speed >= 0) Tenths(text, t.speed);
  PutText(record, AIS_SOG_TEXT, 8, text);
  text[0] = '\0';
  if (t.course >= 0) Tenths(text, t.course);
  PutText(record, AIS_COG_TEXT, 8, text);
  text[0] = '\0';
  if (t.heading >= 0) Digits(text, static_cast<uint32_t>(t.heading));
  PutText(record, AIS_HEADING_TEXT, 8, text);
  const char* turn = TurnText(t.turn);
  if (!turn) WriteTurnText(text, sizeof text, t.turn);
  PutText(record, AIS_ROT_TEXT, 8, turn ? turn : text);
  PutInt16(record, AIS_DIM_BOW, t.toBow);
  PutInt16(record, AIS_DIM_STERN, t.toStern);
  PutInt16(record, AIS_DIM_PORT, t.toPort);
  PutInt16(record, AIS_DIM_STARBOARD, t.toStarboard);
  text[0] = '\0';
  // Length is the distance to the bow plus that to the stern, so 100 and 25 give "125". A sum of 0
  // means that no size was given and leaves the text blank.
  if (t.hasDimensions && t.toBow + t.toStern > 0) Digits(text, static_cast<uint32_t>(t.toBow + t.toStern));
  PutText(record, AIS_LENGTH_TEXT, 8, text);
  text[0] = '\0';
  if (t.hasDimensions && t.toPort + t.toStarboard > 0)
    Digits(text, static_cast<uint32_t>(t.toPort + t.toStarboard));
  PutText(record, AIS_WIDTH_TEXT, 8, text);
  text[0] = '\0';
  if (t.draught > 0) Tenths(text, t.draught);
  PutText(record, AIS_DRAFT_TEXT, 8, text);
  PutText(record, AIS_DESTINATION, 24, t.destination);
  text[0] = '\0';
  // Month 0 or day 0 means no arrival date and leaves the field blank. With a date but hour 24 or
  // minute 60 only the date is written: "03-09" instead of "03-09 07:05".
  if (t.etaMonth >= 1 && t.etaMonth <= 12 && t.etaDay >= 1 && t.etaDay <= 31) {
    char* p = TwoDigits(text, t.etaMonth);
    *p++ = '-';
    p = TwoDigits(p, t.etaDay);
    if (t.etaHour >= 0 && t.etaHour < 24 && t.etaMinute >= 0 && t.etaMinute < 60) {
      *p++ = ' ';
      p = TwoDigits(p, t.etaHour);
      *p++ = ':';
      p = TwoDigits(p, t.etaMinute);
    }
    *p = '\0';
  }
  PutText(record, AIS_ETA, 16, text);
  PutInt16(record, AIS_HIGHLIGHT, 0);
  PutInt16(record, AIS_FIX_QUALITY, t.hasPosition ? (t.accuracy ? 2 : 1) : 0);
  PutInt16(record, AIS_CLASS_CODE, static_cast<unsigned char>(t.classLetter));
  PutText(record, AIS_SPARE, 16, "");
  record[390] = record[391] = 0;
}

}  // namespace

int ZoneOffsets::SecondsAt(const QTimeZone& zone, int64_t epochMs) {
  // The span includes its start and excludes its end, so at the moment of a transition the new
  // offset is looked up.
  if (m_known && epochMs >= m_from && epochMs < m_to && zone == m_zone) return m_seconds;
  const QDateTime at = QDateTime::fromMSecsSinceEpoch(epochMs, QTimeZone::utc());
  m_zone = zone;
  m_seconds = zone.offsetFromUtc(at);
  // Without transitions, or with none on one side, the span stays open on that side.
  m_from = std::numeric_limits<int64_t>::min();
  m_to = std::numeric_limits<int64_t>::max();
  if (zone.hasTransitions()) {
    // The transition at the instant itself starts the span.
    const QTimeZone::OffsetData before = zone.previousTransition(at.addMSecs(1));
    const QTimeZone::OffsetData after = zone.nextTransition(at);
    if (before.atUtc.isValid()) m_from = before.atUtc.toMSecsSinceEpoch();
    if (after.atUtc.isValid()) m_to = after.atUtc.toMSecsSinceEpoch();
    if (m_from > epochMs || m_to <= epochMs) m_from = m_to = epochMs;  // the zone's data disagree: this instant only
  }
  // An empty span is not remembered, so the next call works the offset out again, but this call's
  // result is still returned.
  m_known = m_from < m_to;
  return m_seconds;
}

// For a single record: the offset cache lives only for this call.
void WriteRecord(const Target& t, const QTimeZone& zone, uint8_t* record) {
  ZoneOffsets offsets;
  WriteRecord(t, zone, offsets, record);
}

void WriteRecord(const Target& t, const QTimeZone& zone, ZoneOffsets& offsets, uint8_t* record) {
  WriteRecordAt(t, zone.isValid() ? offsets.SecondsAt(zone, t.heardMs) : 0, record);
  if (!zone.isValid()) {
    // No zone: the update time as a date-time in it reads.
    const QByteArray when =
        QDateTime::fromMSecsSinceEpoch(t.heardMs, zone).toString(QStringLiteral("HH:mm:ss")).toLatin1();
    PutText(record, AIS_UPDATE_TEXT, 24, when.constData());
  }
}

void RecordCache::Write(int slot, const Target& t, const QTimeZone& zone, ZoneOffsets& offsets,
                        uint8_t* record) {
  // Change number 0 marks a target that Apply has not stamped, so there is nothing to compare a
  // stored copy with. Without a valid zone the offset cannot serve as part of the key either.
  if (!zone.isValid() || t.change == 0) return WriteRecord(t, zone, offsets, record);
  if (slot >= 0 && static_cast<size_t>(slot) >= m_slots.size()) m_slots.resize(static_cast<size_t>(slot) + 1);
  // A negative slot means the own vessel, which has a copy outside the numbered ones.
  Kept& kept = slot >= 0 ? m_slots[static_cast<size_t>(slot)] : m_own;
  const int seconds = offsets.SecondsAt(zone, t.heardMs);
  // The offset is compared too, because a change of the clock's zone alters the time text without
  // any new message.
  if (kept.change != t.change || kept.seconds != seconds) {
    WriteRecordAt(t, seconds, kept.record.data());
    kept.change = t.change;
    kept.seconds = seconds;
  }
  std::memcpy(record, kept.record.data(), kept.record.size());
}

// `capacity` must not be negative, as it is cast to an unsigned size. All slots are made here, and
// their number stays fixed.
TargetTable::TargetTable(int capacity)
    : m_capacity(capacity), m_slots(static_cast<size_t>(capacity)),
      m_used(static_cast<size_t>(capacity), false) {
  m_byMmsi.reserve(static_cast<size_t>(capacity) * 2);
}

bool TargetTable::Apply(const Report& r, bool own, int64_t nowMs) {
  // Every check on the report comes before SlotFor, so a refused report can never push out a
  // stored station. The largest MMSI has nine digits.
  if (!KeptType(r.type) || r.mmsi == 0 || r.mmsi > 999999999u || ImpossiblePosition(r)) return false;
  if (r.type == 24 && r.partNo < 0) return false;
  Target* t;
  if (own) {
    // A different MMSI means another vessel, whose data must not mix with that of the previous
    // one. The own vessel takes no slot in the table.
    if (!m_hasOwn || m_own.mmsi != r.mmsi) m_own = Target();
    m_hasOwn = true;
    t = &m_own;
  } else {
    const int slot = SlotFor(r.mmsi, r.hasPosition && PositionValid(r));
    if (slot < 0) return false;
    t = &m_slots[static_cast<size_t>(slot)];
  }
  t->mmsi = r.mmsi;
  t->heardMs = nowMs;
  // One counter serves the own vessel and all slots and is never reset, so a reused slot cannot
  // match a record kept for its former station.
  t->change = ++m_changes;
  Take(r, *t);
  return true;
}

// Returns the station's slot, taking one if it is new, or -1 when the table is full and nobody
// gives way. A station keeps its slot while it is held, so its index stays the same for callers.
int TargetTable::SlotFor(uint32_t mmsi, bool bringsPosition) {
  auto found = m_byMmsi.find(mmsi);
  if (found != m_byMmsi.end()) return found->second;
  int slot = -1;
  for (int i = 0; i < m_capacity; ++i) {
    if (!m_used[static_cast<size_t>(i)]) {
      slot = i;
      break;
    }
  }
  if (slot < 0) {
    // Full: of the stations without a position the one heard longest ago
    // gives way; only a station that brings a position takes the place of
    // one that has a position (again the one heard longest ago).
    auto older = [this](int a, int b) {
      return m_slots[static_cast<size_t>(a)].heardMs < m_slots[static_cast<size_t>(b)].heardMs;
    };
    // One pass finds both candidates. The comparison is strict, so of stations heard at the same
    // time the lowest index goes.
    int oldest = 0, oldestWithout = -1;
    for (int i = 0; i < m_capacity; ++i) {
      if (older(i, oldest)) oldest = i;
      if (!m_slots[static_cast<size_t>(i)].hasPosition && (oldestWithout < 0 || older(i, oldestWithout)))
        oldestWithout = i;
    }
    if (oldestWithout >= 0) {
      slot = oldestWithout;
    } else if (bringsPosition) {
      slot = oldest;
    } else {
      return -1;
    }
    // Must run before the slot is blanked, because it removes the map entry by the MMSI still
    // stored there.
    Free(slot);
  }
  m_used[static_cast<size_t>(slot)] = true;
  m_slots[static_cast<size_t>(slot)] = Target();
  m_byMmsi.emplace(mmsi, slot);
  // m_count is the highest used index plus one, not the number of stations: with slots 0 and 4 in
  // use it is 5.
  if (slot >= m_count) m_count = slot + 1;
  return slot;
}

// Afterwards m_count shrinks past the unused slots at the end: with 0 and 4 in use, freeing 4
// brings it from 5 to 1. Gaps lower down remain until a new station fills them.
void TargetTable::Free(int slot) {
  m_byMmsi.erase(m_slots[static_cast<size_t>(slot)].mmsi);
  m_used[static_cast<size_t>(slot)] = false;
  while (m_count > 0 && !m_used[static_cast<size_t>(m_count - 1)]) --m_count;
}

// Null for a gap and for a station without a position, so a loop over the indices must skip nulls
// rather than stop at the first.
const Target* TargetTable::At(int index) const {
  if (index < 0 || index >= m_count || !m_used[static_cast<size_t>(index)]) return nullptr;
  const Target& t = m_slots[static_cast<size_t>(index)];
  return t.hasPosition ? &t : nullptr;
}

void TargetTable::Clear() {
  // Slots from m_count up are unused already. Their contents may stay, since SlotFor blanks a slot
  // before use. The own vessel is not cleared here.
  for (int i = 0; i < m_count; ++i) m_used[static_cast<size_t>(i)] = false;
  m_byMmsi.clear();
  m_count = 0;
}

void TargetTable::Timeout(double seconds, int64_t nowMs) {
  // NaN, infinite and negative times are ignored, leaving the table as it is.
  if (!std::isfinite(seconds) || seconds < 0) return;
  // Worked out in double, so a very large `seconds` cannot overflow an integer. At 100000 ms with
  // 30 seconds the limit is 70000, and a station heard exactly then stays.
  const double limit = static_cast<double>(nowMs) - seconds * 1000.0;
  // Goes from the top down because Free lowers m_count, which is read only once here.
  for (int i = m_count - 1; i >= 0; --i)
    if (m_used[static_cast<size_t>(i)] && static_cast<double>(m_slots[static_cast<size_t>(i)].heardMs) < limit)
      Free(i);
  // Only the flag is dropped; the next own report sees it and starts from a blank target.
  if (m_hasOwn && static_cast<double>(m_own.heardMs) < limit) m_hasOwn = false;
}

}  // namespace Ais
