// The table of AIS targets: what the messages of each station told, kept by
// MMSI in stable slots, aged by the time each was last heard, and written
// out in the callers' fixed record layout.
#pragma once

#include <QTimeZone>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "outside/communications/ais/ais_report.h"
#include "outside/communications/communications.h"

namespace Ais {

struct Target {
  uint32_t mmsi = 0;
  char classLetter = ' ';
  int64_t heardMs = 0;
  bool hasPosition = false;
  double latitude = 0, longitude = 0;
  bool accuracy = false;
  int speed = -1;    // 0.1 knot, -1 unknown
  int course = -1;   // 0.1 degree, -1 unknown
  int heading = -1;  // degrees, -1 unknown
  int turn = kTurnNotAvailable;
  int status = -1;
  int epfd = -1;
  uint32_t imo = 0;
  char callsign[8] = {};
  char name[35 + 15] = {};
  int shiptype = -1;
  int aidType = -1;  // aids to navigation: their kind in place of a ship type
  bool hasDimensions = false;
  int toBow = 0, toStern = 0, toPort = 0, toStarboard = 0;
  int draught = 0;  // 0.1 m
  int etaMonth = 0, etaDay = 0, etaHour = 24, etaMinute = 60;
  char destination[21] = {};
  uint64_t change = 0;  // the table's count of changes when this target last changed
};

// A zone's offset from UTC at an instant, remembered for the span between
// the zone's transitions around that instant: asking again for another zone
// or outside the span asks the zone afresh.
class ZoneOffsets {
 public:
  int SecondsAt(const QTimeZone& zone, int64_t epochMs);

 private:
  QTimeZone m_zone;
  bool m_known = false;
  int64_t m_from = 0, m_to = 0;  // [m_from, m_to) in ms since 1970 UTC
  int m_seconds = 0;
};

// Writes `t` into the record layout of communications.h (AIS_RECORD_SIZE
// bytes); the update time as local time in `zone`, its offset taken from
// (and kept in) `offsets` when given.
void WriteRecord(const Target& t, const QTimeZone& zone, uint8_t* record);
void WriteRecord(const Target& t, const QTimeZone& zone, ZoneOffsets& offsets, uint8_t* record);

// The records last written, one for each slot of the table and one for the
// own vessel: a target's record is written again only when the target
// changed or its update time reads another offset from UTC.
class RecordCache {
 public:
  // As WriteRecord; `slot` is -1 for the own vessel.
  void Write(int slot, const Target& t, const QTimeZone& zone, ZoneOffsets& offsets, uint8_t* record);

 private:
  struct Kept {
    uint64_t change = 0;  // none yet
    int seconds = 0;
    std::array<uint8_t, AIS_RECORD_SIZE> record{};
  };
  std::vector<Kept> m_slots;
  Kept m_own;
};

class TargetTable {
 public:
  explicit TargetTable(int capacity = 1000);

  // Takes one decoded message of a station heard at `nowMs`; `own` for VDO
  // messages. False when the message is not one the table keeps or carries
  // impossible values (then nothing changes), or when the table is full of
  // stations with positions and a new station sends none.
  bool Apply(const Report& r, bool own, int64_t nowMs);

  // Highest used slot + 1.
  int Count() const { return m_count; }
  // The target in `index` when it holds one with a known position.
  const Target* At(int index) const;
  // The target of `mmsi`, whether or not its position is known.
  const Target* Find(uint32_t mmsi) const {
    auto found = m_byMmsi.find(mmsi);
    return found == m_byMmsi.end() ? nullptr : &m_slots[static_cast<size_t>(found->second)];
  }
  // The own vessel, when VDO messages were heard.
  const Target* Own() const { return m_hasOwn ? &m_own : nullptr; }

  void Clear();
  // Removes what was last heard before nowMs - seconds.
  void Timeout(double seconds, int64_t nowMs);

 private:
  // The slot of `mmsi`, made when new; -1 when the table has no room for it.
  int SlotFor(uint32_t mmsi, bool bringsPosition);
  void Free(int slot);

  int m_capacity;
  int m_count = 0;
  std::vector<Target> m_slots;
  std::vector<bool> m_used;
  std::unordered_map<uint32_t, int> m_byMmsi;
  bool m_hasOwn = false;
  Target m_own;
  uint64_t m_changes = 0;  // never reset, so that no two changes share a count
};

}  // namespace Ais
